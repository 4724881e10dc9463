// A whole generation: a two-page form compiled by the designer's code, mapped to a target database in
// SQLite and in a real MariaDB, RUN, and the site, the index table and the sample rows read back.
#include "Mapping.h"
#include "common/richtext/BitmapBytes.h"
#include "tests/console/core/ConsoleFixture.h"
#include "tests/console/core/MariaDb.h"
#include "tests/reader/document/FormFixture.h"
#include "tests/support/UrlCatcher.h"
#include "tests/support/WebDriver.h"

#include "console/webfrontend/Generation.h"
#include "console/webfrontend/frmPage05.h"
#include "console/webreports/frmPage06.h"
#include "common/text/WorkingFolder.h"
#include "tests/support/Waits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <QDesktopServices>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdlib>
#include <fstream>
#include <memory>

using namespace consoletest;
using namespace webfronttest;
namespace wf = console::webfront;

namespace {

// Held for the whole suite, not for one test: SetUpTestSuite fills the folder and the server once,
// and the tests for both brands share them. The server keeps its files under this folder, so the
// folder must outlive it.
std::unique_ptr<QTemporaryDir> shared;
std::unique_ptr<MariaDbServer> maria;
std::unique_ptr<testsupport::WebDriver> browser; // started by the test that needs it, once a program

// Gives the bytes of a picture in one plain colour. The two pictures of the form have different
// sizes, 32 by 20 and 24 by 16, so a test can tell from the size alone which picture ended up in
// which file.
std::string Bitmap(int w, int h, Qt::GlobalColor colour) {
    QImage image(w, h, QImage::Format_RGB888);
    image.fill(colour);
    return common::BitmapBytes(image);
}

// Page 1: a text box, a drop-down box, a check box, a label and a picture on a bitmap background;
// page 2: the two-row grid of the child table.
std::vector<std::string> FormPages() {
    // Element names and positions here come back in the tests: the text box at 40,40 is the
    // control the browser test expects at 40,41, and the doubled ampersand of the label must reach
    // the page as a single one.
    std::string page1 = fixture::PageText(
        fixture::TextBox(1, "Surname", "L", 50, 40, 40, 1) + fixture::DropDown(1, "R:=Red|G:=Green") +
        fixture::CheckBox(1, "Agrees", "", 40) +
        fixture::ElementBlock("LabelBox_1", {{"Alignment", "0"}, {"Text", "Smith && Sons"}, {"Left", "200"},
                                             {"Top", "40"}, {"Width", "100"}, {"Height", "17"}, {"FontName", "Arial"},
                                             {"FontSize", "10"}}) +
        fixture::ElementBlock("Bitmap_1", {{"Left", "300"}, {"Top", "100"}, {"Width", "24"}, {"Height", "16"},
                                           {"Data", Bitmap(24, 16, Qt::green)}}));
    const std::string back = Bitmap(32, 20, Qt::blue);
    // The empty tag pair is exactly 25 characters long, 12 for the opening tag and 13 for the
    // closing one. If the fixture stopped writing it this way, find would give npos and replace
    // would throw, so the page can't silently lose its background.
    page1.replace(page1.find("<BACK_IMAGE></BACK_IMAGE>"), 25, "<BACK_IMAGE>" + back + "</BACK_IMAGE>");
    std::string grid = fixture::Grid(1);
    const std::string end = "\t</GridBox_1>";
    // The lists go in just before the closing tag of the grid. Both start with a bar, so the
    // entries count from cell 1: cells 1 and 2 belong to row 1 of Items, cells 3 and 4 to row 2.
    // These rows must agree with the two rows that SetUp maps for Items.
    grid.insert(grid.rfind(end), "\t\t<CellTableNames>|Items|Items|Items|Items</CellTableNames>\r\n"
                                 "\t\t<CellRowNums>|1|1|2|2</CellRowNums>\r\n");
    return {page1, fixture::PageText(grid, 768, 1010)};
}

// One run of the suite: the data source the configuration names, the brand that OpenConfigDatabase
// must return for it, and the statements that create the target tables, run one at a time and in
// order.
struct Target {
    const char* dsn;
    const char* brand;
    std::vector<std::string> tables;
};

// Gives each test its own workflow database, compiled form, mapped configuration, empty target
// tables and empty site folder. The target is reached only through the configuration, so a test
// that changes the data source also changes what TearDown opens.
class Generation : public ConsoleTest, public ::testing::WithParamInterface<Target> {
protected:
    static void SetUpTestSuite() {
        shared = std::make_unique<QTemporaryDir>();
        maria = std::make_unique<MariaDbServer>(shared->path() + "/maria");
        // Besides the two targets, one of each brand whose database cannot be reached: a server port that
        // nothing listens on, and a file in a folder that does not exist.
        UseTestDataSources(shared->path(), maria->port(),
                           QString("[MariaDown]\nDriver=MariaDB Unicode\nServer=127.0.0.1\nPort=%1\nDatabase=target\n"
                                   "User=root\n\n[LiteDown]\nDriver=SQLite3\nDatabase=%FOLDER%/none/none/target.db\n\n")
                               .arg(testservers::FreePort()));
        // The configurations log on as root with the password "secret" (AddConfiguration).
        if (maria->started())
            maria->Sql("ALTER USER root@'127.0.0.1' IDENTIFIED BY 'secret'");
    }
    // The reverse of the order of need: the browser first, then the server, and the folder last,
    // because the server's files lie in it until it has stopped.
    static void TearDownTestSuite() {
        browser.reset();
        maria.reset();
        shared.reset();
    }
    std::string site;
    // The asserts here end SetUp at the first failure, and the test body is then skipped, while
    // TearDown still runs. The configuration has to exist before OpenConfigDatabase, which finds
    // the target through it.
    void SetUp() override {
        ConsoleTest::SetUp();
        ASSERT_TRUE(maria->started()) << maria->log();
        ASSERT_EQ(StartWithDatabase(), 0);
        fixture::UseSuiteKeys();
        const std::string compiled = fixture::CompileForm(FormPages());
        // Overwriting matters beyond this call: the tests of protected forms compile another form
        // and put it in the same place, so the configuration need not change its form name.
        std::filesystem::copy_file(compiled, server + "/Templates/Sample.kwf",
                                   std::filesystem::copy_options::overwrite_existing);
        // The form name is passed with a blank on either side although the file has none. A run
        // finds the form only if the blanks are dropped on the way.
        AddConfiguration("Person", GetParam().dsn, GetParam().brand, " Sample.kwf ");
        // A row count of 0 maps each field once, as row 0; a count of 2 maps rows 1 and 2. The
        // control names follow from that: Person_xqx_Surname_xqx_0, but Items_xqx_Qty_xqx_1 and
        // Items_xqx_Qty_xqx_2.
        MapTable("Person", {{"Surname", "L"}, {"Colour", "L"}, {"Agrees", "I"}}, 0, true);
        MapTable("Items", {{"Qty", "I"}, {"Item", "L"}}, 2, false);
        console::OpenConfigDatabase({}, {});
        for (const std::string& sql : GetParam().tables) {
            QSqlQuery q(console::TargetConnection());
            ASSERT_TRUE(q.exec(QString::fromStdString(sql))) << q.lastError().text().toStdString();
        }
        // The connection used to create the tables is given up here, so a run under test opens the
        // target by itself instead of finding it already open.
        console::ReleaseTarget();
        site = tmp.str() + "/site";
        std::filesystem::create_directories(site);
    }
    // The MariaDB server outlives the test, so tables left behind would make the plain CREATE
    // TABLE of the next SetUp fail. The drops are not checked, because Person_INDEXER exists only
    // if a run got as far as making it. All this comes before the base class's TearDown because
    // the target is found through the workflow database.
    void TearDown() override {
        if (console::OpenConfigDatabase({}, {}) == GetParam().brand)
            for (const char* t : {"Person_INDEXER", "Items", "Person"}) {
                QSqlQuery q(console::TargetConnection());
                q.exec(QString("DROP TABLE ") + t);
            }
        ConsoleTest::TearDown();
    }
    // Runs a statement on the open target and flattens the result to text: commas between the
    // fields, a semicolon after each row, nothing for a NULL. One row of 10 and two texts reads
    // "10,CONSOLE,CONSOLE;". A statement that fails is reported without ending the test and gives
    // an empty text. The caller must have called OpenConfigDatabase first, and calls ReleaseTarget
    // before the next run.
    static std::string One(const std::string& sql) {
        QSqlQuery q(console::TargetConnection());
        EXPECT_TRUE(q.exec(QString::fromStdString(sql))) << sql << ": " << q.lastError().text().toStdString();
        std::string out;
        while (q.next()) {
            for (int i = 0; i < q.record().count(); ++i)
                out += (i ? "," : "") + q.value(i).toString().toStdString();
            out += ";";
        }
        return out;
    }
    wf::SiteSettings Settings() const {
        wf::SiteSettings s;
        s.directory = site;
        s.domain = "http:\\\\localhost\\Person\\ ";
        s.label[0] = "Surname";
        s.lines = true;
        return s;
    }
};

// The two brands differ only in how they declare the numbering key and in the name of the text
// type. The key is the first column, so a row read with SELECT * starts with its number. A child
// row is tied to its parent by the same sw_Name_of_Returned_Form, not by a key of the parent.
std::vector<std::string> TablesFor(const std::string& key, const std::string& text) {
    return {"CREATE TABLE Person (sw_Person_ID " + key + ", Surname " + text + ", Colour " + text + ", Agrees INTEGER, "
            "sw_Name_of_Returned_Form " + text + ", sw_ID_of_Returner " + text + ", sw_Date_of_Return " + text +
            ", sw_Form_ID " + text + ")",
            "CREATE TABLE Items (sw_Items_ID " + key + ", Qty INTEGER, Item " + text + ", sw_Name_of_Returned_Form " +
            text + ", sw_ID_of_Returner " + text + ", sw_Date_of_Return " + text + ", sw_Form_ID " + text + ")"};
}

} // namespace

