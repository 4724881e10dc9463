// The return dialog end to end: a compiled form filled in the reader, returned by its one channel, and
// collected by Sortwright from where it went; failed returns leave the saved document as it was.
#include "tests/support/HttpReceiver.h"
#include "tests/support/WindowCheck.h"

#include "reader/return/Sending.h"
#include "reader/return/frmReturn.h"

#include "tests/processor/FormDocuments.h"
#include "tests/processor/SavedForms.h"
#include "tests/reader/return/OpeningTick.h"

#include "processor/Processor.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/WorkingFolder.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTime>
#include <functional>
#include <gtest/gtest.h>

using namespace reader;

namespace {

std::string ReadAll(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

class ReturnShell : public fixture::RecordingShell {
public:
    std::function<void(int)> onBar;
    std::vector<int> bars;
    void setBar(int v) override {
        bars.push_back(v);
        if (onBar)
            onBar(v);
    }
};

// Lines of the feedback, CR LF separated.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(text.substr(start, at - start));
    lines.push_back(text.substr(start));
    return lines;
}

// What the person does between a try the server cut and the next.
enum class Between { Nothing, Save, Edit, EditAndSave };
struct CutReturn {
    const char* name;
    Between between;
    bool collectBetween; // Sortwright collects the unconfirmed copy before the next try
    bool sameDialog;     // the next try from the dialog that stayed, else from a new one
    int cuts;            // tries the server cuts
};

struct Return : fixture::ReaderTest {
    ReturnShell returns;
    std::unique_ptr<ActiveDocument> doc;
    testsupport::TempFolder documents;
    std::string historyBefore;

    void SetUp() override {
        fixture::ReaderTest::SetUp();
        returns.mac = "00-1A-2B-3C-4D-5E";
        const std::string compiled =
            fixture::CompileForm({fixture::PageText(fixture::TextBox(1, "City", "L", 30, 40, 40, 1))});
        doc = std::make_unique<ActiveDocument>(returns, surface);
        ASSERT_TRUE(doc->DocumentSetUp(compiled));
        saved::Type(*doc, 1, "Paris");
        doc->PathOfDocument = documents.str() + "/";
        doc->SetNameOfDocument("Survey.kwf");
        doc->ReturnNumber = 3;
        ASSERT_TRUE(doc->DocumentSave(4));
        historyBefore = SavedHistory();
    }
    std::string SavedPath() const { return documents.str() + "/Survey.kwf"; }
    // The document returns to the test server's account, into `directory`.
    void ReturnByFtp(const testservers::FtpServer& server, const std::string& directory) {
        doc->ReturnFTPAddress = "127.0.0.1:" + std::to_string(server.port());
        doc->ReturnFTPUserID = "ann";
        doc->ReturnFTPPassword = "secret";
        doc->SetReturnFTPDirectory(directory);
    }
    // DATE_LAST_MODIFIED of the saved document as a reader opening it again sees it.
    std::string SavedHistory() {
        fixture::RecordingShell other;
        frmDesign otherSurface;
        ActiveDocument reopened(other, otherSurface);
        EXPECT_TRUE(reopened.DocumentSetUp(SavedPath()));
        return reopened.DateLastModified;
    }
    // Every save stamps the history it writes with its own time; what a return adds comes before that.
    static std::string WithoutSaveStamp(const std::string& history) { return history.substr(0, history.rfind('|')); }
    // Opens the dialog and lets its opening timer run the only channel. The servers answer every wait of a
    // channel, so its time-out is only a guard.
    std::unique_ptr<frmReturn> Open() {
        auto dialog = std::make_unique<frmReturn>(*doc);
        dialog->SetTimeoutMs(testsupport::kGuardMs);
        dialog->show();
        EXPECT_TRUE(returntest::OpeningTickRan(*dialog));
        return dialog;
    }
    // Sortwright's run over the folder or server, in a working folder of its own.
    int StoredRows(const processor::RunSettings& run, const std::string& senderName) {
        const std::unique_ptr<testdocs::WorkingFolder> wf = Sortwright();
        Collect(run, *wf);
        return RowsIn(*wf, "City = 'Paris' AND sw_Name_of_Returned_Form = ?", senderName);
    }
    // A working folder for Sortwright, made without taking the reader's place.
    std::unique_ptr<testdocs::WorkingFolder> Sortwright() {
        const common::ErrorSettings readers = common::GetErrorSettings();
        auto wf = std::make_unique<testdocs::WorkingFolder>();
        common::SetWorkingFolder(folder.str() + "/");
        common::SetErrorSettings(readers);
        return wf;
    }
    // Sortwright's run in its working folder `wf`, kept from run to run; the reader's settings are in
    // force again afterwards, for a return that follows.
    void Collect(const processor::RunSettings& run, const testdocs::WorkingFolder& wf) {
        const common::ErrorSettings readers = common::GetErrorSettings();
        common::SetWorkingFolder(wf.path);
        common::SetErrorSettings({common::ErrorStyle::SessionLog, wf.path + "SysLogSW.log"});
        {
            processor::Processor processor(wf.path);
            common::DialogScript quiet;
            EXPECT_TRUE(processor.ProcessReturnedVeruz(run));
        }
        common::SetWorkingFolder(folder.str() + "/");
        common::SetErrorSettings(readers);
    }
    // The rows stored in `wf` that the condition, with its value bound, picks.
    static int RowsIn(const testdocs::WorkingFolder& wf, const QString& where = "1",
                      const std::string& value = {}) {
        int n = -1;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "returned");
            db.setDatabaseName(QString::fromStdString(wf.path + "ReturnedData.db"));
            db.open();
            QSqlQuery q(db);
            q.prepare("SELECT count(*) FROM Intake_Person WHERE " + where);
            if (!value.empty())
                q.addBindValue(QString::fromStdString(value));
            if (q.exec() && q.next())
                n = q.value(0).toInt();
        }
        QSqlDatabase::removeDatabase("returned");
        return n;
    }
    // Sortwright's collection from the test server's account, in `directory`.
    static processor::RunSettings FromFtp(const testservers::FtpServer& server,
                                          const std::string& directory) {
        processor::RunSettings fetch;
        fetch.address = "AD=127.0.0.1|DR=" + directory +
                        "|ID=ann|PW=secret|PN=" + std::to_string(server.port()) +
                        "|TM=" + std::to_string(testsupport::kGuardMs);
        fetch.shownAddress = "AD=127.0.0.1";
        fetch.kind = "An FTP Server";
        fetch.interval = "0";
        return fetch;
    }
    void SendAgainAfterACut(const CutReturn& c);
    static processor::RunSettings Folder(const std::string& path) {
        processor::RunSettings r;
        r.address = r.shownAddress = path;
        r.kind = "My PC or LAN";
        r.interval = "0";
        return r;
    }
};

} // namespace

