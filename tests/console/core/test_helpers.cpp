// The console's small routines, the FTP dialog and the monitor's log view.
#include "ConsoleFixture.h"

#include "console/core/frmPage01.h"
#include "console/core/frmService.h"
#include "console/core/frmSetFTP.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace consoletest;

// Any alignment other than 0 and 1 falls back to "center", negative numbers included.
TEST(ConsoleHelpers, AlignmentParentFolderAndNames) {
    EXPECT_EQ(console::GetAlignmentName(0), "left");
    EXPECT_EQ(console::GetAlignmentName(1), "right");
    for (int a : {2, -1, 7})
        EXPECT_EQ(console::GetAlignmentName(a), "center");
    // The path is cut at its last separator, slash or backslash. The edge cases are fixed here
    // too: "/srv/" stays as it is, "/workflow.db" gives an empty string and "C:" gives "C".
    const std::pair<const char*, const char*> parents[] = {
        {"/srv/data/workflow.db", "/srv/data"}, {"C:\\Srv\\Data", "C:\\Srv"}, {"/srv/", "/srv/"},
        {"C:", "C"},                            {"", ""},                      {"/workflow.db", ""}};
    for (const auto& [path, parent] : parents)
        EXPECT_EQ(console::GetParentFolder(path), parent) << path;
    // Letters, digits and underscores pass, and an empty name holds no bad character. An accented
    // letter, here the single byte E9, counts as bad.
    const std::pair<const char*, bool> names[] = {{"Order_Items2", false}, {"", false},     {"a b", true},
                                                  {"a-b", true},           {"a$", true},    {"caf\xe9", true},
                                                  {"x\"y", true},          {"x'y", true}};
    for (const auto& [name, bad] : names)
        EXPECT_EQ(console::HasBadNameCharacters(name), bad) << name;
    // IsSafeName also looks at how a name begins: a leading digit makes it unsafe.
    EXPECT_FALSE(console::IsSafeName("2Colors"));
    EXPECT_TRUE(console::IsSafeName("COLOR_LOOKUP_TABLE"));
    // 32 characters are the hexadecimal digits of a GUID without its dashes and braces.
    EXPECT_EQ(console::GetGUID().size(), 32u);
}

// The path is the value of "Data Source", up to the next semicolon or the end of the text, in its
// own letter case. Without that key the result is empty.
TEST(ConsoleHelpers, ConnectionTexts) {
    EXPECT_EQ(console::DatabasePathOf("Provider=SQLite;Data Source=/srv/Database/workflow.db;Persist Security Info=False"),
              "/srv/Database/workflow.db");
    EXPECT_EQ(console::DatabasePathOf("Data Source=/srv/Workflow.DB"), "/srv/Workflow.DB");
    EXPECT_EQ(console::DatabasePathOf("Provider=SQLite"), "");
    // The mask is five asterisks whatever the password's length, so "secret" and "p" look alike.
    // The key is found in either case and keeps its spelling, and an empty password stays empty.
    const std::pair<const char*, const char*> masked[] = {
        {"DSN=x;UID=ann;PWD=secret;", "DSN=x;UID=ann;PWD=*****;"},
        {"Data Source=/a.db;Password=p;a;", "Data Source=/a.db;Password=*****;a;"},
        {"DSN=x;pwd=s", "DSN=x;pwd=*****"},
        {"DSN=x;PWD=;", "DSN=x;PWD=;"},
        {"Data Source=/a.db", "Data Source=/a.db"}};
    for (const auto& [text, out] : masked)
        EXPECT_EQ(console::MaskPasswords(text), out) << text;
}

// The mask "***" doubles as the sign for "unchanged": merging an edit that still holds it puts the
// stored password back, while any other text replaces it.
TEST(ConsoleHelpers, FtpPasswordIsMaskedAndKeptThroughAnEdit) {
    const std::string stored = "AD=h|DR=/d|ID=u|PW=abc|PN=21|TM=1";
    EXPECT_EQ(console::MaskFtpPassword(stored), "AD=h|DR=/d|ID=u|PW=***|PN=21|TM=1");
    EXPECT_EQ(console::MergeFtpEdit("AD=other|DR=/d|ID=u|PW=***|PN=21|TM=1", stored),
              "AD=other|DR=/d|ID=u|PW=abc|PN=21|TM=1");
    EXPECT_EQ(console::MergeFtpEdit("AD=h|DR=/d|ID=u|PW=new|PN=21|TM=1", stored), "AD=h|DR=/d|ID=u|PW=new|PN=21|TM=1");
}

