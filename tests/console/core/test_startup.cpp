// Start-up: the working folder and its seeding, the logs, the choice of the workflow database.
#include "ConsoleFixture.h"

#include "console/core/frmPage01.h"
#include "tests/support/KilledWrite.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <filesystem>
#include <functional>

using namespace consoletest;

namespace {

// Runs console::Main against a temporary folder and checks what the start leaves behind: the
// working folder derived from config.ini, the files seeded there, the stored connection string,
// the log and the page shown. The answers to the boxes are queued in a DialogScript before Main is
// called, in the order the boxes come up, and asked() then tells which boxes there were. Main
// gives 0 when the start goes through and 1 when it is given up. Tests of a later start run a
// first one, then EndProgram, Flush and CloseWorkflowConnection, since both starts share one
// process.
struct FolderCase {
    const char* setting;
    const char* working; // below the test's folder; empty: the start is refused
};

class WorkingFolderSetting : public ConsoleTest, public ::testing::WithParamInterface<FolderCase> {};

} // namespace

TEST_P(WorkingFolderSetting, NamesTheBaseOfTheWorkingFolder) {
    const FolderCase c = GetParam();
    // A setting that begins with a slash is moved below the test's folder, so "/Data" becomes the
    // temporary path plus "/Data" and nothing is made at the root of the real file system. The
    // other two go in unchanged, as their form is what gets them refused.
    const std::string setting = c.setting[0] == '/' ? tmp.str() + c.setting : c.setting;
    common::WriteProfileString(program + "config.ini", "GENERAL", "WorkingDirectory", setting);
    common::DialogScript script;
    // A refused setting costs one box and ends the start with 1, before a folder has been made.
    if (!*c.working) {
        script.answer(common::MsgAnswer::OK);
        EXPECT_EQ(console::Main({false}), 1);
        // An assertion that stops the test, because the next line indexes the list.
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].text, "Incorrect address syntax.");
        EXPECT_FALSE(QDir(QString::fromStdString(tmp.str() + "/VelmoraVeruz")).exists());
        return;
    }
    // OK closes the message about the missing database, and the path answers the file dialog that
    // follows. An optional without a value would cancel that dialog.
    script.answer(common::MsgAnswer::OK).answer(std::optional<QString>(QString::fromStdString(db())));
    EXPECT_EQ(console::Main({false}), 0);
    // The working folder ends in a slash, so a file name can be appended to it directly, as the
    // next check does with Config.ini.
    EXPECT_EQ(common::WorkingFolder(), tmp.str() + c.working);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(tmp.str() + c.working + "Config.ini")));
}

// The first two differ in the closing slash alone and must lead to the same folder, without a
// doubled slash. A relative name and one that opens with two backslashes are refused.
INSTANTIATE_TEST_SUITE_P(Settings, WorkingFolderSetting,
                         ::testing::Values(FolderCase{"/Data", "/Data/VelmoraVeruz/Routewright/"},
                                           FolderCase{"/Data/", "/Data/VelmoraVeruz/Routewright/"},
                                           FolderCase{"Data", ""}, FolderCase{"\\\\server\\share", ""}));

TEST_F(ConsoleTest, FirstStartChoosesTheDatabaseAndMakesTheFirstCentralRow) {
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK).answer(std::optional<QString>(QString::fromStdString(db())));
    ASSERT_EQ(console::Main({false}), 0);
    ASSERT_GE(script.asked().size(), 2u);
    EXPECT_EQ(script.asked()[0].text, "Please locate the database file: Workflow.db");
    EXPECT_EQ(script.asked()[1].title, "Please find ''Workflow.db''");
    // The chosen path is stored as a complete connection string in the working folder's
    // Config.ini, which is where the next start finds it.
    EXPECT_EQ(console::ReadIniValue("Database", "ConnectString", working() + "Config.ini"),
              "Provider=SQLite;Data Source=" + db() + ";Persist Security Info=False");
    EXPECT_EQ(console::ServerDataRoot, server);
    ASSERT_TRUE(console::WorkflowConnectionOpen());
    // One successful next() followed by a failed one shows that Central holds exactly one row.
    QSqlQuery q = console::RunWorkflow("SELECT FormMailFolder FROM Central");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString().toStdString(), server + "/FormMail");
    EXPECT_FALSE(q.next());
    auto* page = PageShown<console::frmPage01>(1);
    // Stops here if Page 1 is not up, since the text box is read through this pointer below.
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(console::CurrentPage, page);
    EXPECT_EQ(page->txtFormMailFolder->text().toStdString(), server + "/FormMail");
    // The log starts with this start.
    EXPECT_NE(FileText(working() + "Console.log").find(" -- Program Entry Point\r\n"), std::string::npos);
}