TEST_F(Return, LanOnlyStartsByItselfAndSortwrightStoresTheCopy) {
    testsupport::TempFolder lan;
    doc->ReturnLANAddress = lan.str();
    doc->NoEdits = 1;
    auto dialog = Open(); // no click
    const std::string name = dialog->SenderFileName();
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(dialog->windowTitle(), "YOU CAN CLOSE THIS WINDOW NOW.");
    EXPECT_FALSE(dialog->isVisible()); // a return that went through closes its dialog
    EXPECT_TRUE(dialog->optLAN->isChecked());
    EXPECT_FALSE(dialog->bttnSend->isEnabled()); // not sent twice
    EXPECT_EQ(ReadAll(lan.str() + "/" + name), ReadAll(SavedPath()));
    EXPECT_EQ(ReadAll(folder.str() + "/UploadCopies/Survey/" + name), ReadAll(SavedPath()));
    EXPECT_EQ(doc->IsLocked(), 1);
    const std::string history = SavedHistory();
    const std::string before = WithoutSaveStamp(historyBefore);
    ASSERT_EQ(history.rfind(before, 0), 0u);
    EXPECT_EQ(history.substr(before.size(), 18), "|Return 3 sent on ");
    const auto lines = Lines(dialog->FeedbackText());
    EXPECT_EQ(lines.front(), "Local Area Network method selected.");
    EXPECT_EQ(lines.back(), "YOU CAN CLOSE THIS WINDOW NOW.");

    EXPECT_EQ(StoredRows(Folder(lan.str()), name), 1);
}

TEST_F(Return, FtpOnlyWalksTheFolderAndUploadsTheSavedDocument) {
    testsupport::TempFolder root;
    QDir().mkpath(root.path() + "/pub/veruz");
    testservers::FtpServer server(root.path());
    ASSERT_TRUE(server.started()) << server.log();
    ReturnByFtp(server, "\\pub\\veruz\\");
    auto dialog = Open();
    const std::string name = dialog->SenderFileName();
    ASSERT_EQ(dialog->windowTitle(), "YOU CAN CLOSE THIS WINDOW NOW.") << dialog->FeedbackText();
    EXPECT_EQ(ReadAll(root.str() + "/pub/veruz/" + name), ReadAll(SavedPath()));
    // It went up under a name of its own and took the sender name once its bytes were in.
    EXPECT_EQ(QDir(root.path() + "/pub/veruz").entryList(QDir::Files),
              QStringList{QString::fromStdString(name)});
    const std::string log = server.log();
    EXPECT_NE(log.find("STOR " + root.str() + "/pub/veruz/" + name + ".part completed=1"), std::string::npos)
        << log;

    // Each line once, "Saving document." too.
    const auto lines = Lines(dialog->FeedbackText());
    const std::vector<std::string> head(lines.begin(), lines.begin() + 15);
    EXPECT_EQ(head[0], "File Transfer Protocol selected.");
    EXPECT_EQ(head[1], "Saving document.");
    EXPECT_EQ(head[2], "This is Return 3 for this document.");
    EXPECT_EQ(head[3].substr(0, 14), "File saved at ");
    const std::vector<std::string> rest(head.begin() + 4, head.end());
    EXPECT_EQ(rest, (std::vector<std::string>{
                        "Document saved. Copying to temporary file.", "Connecting...",
                        "Connection made with " + doc->ReturnFTPAddress, "Parsing",
                        "Changing Directory to pub", "Changing Directory to veruz",
                        "Current directory is /pub/veruz/", "Opened Veruz Directory. Preparing to upload.",
                        "Please be patient. Uploading the file could take minutes.", lines[13], lines[14]}));
    EXPECT_EQ(lines[13].substr(0, 19), "Upload complete at ");
    EXPECT_NE(lines[14].find(" seconds.File transmitted under the name: " + name), std::string::npos);
    EXPECT_EQ(returns.bars.back(), 100);
    EXPECT_EQ(dialog->FeedbackText().find("secret"), std::string::npos);

    // The dialog's end waits for the return's goodbye to the server, which goes on a thread of its own.
    // The test server loses track of a session that begins while another one is ending (it stops
    // reading the new one), so the collecting run connects only after that.
    dialog.reset();
    EXPECT_EQ(StoredRows(FromFtp(server, "/pub/veruz/"), name), 1);
}