// Follows one run from the files to the configuration row, the target's rows and the script's own
// statements, then runs again. The order counts: the rows must be read before the second run,
// which has to leave their number at ten.
TEST_P(Generation, RunBuildsTheSiteTheIndexTableAndSampleRows) {
    testsupport::UrlCatcher catcher;
    // Yes to the closing question opens the start page. The handler takes every http address in
    // place of the desktop's browser, so the test can read which one was opened. It is removed
    // again right after the run because the catcher lives only in this test.
    QDesktopServices::setUrlHandler("http", &catcher, "open");
    // Two files that were in the folder before: one named like a page of a site, one plainly the
    // person's own. Both must survive, and both count in the number of files the run reports.
    std::ofstream(site + "/old.asp") << "earlier site";
    std::ofstream(site + "/mine.txt") << "kept";
    wf::SiteSettings settings = Settings();
    wf::RunResult result;
    {
        common::DialogScript script;
        // Exactly one box is foreseen. Any other, such as an error box in the middle of the run,
        // fails the test with its own text instead of only upsetting a later count.
        script.onUnanswered = [](const common::DialogRequest& r) {
            ADD_FAILURE() << r.title.toStdString() << ": " << r.text.toStdString();
        };
        script.answer(common::MsgAnswer::Yes);
        result = wf::GenerateSite(settings);
        ASSERT_EQ(script.asked().size(), 1u);
        const common::DialogRequest& box = script.asked()[0];
        EXPECT_EQ(box.title, QString::number(result.filesCreated) + " files created.");
        EXPECT_TRUE(box.text.startsWith("Sample data has been added to the Person database")) << box.text.toStdString();
        EXPECT_TRUE(box.text.endsWith("Would you like to go to http://localhost/Person?"));
    }
    QDesktopServices::unsetUrlHandler("http");
    EXPECT_TRUE(result.finished);
    EXPECT_EQ(result.failures, 0);
    // The question names the bare address of the site, but what gets opened is its index.asp.
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl("http://localhost/Person/index.asp")});

    // The person's own files stay; the templates, pages and pictures are there.
    EXPECT_EQ(FileText(site + "/mine.txt"), "kept");
    EXPECT_EQ(FileText(site + "/old.asp"), "earlier site");
    for (const char* f : {"index.asp", "DataRetrieve.asp", "DataEntry.asp", "DataView.asp", "DataAdd.asp",
                          "DataUpdate.asp", "BlackDot.jpg", "clientconfig.asp"})
        EXPECT_TRUE(std::filesystem::exists(site + "/" + f)) << f;
    // 11 templates, the retrieval script and three pages, two pictures, and the two files that stayed.
    EXPECT_EQ(result.filesCreated, 19);
    // The sizes tie each file to its source in FormPages: 32 by 20 is the page background, 24 by
    // 16 the picture element. An image that could not be read would have an empty size and fail
    // here as well.
    EXPECT_EQ(QImage(QString::fromStdString(site + "/PageBackImage_1.jpg")).size(), QSize(32, 20));
    EXPECT_EQ(QImage(QString::fromStdString(site + "/Bitmap_1_1.jpg")).size(), QSize(24, 16));

    const std::string entry = FileText(site + "/DataEntry.asp");
    // The whole entry page, byte for byte, as the two-page form gives it on either brand.
    EXPECT_EQ(entry, FileText(std::string(WEBFRONT_GOLDEN_DIR) + "/DataEntry.asp"));
    // These pieces are part of the golden file too. Looking for them one by one names the part
    // that broke, where the comparison above only says that the pages differ.
    for (const char* line :
         {"<title>Person sw_Person_ID</title>",
          "<!---#include file=\"DataRetrieve.asp\"-->\r\n\r\n<form name=\"Main\" method=\"POST\" action=\"DataUpdate.asp?id=<% "
          "Response.Write Server.HTMLEncode(vItemID) %>\">\r\n<input type=\"hidden\" name=\"sw_Person_ID\" value=\"<% "
          "Response.Write Server.HTMLEncode(vItemID) %>\">\r\n\r\n<img border=\"0\" src=\"PageBackImage_1.jpg\"",
          ">Smith & Sons</div>", "<hr></div>",
          "name=\"Items_xqx_Qty_xqx_2\" size=\"20\" value=\"<% Response.Write Server.HTMLEncode(vItems_xqx_Qty_xqx_(2)) %>\"",
          "</form>\r\n</body>\r\n</html>\r\n\r\n"})
        EXPECT_NE(entry.find(line), std::string::npos) << line << "\n" << entry.substr(0, 400);
    // A mark of the template that is still in the page would mean its replacement never took
    // place.
    EXPECT_EQ(entry.find("[CASE_FUNCTIONS]"), std::string::npos);
    EXPECT_EQ(FileText(site + "/DataView.asp").find("</form>"), std::string::npos);
    const std::string update = FileText(site + "/DataUpdate.asp");
    // A browser sends nothing at all for a check box that is not ticked, so the update page must
    // pass this field through ShowStatus instead of storing the request's value as it comes.
    EXPECT_NE(update.find("rs.Fields(\"Agrees\") = ShowStatus(Request(cstr(\"Person_xqx_Agrees_xqx_\" & sRow)))"),
              std::string::npos);
    EXPECT_NE(FileText(site + "/DataList.asp").find("Server.HTMLEncode(rs(\"Surname\") & \"\")"), std::string::npos);
    const std::string config = FileText(site + "/clientconfig.asp");
    // This file has to carry the logon in plain text, since the pages connect with it. The next
    // two checks go with that: only the owner may read the file, and the password must not turn up
    // in the log.
    EXPECT_NE(config.find(std::string("DSN=") + GetParam().dsn + ";UID=root;PWD=secret"), std::string::npos);
    // Qt reports the owner's rights twice, once as Owner and once as User, the latter for whoever
    // runs the program. The four flags together therefore mean read and write for the owner and
    // nothing for the group or others, mode 0600.
    EXPECT_EQ(QFile::permissions(QString::fromStdString(site + "/clientconfig.asp")),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    EXPECT_EQ(FileText(working() + "Console.log").find("secret"), std::string::npos);

    QSqlQuery row = console::RunWorkflow("SELECT FrontEndDomain, FrontEndTargetDirectory, FrontEndListItemPart1, "
                                         "FrontEndPageOffset, UseFormLines FROM Configurations WHERE ConfigID = ?",
                                         {QVariant(static_cast<qlonglong>(console::CurrentConfigID))});
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toString().toStdString(), "http://localhost/Person");
    EXPECT_EQ(row.value(1).toString().toStdString(), site);
    EXPECT_EQ(row.value(2).toString(), "Surname");
    // Settings() gives no offset, so -50 is what a run stores when none was chosen. The -1 in the
    // next check is how this database writes a yes.
    EXPECT_EQ(row.value(3).toInt(), -50);
    EXPECT_EQ(row.value(4).toInt(), -1);

    // The index table is there and empty; ten parents, ten children tied to the first three parents.
    console::OpenConfigDatabase({}, {});
    EXPECT_EQ(One("SELECT COUNT(*) FROM Person_INDEXER"), "0;");
    // Equal smallest and largest values show that the filled rows all hold the same text. They
    // would pass over a NULL, which the DISTINCT query below would not: there a NULL comes back as
    // a row of its own.
    EXPECT_EQ(One("SELECT COUNT(*), MIN(sw_ID_of_Returner), MAX(sw_ID_of_Returner) FROM Person"), "10,CONSOLE,CONSOLE;");
    EXPECT_EQ(One("SELECT sw_Name_of_Returned_Form FROM Person WHERE sw_Person_ID = 10"), "DBFE_10;");
    // The bytes stored, as every brand holds them: no NUL after a text, and a column with samples filled
    // in every row (the driver's reading would hide a NUL at the end).
    EXPECT_EQ(One("SELECT DISTINCT hex(sw_ID_of_Returner) FROM Person"), "434F4E534F4C45;");
    EXPECT_EQ(One("SELECT hex(sw_Name_of_Returned_Form) FROM Person WHERE sw_Person_ID = 10"), "444246455F3130;");
    EXPECT_EQ(One("SELECT COUNT(*) FROM Person WHERE Surname IS NULL OR Surname = ''"), "0;");
    // In hex the last two digits are the last byte, so a match on 00 at the end can only be a NUL.
    // A text that ends in the digit 0, like DBFE_10, ends in 30 and does not match.
    for (const char* column : {"Surname", "sw_Date_of_Return", "sw_Name_of_Returned_Form"})
        EXPECT_EQ(One(std::string("SELECT COUNT(*) FROM Person WHERE hex(") + column + ") LIKE '%00'"), "0;") << column;
    EXPECT_EQ(One("SELECT COUNT(*) FROM Items WHERE hex(sw_ID_of_Returner) <> '434F4E534F4C45'"), "0;");
    const std::string links = One("SELECT sw_Name_of_Returned_Form FROM Items");
    int tied = 0;
    // The text looks like "DBFE_1;DBFE_3;" and so on, one entry for each child row. The character
    // five places after a find must be 1, 2 or 3, and the one after it the semicolon, which keeps
    // DBFE_10 from passing as DBFE_1. The count then shows that all ten children have a parent.
    for (std::size_t at = 0; (at = links.find("DBFE_", at)) != std::string::npos; at += 5) {
        EXPECT_NE(std::string("123").find(links[at + 5]), std::string::npos) << links;
        EXPECT_EQ(links[at + 6], ';') << links;
        ++tied;
    }
    EXPECT_EQ(tied, 10);
    // The retrieval script's statements, with the record id 1, run on the target.
    const std::string retrieve = FileText(site + "/DataRetrieve.asp");
    for (const char* table : {"Person", "Items"}) {
        // The statement is lifted out of the script's own text, so what runs here is what the site
        // would send. It is cut from the end of the line, after the 8 characters of rs.Open and
        // its blank, and still has its opening quote.
        const std::size_t at = retrieve.find(std::string("rs.Open \"SELECT * FROM ") + table);
        ASSERT_NE(at, std::string::npos) << table;
        std::string sql = retrieve.substr(at + 8, retrieve.find("\r\n", at) - at - 8);
        // The longer form must go first. It is the shorter one plus the join to the text after it,
        // so replacing the shorter one first would leave a stray ampersand and quote in the
        // statement.
        sql = wf::ReplaceAll(sql, "\" & CLng(\"0\" & Request(\"item\")) & \"", "1");
        sql = wf::ReplaceAll(sql, "\" & CLng(\"0\" & Request(\"item\"))", "1");
        // The opening quote always goes. A closing quote is there only when text followed the
        // record number: a statement that ends in the number has lost it to the replacement, so
        // one character is cut instead of two.
        sql = sql.substr(1, sql.size() - (sql.back() == '"' ? 2 : 1));
        const std::string rows = One(sql);
        // The key is the first column, so the parent's row must start with "1,". For the children
        // only a row of another parent is ruled out: how many of the ten belong to the first
        // parent is not fixed, and an empty result passes too.
        if (std::string(table) == "Person")
            EXPECT_EQ(rows.substr(0, 2), "1,") << sql;
        else
            EXPECT_EQ(rows.find(",DBFE_2,"), std::string::npos) << sql;
    }
    console::ReleaseTarget();

    // A second run builds the site again and adds no rows.
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::No);
        // Fresh settings, as typed the first time, since a run may change the ones it is given.
        // The target now has rows, so the closing text speaks of the tool that was built and no
        // longer of sample data.
        wf::SiteSettings again = Settings();
        wf::GenerateSite(again);
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_TRUE(script.asked()[0].text.startsWith("The data management tool for Person has been built!"));
    }
    console::OpenConfigDatabase({}, {});
    EXPECT_EQ(One("SELECT COUNT(*) FROM Person"), "10;");
}

