#pragma once
// Reads the returned documents of a pass on helper threads while the run thread stores the ones read
// before: storing waits mostly on the disk, reading mostly on the processor, so the two overlap, and
// documents read independently of each other; the rows each makes are worked out here as well, so that
// storing only binds and writes them. Documents are handed over in the order of the list;
// what the reading would report is shown when the document is taken.
#include "processor/PasswordList.h"
#include "processor/ReturnedDocument.h"

#include "common/Errors.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace processor {

class ReadAhead {
public:
    // Reads folder + each name with `threads` helpers, never more than `ahead` documents beyond the
    // last one taken. The password list is copied: the main window may change its own meanwhile.
    ReadAhead(const PasswordList& passwords, std::string folder, std::vector<std::string> names,
              std::size_t ahead, int threads);
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Waits for the next document of the list, shows what its reading reported and hands it over.
    ReturnedDocument Take();
    // Takes back a document the run is done with: a helper lets it go before it reads its next one,
    // so that the memory goes back to the helpers that fill it and the run thread does not free it.
    void GiveBack(ReturnedDocument doc);
    // Waits until the next document is read, or until `deadline`; true when it is read.
    bool ReadBy(std::chrono::steady_clock::time_point deadline) const;

private:
    struct Read {
        ReturnedDocument doc;
        std::vector<common::HeldReport> reports;
    };
    void Work();

    PasswordList passwords_;
    const std::string folder_;
    const std::vector<std::string> names_;
    const std::size_t ahead_;
    mutable std::mutex mutex_;
    mutable std::condition_variable read_; // a document came in
    std::condition_variable room_;         // a helper may read further
    std::vector<std::optional<Read>> done_;
    std::vector<ReturnedDocument> spent_; // given back, to be let go by a helper
    std::size_t claimed_ = 0, taken_ = 0;
    int waiting_ = 0; // helpers held back by `ahead`
    bool stopping_ = false;
    std::vector<std::thread> helpers_;
};

} // namespace processor