TEST_F(Return, HttpOnlySendsTheUploadBodyAndSortwrightStoresWhatArrived) {
    testsupport::TempFolder root;
    testservers::HttpReceiver http(root.path());
    ASSERT_TRUE(http.started()) << http.log();
    doc->ReturnURLAddress = http.url();
    auto dialog = Open();
    const std::string name = dialog->SenderFileName();
    EXPECT_EQ(http.Request(1), UploadBody(name, ReadAll(SavedPath())));
    EXPECT_NE(dialog->FeedbackText().find("UPLOAD RESULT=DONE\r\n"), std::string::npos);
    EXPECT_EQ(StoredRows(Folder(http.uploads().toStdString()), name), 1);
}

TEST_F(Return, AFailedReturnLeavesTheSavedHistoryAsItWas) {
    testsupport::TempFolder root;
    testservers::FtpServer server(root.path());
    testservers::HttpReceiver http(root.path() + "/web");
    ASSERT_TRUE(server.started() && http.started());
    http.SetReply("Sorry, not today");
    struct Case {
        const char* name;
        std::function<void(ActiveDocument&)> channel;
        int boxes; // messages the failure shows
    } cases[] = {
        {"wrong FTP password",
         [&](ActiveDocument& d) {
             d.ReturnFTPAddress = "127.0.0.1:" + std::to_string(server.port());
             d.ReturnFTPUserID = "ann";
             d.ReturnFTPPassword = "not-the-password";
         },
         0},
        {"unreachable LAN folder", [&](ActiveDocument& d) { d.ReturnLANAddress = root.str() + "/no/such/share"; }, 1},
        {"reply without the marker", [&](ActiveDocument& d) { d.ReturnURLAddress = http.url(); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc->ReturnFTPAddress.clear();
        doc->ReturnLANAddress.clear();
        doc->ReturnURLAddress.clear();
        doc->NoEdits = 1;
        doc->SetIsLocked(0);
        c.channel(*doc);
        common::DialogScript dialogs;
        for (int i = 0; i < c.boxes; ++i)
            dialogs.answer(common::MsgAnswer::OK);
        const std::string inMemory = doc->DateLastModified;
        auto dialog = Open();
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_NE(dialog->windowTitle(), "YOU CAN CLOSE THIS WINDOW NOW.");
        EXPECT_TRUE(dialog->bttnSend->isEnabled()); // may be tried again
        EXPECT_EQ(doc->DateLastModified, inMemory);
        EXPECT_EQ(doc->IsLocked(), 0);
        EXPECT_EQ(WithoutSaveStamp(SavedHistory()), WithoutSaveStamp(historyBefore));
        EXPECT_EQ(dialog->FeedbackText().find("not-the-password"), std::string::npos);
    }
}

// The upload goes while the save is still reaching the disk; a save that fails after the upload has gone
// through is a failed save all the same: the person is told, the upload comes off the server again and
// the document keeps its history.
TEST_F(Return, AFtpReturnWhoseSaveFailsAfterTheUploadSendsNothing) {
    testsupport::TempFolder root;
    QDir().mkpath(root.path() + "/pub/veruz");
    testservers::FtpServer server(root.path());
    ASSERT_TRUE(server.started()) << server.log();
    ReturnByFtp(server, "\\pub\\veruz\\");
    doc->NoEdits = 1;
    doc->SetIsLocked(0);
    doc->SetIsDirty(true);
    // The file can be made beside the document, but it can never be put in the document's place.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(SavedPath())));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(SavedPath() + "/kept")));
    common::DialogScript dialogs;
    dialogs.answer(common::MsgAnswer::OK);
    const std::string inMemory = doc->DateLastModified;
    auto dialog = Open();

    EXPECT_EQ(dialogs.pending(), 0u);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_TRUE(dialogs.asked()[0].text.contains("could not be written")) << dialogs.asked()[0].text.toStdString();
    const std::string feedback = dialog->FeedbackText();
    EXPECT_NE(feedback.find("The document could not be saved. Nothing was sent.\r\n"), std::string::npos) << feedback;
    EXPECT_EQ(feedback.find("Upload complete at "), std::string::npos) << feedback;
    EXPECT_NE(dialog->windowTitle(), "YOU CAN CLOSE THIS WINDOW NOW.");
    EXPECT_TRUE(dialog->bttnSend->isEnabled());
    EXPECT_EQ(doc->DateLastModified, inMemory);
    EXPECT_EQ(doc->IsLocked(), 0);
    EXPECT_TRUE(doc->IsDirty());

    // The upload went up whole or was stopped when the save failed; either way the server is asked to
    // take it off again. It logs a command after answering it: its log is read until the removal shows.
    const std::string uploaded = "/pub/veruz/" + dialog->SenderFileName();
    std::string log = server.log();
    auto removalAnswered = [&] {
        return log.find("DELE " + root.str() + uploaded) != std::string::npos &&
               log.find("FTP session closed", log.find("DELE " + root.str() + uploaded)) != std::string::npos;
    };
    const bool removed = QTest::qWaitFor(
        [&] {
            log += server.log();
            return removalAnswered();
        },
        testsupport::kGuardMs);
    EXPECT_NE(log.find("STOR " + root.str() + uploaded), std::string::npos) << log;
    EXPECT_TRUE(removed) << log;
    EXPECT_TRUE(QDir(root.path() + "/pub/veruz").isEmpty());
    // The folder in the document's place and the documents folder are as they were.
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(SavedPath() + "/kept")));
    EXPECT_EQ(QDir(documents.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Survey.kwf"});
}

// A return in the same second as an earlier one meets that return's sender copy. It is replaced only by
// a new copy once the save is in place, and nothing of it stays behind once the dialog is gone; a return
// whose save fails leaves it as it was.
TEST_F(Return, AnEarlierSenderCopyOfTheSameNameGoesOnlyWithAReturnThatHolds) {
    testsupport::TempFolder root;
    QDir().mkpath(root.path() + "/pub/veruz");
    testservers::FtpServer server(root.path());
    ASSERT_TRUE(server.started()) << server.log();
    ReturnByFtp(server, "\\pub\\veruz\\");
    const QString copies = QString::fromStdString(folder.str() + "/UploadCopies/Survey");
    ASSERT_TRUE(QDir().mkpath(copies));
    // The return names its copy after the second it begins in: every name it can take is there already.
    auto placeEarlierCopies = [&] {
        QStringList names;
        const QDateTime now = QDateTime::currentDateTime();
        for (int second = 0; second < 5; ++second) {
            const std::string name = GetSenderFileName(returns.mac, now.addSecs(second));
            QFile f(copies + "/" + QString::fromStdString(name));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("an earlier return");
            names << QString::fromStdString(name);
        }
        return names;
    };
    auto everything = [&] {
        return QDir(copies)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
            .join(' ')
            .toStdString();
    };

    {
        SCOPED_TRACE("the save fails");
        const QStringList earlier = placeEarlierCopies();
        ASSERT_TRUE(QFile::remove(QString::fromStdString(SavedPath())));
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(SavedPath() + "/kept")));
        doc->SetIsDirty(true);
        common::DialogScript dialogs;
        dialogs.answer(common::MsgAnswer::OK);
        {
            auto dialog = Open();
            EXPECT_NE(dialog->windowTitle(), "YOU CAN CLOSE THIS WINDOW NOW.");
            EXPECT_TRUE(earlier.contains(QString::fromStdString(dialog->SenderFileName())));
        }
        EXPECT_EQ(everything(), earlier.join(' ').toStdString());
        for (const QString& name : earlier)
            EXPECT_EQ(ReadAll((copies + "/" + name).toStdString()), "an earlier return")
                << name.toStdString();
        ASSERT_TRUE(QDir(QString::fromStdString(SavedPath())).removeRecursively());
        for (const QString& name : earlier)
            QFile::remove(copies + "/" + name);
    }
    {
        SCOPED_TRACE("the return holds");
        const QStringList earlier = placeEarlierCopies();
        std::string name;
        {
            auto dialog = Open();
            ASSERT_EQ(dialog->windowTitle(), "YOU CAN CLOSE THIS WINDOW NOW.") << dialog->FeedbackText();
            name = dialog->SenderFileName();
            EXPECT_EQ(ReadAll(folder.str() + "/UploadCopies/Survey/" + name), ReadAll(SavedPath()));
        }
        EXPECT_EQ(everything(), earlier.join(' ').toStdString()); // no second name of the replaced copy stays
        EXPECT_EQ(ReadAll(folder.str() + "/UploadCopies/Survey/" + name), ReadAll(SavedPath()));
        EXPECT_EQ(ReadAll(root.str() + "/pub/veruz/" + name), ReadAll(SavedPath()));
        for (const QString& other : earlier)
            if (other.toStdString() != name)
                EXPECT_EQ(ReadAll((copies + "/" + other).toStdString()), "an earlier return");
    }
}