// Each refusal must come before the first file is written. The folder cases differ only in the
// directory; the unmapped table at the end uses a good folder, so only the mapping can be the
// reason.
TEST_P(Generation, RefusalsTouchNoFile) {
    std::ofstream(site + "/old.asp") << "earlier site";
    struct Case {
        const char* what;
        std::string directory;
        const char* title;
        const char* text;
        // Whether the run empties the directory in the settings it was given, so that the rejected
        // folder isn't kept. In the first case it was empty already, which the check below allows
        // for, so all three end up empty.
        bool cleared;
    } cases[] = {
        {"no folder", "", "Not so fast...",
         "Please select a directory. If you need to create a directory, than create it and select it.", false},
        {"the web root", tmp.str() + "/WWWroot/", "Routewright",
         "Please Select a directory OTHER THAN WWWROOT.\r\n\r\nUse a subdirectory", true},
        {"a missing folder", tmp.str() + "/none", "Directory not found.", nullptr, true},
    };
    for (const Case& c : cases) {
        wf::SiteSettings s = Settings();
        s.directory = c.directory;
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        EXPECT_FALSE(wf::GenerateSite(s).finished) << c.what;
        ASSERT_EQ(script.asked().size(), 1u) << c.what;
        EXPECT_EQ(script.asked()[0].title.toStdString(), c.title) << c.what;
        if (c.text)
            EXPECT_EQ(script.asked()[0].text.toStdString(), c.text) << c.what;
        EXPECT_EQ(s.directory.empty(), c.cleared || c.directory.empty()) << c.what;
    }
    // An unmapped table: the question offers the mapping page, and nothing is wiped or written.
    console::RunWorkflow("UPDATE FormDatabaseMatch SET DB_Table = NULL WHERE FormTableName = 'Items'");
    int shown = 0;
    wf::RunSeams seams;
    // Stands in for the change to the mapping page and counts how often it is asked for. Yes to
    // the question must call it exactly once.
    seams.goToMappingPage = [&shown] { ++shown; };
    common::DialogScript script;
    script.answer(common::MsgAnswer::Yes);
    wf::SiteSettings s = Settings();
    EXPECT_FALSE(wf::GenerateSite(s, seams).finished);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(script.asked()[0].text.startsWith("The form was not mapped to the database."));
    EXPECT_EQ(FileText(site + "/old.asp"), "earlier site");
    EXPECT_FALSE(std::filesystem::exists(site + "/index.asp"));
}

