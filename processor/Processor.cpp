#include "processor/Processor.h"

#include "processor/ReadAhead.h"
#include "processor/RunDisplay.h"

#include "common/dialogs/Dialogs.h"
#include "common/system/FileWrite.h"
#include "common/Log.h"
#include "common/mail/MailFetch.h"
#include "common/text/SafeNames.h"
#include "common/transfer/SimpleFTP.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <iterator>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <utility>

namespace processor {

namespace {

using common::HasFormExtension;
using common::Trim;
using common::UniquePath;

// The form documents of a folder, visible files and links to files named as forms, by name without
// regard to case. Read from the folder's entries themselves, so that an inbox of thousands costs a
// look at a file only where its entry does not tell its kind.
std::vector<std::string> ListDocuments(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    while (const dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name.empty() || name[0] == '.' || !HasFormExtension(name))
            continue; // hidden, or not a form
        bool file = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            file = ::stat((prefix + name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
        }
        if (file)
            names.push_back(std::move(name));
    }
    ::closedir(dir);
    // Names compare as the folder views of the rest of the system order them: lower-cased text. Names
    // of plain ASCII, as documents' names mostly are, compare so byte by byte.
    const auto ascii = [](const std::string& name) {
        return std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    if (std::all_of(names.begin(), names.end(), ascii)) {
        std::vector<std::pair<std::string, std::string>> lowered;
        lowered.reserve(names.size());
        for (std::string& name : names) {
            std::string key = common::Lower(name);
            lowered.emplace_back(std::move(key), std::move(name));
        }
        std::sort(lowered.begin(), lowered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < lowered.size(); ++i)
            names[i] = std::move(lowered[i].second);
        return names;
    }
    std::vector<std::pair<QString, std::string>> keyed;
    keyed.reserve(names.size());
    for (std::string& name : names)
        keyed.emplace_back(QString::fromLocal8Bit(name).toLower(), std::move(name));
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        names[i] = std::move(keyed[i].second);
    return names;
}

} // namespace

std::string RunSummary::Text() const {
    if (handled == 0 && waiting == 0)
        return "No returned forms were waiting.";
    std::string text = std::to_string(stored) + (stored == 1 ? " form stored, " : " forms stored, ") +
                       std::to_string(rejected) + " rejected";
    // The reasons beside the count: the log is not where a person looks.
    for (std::size_t i = 0; i < reasons.size(); ++i) {
        text += i == 0 ? ": " : "; ";
        text += reasons[i].first;
        if (reasons.size() > 1)
            text += " (" + std::to_string(reasons[i].second) + ")";
    }
    if (waiting > 0)
        text += ", " + std::to_string(waiting) + " waiting for the next run";
    return text;
}

namespace {

// How a rejected document is filed and why, by its verdict; any other verdict needs a password.
struct Rejection {
    const std::string& status;
    const char* suffix;
    const char* reason;
};
const Rejection kRejections[] = {
    {StatusBadPassword, "_SW_HAS_BAD_PASSWORD", "the password does not open it"},
    {StatusCorrupt, "_FRM_HAS_CORRUPT_DATA_STRUCTURE", "its data structure is damaged"},
    {StatusNoData, "_FRM_HAS_NO_DATA", "it holds no data"},
    {StatusNotStored, "_SW_COULD_NOT_STORE_DATA", "its rows could not be stored"},
    {StatusCutShort, "_FRM_IS_CUT_SHORT", "it was cut short on its way: its end is missing"},
    {StatusNeedsPassword, "_SW_NEEDS_PASSWORD", "it needs a password that the password list does not hold"},
};

const Rejection& RejectionOf(const std::string& status) {
    for (const Rejection& r : kRejections)
        if (r.status == status)
            return r;
    return kRejections[std::size(kRejections) - 1];
}

} // namespace

std::string RejectionReason(const std::string& status) {
    return status == StatusProcessed ? std::string() : RejectionOf(status).reason;
}

Processor::Processor(std::string workingFolder)
    : passwords(workingFolder), writer(workingFolder), folder_(std::move(workingFolder)),
      flushes_(DatabaseWriter::FlushFile) {}

Processor::~Processor() = default;

common::SimpleFTP& Processor::Ftp() {
    if (!ftp_)
        ftp_ = std::make_unique<common::SimpleFTP>();
    return *ftp_;
}

void Processor::Caption(const std::string& text) {
    if (display)
        display->SetCaption(text);
}

std::vector<std::string> Processor::PasswordRejects() const {
    std::vector<std::string> found;
    const std::string folder = folder_ + "RejectedFiles/";
    for (const std::string& name : ListDocuments(folder))
        for (const std::string& status : {StatusNeedsPassword, StatusBadPassword})
            if (name.find(SuffixFor(status) + ".") != std::string::npos)
                found.push_back(name);
    return found;
}

int Processor::TakeBackPasswordRejects() {
    int moved = 0;
    const std::string folder = folder_ + "RejectedFiles/";
    for (const std::string& name : PasswordRejects()) {
        std::string original = name;
        for (const std::string& status : {StatusNeedsPassword, StatusBadPassword})
            if (const auto at = original.rfind(SuffixFor(status) + "."); at != std::string::npos)
                original.erase(at, SuffixFor(status).size());
        const QString target = QString::fromLocal8Bit((Inbox() + original).c_str());
        if (QFileInfo::exists(target))
            continue;
        if (QFile::rename(QString::fromLocal8Bit((folder + name).c_str()), target)) {
            ++moved;
            Log("Put " + name + " back into the inbox as " + original);
        }
    }
    return moved;
}

std::string Processor::SuffixFor(const std::string& status) {
    return status == StatusProcessed ? std::string() : RejectionOf(status).suffix;
}

void Processor::Log(const std::string& line) const {
    common::AppendSessionLog(folder_ + "SysLogSW.log", line);
}

void Processor::Filed(const std::string& path, const std::string& status, const std::string& target) {
    const std::string name = std::filesystem::path(path).filename().string();
    if (status == StatusProcessed) {
        ++stored_;
        Log("Stored " + name + ", moved to " + target);
    } else {
        ++rejected_;
        const std::string reason = RejectionReason(status);
        Log("Rejected " + name + " (" + reason + "), moved to " + target);
        const std::lock_guard<std::mutex> hold(reasonsGuard_);
        const auto known = std::find_if(reasons_.begin(), reasons_.end(), [&](const auto& r) { return r.first == reason; });
        if (known == reasons_.end())
            reasons_.emplace_back(reason, 1);
        else
            ++known->second;
    }
}

void Processor::NoteWaiting(const std::set<std::string>& folders) {
    for (const std::string& folder : folders)
        for (const std::string& name : ListDocuments(folder)) {
            ++left_;
            std::string why;
            if (stuck_.count(folder + name))
                why = ": it could not be moved";
            else if (storingStopped_)
                why = ": the database could not take rows";
            Log("Left " + folder + name + " waiting for the next run" + why);
        }
}

std::string Processor::TransferData(const std::string& path, const std::string& status) {
    std::string message;
    const std::string target = MoveDocument(path, status, &message);
    if (target.empty() && !message.empty())
        common::MsgBox(QString::fromStdString(message));
    if (!target.empty())
        Filed(path, status, target);
    return target;
}

Filing& Processor::Filer() {
    if (!filing_)
        filing_ = std::make_unique<Filing>(
            [this, folders = std::make_shared<common::HeldFolders>()](
                const std::string& path, const std::string& status, std::string* message) {
                std::string target = MoveDocument(path, status, message, folders.get());
                if (!target.empty())
                    Filed(path, status, target);
                return target;
            });
    return *filing_;
}

void Processor::File(std::vector<Filing::Job> jobs, Filing::Before before) {
    Filer().Add(std::move(jobs), std::move(before));
}

void Processor::SettlePass() {
    // The readers end and the databases close while the pass's last documents are filed: closing waits
    // for nothing the filing needs (the rows are committed and the flush goes by the log's name). The
    // readers are waited for only before the next pass starts its own: ending a thread may take longer
    // than the filing, and nothing of the run waits for their ending.
    if (reading_)
        reading_->Stop();
    if (uncommitted_.empty())
        writer.Close();
    ending_ = std::move(reading_);
    SettleFiling();
}

void Processor::SettleFiling() {
    if (!filing_)
        return;
    for (const Filing::Failure& failure : filing_->Finish()) {
        if (!failure.message.empty())
            common::MsgBox(QString::fromStdString(failure.message));
        stuck_.insert(failure.path);
    }
}

std::string Processor::MoveDocument(const std::string& path, const std::string& status, std::string* message,
                                    common::HeldFolders* folders) const {
    // Only a file is moved; a document that is no longer there has nothing to move. A processed one
    // filed under its own name is not looked at first: its move fails when it is gone.
    const auto isFile = [&path] {
        std::error_code ec;
        return std::filesystem::is_regular_file(path, ec);
    };
    const std::string name = std::filesystem::path(path).filename().string();
    const std::string suffix = SuffixFor(status);
    const std::string folder = folder_ + (status == StatusProcessed ? "ProcessedFiles/" : "RejectedFiles/");
    std::string target = folder + name;
    int n = 0;
    // The name filed under, shortened where a suffix would make it longer than a name can be.
    const auto named = [&](std::size_t keep, const std::string& tail) {
        const std::string file = target.substr(folder.size());
        return folder + common::FittedName(file.substr(0, std::min(keep, file.size())), tail);
    };
    const auto withoutExtension = [&] {
        const std::size_t size = target.size() - folder.size();
        return size - std::min<std::size_t>(4, size);
    };
    auto renumber = [&] {
        if (!std::filesystem::exists(target)) {
            // The suffix goes before the extension, which is filed as ".kwf".
            const std::string filed = named(withoutExtension(), suffix + ".kwf");
            if (filed == target || !std::filesystem::exists(filed)) {
                target = filed;
                return;
            }
            target = filed;
        }
        while (std::filesystem::exists(target) && n < 32767) {
            ++n;
            const std::size_t mark = target.find("_#", folder.size());
            target = named(mark != std::string::npos ? mark - folder.size() : withoutExtension(),
                           "_#" + std::to_string(n) + suffix + ".kwf");
        }
    };
    // A processed document filed under its own name, as most are, goes there unless the name is taken,
    // which the move itself tells; any other name is looked for first.
    const bool ownName = suffix.empty() && target.ends_with(".kwf");
    if (!ownName) {
        if (!isFile())
            return {};
        renumber();
    }
    std::string why;
    for (int attempt = 0; attempt < (ownName ? 4 : 3); ++attempt) {
        // The move never replaces a file that is already there.
        const int failed = folders ? common::MoveFileSafely(path, target, *folders, &why)
                                   : common::MoveFileSafely(path, target, &why);
        if (failed == 0)
            return target;
        if (failed == ENOENT && attempt == 0) {
            if (!isFile())
                return {};
            // The folder was removed during the run: it is made again, and opened anew.
            if (folders)
                folders->Close();
            QDir().mkpath(QString::fromStdString(folder));
            continue;
        }
        if (failed != EEXIST)
            break;
        renumber();
    }
    if (message)
        *message = ("The document " + QString::fromStdString(path) + " could not be moved to " +
                    QString::fromStdString(target) + ". " + common::FromAnsi(why))
                       .toStdString();
    return {};
}

void Processor::StopStoring(const std::string& file) {
    // Not the documents' fault: they stay where they are, with the ones after them, for the next run.
    storingStopped_ = true;
    const std::string text = "The database cannot take rows now (" + writer.UnavailableReason() + "); " +
                             file + " and the documents after it are left for the next run.";
    common::AppendSessionLog(folder_ + "SysLogSW.log", "Error in WriteFormData: " + text);
    stopMessage_ = text;
    Caption(text);
    uncommitted_.clear();
}

bool Processor::StoreAndFile(const std::string& path) {
    if (doc_.status == StatusProcessed) {
        if (uncommitted_.empty())
            groupStarted_ = std::chrono::steady_clock::now();
        switch (writer.StoreFormData(doc_, display)) {
        case DatabaseWriter::Outcome::Unavailable:
            if (writer.MayBeTheDocuments()) {
                // The database is asked once without the document: the commit of the documents stored
                // before it, then a transaction of its own. Where both go through, the fault was the
                // document's, which is filed as rejected; the run goes on with the next one.
                const std::string reason = writer.UnavailableReason();
                if (!uncommitted_.empty() && !CommitGroup())
                    return false;
                if (writer.AnswersWithout(doc_)) {
                    doc_.status = StatusNotStored;
                    Log("Error in WriteFormData: " + doc_.file + " could not be stored: " + reason);
                    break;
                }
            }
            StopStoring(uncommitted_.empty() ? doc_.file
                                             : std::filesystem::path(uncommitted_[0]).filename().string());
            return false;
        case DatabaseWriter::Outcome::Stored:
            uncommitted_.push_back(path);
            if (static_cast<int>(uncommitted_.size()) >=
                    (groupCommitted_ ? groupDocuments : std::min(firstGroupDocuments, groupDocuments)) ||
                std::chrono::steady_clock::now() - groupStarted_ >=
                    std::chrono::milliseconds(groupMilliseconds))
                return CommitGroup();
            return true;
        case DatabaseWriter::Outcome::Rejected:
            break; // nothing of it waits for the commit
        }
    }
    if (!doc_.problem.empty())
        common::AppendSessionLog(folder_ + "SysLogSW.log",
                                 "Error in SplitPages: " + doc_.file + " is filed as damaged, " + doc_.problem);
    File({{path, doc_.status}});
    return true;
}

bool Processor::CommitGroup() {
    std::vector<std::string> unflushed;
    if (!writer.Commit(&unflushed)) {
        StopStoring(uncommitted_.empty() ? std::string("the stored documents")
                                         : std::filesystem::path(uncommitted_[0]).filename().string());
        return false;
    }
    groupCommitted_ = groupCommitted_ || !uncommitted_.empty();
    std::vector<Filing::Job> jobs;
    jobs.reserve(uncommitted_.size());
    for (std::string& path : uncommitted_)
        jobs.push_back({std::move(path), StatusProcessed});
    uncommitted_.clear();
    if (unflushed.empty()) {
        File(std::move(jobs));
        return true;
    }
    // The group's rows are flushed to the disk at once, on the flushes' own thread, while this thread
    // goes on storing and the filing thread moves the groups before it; the filing thread moves the
    // group once the flush is through: a document is filed only once its rows would outlast a power
    // cut. Rows that cannot be flushed leave their documents for the next run, which finds them stored.
    const std::uint64_t commit = flushes_.Committed(unflushed);
    flushes_.Ahead(commit);
    File(std::move(jobs), [this, commit](std::string* message) {
        std::string why;
        if (flushes_.Durable(commit, &why))
            return true;
        *message = "The stored rows could not be written to the disk (" + why +
                   "); their documents are left for the next run.";
        common::AppendSessionLog(folder_ + "SysLogSW.log", "Error in WriteFormData: " + *message);
        return false;
    });
    return true;
}

void Processor::Pass(const std::string& scanFolder) {
    std::vector<std::string> names;
    for (std::string& name : ListDocuments(scanFolder))
        if (!stuck_.count(scanFolder + name))
            names.push_back(std::move(name));
    if (names.empty())
        return;
    ending_.reset();
    reading_ = std::make_unique<ReadAhead>(passwords, scanFolder, names,
                                           static_cast<std::size_t>(std::max(1, readersAhead)), readerThreads);
    ReadAhead& ahead = *reading_;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A slow document does not hold the stored ones back past the group's time.
        if (!uncommitted_.empty() &&
            !ahead.ReadBy(groupStarted_ + std::chrono::milliseconds(groupMilliseconds)) && !CommitGroup())
            return;
        ahead.GiveBack(std::exchange(doc_, ahead.Take()));
        ++handled_;
        if (!StoreAndFile(scanFolder + names[i]))
            return;
    }
    CommitGroup();
}

void Processor::CopyIntoInbox(const std::string& from, const std::string& name) {
    std::string why;
    if (!common::CopyFileAtomically(from, UniquePath(Inbox(), name), false, &why))
        common::AppendSessionLog(folder_ + "SysLogSW.log", "Error in DriveSearch: " + why);
}

void Processor::DriveSearch() {
    for (const Volume& v : volumes ? volumes() : std::vector<Volume>()) {
        if (!v.removable || !v.ready)
            continue;
        for (const std::string& name : ListDocuments(v.root)) {
            if (name.size() < 4 || common::FromAnsi(name.substr(name.size() - 4)).toLower() != ".kwf")
                continue;
            if (common::MsgBox("Is the file called " + common::FromAnsi(name) + "?",
                               common::MsgButtons::YesNo, common::MsgIcon::Question,
                               "Velmora Form has been found.") == common::MsgAnswer::Yes) {
                CopyIntoInbox(v.root + name, name);
                return;
            }
        }
    }
    const auto chosen =
        common::OpenFileDialog("File not found. Please locate.", {}, "Form documents (*.kwf);;All files (*)");
    if (chosen && QFileInfo::exists(*chosen))
        CopyIntoInbox(chosen->toStdString(), QFileInfo(*chosen).fileName().toStdString());
}

bool Processor::ProcessReturnedVeruz(const RunSettings& s) {
    if (Trim(s.commandArguments).empty()) {
        if (Trim(s.shownAddress).empty()) {
            common::MsgBox("Please indicate WHERE you want the forms returned", common::MsgButtons::OK,
                           common::MsgIcon::Critical, "Before we continue . . .");
            return false;
        }
        if (Trim(s.kind).empty()) {
            common::MsgBox("Please indicate HOW you want the forms returned", common::MsgButtons::OK,
                           common::MsgIcon::Critical, "Before we continue . . .");
            return false;
        }
    }
    // The run logs every document it files: the log stays open for the run and takes its lines in
    // large writes; they are all in the file when the run ends.
    common::SessionLogHold log(folder_ + "SysLogSW.log");
    running_ = true;
    groupCommitted_ = false;
    stuck_.clear();
    storingStopped_ = false;
    left_ = 0;
    handled_ = 0;
    stored_ = 0;
    rejected_ = 0;
    reasons_.clear();
    // The threads that flush and file the stored documents start before the first document is read:
    // one started at the first commit may wait milliseconds for a processor on a busy machine, and the
    // filing of every document of the run waits behind it.
    flushes_.StartAhead();
    Filer();
    if (display)
        display->SetBar(0);
    Caption("Extracting data");
    const std::string& a = s.address;
    std::vector<std::string> scans;
    auto step = [&](auto&& body) {
        try {
            body();
        } catch (const std::exception& e) {
            Caption(e.what());
            Log(std::string("Error in ProcessReturnedVeruz: ") + e.what());
        }
    };
    // A folder of this system is a path that starts with "/"; FTP parameter texts hold "|".
    const bool folderAddress = !a.empty() && a[0] == '/' && a.find('|') == std::string::npos;
    if (!folderAddress && (a.find('|') != std::string::npos || a.find("ftp") != std::string::npos)) {
        step([&] {
            Caption("Checking FTP");
            ftpFields.Populate(a);
            common::DownloadFromFTP(Ftp(), ftpFields, Inbox(), common::WorkingFolder() + "SysLogSW.log");
        });
        scans.push_back(Inbox());
    }
    if (a.find('\\') != std::string::npos && a.find('|') == std::string::npos) {
        Caption("Checking PC/LAN");
        std::string folder = s.shownAddress;
        for (char& c : folder)
            if (c == '\\')
                c = '/';
        scans.push_back(folder.empty() || folder.back() == '/' ? folder : folder + "/");
    } else if (folderAddress) {
        Caption("Checking PC/LAN");
        scans.push_back(a.back() == '/' ? a : a + "/");
    }
    if (a.find('@') != std::string::npos) {
        step([&] {
            Caption("Checking Email");
            const auto parts = SplitBars([&] {
                std::string t = a;
                for (char& c : t)
                    if (c == ',')
                        c = '|';
                return t;
            }());
            if (parts.size() < 3)
                throw std::runtime_error("The mailbox address needs a server, an account and a password");
            common::ProcessIncomingMail(Trim(parts[0]), Trim(parts[1]), Trim(parts[2]), Inbox(), folder_,
                                        [this](const std::string& line) {
                                            if (display)
                                                display->SetCaption(line);
                                        });
        });
        scans.push_back(Inbox());
    }
    if (s.kind == "A Removable Drive") {
        step([&] { DriveSearch(); });
        scans.push_back(Inbox());
    }
    std::set<std::string> done;
    for (const std::string& folder : scans)
        if (done.insert(folder).second && !storingStopped_) {
            step([&] { Pass(folder); });
            SettlePass();
        }
    // Documents may still wait in the inbox (handed over, or fetched during the passes); a document
    // that cannot be moved is left for the next run rather than tried again without end.
    for (int passes = 0; passes < 1000 && !storingStopped_; ++passes) {
        bool waiting = false;
        for (const std::string& name : ListDocuments(Inbox()))
            waiting |= !stuck_.count(Inbox() + name);
        if (!waiting)
            break;
        step([&] { Pass(Inbox()); });
        SettlePass();
    }
    if (!storingStopped_)
        CommitGroup(); // rows a pass left behind when it was cut short
    SettleFiling();
    filing_.reset();
    writer.Close();
    done.insert(Inbox());
    NoteWaiting(done);
    summary_ = {handled_, stored_, rejected_, left_, {}};
    {
        const std::lock_guard<std::mutex> hold(reasonsGuard_);
        summary_.reasons = reasons_;
    }
    Caption(common::Val(s.interval) == 0 ? ProgramCaption : "Waiting");
    // What stays in view until the next run: why storing stopped, and a database kept aside.
    const std::string notice = writer.TakeNotice();
    if (storingStopped_)
        Caption(notice.empty() ? stopMessage_ : stopMessage_ + " " + notice);
    else if (!notice.empty())
        Caption(notice);
    log.Close();
    running_ = false;
    if (display)
        display->RunEnded(summary_);
    return true;
}

} // namespace processor