// The server stores the upload whole and drops the line before it confirms it: the return fails for the
// person, who sends again, while the sender may have the document already. Sortwright collects what
// came, before the next try when the case says so and once all is sent.
void Return::SendAgainAfterACut(const CutReturn& c) {
    SCOPED_TRACE(c.name);
    const bool edit = c.between == Between::Edit || c.between == Between::EditAndSave;
    testsupport::TempFolder root;
    QDir().mkpath(root.path() + "/pub");
    testservers::FtpServer server(
        root.path(), testservers::FtpServer::CutUploads{std::vector<testservers::FtpServer::CutAt>(
                         static_cast<std::size_t>(c.cuts), testservers::FtpServer::CutAt{})});
    ASSERT_TRUE(server.started()) << server.log();
    ReturnByFtp(server, "\\pub\\");
    doc->NoEdits = 1;
    doc->SetIsLocked(0);
    ASSERT_TRUE(doc->DocumentSave(4));
    const std::string history = WithoutSaveStamp(SavedHistory());
    const std::unique_ptr<testdocs::WorkingFolder> sortwright = Sortwright();
    const QString pub = root.path() + "/pub";
    const QString copies = QString::fromStdString(folder.str() + "/UploadCopies/Survey");

    auto dialog = Open();
    const std::string first = dialog->SenderFileName();
    ASSERT_NE(dialog->windowTitle(), "YOU CAN CLOSE THIS WINDOW NOW.") << dialog->FeedbackText();
    ASSERT_TRUE(dialog->bttnSend->isEnabled());
    const std::string sent = ReadAll(folder.str() + "/UploadCopies/Survey/" + first);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(ReadAll(pub.toStdString() + "/" + first), sent); // it arrived whole, unconfirmed
    EXPECT_EQ(WithoutSaveStamp(SavedHistory()), history);      // taken back
    EXPECT_EQ(doc->IsLocked(), 0);

    if (c.collectBetween) {
        // The test server loses track of a session that begins while another one is ending: the
        // cut one has ended before Sortwright connects.
        std::string log;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                log += server.log();
                return log.find("FTP session closed") != std::string::npos;
            },
            testsupport::kGuardMs))
            << log;
        if (!c.sameDialog)
            dialog.reset();
        Collect(FromFtp(server, "/pub/"), *sortwright);
        EXPECT_EQ(RowsIn(*sortwright), 1);
        EXPECT_TRUE(QDir(pub).isEmpty());
    }
    if (edit) {
        // A person takes longer than the second that names a return.
        const QString second = QTime::currentTime().toString("HHmmss");
        ASSERT_TRUE(QTest::qWaitFor([&] { return QTime::currentTime().toString("HHmmss") != second; }, 2000));
        saved::Type(*doc, 1, "e");
    }
    if (c.between == Between::Save || c.between == Between::EditAndSave)
        ASSERT_TRUE(doc->DocumentSave(4));
    for (int tries = 1; tries <= c.cuts; ++tries) {
        if (c.sameDialog) {
            QTest::mouseClick(dialog->bttnSend, Qt::LeftButton);
        } else {
            dialog.reset();
            dialog = Open();
        }
        EXPECT_EQ(dialog->SenderFileName() == first, !edit);
    }
    const std::string again = dialog->SenderFileName();
    ASSERT_EQ(dialog->windowTitle(), "YOU CAN CLOSE THIS WINDOW NOW.") << dialog->FeedbackText();
    EXPECT_EQ(doc->IsLocked(), 1);
    const std::string saved = SavedHistory();
    ASSERT_EQ(saved.rfind(history, 0), 0u) << saved;
    EXPECT_EQ(saved.substr(history.size(), 18), "|Return 3 sent on ");
    EXPECT_EQ(saved.find("|Return 3", history.size() + 1), std::string::npos) << saved; // one note
    if (edit) {
        EXPECT_NE(ReadAll(pub.toStdString() + "/" + again), sent);
        EXPECT_EQ(QDir(pub).entryList(QDir::Files).size(), c.collectBetween ? 1 : 2);
    } else {
        EXPECT_EQ(again, first);
        EXPECT_EQ(ReadAll(pub.toStdString() + "/" + again), sent); // byte for byte
        EXPECT_EQ(QDir(pub).entryList(QDir::Files), QStringList{QString::fromStdString(first)});
        EXPECT_EQ(QDir(copies).entryList(QDir::Files), QStringList{QString::fromStdString(first)});
        EXPECT_NE(dialog->FeedbackText().find("Sending its copy again: " + first), std::string::npos)
            << dialog->FeedbackText();
        EXPECT_EQ(dialog->FeedbackText().find("Saving document."), std::string::npos);
    }

    dialog.reset();
    Collect(FromFtp(server, "/pub/"), *sortwright);
    EXPECT_EQ(RowsIn(*sortwright), edit ? 2 : 1);
    EXPECT_TRUE(QDir(pub).isEmpty());
    QDir(copies).removeRecursively();
}

