#pragma once
// Stores the fields of one returned document in the returned-data database (SQLite): one table per
// configuration and form table, one column per field, one row per table and row number, each stamped
// with the system columns. A document's rows are committed together or not at all; several documents
// may share one transaction, each inside a savepoint of its own.
#include "processor/ReturnedDocument.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace processor {

class RunDisplay;
// What storing a document takes from the document alone (DatabaseWriter::PrepareRows).
struct PreparedRows;

inline const char* const SystemColumns[] = {"sw_Name_of_Returned_Form", "sw_ID_of_Returner",
                                            "sw_Date_of_Return", "sw_Form_ID"};

class DatabaseWriter {
public:
    // folder: the working folder with a trailing "/"; the session log lies there too.
    explicit DatabaseWriter(std::string folder);
    ~DatabaseWriter();
    DatabaseWriter(const DatabaseWriter&) = delete;
    DatabaseWriter& operator=(const DatabaseWriter&) = delete;

    enum class Outcome {
        Stored,      // committed, or stored by an earlier run
        Rejected,    // a fault of the document: status rejected3 or rejected5, logged
        Unavailable, // the database cannot take rows now (busy, full, read-only, I/O): status unchanged
    };
    // Writes the document in one transaction and completes its database name.
    Outcome WriteFormData(ReturnedDocument& doc, RunDisplay* display = nullptr);
    // The same inside the open transaction (begun when none is open), in a savepoint of the document's
    // own: Stored rows count only after Commit(). A Rejected document leaves nothing behind; when the
    // database is Unavailable, the whole open transaction is rolled back, earlier documents' rows too.
    Outcome StoreFormData(ReturnedDocument& doc, RunDisplay* display = nullptr);
    // The part of storing that needs only the document: the table and column names, the rows in the
    // order they are written and every value as it is bound. It touches nothing but the document, so
    // it may run on the thread that read it; StoreFormData uses doc.preparedRows where it is set and
    // works the rows out itself where it is not.
    static std::shared_ptr<const PreparedRows> PrepareRows(const ReturnedDocument& doc);
    // Commits the open transactions; false (with UnavailableReason()) when one could not be committed,
    // which then holds none of its rows. A database kept in write-ahead mode leaves the disk flush of
    // its commits to the caller where `unflushed` is given: the files to flush (FlushFile) before
    // anything relies on the rows surviving a power cut are added to it: each log, and with the first
    // commit of a connection the database file and its folder as well. Without it, Commit flushes them
    // itself before it returns.
    bool Commit(std::vector<std::string>* unflushed = nullptr);
    // Makes what was written to the file (or the folder) so far durable; true as well when the file is
    // gone (the database took the log back in when it was closed, and flushed itself then).
    static bool FlushFile(const std::string& path, std::string* why);
    // After an Unavailable: whether the fault may yet be the document's (not a lock, not a damaged
    // file) with nothing but the document's own rows dropped, so that asking the database without it
    // tells whose fault it was.
    bool MayBeTheDocuments() const { return mayBeTheDocuments_; }
    // Asks the database once without the document that failed: one transaction that stores nothing,
    // on the database it went to, or on the default database where its own could not be opened. No
    // transaction may be open there. False, with UnavailableReason(), when the database fails as well.
    bool AnswersWithout(const ReturnedDocument& doc);
    // Why the last Unavailable came, for the log and the run display.
    const std::string& UnavailableReason() const { return unavailableReason_; }
    // What the writer did to a database file that was not a database (kept it aside under a new name
    // and made a new one), logged when it happened; empty when nothing. Taking it empties it.
    std::string TakeNotice() { return std::exchange(notice_, {}); }
    // How long a write waits for another connection's lock before the database counts as busy.
    int busyTimeoutMs = 5000;
    // Closes every database the writer opened (at the end of a run); what is not committed is dropped.
    void Close();

    // The database file name that a header's DATABASE_NAME gives.
    static std::string CompleteDatabaseName(const std::string& name);
    // Letters, digits and "_", not starting with a digit.
    static bool IsSafeName(const std::string& name);
    // The SQL column type of a field-type code.
    static std::string ColumnType(const std::string& code);

private:
    struct Connection;
    // settingAside: the file at the path was just moved aside, which is not done twice.
    Connection& Open(const std::string& path, bool settingAside = false);
    // Moves a file that is not a database, with its log, aside under a new name beside it.
    void SetAside(const std::string& path, const std::string& why);
    std::string folder_;
    std::string unavailableReason_;
    bool mayBeTheDocuments_ = false;
    std::string notice_;
    std::map<std::string, std::unique_ptr<Connection>> connections_;
};

} // namespace processor
