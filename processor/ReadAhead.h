#pragma once
// Reads the next returned document on a helper thread while the current one is stored: storing waits
// mostly on the disk, reading mostly on the processor, so the two overlap. One document is read ahead
// at a time; what the reading would report is shown when the document is taken.
#include "processor/PasswordList.h"
#include "processor/ReturnedDocument.h"

#include "common/Errors.h"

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

    // Starts reading the document at folder + name; the one started before must have been taken.
    void Start(const std::string& folder, const std::string& name);
    // Waits for the document last started, shows what its reading reported and hands it over.
    ReturnedDocument Take();

private:
    struct Read {
        ReturnedDocument doc;
        std::vector<common::HeldReport> reports;
    };
    PasswordList passwords_;
    std::future<Read> pending_;
};

} // namespace processor