// Sent again with nothing changed, a cut return is the very copy under the very name, so the server holds
// one, and Sortwright knows its bytes even after it collected the first; a save with nothing changed
// leaves it the same return.
TEST_F(Return, AnUnconfirmedFtpReturnSentAgainIsStoredOnce) {
    const CutReturn cases[] = {
        {"sent again from the dialog that stayed", Between::Nothing, false, true, 1},
        {"collected, then sent again from a new dialog", Between::Nothing, true, false, 1},
        {"cut again, then sent a third time", Between::Nothing, false, true, 2},
        {"saved unchanged, collected, then sent again", Between::Save, true, true, 1},
    };
    for (const auto& c : cases)
        SendAgainAfterACut(c);
}

// An edit since the cut try, saved or not, makes the next try a return of its own: a new save under a
// new name, and a second row.
TEST_F(Return, AnFtpReturnEditedAfterAnUnconfirmedTryIsAReturnOfItsOwn) {
    const CutReturn cases[] = {
        {"edited, then sent again", Between::Edit, false, true, 1},
        {"collected, edited and saved, then sent again", Between::EditAndSave, true, false, 1},
    };
    for (const auto& c : cases)
        SendAgainAfterACut(c);
}

// Another channel that cannot confirm a return sends the same copy again at the next try: a LAN folder
// that could not be reached, a web receiver that kept the file but did not say so.
TEST_F(Return, AnUnconfirmedLanOrHttpReturnSentAgainIsTheSameCopy) {
    testsupport::TempFolder root;
    testservers::HttpReceiver http(root.path() + "/web");
    ASSERT_TRUE(http.started()) << http.log();
    const std::string share = root.str() + "/no/share";
    struct Case {
        const char* name;
        std::function<void()> channel, mend;
        int boxes; // messages the failure shows
        std::string inbox;
    } cases[] = {
        {"LAN", [&] { doc->ReturnLANAddress = share; }, [&] { QDir().mkpath(QString::fromStdString(share)); },
         1, share},
        {"HTTP",
         [&] {
             doc->ReturnURLAddress = http.url();
             http.SetReply("Sorry, not today");
         },
         [&] { http.SetReply("UPLOAD RESULT=DONE<BR>"); }, 0, http.uploads().toStdString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc->ReturnLANAddress.clear();
        doc->ReturnURLAddress.clear();
        c.channel();
        ASSERT_TRUE(doc->DocumentSave(4));
        std::string first, sent;
        {
            common::DialogScript dialogs;
            for (int i = 0; i < c.boxes; ++i)
                dialogs.answer(common::MsgAnswer::OK);
            auto dialog = Open();
            EXPECT_EQ(dialogs.pending(), 0u);
            ASSERT_TRUE(dialog->isVisible()) << dialog->FeedbackText(); // it stays for another try
            first = dialog->SenderFileName();
            sent = ReadAll(folder.str() + "/UploadCopies/Survey/" + first);
            ASSERT_FALSE(sent.empty());
        }
        c.mend();
        auto dialog = Open();
        ASSERT_FALSE(dialog->isVisible()) << dialog->FeedbackText(); // it went through
        EXPECT_EQ(dialog->SenderFileName(), first);
        EXPECT_EQ(QDir(QString::fromStdString(c.inbox)).entryList(QDir::Files),
                  QStringList{QString::fromStdString(first)});
        EXPECT_EQ(ReadAll(c.inbox + "/" + first), sent);
        EXPECT_EQ(StoredRows(Folder(c.inbox), first), 1);
    }
    EXPECT_EQ(http.Request(2), http.Request(1));
}

TEST_F(Return, SeveralOrNoChannelsWaitForThePerson) {
    testsupport::TempFolder lan;
    doc->ReturnLANAddress = lan.str();
    doc->ReturnURLAddress = "http://127.0.0.1:1/";
    doc->ReturnEmailAddress = "ann@example.org";
    {
        auto dialog = Open();
        EXPECT_TRUE(dialog->optLAN->isEnabled() && dialog->optHTTP->isEnabled());
        EXPECT_FALSE(dialog->optFTP->isEnabled());
        EXPECT_FALSE(dialog->optEmail->isVisible());
        EXPECT_FALSE(dialog->optLAN->isChecked() || dialog->optHTTP->isChecked());
        EXPECT_TRUE(dialog->FeedbackText().empty());
        EXPECT_TRUE(QDir(lan.path()).isEmpty());
        // No way chosen: the dialog stays and asks for one; nothing is sent, locked or told the window.
        doc->NoEdits = 1;
        doc->SetIsLocked(0);
        QTest::mouseClick(dialog->bttnSend, Qt::LeftButton);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->FeedbackText(), "Please select a return option.\r\n");
        EXPECT_TRUE(dialog->bttnSend->isEnabled());
        EXPECT_EQ(doc->IsLocked(), 0);
        EXPECT_TRUE(QDir(lan.path()).isEmpty());
        EXPECT_TRUE(returns.status.isEmpty());
        dialog->optLAN->setChecked(true);
        QTest::mouseClick(dialog->bttnSend, Qt::LeftButton);
        const QStringList sent = QDir(lan.path()).entryList(QDir::Files);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(doc->IsLocked(), 1);
        EXPECT_EQ(returns.status, "Sent by LAN to the folder " + lan.path() + " under the name " + sent[0] + ".");
    }
    doc->ReturnLANAddress = doc->ReturnURLAddress = doc->ReturnEmailAddress = "   ";
    auto dialog = Open();
    EXPECT_FALSE(dialog->optLAN->isEnabled() || dialog->optHTTP->isEnabled() || dialog->optFTP->isEnabled());
    QTest::mouseClick(dialog->bttnSend, Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->FeedbackText(), "Please select a return option.\r\n");
}