// A database out of reach (its server stopped, its file's folder gone) is said to be so, not taken for one
// that lacks the mapped tables; nothing is written.
TEST_P(Generation, ADatabaseOutOfReachIsSaidSoAndNotTakenForMissingTables) {
    // The unreachable source is of the same brand as the target under test, so only the connection
    // fails and the brand still fits the configuration.
    const std::string down = std::string(GetParam().brand) == "MySQL" ? "MariaDown" : "LiteDown";
    console::RunWorkflow("UPDATE Configurations SET ODBC_DSN = ?", {QString::fromStdString(down)});
    int shown = 0;
    wf::RunSeams seams;
    seams.goToMappingPage = [&shown] { ++shown; };
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    wf::SiteSettings s = Settings();
    EXPECT_FALSE(wf::GenerateSite(s, seams).finished);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title.toStdString(), "The Database Cannot Be Reached");
    const std::string text = script.asked()[0].text.toStdString();
    EXPECT_EQ(text.rfind("The database for " + down + " cannot be reached", 0), 0u) << text;
    // These words belong to the message about missing tables. A failed connection also finds no
    // tables, and the two must not be confused: here the database has to be brought back, not
    // mapped again.
    EXPECT_EQ(text.find("does not yet exist"), std::string::npos) << text;
    EXPECT_EQ(shown, 0) << "the mapping page is no help here";
    EXPECT_FALSE(std::filesystem::exists(site + "/index.asp"));
    // TearDown finds the target through this name. With the unreachable one it would skip its
    // drops, and on MariaDB the tables would still be there when the next SetUp creates them.
    console::RunWorkflow("UPDATE Configurations SET ODBC_DSN = ?", {QString(GetParam().dsn)}); // for the clean-up
}