// The dialog reads FtpDialogSeed when it is constructed and leaves its answer in DialogResult, so
// the seed has to be set first.
TEST(ConsoleFtpDialog, SeedsAndResults) {
    struct Case {
        const char* seed;
        const char* port;
        const char* timeout;
        const char* ok;
    };
    // A key that is present but empty gets its default, 21 or 60000, while an absent key leaves
    // the field empty. Values are trimmed, unknown keys such as XX are dropped, the last of two
    // equal keys wins, and the result lists its six keys in a fixed order.
    const Case cases[] = {
        {"", "", "", "AD=|DR=|ID=|PW=|PN=|TM="},
        {"PN=|TM=", "21", "60000", "AD=|DR=|ID=|PW=|PN=21|TM=60000"},
        {"AD= ftp.x |DR=/in|ID=ann|PW=s3|PN=2121|TM=500|XX=drop", "2121", "500",
         "AD=ftp.x|DR=/in|ID=ann|PW=s3|PN=2121|TM=500"},
        {"ID=a|ID=b", "", "", "AD=|DR=|ID=b|PW=|PN=|TM="}};
    for (const Case& c : cases) {
        console::FtpDialogSeed = c.seed;
        console::frmSetFTP d;
        EXPECT_EQ(d.txtPortNum->text(), c.port) << c.seed;
        EXPECT_EQ(d.txtTimeout->text(), c.timeout) << c.seed;
        d.bttnOK->click();
        EXPECT_EQ(console::DialogResult, c.ok) << c.seed;
    }
}

TEST(ConsoleFtpDialog, CancelGivesTheSeedAndPortTakesDigitsOnly) {
    console::FtpDialogSeed = "AD=a|PN=21";
    console::frmSetFTP d;
    // isVisible() is true only for widgets whose window is shown, so the frame checks below need
    // this.
    d.show();
    d.cmdSeeOptional->click();
    EXPECT_TRUE(d.fraOptional->isVisible());
    EXPECT_FALSE(d.fraMandatory->isVisible());
    // The field starts as 21 from the seed. Of the three keys only the 9 is taken, and Backspace
    // removes nothing, which leaves 219.
    QTest::keyClicks(d.txtPortNum, "x9-");
    QTest::keyClick(d.txtPortNum, Qt::Key_Backspace);
    EXPECT_EQ(d.txtPortNum->text(), "219");
    d.cmdSeeMandatory->click();
    QTest::keyClicks(d.txtAddress, "bc");
    EXPECT_EQ(d.txtPortNum->text(), "219");
    // Both fields have been edited by now, yet Cancel hands back the seed unchanged.
    d.bttnCancel->click();
    EXPECT_EQ(console::DialogResult, "AD=a|PN=21");
}

// The file is split at its line breaks and listed backwards under the heading. "a", "b" and a
// final line break make three pieces, the last one empty, so an empty line comes right after the
// heading.
TEST(ConsoleMonitor, LogViewNewestFirst) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "H\r\n"},
        {"a\r\nb\r\nc", "H\r\nc\r\nb\r\na\r\n"},
        {"a\r\nb\r\n", "H\r\n\r\nb\r\na\r\n"},
        {"only", "H\r\nonly\r\n"},
        {"\r\n", "H\r\n\r\n\r\n"}};
    for (const auto& [file, view] : cases)
        EXPECT_EQ(console::LogView(file, "H"), view) << file;
}

// Gives the tests below a suite name of their own on top of the console's fresh folders.
class Requests : public ConsoleTest {};