TEST_F(Return, ClosingAndASecondClickAreRefusedWhileAChannelRuns) {
    testsupport::TempFolder root;
    QDir().mkpath(root.path() + "/pub");
    testservers::FtpServer server(root.path());
    ASSERT_TRUE(server.started());
    ReturnByFtp(server, "\\pub\\");
    frmReturn* running = nullptr;
    bool stayedOpen = false;
    returns.onBar = [&](int value) {
        if (value != 0 || !running || !running->Running())
            return;
        running->close();
        QTest::mouseClick(running->bttnSend, Qt::LeftButton);
        running->bttnSend_Click();
        stayedOpen = running->isVisible();
    };
    auto dialog = std::make_unique<frmReturn>(*doc);
    running = dialog.get();
    dialog->show();
    ASSERT_TRUE(returntest::OpeningTickRan(*dialog));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(QDir(root.path() + "/pub").entryList(QDir::Files).size(), 1); // sent once
    EXPECT_EQ(dialog->windowTitle(), "YOU CAN CLOSE THIS WINDOW NOW.");
    EXPECT_FALSE(dialog->isVisible()); // the close asked during the run came once it was over
    EXPECT_EQ(returns.status.toStdString(), "Sent by FTP to " + doc->ReturnFTPAddress + "/pub/ under the name " +
                                                dialog->SenderFileName() + ".");
}

// A failed return keeps its dialog with what went wrong; the close button takes it away all the same,
// also when it is asked while the channel still runs.
TEST_F(Return, AFailedReturnStaysUntilClosedAndACloseDuringTheRunWaitsForItsEnd) {
    testsupport::TempFolder root;
    doc->ReturnLANAddress = root.str() + "/no/such/share";
    for (bool closeWhileRunning : {false, true}) {
        SCOPED_TRACE(closeWhileRunning ? "closed while running" : "closed afterwards");
        common::DialogScript dialogs;
        dialogs.answer(common::MsgAnswer::OK);
        frmReturn* running = nullptr;
        returns.onBar = [&](int value) {
            if (closeWhileRunning && value == 100 && running && running->Running())
                running->close();
        };
        auto dialog = std::make_unique<frmReturn>(*doc);
        running = dialog.get();
        dialog->show();
        QTest::qWait(300);
        EXPECT_NE(dialog->windowTitle(), "YOU CAN CLOSE THIS WINDOW NOW.");
        if (!closeWhileRunning) {
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_TRUE(dialog->bttnSend->isEnabled());
            dialog->close();
        }
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(returns.status.toStdString(), "Not sent by LAN to the folder " + doc->ReturnLANAddress +
                                                    ": the copy could not be put there.");
        returns.status.clear();
        returns.onBar = nullptr;
    }
}