TEST_P(Generation, AFormSavedProtectedIsOpenedWithTheConfigurationsFormPassword) {
    const std::string compiled = fixture::CompileForm(FormPages(), "Intake", 3, "Form pw");
    std::filesystem::copy_file(compiled, server + "/Templates/Sample.kwf",
                               std::filesystem::copy_options::overwrite_existing);
    console::RunWorkflow("UPDATE Configurations SET DocHasPW = 'Yes', DocPW = 'Form pw'");
    wf::SiteSettings settings = Settings();
    // Without an address there is nothing to offer to open, so the closing box is a plain message
    // answered with OK instead of a Yes or No question.
    settings.domain.clear();
    common::DialogScript script;
    script.onUnanswered = [](const common::DialogRequest& r) {
        ADD_FAILURE() << r.title.toStdString() << ": " << r.text.toStdString();
    };
    script.answer(common::MsgAnswer::OK);
    const wf::RunResult result = wf::GenerateSite(settings);
    EXPECT_TRUE(result.finished);
    EXPECT_EQ(result.failures, 0);
    EXPECT_NE(FileText(site + "/DataEntry.asp").find("Surname"), std::string::npos);
}

// A password that is missing and one that is wrong by its last letter must each give one message
// and leave the folder and the target as they were. The right password then works in the same
// test, so a refusal doesn't stand in the way of a later run.
TEST_P(Generation, AProtectedFormThatItsPasswordDoesNotOpenBuildsNoSite) {
    const std::string compiled = fixture::CompileForm(FormPages(), "Intake", 2, "Form pw");
    std::filesystem::copy_file(compiled, server + "/Templates/Sample.kwf",
                               std::filesystem::copy_options::overwrite_existing);
    std::ofstream(site + "/old.asp") << "earlier site";
    struct Case {
        const char* password;
        const char* text;
    } cases[] = {{"", "You need a password."}, {"Form px", "The password does not open this form."}};
    for (const Case& c : cases) {
        console::RunWorkflow("UPDATE Configurations SET DocHasPW = 'Yes', DocPW = ?", {QString(c.password)});
        wf::SiteSettings settings = Settings();
        common::DialogScript script;
        std::vector<common::DialogRequest> asked;
        // No answer is prepared; every box lands in this list. More than one would mean that the
        // run went on after the refusal.
        script.onUnanswered = [&asked](const common::DialogRequest& r) { asked.push_back(r); };
        const wf::RunResult result = wf::GenerateSite(settings);
        EXPECT_FALSE(result.finished) << c.password;
        ASSERT_EQ(asked.size(), 1u) << c.password << ": " << (asked.empty() ? "" : asked.back().text.toStdString());
        EXPECT_EQ(asked[0].text.toStdString(), c.text);
        // The whole folder is listed instead of looking for certain names, so a leftover of any
        // name would show.
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(site))
            left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"old.asp"}) << c.password;
        EXPECT_EQ(FileText(site + "/old.asp"), "earlier site");
        console::OpenConfigDatabase({}, {});
        EXPECT_EQ(One("SELECT COUNT(*) FROM Person"), "0;") << c.password;
        console::ReleaseTarget();
    }
    // The right password builds it.
    console::RunWorkflow("UPDATE Configurations SET DocPW = 'Form pw'");
    wf::SiteSettings settings = Settings();
    settings.domain.clear();
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    EXPECT_TRUE(wf::GenerateSite(settings).finished);
    EXPECT_NE(FileText(site + "/DataEntry.asp").find("Surname"), std::string::npos);
}

// Here the run fails late, with files already written, so it has to take them back. The person's
// own file in the same folder must not go with them.
TEST_P(Generation, ARunThatStopsAtTheIndexStepLeavesNoFileOfItsOwn) {
    std::ofstream(site + "/mine.txt") << "kept";
    // No field of the parent table's own row is mapped: the index step refuses and the run ends there,
    // after the retrieval script, the pages and the pictures were made.
    console::RunWorkflow("UPDATE FormDatabaseMatch SET FormRow = 1");
    wf::SiteSettings settings = Settings();
    common::DialogScript script;
    std::vector<common::DialogRequest> asked;
    script.onUnanswered = [&asked](const common::DialogRequest& r) { asked.push_back(r); };
    EXPECT_FALSE(wf::GenerateSite(settings).finished);
    ASSERT_FALSE(asked.empty());
    // Only the last box is fixed, the one that ends the run. Boxes before it are allowed.
    EXPECT_EQ(asked.back().text, "First you must map the form fields to the database.");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(site))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"mine.txt"});
}

