#pragma once
// One processing run: fetch from the configured source, read, store and file every returned document.
#include "processor/DatabaseWriter.h"
#include "processor/Filing.h"
#include "processor/Flushes.h"
#include "processor/PasswordList.h"
#include "processor/ReturnedDocument.h"

#include "common/system/FileWrite.h"
#include "common/transfer/FtpDownload.h"
#include "common/system/MountedVolumes.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace common {
class SimpleFTP;
}

namespace processor {

class ReadAhead;
class RunDisplay;

using common::Volume;
using common::VolumeLister;

// What a run reads of the main window.
struct RunSettings {
    std::string address;      // the stored source address
    std::string shownAddress; // its short form; blank means no address
    std::string kind;         // the source kind text
    std::string interval;     // seconds as text
    std::string commandArguments;
};

inline const char* const ProgramCaption = "Sortwright 3.1 -- Tarvelle";

// What one run did with the documents it took up.
struct RunSummary {
    int handled = 0;  // taken up, whatever became of them
    int stored = 0;   // filed as processed
    int rejected = 0; // filed as rejected
    int waiting = 0;  // left in their folders for the next run
    // Why the rejected ones were rejected: each reason with how many, in the order first met.
    std::vector<std::pair<std::string, int>> reasons;
    // The line the main window shows once the run has ended.
    std::string Text() const;
};

// Why a document of this verdict was rejected, as the log gives it; empty for a processed one.
std::string RejectionReason(const std::string& status);

class Processor {
public:
    explicit Processor(std::string workingFolder); // with a trailing "/"
    ~Processor();

    // One run; false when it stopped at its start checks.
    bool ProcessReturnedVeruz(const RunSettings& settings);
    // Files the document by the status; returns the new path, empty when it stayed where it was.
    std::string TransferData(const std::string& path, const std::string& status);
    // The same without a word to the user: why a move failed goes into message. Safe on any thread;
    // `folders`, where given, keeps the folders of the moves open for the thread's later moves.
    std::string MoveDocument(const std::string& path, const std::string& status, std::string* message,
                             common::HeldFolders* folders = nullptr) const;
    static std::string SuffixFor(const std::string& status);

    bool IsRunning() const { return running_; }
    // Documents the last run left in its folders for the next one (the database could not take rows,
    // or a document could not be moved).
    int LeftForNextRun() const { return left_; }
    // The form documents that the last run took up, filed whatever their verdict.
    int HandledThisRun() const { return handled_; }
    const RunSummary& LastRun() const { return summary_; }
    const ReturnedDocument& Document() const { return doc_; }
    const std::string& WorkingFolder() const { return folder_; }
    std::string Inbox() const { return folder_ + "LocalInbox/"; }
    // The documents rejected for a password, which a changed password list may open now.
    std::vector<std::string> PasswordRejects() const;
    // Puts them back into the inbox under the names they came with, for the next run; how many went.
    // One whose name the inbox holds already stays where it is.
    int TakeBackPasswordRejects();

    PasswordList passwords;
    DatabaseWriter writer;
    common::FtpFields ftpFields;
    RunDisplay* display = nullptr;
    VolumeLister volumes = common::MountedVolumes;
    common::SimpleFTP& Ftp();

    // Documents share one transaction: it commits after this many documents or this long after its
    // first one, whichever comes first, and at the end of every pass. A document is filed only once
    // the commit holding its rows is through.
    int groupDocuments = 64;
    int groupMilliseconds = 200;
    // The first group of a run commits after this many documents: the filing waits for each group's
    // commit and flush, and starts early this way, rather than a whole group behind the storing.
    int firstGroupDocuments = 8;
    // Threads that read the documents of a pass side by side, and how far they may read beyond the
    // document being stored: at least two groups, so that reading goes on while a commit waits for
    // the disk. Half the cores read faster than the run thread stores; more readers only take cores
    // from it and from the filing thread.
    int readerThreads = std::max(2, QThread::idealThreadCount() / 2);
    int readersAhead = std::max(4 * std::max(2, QThread::idealThreadCount()), 2 * groupDocuments);

private:
    // Reads and files every document of the folder, reading each while the one before is stored.
    void Pass(const std::string& scanFolder);
    // Stores doc_ (filing it now when it has no rows to wait for); false when the database cannot
    // take rows and the run stops storing.
    bool StoreAndFile(const std::string& path);
    // Commits the stored documents and files them; false as above, leaving all of them in place.
    bool CommitGroup();
    void StopStoring(const std::string& file);
    // Hands documents to the filing thread, which moves them in the order they come.
    void File(std::vector<Filing::Job> jobs, Filing::Before before = {});
    // The filing thread of the run, started at its first use.
    Filing& Filer();
    // Waits until every document handed over is filed; those that could not be moved are shown and
    // left for the next run.
    void SettleFiling();
    // The same at the end of a pass, closing the databases first when no stored rows wait for their
    // commit (a later pass opens them again), and letting the pass's readers go.
    void SettlePass();
    void DriveSearch();
    void CopyIntoInbox(const std::string& from, const std::string& name);
    void Caption(const std::string& text);
    // Counts and logs a document that has just been filed; safe on the filing thread.
    void Filed(const std::string& path, const std::string& status, const std::string& target);
    // Logs each document that the run leaves in its folders, and counts them.
    void NoteWaiting(const std::set<std::string>& folders);
    void Log(const std::string& line) const;
    std::string folder_;
    bool running_ = false;
    bool storingStopped_ = false;
    bool groupCommitted_ = false; // a group of documents was committed in this run
    int left_ = 0;
    int handled_ = 0;
    std::atomic<int> stored_{0}, rejected_{0};
    std::mutex reasonsGuard_; // the filing thread files too
    std::vector<std::pair<std::string, int>> reasons_;
    RunSummary summary_;
    std::string stopMessage_;
    ReturnedDocument doc_;
    std::unique_ptr<common::SimpleFTP> ftp_;
    Flushes flushes_;                      // of the commits, ahead of the filing thread
    std::unique_ptr<Filing> filing_;       // during a run
    std::unique_ptr<ReadAhead> reading_;   // of a pass, until the pass settles
    std::unique_ptr<ReadAhead> ending_;    // of the last pass that settled, let go, ending on their own
    std::set<std::string> stuck_;          // documents that could not be moved in this run
    std::vector<std::string> uncommitted_; // stored documents whose rows wait for the commit
    std::chrono::steady_clock::time_point groupStarted_;
};

} // namespace processor
