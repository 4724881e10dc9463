#pragma once
// One intake run: fetch returned resumes from the source into LocalInbox (or read a folder in place),
// store each resume's records and file it in ProcessedFiles, or in RejectedFiles with its reason. When
// the database cannot take resumes, the run stops storing and leaves the rest where they are.
#include "common/transfer/FtpDownload.h"
#include "common/system/MountedVolumes.h"

#include <QSqlDatabase>
#include <memory>
#include <string>

namespace common {
class SimpleFTP;
}

namespace resume {

class IntakeDisplay;

enum class SourceKind { None, Folder, Ftp, Mail };
// A folder is an absolute path without "|"; an FTP source holds "|" or "ftp"; a mailbox holds "@".
SourceKind KindOfSource(const std::string& address);

struct IntakeSettings {
    std::string sourceAddress; // with "[PROG-PATH]" already replaced
    std::string server;        // "A Removable Drive" adds the drive scan
    std::string password;      // the document password
};

class Intake {
public:
    Intake(std::string dataFolder, QSqlDatabase db); // the data folder with a trailing "/"
    ~Intake();

    void ProcessReturnedVeruz(const IntakeSettings& settings);
    // Moves the file into the folder under its name or name_#n.kwf; returns the new path, empty on failure.
    static std::string FilingPath(const std::string& folder, const std::string& name);
    // base_ren_yyyymmddhhnnss.kwf for a file whose name is taken in the database already.
    static std::string RenamedDuplicate(const std::string& name, const std::string& stamp);

    std::string Inbox() const { return folder_ + "LocalInbox/"; }
    int Processed() const { return processed_; }
    int Rejected() const { return rejected_; }

    IntakeDisplay* display = nullptr;
    common::VolumeLister volumes = common::MountedVolumes;
    common::SimpleFTP& Ftp();
    // How long a write waits for another connection's lock before the database counts as busy.
    int busyTimeoutMs = 5000;

private:
    // Returns the number of resumes filed.
    int Pass(const std::string& scanFolder, const std::string& password);
    bool TakeIn(const std::string& scanFolder, const std::string& name, const std::string& password);
    // The database cannot take resumes: this one and those after it wait for the next run.
    void StopStoring(const std::string& name, const std::string& why);
    void Reject(const std::string& path, const std::string& name, const std::string& reason);
    // An SQLite resume database that is not a database is moved aside, and a new one takes its place.
    void SetDamagedDatabaseAside();
    void ScanDrives();
    void Caption(const std::string& text);
    void Log(const std::string& text);

    std::string folder_;
    QSqlDatabase db_;
    std::unique_ptr<common::SimpleFTP> ftp_;
    int processed_ = 0, rejected_ = 0;
    bool storingStopped_ = false;
    std::string stopMessage_;
};

} // namespace resume