TEST_P(Generation, FailedStepsAreCountedInTheClosingText) {
    // A sample form that is not there: its reading fails, the run goes on and says so at the end.
    console::RunWorkflow("UPDATE Configurations SET SampleForm = 'Missing.kwf'");
    wf::SiteSettings settings = Settings();
    common::DialogScript script;
    std::vector<common::DialogRequest> extra;
    script.onUnanswered = [&extra](const common::DialogRequest& r) { extra.push_back(r); };
    const wf::RunResult result = wf::GenerateSite(settings);
    // The exact number of failed steps is left open, as one missing form can upset several. What
    // counts is that the closing text gives the same number as the result and no longer claims
    // plain success.
    ASSERT_GE(result.failures, 1);
    const std::string log = FileText(working() + "Console.log");
    EXPECT_NE(log.find("Error in cmdRUN_Click: "), std::string::npos) << log;
    ASSERT_FALSE(extra.empty());
    const std::string closing = extra.back().text.toStdString();
    EXPECT_NE(closing.find("The data management tool for Person was built, but " + std::to_string(result.failures)),
              std::string::npos)
        << closing;
    EXPECT_NE(closing.find("failed (see Console.log)."), std::string::npos) << closing;
    EXPECT_EQ(closing.find("has been built!"), std::string::npos);
}

TEST_P(Generation, PageFiveInTheWindow) {
    // Page 5 has to be registered before CreatePage can make it. From here on the test reaches the
    // controls by their object names, so renaming one makes findChild return null.
    wf::RegisterPage05();
    console::WizardPage* page = console::CreatePage(5);
    auto* lbl = page->findChild<QLabel*>("lblMessage");
    auto* dir = page->findChild<QLineEdit*>("txtDirectory");
    auto* domain = page->findChild<QLineEdit*>("txtDomain");
    auto* first = page->findChild<QComboBox*>("cboFormFields_0");
    ASSERT_TRUE(lbl && dir && domain && first);
    EXPECT_EQ(lbl->text(), "Database front-end for the Person configuration");
    // Three of the seven are the mapped fields of Person, which leaves four for the system rows.
    // The fields of Items repeat and are not offered, since a line of the list needs one value.
    EXPECT_EQ(first->count(), 7); // the single fields, system rows too, by table and name
    {
        common::DialogScript script;
        // A cancelled pick and the web root itself empty the box; a folder gives the address under the base.
        script.answer(std::optional<QString>()).answer(std::optional<QString>("/var/www/html"))
            .answer(std::optional<QString>(QString::fromStdString(site)));
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(page->findChild<QPushButton*>("cmdSelectDir"), Qt::LeftButton);
        // The web root when there is one, else the workflow database's folder.
        EXPECT_EQ(script.asked()[0].value, QFileInfo("/var/www/html").isDir()
                                               ? QString("/var/www/html")
                                               : QString::fromStdString(server + "/Database"));
    }
    EXPECT_EQ(dir->text().toStdString(), site);
    EXPECT_EQ(domain->text(), "http://localhost/site");
    EXPECT_EQ(console::GetIniTableValue("BaseWebDomain"), "http://localhost");
    first->setEditText("Surname");
    page->findChild<QCheckBox*>("chkLines")->setChecked(true);
    // The box takes free text. The unit typed after the number must be dropped, since 12 is what
    // is stored.
    page->findChild<QComboBox*>("cboOffset")->setEditText("12px");
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::No);
        QTest::mouseClick(page->findChild<QPushButton*>("cmdRUN"), Qt::LeftButton);
        ASSERT_EQ(script.asked().size(), 1u);
        // The 19 files of the full run less the two that were put into the folder beforehand; here
        // the folder starts empty.
        EXPECT_EQ(script.asked()[0].title.toStdString(), "17 files created.");
    }
    EXPECT_EQ(page->findChild<QProgressBar*>("pb")->value(), 100);
    EXPECT_NE(FileText(site + "/DataList.asp").find("rs(\"Surname\")"), std::string::npos);
    QSqlQuery row = console::RunWorkflow("SELECT FrontEndDomain, FrontEndPageOffset, UseFormLines FROM Configurations");
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toString(), "http://localhost/site");
    EXPECT_EQ(row.value(1).toInt(), 12);
    EXPECT_EQ(row.value(2).toInt(), -1);
}

// A folder named with letters beyond plain ASCII (one of them outside the page text's character set) is
// the folder the site goes into and the one stored; a list label keeps its accented letter.
TEST_P(Generation, PageFiveKeepsTheFolderAndTheLabelsAsTyped) {
    wf::RegisterPage05();
    const std::string folder = tmp.str() + "/Caf\xC3\xA9 \xD0\x96";
    std::filesystem::create_directories(folder);
    console::WizardPage* page = console::CreatePage(5);
    {
        common::DialogScript script;
        // Both answers are queued at once: the first is for the folder pick, the second for the
        // question after the run. That is why the closing box is number 1 in the list of what was
        // asked.
        script.answer(std::optional<QString>(QString::fromStdString(folder))).answer(common::MsgAnswer::No);
        QTest::mouseClick(page->findChild<QPushButton*>("cmdSelectDir"), Qt::LeftButton);
        EXPECT_EQ(page->findChild<QLineEdit*>("txtDirectory")->text().toStdString(), folder);
        EXPECT_EQ(page->findChild<QLineEdit*>("txtDomain")->text(), QString::fromUtf8("http://localhost/Caf\u00e9 \u0416"));
        page->findChild<QComboBox*>("cboFormFields_0")->setEditText("Surname");
        page->findChild<QLineEdit*>("txtFormFields_0")->setText(QString::fromUtf8("\u00e9-"));
        QTest::mouseClick(page->findChild<QPushButton*>("cmdRUN"), Qt::LeftButton);
        ASSERT_EQ(script.asked().size(), 2u);
        EXPECT_TRUE(script.asked()[1].title.endsWith("files created.")) << script.asked()[1].text.toStdString();
    }
    EXPECT_TRUE(std::filesystem::exists(folder + "/DataList.asp"));
    QSqlQuery row = console::RunWorkflow("SELECT FrontEndTargetDirectory, FrontEndListItemPart2 FROM Configurations");
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toString().toStdString(), folder);
    EXPECT_EQ(row.value(1).toString(), QString::fromUtf8("\u00e9-"));
}