// The search for the database starts at the seed server folder beside the program, at its database
// when that is there; a program folder without it leaves the start to the dialog.
TEST_F(ConsoleTest, TheDatabaseSearchStartsInTheSeedServerFolderBesideTheProgram) {
    namespace fs = std::filesystem;
    // The cases build on one another and must keep their order: the first needs the folder to be
    // absent, the second makes it empty, the third fills it.
    const std::string seed = program + "ServerData/";
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string start;
    } cases[] = {
        {"no seed folder", [] {}, ""},
        {"the seed folder without its database", [&] { fs::create_directories(seed); }, seed},
        {"the seed database", [&] { fs::copy(CONSOLE_SERVER_DATA, seed, fs::copy_options::recursive |
                                                                       fs::copy_options::skip_existing); },
         seed + "Database/workflow.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        common::DialogScript script;
        // The dialog is cancelled in every round, so no connection is stored and the next round
        // asks again. The last OK closes the goodbye box.
        script.answer(common::MsgAnswer::OK).answer(std::optional<QString>()).answer(common::MsgAnswer::OK);
        EXPECT_EQ(console::Main({false}), 1);
        ASSERT_GE(script.asked().size(), 2u);
        EXPECT_EQ(script.asked()[1].title, "Please find ''Workflow.db''");
        // For the file dialog, value holds the path it was opened with, which is the result
        // compared here.
        EXPECT_EQ(script.asked()[1].value.toStdString(), c.start);
    }
}

TEST_F(ConsoleTest, CancellingTheFileDialogEndsTheProgramAndChangesNothing) {
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK).answer(std::optional<QString>()).answer(common::MsgAnswer::OK);
    EXPECT_EQ(console::Main({false}), 1);
    ASSERT_EQ(script.asked().size(), 3u);
    EXPECT_EQ(script.asked()[2].text, "Nothing can happen without a connection to ''Workflow.db''. Goodbye.");
    EXPECT_EQ(script.asked()[2].title, "This program must abort");
    // The seeded string still contains [PROG_PATH], so cancelling has not written a connection
    // over it.
    EXPECT_NE(console::ReadIniValue("Database", "ConnectString", working() + "Config.ini").find("[PROG_PATH]"),
              std::string::npos);
    EXPECT_EQ(console::modContainer::FindPage(1), nullptr);
}

// Each box of the first start opens over the splash, not wherever the desktop puts a box of no window;
// the owners are read while the boxes are asked, the splash going with the program's end.
TEST_F(ConsoleTest, TheFirstStartsBoxesOpenOverTheSplash) {
    common::DialogScript script;
    std::vector<std::string> owners;
    // No answer is queued, so each box reaches this handler. It keeps title and owner name as
    // text, because the owner pointer must not be used once Main has returned. A box without an
    // owner would be listed as "over nothing".
    script.onUnanswered = [&owners](const common::DialogRequest& r) {
        owners.push_back(r.title.toStdString() + " over " + (r.owner ? r.owner->objectName().toStdString() : "nothing"));
    };
    EXPECT_EQ(console::Main({false}), 1); // every box left unanswered: the file dialog is cancelled
    EXPECT_EQ(owners, (std::vector<std::string>{"Routewright over frmSplash", "Please find ''Workflow.db'' over frmSplash",
                                                "This program must abort over frmSplash"}));
}

TEST_F(ConsoleTest, AStoredConnectionOpensWithoutAQuestionAndKeepsTheCentralRow) {
    ASSERT_EQ(StartWithDatabase(), 0);
    // A value the start would not write by itself: a row made anew would hold the server folder's
    // "/FormMail" instead.
    console::RunWorkflow("UPDATE Central SET FormMailFolder = '/elsewhere'");
    console::EndProgram();
    Flush();
    console::CloseWorkflowConnection();
    // A script without answers; a question asked by the second start would show up in asked().
    common::DialogScript none;
    ASSERT_EQ(console::Main({false}), 0);
    EXPECT_TRUE(none.asked().empty());
    // One query checks both points: a count of 1 rules out a second row, and the folder shows that
    // the old row was not rewritten.
    QSqlQuery q = console::RunWorkflow("SELECT count(*), max(FormMailFolder) FROM Central");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toString(), "/elsewhere");
}