TEST_F(Requests, TwoInOneSecondTakeTwoNamesAndAFolderNameWithALineBreakIsRefused) {
    ASSERT_EQ(StartWithDatabase(), 0);
    const std::string a = console::WriteServiceRequest("MKDIR D:\\Data\\New");
    const std::string b = console::WriteServiceRequest("SUSPEND");
    EXPECT_NE(a, b);
    EXPECT_EQ(FileText(a), "MKDIR D:\\Data\\New\r\n");
    EXPECT_EQ(FileText(b), "SUSPEND\r\n");
    EXPECT_EQ(QDir(QString::fromStdString(server + "/Requests")).entryList(QDir::Files).size(), 2);
    // A request is a line of text in a file, so a name holding a line break would add a second
    // command, here SUSPEND, to the MKDIR request.
    for (const char* name : {"new\r\nSUSPEND", "a|b", "a\\b", "a/b", "tab\there"})
        EXPECT_FALSE(console::IsAcceptableServerFolderName(name)) << name;
    EXPECT_TRUE(console::IsAcceptableServerFolderName(" Reports 2026 "));
}

TEST_F(Requests, CompactionNeverLeavesTheDatabaseIncomplete) {
    ASSERT_EQ(StartWithDatabase(), 0);
    // The start left a connection to this file open; it is closed before the file is renamed and
    // compacted.
    console::CloseWorkflowConnection();
    // A name other than workflow.db compacts as well, in the case it was given.
    const std::string other = server + "/Database/Flows.DB";
    ASSERT_TRUE(QFile::rename(QString::fromStdString(db()), QString::fromStdString(other)));
    EXPECT_TRUE(console::CompactWorkflowDatabase(other));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(other)));
    // The exact listing also shows that compaction leaves no working file behind.
    EXPECT_EQ(QDir(QString::fromStdString(server + "/Database")).entryList(QDir::Files),
              (QStringList{"Flows.DB", "serverprofiler.db"}));
    // A file that is no database stays as it was.
    const std::string junk = server + "/Database/junk.db";
    QFile f(QString::fromStdString(junk));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(std::string(5000, 'j').c_str());
    f.close();
    EXPECT_FALSE(console::CompactWorkflowDatabase(junk));
    EXPECT_EQ(FileText(junk), std::string(5000, 'j'));
    EXPECT_FALSE(console::CompactWorkflowDatabase(server + "/Database/missing.db"));
    // The three are Flows.DB, serverprofiler.db and junk.db: asking for missing.db must not create
    // it, though SQLite by default creates a file it is told to open.
    EXPECT_EQ(QDir(QString::fromStdString(server + "/Database")).entryList(QDir::Files).size(), 3);
}

TEST(ConsoleRunAndWait, WaitsForTheProgramAndHandsEachArgumentOverAsItStands) {
    QTemporaryDir dir;
    const std::string out = dir.filePath("out.txt").toStdString();
    // The program writes only after a pause: the file is complete when RunAndWait returns. Quotes,
    // semicolons and "$(...)" arrive as text, since no shell reads the arguments.
    const std::string tricky = "a b; touch " + dir.filePath("injected").toStdString() + " $(id) 'q\"";
    // After the script text, "sh" becomes $0, the tricky text $1 and the output path $2. If a
    // shell read the tricky text as code, its touch command would create the file "injected".
    console::RunAndWait("/bin/sh", {"-c", "sleep 0.3; printf '%s' \"$1\" > \"$2\"", "sh", tricky, out});
    EXPECT_EQ(FileText(out), tricky);
    EXPECT_FALSE(QFile::exists(dir.filePath("injected")));

    // A program that fails still has been waited for; its exit is the caller's own business.
    EXPECT_NO_THROW(console::RunAndWait("/bin/false"));
}

// The program is taken as one path and not split at spaces, so "/bin/true /bin/false" names no
// file, even though both halves do.
TEST(ConsoleRunAndWait, AProgramThatCannotStartIsAnErrorToTheCaller) {
    QTemporaryDir dir;
    for (const std::string& program : {dir.filePath("missing").toStdString(), std::string("/bin/true /bin/false")})
        EXPECT_THROW(console::RunAndWait(program), std::runtime_error) << program;
}