TEST_P(Generation, PagesStandInTheBrowserAsOnTheForm) {
    // Starting a browser is slow, so the first test that gets here starts it and the run for the
    // other brand uses it again. TearDownTestSuite ends it.
    if (!browser)
        browser = std::make_unique<testsupport::WebDriver>();
    ASSERT_TRUE(browser->started()) << browser->log();
    console::RunWorkflow("UPDATE FormDatabaseMatch SET JS_Numeric = -1 WHERE FormFieldName = 'Surname'");
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::No);
        wf::SiteSettings settings = Settings();
        ASSERT_TRUE(wf::GenerateSite(settings).finished);
    }
    for (const char* name : {"DataEntry", "DataAdd"}) {
        SCOPED_TRACE(name);
        const std::string shown = site + "/" + name + ".htm";
        // The server's blocks left out, as a browser would receive the page.
        std::ofstream(shown, std::ios::binary) << testsupport::WithoutScriptBlocks(FileText(site + "/" + name + ".asp"));
        ASSERT_TRUE(browser->Open(QUrl::fromLocalFile(QString::fromStdString(shown)).toString())) << browser->log();
        // Adding the scroll offsets turns window positions into page positions, so the result does
        // not depend on how far the page is scrolled. A hidden field has no box, which is why it
        // is expected at 0,0.
        const QJsonObject controls = browser->Execute(R"(
            const out = {};
            for (const e of document.querySelectorAll('input, select, textarea')) {
                const r = e.getBoundingClientRect();
                out[e.name] = e.type + ' ' + Math.round(r.left + scrollX) + ',' + Math.round(r.top + scrollY);
            }
            return out;)")
                                         .toObject();
        // Each control at its place on the form under its element name (one pixel down, as the page picture
        // is; a check box keeps its own margin); page 2 stands below page 1's lowest control and the gap.
        const std::map<QString, QString> expected = {
            {"Person_xqx_Surname_xqx_0", "text 40,41"},     {"Person_xqx_Colour_xqx_0", "select-one 40,81"},
            {"Person_xqx_Agrees_xqx_0", "checkbox 44,124"}, {"Items_xqx_Qty_xqx_1", "text 40,398"},
            {"Items_xqx_Item_xqx_1", "text 140,398"},       {"Items_xqx_Qty_xqx_2", "text 40,418"},
            {"Items_xqx_Item_xqx_2", "text 140,418"},       {"sw_Person_ID", "hidden 0,0"}};
        std::map<QString, QString> shownControls;
        for (auto it = controls.begin(); it != controls.end(); ++it)
            shownControls[it.key()] = it.value().toString();
        // Comparing the whole maps also catches a control that is missing, one too many or one
        // under another name, not just one at the wrong place. The second grid row stands 20
        // pixels below the first, 418 after 398.
        EXPECT_EQ(shownControls, expected);
        // The pictures were written as JPEGs the browser decodes, at their sizes.
        EXPECT_EQ(browser->Execute("return [...document.images].map(i => i.getAttribute('src') + ' ' + "
                                   "i.naturalWidth + 'x' + i.naturalHeight).join(';');")
                      .toString(),
                  "PageBackImage_1.jpg 32x20;Bitmap_1_1.jpg 24x16");

        // Leaving the field its validation watches runs that validation; a good value passes quietly. The
        // page's alerts are kept in a list instead of being shown.
        browser->Execute("window.said = []; window.alert = m => window.said.push(m);");
        // Puts a value into the field and moves on to another one, which fires the blur the
        // validation hangs on. It returns all messages since the page was opened, so the single
        // message after "abc" also shows that "12" had added none.
        const QString leave = "const f = document.forms[0].Person_xqx_Surname_xqx_0; f.focus(); f.value = arguments[0]; "
                              "document.forms[0].Items_xqx_Qty_xqx_1.focus(); return window.said.join('|');";
        EXPECT_EQ(browser->Execute(leave, {"12"}).toString().toStdString(), "");
        EXPECT_EQ(browser->Execute(leave, {"abc"}).toString().toStdString(), "Please enter a number.");
        // After the message the page puts the reader back into the field that was refused,
        // although the script had moved on to the grid.
        EXPECT_EQ(browser->Execute("return document.activeElement.name;").toString(), "Person_xqx_Surname_xqx_0");
    }
}

