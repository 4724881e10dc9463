#pragma once
// Reads the next returned documents on helper threads while the current one is stored: storing waits
// mostly on the disk, reading mostly on the processor, so the two overlap, and documents read
// independently of each other. Documents are handed over in the order they were started; what the
// reading would report is shown when the document is taken.
#include "processor/PasswordList.h"
#include "processor/ReturnedDocument.h"

#include "common/Errors.h"

#include <chrono>
#include <deque>
#include <future>
#include <string>
#include <vector>

namespace processor {

class ReadAhead {
public:
    // The password list is copied: the main window may change its own while a document is read.
    explicit ReadAhead(const PasswordList& passwords);
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Starts reading the document at folder + name, beside those started before and not yet taken.
    void Start(const std::string& folder, const std::string& name);
    // Waits for the oldest document not yet taken, shows what its reading reported and hands it over.
    ReturnedDocument Take();
    // Waits until the oldest document not yet taken is read, or until `deadline`; true when it is read.
    bool ReadBy(std::chrono::steady_clock::time_point deadline) const;

private:
    struct Read {
        ReturnedDocument doc;
        std::vector<common::HeldReport> reports;
    };
    PasswordList passwords_;
    std::deque<std::future<Read>> pending_;
};

} // namespace processor