TEST_F(ConsoleTest, TheErrorBoxOfAFailedConnectionHidesThePassword) {
    QFile bad(QString::fromStdString(tmp.str() + "/notadb.db"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // 4096 bytes of "x" make a file that exists but lacks the header of an SQLite database, so the
    // failure comes from its content and not from a missing path.
    bad.write(std::string(4096, 'x').c_str());
    bad.close();
    common::SetWorkingFolder(working());
    // The folder comes first, as QFile::copy makes none, and the key is written after the copy, as
    // QFile::copy does not replace a file that is already there.
    QDir().mkpath(QString::fromStdString(working()));
    QFile::copy(QString::fromStdString(program + "config.ini"), QString::fromStdString(working() + "Config.ini"));
    common::WriteProfileString(working() + "Config.ini", "Database", "ConnectString",
                               "Provider=SQLite;Data Source=" + tmp.str() + "/notadb.db;Password=hunter2;");
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK).answer(common::MsgAnswer::OK); // the box, then Page 1's failed load
    // Unlike a cancelled dialog, a stored connection that fails does not end the program: Main
    // still gives 0, with the connection left closed.
    ASSERT_EQ(console::Main({false}), 0);
    ASSERT_EQ(script.asked().size(), 2u);
    EXPECT_FALSE(script.asked()[0].text.contains("hunter2"));
    EXPECT_TRUE(script.asked()[0].text.contains("Password=*****"));
    EXPECT_FALSE(console::WorkflowConnectionOpen());
}

TEST_F(ConsoleTest, ASecondStartSeedsNothingAgainAndRestartsTheLog) {
    ASSERT_EQ(StartWithDatabase(), 0);
    console::EndProgram();
    Flush();
    console::CloseWorkflowConnection();
    // A key of the test's own, which would be lost if the seed file were copied over Config.ini
    // again.
    common::WriteProfileString(working() + "Config.ini", "Mine", "Kept", "yes");
    // Seeding goes by folder. ASP_Parts still exists, so its deleted file stays away, while ASP is
    // gone as a whole and is filled again.
    QFile::remove(QString::fromStdString(working() + "WebFrontEnds/ASP_Parts/ListPart.txt"));
    QDir(QString::fromStdString(working() + "WebFrontEnds/ASP")).removeRecursively();
    // Written between the two starts, so that its absence afterwards shows the log was begun anew
    // and not continued.
    console::WriteSysLog("from the first start");
    ASSERT_EQ(console::Main({false}), 0);
    EXPECT_EQ(console::ReadIniValue("Mine", "Kept", working() + "Config.ini"), "yes");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(working() + "WebFrontEnds/ASP/DataIntro.asp")));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(working() + "WebFrontEnds/ASP_Parts/ListPart.txt")));
    const std::string log = FileText(working() + "Console.log");
    EXPECT_EQ(log.find("from the first start"), std::string::npos);
    EXPECT_NE(log.find("Program Entry Point"), std::string::npos);
}

// A save of the settings killed midway in an earlier run leaves hidden files; the next start takes them away.
TEST_F(ConsoleTest, TheStartTakesAwayWhatAKilledSaveLeft) {
    ASSERT_EQ(StartWithDatabase(), 0);
    console::EndProgram();
    Flush();
    console::CloseWorkflowConnection();
    // Makes sure there are two files to clear away; otherwise the last check would pass without
    // anything having been removed.
    ASSERT_EQ(testsupport::LeaveKilledWrite(working() + "Config.ini").size(), 2u);
    ASSERT_EQ(console::Main({false}), 0);
    EXPECT_TRUE(testsupport::HiddenFiles(working()).empty());
}

TEST_F(ConsoleTest, AFolderInATemplateFolderIsReportedAndTheFilesAreStillCopied) {
    QDir().mkpath(QString::fromStdString(program + "WebFrontEnds/Reports/Sub"));
    common::DialogScript script;
    // The seeding runs before the database is asked for, so this answer has to stand ahead of the
    // usual two.
    script.answer(common::MsgAnswer::OK) // the error record of the sub-folder
        .answer(common::MsgAnswer::OK)
        .answer(std::optional<QString>(QString::fromStdString(db())));
    ASSERT_EQ(console::Main({false}), 0);
    EXPECT_EQ(script.asked()[0].title, "Error Message . . . ");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(working() + "WebFrontEnds/Reports/ReportTemplate.asp")));
    const std::string record = FileText(working() + "ErrorLog.txt");
    // rfind with position 0 can match at the start alone, so this tests that the record begins
    // with the text.
    EXPECT_EQ(record.rfind("Error 75 in Routewright at ", 0), 0u);
    EXPECT_NE(record.find("\r\nDescription: "), std::string::npos);
}

TEST_F(ConsoleTest, ReadIniValueCutsAt254AndGivesEmptyForWhatIsMissing) {
    const std::string ini = tmp.str() + "/x.ini";
    // Of 300 characters written, 254 come back and the last 46 are dropped without an error.
    common::WriteProfileString(ini, "S", "Long", std::string(300, 'v'));
    EXPECT_EQ(console::ReadIniValue("S", "Long", ini), std::string(254, 'v'));
    EXPECT_EQ(console::ReadIniValue("S", "Missing", ini), "");
    // A missing file reads the same as a missing key, so a caller cannot tell the two apart by the
    // result.
    EXPECT_EQ(console::ReadIniValue("S", "Long", tmp.str() + "/none.ini"), "");
}