TEST_P(Generation, TheSiteBuiltOnPageFiveTakesTheReportsOfPageSix) {
    namespace rp = console::reports;
    wf::RegisterPage05();
    rp::RegisterPage06();
    // The mapping page marks the fields it linked; the basic report is made from those.
    console::RunWorkflow("UPDATE FormDatabaseMatch SET IsMatched = -1");
    console::WizardPage* five = console::CreatePage(5);
    {
        common::DialogScript script;
        script.answer(std::optional<QString>(QString::fromStdString(site))).answer(common::MsgAnswer::No);
        QTest::mouseClick(five->findChild<QPushButton*>("cmdSelectDir"), Qt::LeftButton);
        five->findChild<QComboBox*>("cboFormFields_0")->setEditText("Surname");
        QTest::mouseClick(five->findChild<QPushButton*>("cmdRUN"), Qt::LeftButton);
        ASSERT_EQ(script.asked().size(), 2u);
        EXPECT_TRUE(script.asked()[1].title.endsWith("files created.")) << script.asked()[1].title.toStdString();
    }
    // Kept to compare with at the end: publishing reports into the same folder must not change
    // this page.
    const std::string entry = FileText(site + "/DataEntry.asp");
    QTest::mouseClick(five->findChild<QPushButton*>("bttnNext"), Qt::LeftButton);
    Flush();
    auto* six = qobject_cast<rp::frmPage06*>(console::modContainer::FindPage(6));
    ASSERT_NE(six, nullptr);
    // The tree is empty until this timer has run, so nothing may be looked up in it before.
    EXPECT_TRUE(testsupport::TimerFired(six->tmrLoad)); // the load timer fills the tree
    QTest::mouseClick(six->cmdAddNew, Qt::LeftButton);
    ASSERT_NE(six->lngReportIndex, 0);
    EXPECT_EQ(six->txtReportTargetDir->text().toStdString(), site);

    // Display orders, a sum and a prompt picked as a user picks them, each field saved.
    auto field = [&](const char* table, const char* column) {
        // Finds the tree node of a column by its database number, since the nodes are keyed RTF
        // plus that number. Choosing a node from code does not emit itemClicked, so the signal is
        // sent by hand, as a mouse click would do it.
        QSqlQuery q = console::RunWorkflow("SELECT REPORT_TABLE_FIELD_ID FROM qReportTableFields WHERE RT_TABLE_NAME = ? "
                                           "AND RTF_COL_NAME = ?",
                                           {table, column});
        EXPECT_TRUE(q.next()) << table << "." << column;
        QTreeWidgetItem* node = six->FindNode("RTF" + q.value(0).toString());
        ASSERT_NE(node, nullptr) << column;
        six->tvReports->setCurrentItem(node);
        emit six->tvReports->itemClicked(node, 0);
    };
    auto pick = [](QComboBox* box, const QString& text) {
        const int at = box->findText(text);
        ASSERT_GE(at, 0) << text.toStdString();
        // Setting the index from code does not emit activated, which Qt keeps for a choice made by
        // the user. The page would miss the choice without the extra signal. A text that is not in
        // the list stops here instead of choosing nothing.
        box->setCurrentIndex(at);
        emit box->activated(at);
    };
    // An empty sum or filter means that the box is left alone. The order numbers start again at
    // 001 for each table.
    struct Choice {
        const char *table, *column, *order, *sum, *filter;
    };
    for (const Choice& c : {Choice{"Person", "sw_Name_of_Returned_Form", "001", "", "like"},
                            Choice{"Person", "Surname", "002", "", ""}, Choice{"Items", "Item", "001", "", ""},
                            Choice{"Items", "Qty", "002", "Sum", ""}}) {
        SCOPED_TRACE(c.column);
        field(c.table, c.column);
        pick(six->cboColOrder, c.order);
        if (*c.sum)
            pick(six->cboSumOptions, c.sum);
        if (*c.filter) {
            pick(six->cboParamType1, c.filter);
            // The value is asked for when the report runs: the preview shows it as a question, and
            // the published pages as an input named Prompt01.
            pick(six->cboParamValue1, "<GET PROMPT>");
        }
        common::DialogScript quiet;
        QTest::mouseClick(six->cmdSaveField, Qt::LeftButton);
        EXPECT_TRUE(quiet.asked().empty());
    }
    // The last click was on a field, so the report's own node is chosen again before the preview.
    QTreeWidgetItem* report = six->FindNode("RPT" + QString::number(six->lngReportIndex));
    six->tvReports->setCurrentItem(report);
    emit six->tvReports->itemClicked(report, 0);

    // The preview reads the sample rows Page 5 put into the target (their quantities filled here): the one
    // form asked for, with its items.
    console::OpenConfigDatabase({}, {});
    // The sample quantities are overwritten with 2 so that the sum is known for any number of
    // children. One serves here for its error check only; an update returns no rows.
    One("UPDATE Items SET Qty = 2");
    console::ReleaseTarget();
    testsupport::UrlCatcher catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    {
        common::DialogScript script;
        script.answer(std::optional<QString>("DBFE_1"));
        QTest::mouseClick(six->cmdPreview, Qt::LeftButton);
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].text, "1) Please enter a value for sw_Name_of_Returned_Form");
    }
    QDesktopServices::unsetUrlHandler("file");
    const std::string preview = common::WorkingFolder() + "Report.htm";
    ASSERT_EQ(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(preview))});
    const std::string html = FileText(preview);
    EXPECT_NE(html.find("&nbsp;DBFE_1&nbsp;"), std::string::npos) << html;
    EXPECT_EQ(html.find("DBFE_2"), std::string::npos);
    console::OpenConfigDatabase({}, {});
    // How many children belong to DBFE_1 is not fixed, so the expected sum is read from the
    // target. With three of them it is 3 times 2, One gives "6;", and the last character is cut
    // off before the comparison.
    const std::string qty = One("SELECT SUM(Qty) FROM Items WHERE sw_Name_of_Returned_Form = 'DBFE_1'");
    console::ReleaseTarget();
    EXPECT_NE(html.find("Sum of Qty = " + qty.substr(0, qty.size() - 1)), std::string::npos) << qty << html;

    // Published into the site: the report pages, a start page that offers them, the data pages untouched.
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::No);
        QTest::mouseClick(six->cmdPublish, Qt::LeftButton);
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].text, "Would you like to go to http://localhost/site?");
    }
    for (const char* kind : {"ASP", "XLS"}) {
        const std::string stem = std::string("Basic_Report_for_Person_1_") + kind;
        // Each kind of report has two pages that must agree on one name: the first asks for
        // Prompt01, the second reads it from the request.
        EXPECT_NE(FileText(site + "/rpt" + stem + "_with_parameters.asp").find("name=\"Prompt01\""), std::string::npos)
            << stem;
        EXPECT_NE(FileText(site + "/rpb" + stem + ".asp").find("Request(\"Prompt01\")"), std::string::npos);
    }
    EXPECT_NE(FileText(site + "/DataIntro.asp").find("SelectReport"), std::string::npos);
    EXPECT_EQ(FileText(site + "/DataEntry.asp"), entry);
    six->close();
}

// Both brands run as one suite, so the server, folder and data sources are set up once for the
// two. The brand becomes the last part of each test's name and must therefore be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Targets, Generation,
                         ::testing::Values(Target{"Lite", "SQLite", TablesFor("INTEGER PRIMARY KEY AUTOINCREMENT", "TEXT")},
                                           Target{"Maria", "MySQL", TablesFor("INT AUTO_INCREMENT PRIMARY KEY", "TEXT")}),
                         [](const auto& info) { return std::string(info.param.brand); });
