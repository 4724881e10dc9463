/*
 * Runs one intake of returned resumes, from fetching the files to filing them.
 * ProcessReturnedVeruz readies the database and folders, brings documents into the inbox or picks
 * a folder to read in place, then hands that folder to Pass. Pass goes through the documents by
 * name, renames those whose name belongs to another resume, and gives the rest to TakeIn, which
 * stores the records before it moves the file. The SHA-256 of a file's bytes ties it to its
 * records, so a run cut short between those two steps can be resumed. storingStopped_ is the
 * shared brake: once StopStoring sets it, no further document is taken in during that run.
 */
#include "resume/intake/Intake.h"

#include "resume/intake/DataInsertion.h"
#include "resume/intake/IntakeDisplay.h"
#include "resume/intake/ResumeDocument.h"

#include "common/system/DatabaseFault.h"
#include "common/dialogs/Dialogs.h"
#include "common/system/FileWrite.h"
#include "common/Log.h"
#include "common/mail/MailFetch.h"
#include "common/text/SafeNames.h"
#include "common/transfer/SimpleFTP.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <filesystem>

namespace resume {

namespace {

using common::Trim;

// Returns a snapshot of plain names, sorted by name and without subfolders. Files renamed or added
// later do not show up in it, so callers list the folder again after a change.
std::vector<std::string> ListDocuments(const std::string& folder) {
    std::vector<std::string> names;
    const QDir dir(QString::fromStdString(folder));
    for (const QString& n : dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
        if (common::HasFormExtension(n.toStdString()))
            names.push_back(n.toStdString());
    return names;
}

// The lower-case hex digest is the key handed to InsertData and looked up with StoredUnder, so
// both must get it from here. The name plays no part: a renamed copy has the same hash.
std::string Hash(const std::string& path) {
    const std::string bytes = common::GetFileData(path);
    return QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                    QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

// The error_code overload does not throw. A path that cannot be examined counts as absent.
bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// Passes and restarts are bounded: a file that can be neither filed nor renamed must not keep the
// run going.
constexpr int kMaxPasses = 50;

} // namespace

// The order of the tests decides mixed addresses. "/srv/forms" is a folder, but "/srv|x" is FTP
// because of the "|". A "|" also wins over "@", so an FTP entry with "@" in one of its parts is
// not taken for a mailbox. The bare "ftp" test comes last and ignores case, so an address with "@"
// and "ftp" but no "|" is mail.
SourceKind KindOfSource(const std::string& address) {
    const std::string a = Trim(address);
    if (a.empty())
        return SourceKind::None;
    if (a[0] == '/' && a.find('|') == std::string::npos)
        return SourceKind::Folder;
    if (a.find('|') != std::string::npos)
        return SourceKind::Ftp;
    if (a.find('@') != std::string::npos)
        return SourceKind::Mail;
    if (common::Lower(a).find("ftp") != std::string::npos)
        return SourceKind::Ftp;
    return SourceKind::None;
}

Intake::Intake(std::string dataFolder, QSqlDatabase db)
    : folder_(std::move(dataFolder)), db_(std::move(db)) {}

// Defined here rather than in the header because the header forward-declares SimpleFTP, and
// unique_ptr needs the complete type to delete it.
Intake::~Intake() = default;

// The client is made on first use and then kept, so a caller that sets it up before a run gets the
// same object the run downloads with.
common::SimpleFTP& Intake::Ftp() {
    if (!ftp_)
        ftp_ = std::make_unique<common::SimpleFTP>();
    return *ftp_;
}

void Intake::Caption(const std::string& text) {
    if (display)
        display->SetCaption(text);
}

void Intake::Log(const std::string& text) {
    common::AppendSessionLog(folder_ + "Intake.log", text);
}

// Picks a free path and moves nothing; the caller does the move. With smith.kwf taken it tries
// smith_#1.kwf, then smith_#2.kwf: the stem is cut at "_#" each time, so the numbers do not pile
// up as smith_#1_#2. A name without "_#" loses its last four characters, the length of ".kwf".
std::string Intake::FilingPath(const std::string& folder, const std::string& name) {
    std::string target = folder + name;
    for (int n = 1; Exists(target); ++n) {
        const std::string file = QFileInfo(QString::fromStdString(target)).fileName().toStdString();
        const std::size_t mark = file.find("_#");
        const std::string stem =
            mark != std::string::npos ? file.substr(0, mark) : file.substr(0, file.size() - 4);
        target = folder + common::FittedName(stem, "_#" + std::to_string(n) + ".kwf");
    }
    return target;
}

// An earlier "_ren_" and all after it are dropped first, so smith_ren_A.kwf with stamp B gives
// smith_ren_B.kwf instead of growing with each rename.
std::string Intake::RenamedDuplicate(const std::string& name, const std::string& stamp) {
    const std::size_t ren = name.find("_ren_");
    const std::string base = ren != std::string::npos ? name.substr(0, ren) : name.substr(0, name.size() - 4);
    return common::FittedName(base, "_ren_" + stamp + ".kwf");
}

// Pass tests the flag before each document and the closing loop of the run tests it too. The
// message is kept because the last caption of the run shows it again.
void Intake::StopStoring(const std::string& name, const std::string& why) {
    // Not the resume's fault: it stays where it is, with the ones after it, for the next run.
    storingStopped_ = true;
    stopMessage_ = "The resume database cannot take resumes now (" + why + "); " + name +
                   " and the resumes after it are left for the next run.";
    Log(stopMessage_);
    Caption(stopMessage_);
    common::MsgBox(common::FromAnsi(stopMessage_), common::MsgButtons::OK, common::MsgIcon::Critical,
                   common::ApplicationTitle());
}

// The file is counted as rejected only once it has been moved. When the move fails it stays in the
// scan folder and a later pass meets it again.
void Intake::Reject(const std::string& path, const std::string& name, const std::string& reason) {
    Caption(name + ": " + reason);
    Log("Rejected " + name + ": " + reason);
    const std::string target = FilingPath(folder_ + "RejectedFiles/", name);
    std::string why;
    if (common::MoveFileSafely(path, target, &why) != 0)
        Log("Could not move " + name + " to RejectedFiles: " + why);
    else
        ++rejected_;
}

// Returns true when the document was dealt with, which includes a rejection, and false when it
// stays in place because storing stopped or the final move failed. Pass adds up the true results,
// and the closing loop of the run goes on while that sum is not zero.
bool Intake::TakeIn(const std::string& scanFolder, const std::string& name, const std::string& password) {
    const std::string path = scanFolder + name;
    const std::string hash = Hash(path);
    // A run that stopped after storing a resume but before filing it finishes the filing now. A
    // database that cannot say whether it holds the resume takes nothing now.
    std::string fault;
    std::string filedAs = StoredUnder(db_, hash, &fault);
    if (!fault.empty()) {
        StopStoring(name, fault);
        return false;
    }
    if (filedAs.empty()) {
        ResumeDocument doc;
        ReadResumeDocument(doc, path, password);
        if (!doc.Readable()) {
            Reject(path, name, doc.failure);
            return true;
        }
        // The name is settled before storing because the records carry it. If smith.kwf is already
        // in ProcessedFiles, the records are stored under smith_#1.kwf and the file is then moved
        // to that same name.
        filedAs = QFileInfo(QString::fromStdString(FilingPath(folder_ + "ProcessedFiles/", name)))
                      .fileName()
                      .toStdString();
        const InsertOutcome outcome = InsertData(db_, doc, filedAs, hash, display);
        if (!outcome.stored && outcome.databaseAtFault) {
            // Asked once without the resume, the database says whose fault it was: only a database that
            // fails without it as well stops the run.
            std::string why;
            // A fault no resume can cause skips the second question and leaves why empty, so
            // outcome.error is reported instead. Otherwise a database that answers without the
            // resume puts the blame on the resume, which is rejected while the run goes on.
            if (outcome.neverTheResumes || !common::AnswersWithoutTheDocument(db_, &why)) {
                StopStoring(name, why.empty() ? outcome.error : why);
                return false;
            }
            Reject(path, name, "its records could not be stored: " + outcome.error);
            return true;
        }
        // The same bytes turned out to be stored already when the insert ran. That is no failure:
        // the file is filed under the name those records have.
        if (!outcome.storedBefore.empty()) {
            filedAs = outcome.storedBefore;
        } else if (!outcome.stored) {
            Reject(path, name, "its records could not be stored: " + outcome.error);
            return true;
        }
        // Refused tables do not undo the rest: the resume counts as stored and the user is told
        // which tables were left out.
        if (!outcome.refusedTables.empty()) {
            std::string list;
            for (const std::string& t : outcome.refusedTables)
                list += (list.empty() ? "" : ", ") + t;
            Caption(name + ": nothing was written to " + list + ", which are no resume tables");
            Log(name + ": nothing was written to " + list);
        }
    }
    // The name can be taken when a second copy of a stored resume comes in, since filedAs is then
    // the name of the first copy. The copy gets a numbered name and the filed one is not
    // overwritten.
    std::string target = folder_ + "ProcessedFiles/" + filedAs;
    if (Exists(target))
        target = FilingPath(folder_ + "ProcessedFiles/", name);
    std::string why;
    // The records are stored by now. After a failed move the next attempt finds them by hash,
    // skips the insert and retries the move alone.
    if (common::MoveFileSafely(path, target, &why) != 0) {
        Log("Could not move " + name + " to ProcessedFiles: " + why);
        return false;
    }
    ++processed_;
    return true;
}

// Takes in the documents of one folder and returns how many TakeIn dealt with. Each rename starts
// the listing over, at most kMaxPasses times; documents already moved away are not listed again.
int Intake::Pass(const std::string& scanFolder, const std::string& password) {
    int filed = 0;
    for (int restart = 0; restart < kMaxPasses; ++restart) {
        bool again = false;
        for (const std::string& name : ListDocuments(scanFolder)) {
            if (storingStopped_)
                return filed;
            std::string fault;
            // The file is hashed here only if its name is in the database. An empty answer from
            // StoredUnder means "other bytes" only while fault is empty too; without that test an
            // unreadable database would get the file renamed. With a fault the document goes on to
            // TakeIn, which asks again and stops the run if the fault persists.
            if (IsInDB(db_, name) && StoredUnder(db_, Hash(scanFolder + name), &fault).empty() && fault.empty()) {
                // Another resume was filed under this name: this one is stored under a new one.
                const std::string stamp =
                    QDateTime::currentDateTime().toString("yyyyMMddHHmmss").toStdString();
                const std::string renamed =
                    QFileInfo(
                        QString::fromStdString(common::UniquePath(scanFolder, RenamedDuplicate(name, stamp))))
                        .fileName()
                        .toStdString();
                std::string why;
                if (common::MoveFileSafely(scanFolder + name, scanFolder + renamed, &why) != 0) {
                    Reject(scanFolder + name, name, "it could not be renamed: " + why);
                    continue;
                }
                // The list in hand still holds the old name, so the loop is left and the folder
                // listed afresh; the document is then met under its new name.
                again = true;
                break;
            }
            filed += TakeIn(scanFolder, name, password) ? 1 : 0;
        }
        if (!again)
            break;
    }
    return filed;
}

// Looks through the ready removable drives and asks about each document until one Yes, which ends
// the search on all drives. Files are copied, so the drive keeps its originals. An unset volumes
// function counts as no drives.
void Intake::ScanDrives() {
    bool copied = false;
    for (const common::Volume& v : volumes ? volumes() : std::vector<common::Volume>()) {
        if (!v.removable || !v.ready || copied)
            continue;
        for (const std::string& name : ListDocuments(v.root)) {
            if (common::MsgBox(common::FromAnsi("Is the file called " + name + "?"),
                               common::MsgButtons::YesNo, common::MsgIcon::Question,
                               "Velmora Form has been found.") != common::MsgAnswer::Yes)
                continue;
            std::string why;
            if (!common::CopyFileAtomically(v.root + name, common::UniquePath(Inbox(), name), false, &why))
                Log("Could not copy " + name + ": " + why);
            copied = true;
            break;
        }
    }
    // The user is asked for another folder only when the inbox has nothing to take in, so
    // documents waiting from an earlier run are enough to skip the question.
    if (copied || !ListDocuments(Inbox()).empty())
        return;
    const std::string text = "No file was found in " + folder_ + "LocalInbox\r\n\r\n" +
                             "If you want to search another directory, press ''OK.''\r\n\r\n" +
                             "To return to the Tallywright's main screen, press ''Cancel.''";
    if (common::MsgBox(common::FromAnsi(text), common::MsgButtons::OKCancel, common::MsgIcon::Information,
                       "Empty Directory") != common::MsgAnswer::OK)
        return;
    const auto chosen = common::FolderDialog("Please choose the folder of the returned resumes", {});
    if (!chosen)
        return;
    std::string from = common::ToAnsi(*chosen);
    if (!from.empty() && from.back() != '/')
        from += '/';
    for (const std::string& name : ListDocuments(from))
        common::CopyFileAtomically(from + name, common::UniquePath(Inbox(), name), false);
}

void Intake::SetDamagedDatabaseAside() {
    std::string why;
    if (common::SQLiteFileReadable(db_, &why))
        return;
    // A file whose own bytes are not a database holds nothing the intake could reach: it is kept beside
    // under a new name, and a new database (the program's seed where there is one) takes the resumes.
    const std::string path = db_.databaseName().toStdString();
    // The connection is closed before the file is set aside, so it does not go on working with the
    // old file.
    db_.close();
    std::string error;
    const std::string aside = common::SetDamagedDatabaseAside(path, &error);
    std::string text;
    if (aside.empty()) {
        text = "The resume database " + path + " cannot be read as a database (" + why + "), and " + error;
    } else {
        // Without a seed nothing is copied: SQLite creates an empty database on opening, and
        // InsertData makes the tables it misses.
        const std::string seed = common::FindFileIgnoringCase(common::ProgramFolder(), "ReturnedData.db_");
        if (Exists(seed))
            common::CopyFileAtomically(seed, path, false);
        text = "The resume database " + path + " cannot be read as a database (" + why + "); it was kept as " +
               aside + " and a new database takes the resumes.";
    }
    // Reopened even when the file could not be set aside. The busy wait belongs to the connection,
    // so it has to be set again.
    db_.open();
    SetBusyWait(db_, busyTimeoutMs);
    Log(text);
    Caption(text);
    common::MsgBox(common::FromAnsi(text), common::MsgButtons::OK, common::MsgIcon::Exclamation,
                   common::ApplicationTitle());
}

// Counters and the stop flag are reset first, so one Intake can serve several runs. The database
// check comes before any document is looked up, and the folders are made before anything is
// downloaded or moved into them.
void Intake::ProcessReturnedVeruz(const IntakeSettings& s) {
    processed_ = rejected_ = 0;
    storingStopped_ = false;
    stopMessage_.clear();
    SetBusyWait(db_, busyTimeoutMs);
    SetDamagedDatabaseAside();
    if (display)
        display->SetBar(0);
    Caption("Extracting data");
    QDir().mkpath(QString::fromStdString(Inbox()));
    QDir().mkpath(QString::fromStdString(folder_ + "ProcessedFiles"));
    QDir().mkpath(QString::fromStdString(folder_ + "RejectedFiles"));
    std::string scan;
    switch (KindOfSource(s.sourceAddress)) {
    case SourceKind::Folder:
        Caption("Checking PC/LAN");
        scan = Trim(s.sourceAddress);
        // back() has a character to read here: KindOfSource returns Folder only for trimmed text
        // that starts with "/".
        if (scan.back() != '/')
            scan += '/';
        break;
    case SourceKind::Ftp: {
        Caption("Checking FTP");
        common::FtpFields fields;
        fields.Populate(s.sourceAddress);
        common::DownloadFromFTP(Ftp(), fields, Inbox(), folder_ + "Intake.log");
        scan = Inbox();
        break;
    }
    case SourceKind::Mail: {
        Caption("Checking Email");
        std::vector<std::string> parts;
        std::string rest = s.sourceAddress;
        // Splits at commas and trims each part: "a, b" puts "a" into parts and leaves " b" in
        // rest, which is added after the loop.
        for (std::size_t comma; (comma = rest.find(',')) != std::string::npos; rest.erase(0, comma + 1))
            parts.push_back(Trim(rest.substr(0, comma)));
        parts.push_back(Trim(rest));
        // Makes the three indexes below valid whatever was typed: "a, b" gives "a", "b" and an
        // empty third part, and parts beyond the third are dropped.
        parts.resize(3);
        common::ProcessIncomingMail(parts[0], parts[1], parts[2], Inbox(), folder_,
                                    [this](const std::string& line) { Caption(line); });
        scan = Inbox();
        break;
    }
    case SourceKind::None:
        break;
    }
    if (s.server == "A Removable Drive") {
        ScanDrives();
        scan = Inbox();
    }
    // scan is still empty when the address names no known source and no drive was scanned.
    // Documents waiting in the inbox are then taken in by the loop below.
    if (!scan.empty())
        Pass(scan, s.password);
    // Whatever reached the inbox is taken in; a pass that files nothing ends it.
    for (int n = 0; n < kMaxPasses && !storingStopped_ && !ListDocuments(Inbox()).empty(); ++n)
        if (Pass(Inbox(), s.password) == 0)
            break;
    Caption(storingStopped_ ? stopMessage_ : "Finished");
    if (display)
        display->SetBar(100);
}

} // namespace resume