// The dialog shows its captions whole at the default font, in the size it takes when it loads.
TEST_F(Return, TheDialogShowsItsTextsWhole) {
    doc->ReturnLANAddress = "/no/such/share";
    doc->ReturnURLAddress = "http://127.0.0.1:1/";
    auto dialog = Open(); // two channels: it waits for a choice
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(testsupport::WindowFindings(dialog.get()), std::vector<std::string>{});
}

namespace {

// What comes between a try whose confirmation was cut and the next one.
enum class Meanwhile { ReaderStartedAgain, DocumentOpenedAgain, EditedAfterAStart };

} // namespace

// An unconfirmed return lies on disk beside its copy: a reader started again, or the document closed
// and opened again, sends that very copy under that name at the next try, by FTP or by HTTP, and
// Sortwright stores one row. An edit since makes the next try a return of its own, and a second row.
// Once confirmed, the record goes and the copy stays alone.
TEST_F(Return, AnUnconfirmedReturnOutlivesTheReaderAndTheOpenDocument) {
    const struct Case {
        const char* name;
        Meanwhile meanwhile;
        bool ftp;
        int rows;
    } cases[] = {
        {"reader started again, FTP", Meanwhile::ReaderStartedAgain, true, 1},
        {"document closed and opened again, FTP", Meanwhile::DocumentOpenedAgain, true, 1},
        {"reader started again, HTTP", Meanwhile::ReaderStartedAgain, false, 1},
        {"document closed and opened again, HTTP", Meanwhile::DocumentOpenedAgain, false, 1},
        {"edited after the reader started again, FTP", Meanwhile::EditedAfterAStart, true, 2},
    };
    const QString copies = QString::fromStdString(folder.str() + "/UploadCopies/Survey");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder root;
        QDir().mkpath(root.path() + "/pub");
        testservers::FtpServer ftp(root.path(),
                                   testservers::FtpServer::CutUploads{{testservers::FtpServer::CutAt{}}});
        testservers::HttpReceiver http(root.path() + "/web");
        ASSERT_TRUE(ftp.started() && http.started());
        http.CutReplies(1);
        doc->ReturnFTPAddress.clear();
        doc->ReturnURLAddress.clear();
        if (c.ftp)
            ReturnByFtp(ftp, "\\pub\\");
        else
            doc->ReturnURLAddress = http.url();
        doc->NoEdits = 1;
        doc->SetIsLocked(0);
        ASSERT_TRUE(doc->DocumentSave(4));
        const std::unique_ptr<testdocs::WorkingFolder> sortwright = Sortwright();

        std::string first;
        {
            common::DialogScript dialogs;
            if (!c.ftp)
                dialogs.answer(common::MsgAnswer::OK); // the reply that never came
            auto dialog = Open();
            ASSERT_NE(dialog->windowTitle(), "YOU CAN CLOSE THIS WINDOW NOW.") << dialog->FeedbackText();
            EXPECT_EQ(dialogs.pending(), 0u);
            first = dialog->SenderFileName();
        }
        const QString name = QString::fromStdString(first);
        EXPECT_EQ(QDir(copies).entryList(QDir::Files), (QStringList{name, name + ".return"}));

        if (c.meanwhile == Meanwhile::DocumentOpenedAgain) {
            doc->CloseDocument();
        } else {
            doc.reset();
            doc = std::make_unique<ActiveDocument>(returns, surface);
        }
        ASSERT_TRUE(doc->DocumentSetUp(SavedPath()));
        doc->PathOfDocument = documents.str() + "/"; // as the main window sets it for a file it opens
        const bool edit = c.meanwhile == Meanwhile::EditedAfterAStart;
        if (edit) {
            // A person takes longer than the second that names a return.
            const QString second = QTime::currentTime().toString("HHmmss");
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return QTime::currentTime().toString("HHmmss") != second; }, 2000));
            saved::Type(*doc, 1, "e");
        }

        std::string again;
        {
            auto dialog = Open();
            ASSERT_FALSE(dialog->isVisible()) << dialog->FeedbackText(); // it went through
            again = dialog->SenderFileName();
            EXPECT_EQ(again == first, !edit);
            EXPECT_EQ(dialog->FeedbackText().find("Sending its copy again: " + first) != std::string::npos,
                      !edit)
                << dialog->FeedbackText();
        }
        EXPECT_EQ(doc->IsLocked(), 1);
        const QStringList kept = QDir(copies).entryList(QDir::Files);
        EXPECT_TRUE(kept.filter(".return").isEmpty())
            << kept.join(' ').toStdString(); // an edit's return replaced it
        EXPECT_TRUE(kept.contains(QString::fromStdString(again)));

        Collect(c.ftp ? FromFtp(ftp, "/pub/") : Folder(http.uploads().toStdString()), *sortwright);
        EXPECT_EQ(RowsIn(*sortwright), c.rows);
        QDir(copies).removeRecursively();
    }
}

