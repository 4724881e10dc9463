#pragma once
// One return of the open document, whichever way it goes (the return dialog's channels, the upload and
// post commands): the saved state of the document it stands for, its copy in the upload-copies folder
// and the sender name it goes under, the history note and the lock it carried, and whether it went
// through. Until it is confirmed the return lies on disk in a small record beside its copy, written
// before its first byte leaves, so that the next try, after a restart or a reopen as well, sends that
// very copy under that name: the other side, which may hold it already, gets the same bytes again
// rather than a second return. Any change to the document makes the next try a return of its own.
#include <memory>
#include <optional>
#include <string>

namespace reader {

class ActiveDocument;

struct ReturnRecord {
    std::string document;   // the document's identifier
    std::string state;      // SavedStateDigest of the document the return stands for, its note taken back
    std::string senderName; // the copy's name, and the name it goes under
    std::string history;    // DateLastModified with the return's note
    int locked = 0;         // the lock the return saved
};

// The record's file beside the copy `senderName` in the upload-copies folder `folder`.
std::string ReturnRecordPath(const std::string& folder, const std::string& senderName);
// Written whole or not at all; false when it could not be.
bool WriteReturnRecord(const std::string& folder, const ReturnRecord& record);
// Nothing when the file is missing or lacks a value a return needs.
std::optional<ReturnRecord> ReadReturnRecord(const std::string& path);

class DocumentReturn {
public:
    explicit DocumentReturn(ActiveDocument& doc);

    enum class Standing {
        None,        // the next send is a return of its own
        Unconfirmed, // a return of the document as it is now was never confirmed: its copy goes again
        Confirmed,   // the document is as a return that went through left it
    };
    // What stands for the document as it is now; asked before anything is sent, and kept.
    Standing Find();
    bool Resending() const { return standing_ == Standing::Unconfirmed; }
    // Asks the person, for a return that went through, whether it goes again; true when it should (as
    // a return of its own then).
    bool SendAgainAsked();
    // When the confirmed return went, as a person reads it.
    std::string SentOn() const;

    const std::string& SenderName() const { return record_.senderName; }
    // The copy's full path; empty when the upload-copies folder cannot be made.
    std::string CopyPath() const;

    // A return of its own under `senderName`: `note` goes onto the history and, with `lock`, the lock
    // on; what was there before is kept to be taken back.
    void Start(const std::string& senderName, const std::string& note, bool lock);
    // Once the save has taken the pages, and before a byte of the copy leaves: the record on disk.
    bool Record();
    // The save failed: the document's values go back, and no record stays.
    void SaveFailed();
    // The return went through: a copy sent again gives the document its note and lock (saved); the record
    // goes, and the document keeps the return as sent. One handed to a mail program or to the person,
    // which nothing confirms, is not kept as sent: the next send is a return of its own.
    void Confirm(bool confirmed = true);
    // It did not: a return of its own is taken back, on disk as well; its record stays for the next try
    // when its copy was made, and goes when it was not.
    void NotConfirmed(bool copyMade);

private:
    void ForgetRecord();

    ActiveDocument& doc_;
    Standing standing_ = Standing::None;
    ReturnRecord record_;
    std::string historyBefore_;
    int lockBefore_ = 0;
    bool started_ = false;
};

} // namespace reader