// The upload command goes through the same return: pressed again after a reply that was cut, it sends
// that copy again under its name; pressed once more after it went through, it asks, and sends nothing
// when told not to. Sortwright stores one row.
TEST_F(Return, AnUploadCommandPressedAgainAfterACutReplyIsStoredOnce) {
    testsupport::TempFolder root;
    testservers::HttpReceiver http(root.path() + "/web");
    ASSERT_TRUE(http.started()) << http.log();
    http.CutReplies(1);
    {
        common::DialogScript dialogs;
        dialogs.answer(common::MsgAnswer::OK); // the reply that never came
        EXPECT_FALSE(HTTPFileUpload(*doc, http.url()));
        EXPECT_TRUE(HTTPFileUpload(*doc, http.url()));
        EXPECT_EQ(dialogs.asked().size(), 1u);
    }
    const QStringList uploaded = QDir(http.uploads()).entryList(QDir::Files);
    ASSERT_EQ(uploaded.size(), 1);
    EXPECT_EQ(http.Request(2), http.Request(1)); // byte for byte
    {
        common::DialogScript dialogs;
        dialogs.answer(common::MsgAnswer::No);
        EXPECT_TRUE(HTTPFileUpload(*doc, http.url()));
        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_TRUE(dialogs.asked()[0].text.startsWith("This document was sent already, on "))
            << dialogs.asked()[0].text.toStdString();
    }
    EXPECT_TRUE(http.Request(3).empty());
    const std::string saved = SavedHistory();
    EXPECT_EQ(saved.find("|Return 3"), saved.rfind("|Return 3")) << saved; // one note
    EXPECT_EQ(StoredRows(Folder(http.uploads().toStdString()), uploaded[0].toStdString()), 1);
}

// The post command pressed twice, the person unsure it went: the second press says it went and when,
// and posts nothing when told not to.
TEST_F(Return, APostCommandPressedTwiceIsStoredOnce) {
    testsupport::TempFolder posted;
    ASSERT_TRUE(PostFile(*doc, posted.str()));
    const QStringList first = QDir(posted.path()).entryList(QDir::Files);
    ASSERT_EQ(first.size(), 1);
    {
        common::DialogScript dialogs;
        dialogs.answer(common::MsgAnswer::No);
        EXPECT_TRUE(PostFile(*doc, posted.str()));
        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_EQ(dialogs.asked()[0].buttons, common::MsgButtons::YesNo);
        EXPECT_TRUE(dialogs.asked()[0].text.contains(first[0])) << dialogs.asked()[0].text.toStdString();
    }
    EXPECT_EQ(QDir(posted.path()).entryList(QDir::Files), first);
    EXPECT_EQ(StoredRows(Folder(posted.str()), first[0].toStdString()), 1);
}

// A retry cut midway never touches a whole copy that an earlier try delivered: the upload goes under a
// name of its own until its bytes are in, a name Sortwright does not collect; Sortwright stores the
// whole copy once, and files nothing as damaged.
TEST_F(Return, ARetryCutMidwayLeavesTheWholeCopyThatArrivedBefore) {
    using Cut = testservers::FtpServer::CutAt;
    testsupport::TempFolder root;
    QDir().mkpath(root.path() + "/pub");
    testservers::FtpServer server(
        root.path(), testservers::FtpServer::CutUploads{{Cut{Cut::Renamed, 0}, Cut{Cut::Bytes, 2048}}});
    ASSERT_TRUE(server.started()) << server.log();
    ReturnByFtp(server, "\\pub\\");
    const std::unique_ptr<testdocs::WorkingFolder> sortwright = Sortwright();
    const std::string pub = root.str() + "/pub/";

    auto dialog = Open(); // its rename is not confirmed
    ASSERT_NE(dialog->windowTitle(), "YOU CAN CLOSE THIS WINDOW NOW.") << dialog->FeedbackText();
    const std::string name = dialog->SenderFileName();
    const std::string sent = ReadAll(folder.str() + "/UploadCopies/Survey/" + name);
    ASSERT_GT(sent.size(), 3072u);
    EXPECT_EQ(ReadAll(pub + name), sent);

    QTest::mouseClick(dialog->bttnSend, Qt::LeftButton); // cut after 2 KiB
    ASSERT_NE(dialog->windowTitle(), "YOU CAN CLOSE THIS WINDOW NOW.") << dialog->FeedbackText();
    EXPECT_EQ(dialog->SenderFileName(), name);
    EXPECT_EQ(ReadAll(pub + name), sent);
    const std::string part =
        ReadAll(pub + name + ".part"); // what came of the cut try, under a name of its own
    EXPECT_GE(part.size(), 2048u);
    EXPECT_LT(part.size(), sent.size());
    EXPECT_EQ(sent.substr(0, part.size()), part);

    std::string log;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            log += server.log();
            return log.find("after 2048 bytes") != std::string::npos &&
                   log.find("FTP session closed", log.find("after 2048 bytes")) != std::string::npos;
        },
        testsupport::kGuardMs))
        << log;
    Collect(FromFtp(server, "/pub/"), *sortwright);
    EXPECT_EQ(RowsIn(*sortwright), 1);
    EXPECT_TRUE(QDir(QString::fromStdString(sortwright->rejected())).isEmpty());
    EXPECT_EQ(QDir(QString::fromStdString(pub)).entryList(QDir::Files),
              QStringList{QString::fromStdString(name + ".part")});

    QTest::mouseClick(dialog->bttnSend, Qt::LeftButton);
    ASSERT_EQ(dialog->windowTitle(), "YOU CAN CLOSE THIS WINDOW NOW.") << dialog->FeedbackText();
    dialog.reset();
    Collect(FromFtp(server, "/pub/"), *sortwright);
    EXPECT_EQ(RowsIn(*sortwright), 1);
    EXPECT_TRUE(QDir(QString::fromStdString(pub)).isEmpty());
}
