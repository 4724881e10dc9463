// The site's server scripts as whole texts for three mappings, the update script's field rules, the
// index statements of every brand, and the merges and wipe of site files.
#include "Mapping.h"
#include "tests/console/core/ConsoleFixture.h"
#include "tests/console/core/MariaDb.h"

#include "console/webfrontend/Generation.h"
#include "console/webfrontend/SiteOutput.h"
#include "console/webfrontend/SiteScripts.h"
#include "console/webfrontend/TargetSteps.h"

#include <QSqlQuery>
#include <fstream>
#include <sys/stat.h>

using namespace consoletest;
using namespace webfronttest;
namespace wf = console::webfront;

namespace {

// Lines joined with CR LF, each ended by one.
std::string Text(std::initializer_list<const char*> lines) {
    std::string out;
    // An empty entry becomes a blank line: Text({"a", ""}) gives "a", CR LF, CR LF. An empty list
    // gives an empty string.
    for (const char* l : lines)
        out += std::string(l) + "\r\n";
    return out;
}

// Starts each script test with a configuration named Orders on an SQLite brand and no mapped
// tables, so every test maps exactly the tables its expected text names. The configuration's name
// matters too: the file merge test expects it in place of its placeholder.
class Scripts : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        ASSERT_EQ(StartWithDatabase(), 0);
        AddConfiguration("Orders", "Lite", "SQLite");
    }
    // A parent table and two child tables of three grid rows.
    static void ParentAndChildren() {
        // The parent is mapped first, yet the expected declarations list Items, Notes and then
        // Orders; the builders' own ordering is therefore what gets tested, not the order of these
        // calls.
        MapTable("Orders", {{"Customer", "L"}, {"Total", "I"}}, 0, true);
        MapTable("Items", {{"Qty", "I"}, {"Item", "L"}}, 3, false);
        MapTable("Notes", {{"Note", "L"}}, 3, false);
    }
    // Short templates keep the expected scripts readable and show which names are filled in. For
    // Items the second one becomes "OPEN OTHER Items sw_Orders_ID": the child's own table name,
    // but the parent's ID field.
    const wf::UpdateTemplates templates{"OPEN FIRST [TABLE_NAME] [TABLE_ID_FIELD]\r\n",
                                  "OPEN OTHER [TABLE_NAME] [PARENT_TABLE_ID_FIELD]\r\n",
                                  "STORE [TABLE_NAME] [TABLE_ID_FIELD] [USE_ASTERISK]\r\n"};
};

} // namespace

// The whole script is compared, so a changed blank line or tab fails too. The "0" put before the
// requested item keeps the conversion from failing on a missing one: nothing gives CLng("0") = 0,
// and 12 gives CLng("012") = 12.
TEST_F(Scripts, RetrievalForOneParent) {
    MapTable("Orders", {{"Customer", "L"}, {"Total", "I"}, {"SWITCH", "L"}}, 0, true);
    // A field named like a system column without its exact prefix is a field like any other.
    EXPECT_EQ(wf::BuildDataRetrieve(),
              Text({"<%", "on error resume next", "Dim sSQL", "Dim i", "Dim vOrders_xqx_Customer_xqx_0",
                    "Dim vOrders_xqx_Total_xqx_0", "Dim vOrders_xqx_SWITCH_xqx_0", "Dim vItemID", "",
                    "vItemID = Request(\"item\")", "", "",
                    "rs.Open \"SELECT * FROM Orders WHERE sw_Orders_ID = \" & CLng(\"0\" & Request(\"item\"))",
                    "If Not rs.EOF and Not rs.BOF Then", "\tvOrders_xqx_Customer_xqx_0 = rs.Fields(\"Customer\")",
                    "\tvOrders_xqx_Total_xqx_0 = rs.Fields(\"Total\")", "\tvOrders_xqx_SWITCH_xqx_0 = rs.Fields(\"SWITCH\")",
                    "End If", "", "rs.close", "%>"}));
}

// Child rows are found by a text key, DBFE_ and the parent's ID, such as DBFE_12, and fill arrays
// from index 1 because i is raised before the first assignment. Declarations keep the mapped field
// order, Qty then Item, while the loads take the fields by name, Item then Qty.
TEST_F(Scripts, RetrievalForAParentAndTwoChildren) {
    ParentAndChildren();
    EXPECT_EQ(wf::BuildDataRetrieve(),
              // Declarations follow the list of all form tables; the loads take parents first.
              Text({"<%", "on error resume next", "Dim sSQL", "Dim i", "Dim vItems_xqx_Qty_xqx_(3)",
                    "Dim vItems_xqx_Item_xqx_(3)", "Dim vNotes_xqx_Note_xqx_(3)", "Dim vOrders_xqx_Customer_xqx_0",
                    "Dim vOrders_xqx_Total_xqx_0", "Dim vItemID", "", "vItemID = Request(\"item\")", "", "",
                    "rs.Open \"SELECT * FROM Orders WHERE sw_Orders_ID = \" & CLng(\"0\" & Request(\"item\"))",
                    "If Not rs.EOF and Not rs.BOF Then", "\tvOrders_xqx_Customer_xqx_0 = rs.Fields(\"Customer\")",
                    "\tvOrders_xqx_Total_xqx_0 = rs.Fields(\"Total\")", "End If", "", "rs.close",
                    "i = 0",
                    "rs.Open \"SELECT * FROM Items WHERE sw_Name_of_Returned_Form = 'DBFE_\" & CLng(\"0\" & "
                    "Request(\"item\")) & \"'\"",
                    "If Not rs.EOF and Not rs.BOF Then", "\tDo Until rs.EOF", "\t\ti = i + 1",
                    "\t\tvItems_xqx_Item_xqx_(i) = rs.Fields(\"Item\")", "\t\tvItems_xqx_Qty_xqx_(i) = rs.Fields(\"Qty\")",
                    "\t\trs.movenext", "\tLoop", "End If", "", "rs.close", "",
                    "i = 0",
                    "rs.Open \"SELECT * FROM Notes WHERE sw_Name_of_Returned_Form = 'DBFE_\" & CLng(\"0\" & "
                    "Request(\"item\")) & \"'\"",
                    "If Not rs.EOF and Not rs.BOF Then", "\tDo Until rs.EOF", "\t\ti = i + 1",
                    "\t\tvNotes_xqx_Note_xqx_(i) = rs.Fields(\"Note\")", "\t\trs.movenext", "\tLoop", "End If", "",
                    "rs.close", "", "%>"}));
}

TEST_F(Scripts, UpdateForAParentAndTwoChildren) {
    ParentAndChildren();
    // The add page carried the customer, a ticked box for the total and grid rows 1-3 of the items.
    const std::string fields = "Orders_xqx_Customer_xqx_0|Orders_xqx_Total_xqx_0|Items_xqx_Qty_xqx_1|"
                               "Items_xqx_Item_xqx_1|Items_xqx_Qty_xqx_2|";
    // The script sets i to 0 before calling the parent's procedure, which therefore reads names
    // ending in _0, the single fields of the form.
    const std::string head = Text({"<!---#include file=\"clientconfig.asp\"-->", "<!---#include file=\"adovbs.inc\"-->",
                                   "<%", "on error resume next", "Dim i", "Dim iID", "Dim sKey", "Dim cmdDelete", "",
                                   "i = 0", "sKey = \"DBFE_\" & Request(\"ID\")", ""});
    // Expected text for one child table: its old rows are deleted by the key before rows 1 to 3
    // are stored, so saving the same record again replaces them instead of adding to them. The
    // loop runs to the mapped row count, 3, even though the field list names only rows 1 and 2.
    auto childBlock = [](const char* t) {
        const std::string table = t;
        return Text({"Set cmdDelete = Server.CreateObject(\"ADODB.Command\")", "Set cmdDelete.ActiveConnection = MyConn2"}) +
               "cmdDelete.CommandText = \"DELETE FROM " + table + " WHERE sw_Name_of_Returned_Form = ?\"\r\n" +
               Text({"cmdDelete.Parameters.Append cmdDelete.CreateParameter(\"sKey\", adVarChar, adParamInput, 255, sKey)",
                     "cmdDelete.Execute", "For i = 1 to 3"}) +
               "UPDATE_" + table + "(i)\r\nNext\r\n\r\n";
    };
    // All calls come first, parent before children, and the procedures follow in the same order. A
    // field listed for several rows, like Qty for rows 1 and 2, is still assigned once, because
    // the row number comes in as sRow.
    const std::string expected =
        head + Text({"UPDATE_Orders(i)", ""}) + childBlock("Items") + childBlock("Notes") + Text({"", ""}) +
        Text({"Private Sub UPDATE_Orders(sRow)", "Dim sSQL, i, BigField", "OPEN FIRST Orders sw_Orders_ID",
              "rs.Fields(\"Customer\") = Request(cstr(\"Orders_xqx_Customer_xqx_\" & sRow))",
              "rs.Fields(\"Total\") = ShowStatus(Request(cstr(\"Orders_xqx_Total_xqx_\" & sRow)))",
              "STORE Orders sw_Orders_ID ", "End Sub", "",
              "Private Sub UPDATE_Items(sRow)", "Dim sSQL, i, BigField", "OPEN OTHER Items sw_Orders_ID",
              "rs.Fields(\"Item\") = Request(cstr(\"Items_xqx_Item_xqx_\" & sRow))",
              "rs.Fields(\"Qty\") = cint(\"0\" & Request(cstr(\"Items_xqx_Qty_xqx_\" & sRow)))", "rs.Update", "rs.Close",
              "End Sub", "",
              // No field of the notes is on the page: the procedure stores the row link alone.
              "Private Sub UPDATE_Notes(sRow)", "Dim sSQL, i, BigField", "OPEN OTHER Notes sw_Orders_ID", "rs.Update",
              "rs.Close", "End Sub", "", "%>", "", "<SCRIPT LANGUAGE=\"JavaScript\">",
              "    parent.DataSearch.document.forms[0].submit();", "</SCRIPT>"});
    // The second argument names the ticked boxes. Total is mapped as "I" like Qty, but being
    // listed there it goes through ShowStatus instead of cint.
    EXPECT_EQ(wf::BuildDataUpdate(fields, "Orders_xqx_Total_xqx_0|", "", templates), expected);
}

TEST_F(Scripts, UpdateAssignsOnlyFieldsAWholeEntryNames) {
    // Name is the beginning of Name2, so a plain search for the field name in the list would
    // confuse the two. The other three fields cover further type letters.
    MapTable("T", {{"Name", "L"}, {"Name2", "L"}, {"Price", "C"}, {"Weight", "D"}, {"Other", "U"}}, 0, true);
    struct Case {
        const char* what;
        const char* fields;
        // Assignments are expected in order of field name, not in the order of the list: Other,
        // Price, Weight, although the entry names Price first.
        std::vector<std::string> assigned;
    } cases[] = {
        {"Name2 beside Name leaves Name alone", "T_xqx_Name2_xqx_0|",
         {"rs.Fields(\"Name2\") = Request(cstr(\"T_xqx_Name2_xqx_\" & sRow))"}},
        {"both named", "T_xqx_Name_xqx_0|T_xqx_Name2_xqx_0|",
         {"rs.Fields(\"Name\") = Request(cstr(\"T_xqx_Name_xqx_\" & sRow))",
          "rs.Fields(\"Name2\") = Request(cstr(\"T_xqx_Name2_xqx_\" & sRow))"}},
        {"another letter case is another field", "T_xqx_name_xqx_0|", {}},
        {"types convert", "T_xqx_Price_xqx_0|T_xqx_Weight_xqx_0|T_xqx_Other_xqx_0|",
         {"rs.Fields(\"Other\") = Request(cstr(\"T_xqx_Other_xqx_\" & sRow))",
          "rs.Fields(\"Price\") = ccur(\"0\" & Request(cstr(\"T_xqx_Price_xqx_\" & sRow)))",
          "rs.Fields(\"Weight\") = cdbl(\"0\" & Request(cstr(\"T_xqx_Weight_xqx_\" & sRow)))"}},
    };
    for (const Case& c : cases) {
        const std::string script = wf::BuildDataUpdate(c.fields, "", "", templates);
        std::vector<std::string> assigned;
        std::size_t at = 0;
        // Collects each assignment from "rs.Fields(" up to its line end. Moving on to that end
        // makes every pass advance, and comparing the whole list catches an extra assignment as
        // well as a missing one.
        while ((at = script.find("rs.Fields(", at)) != std::string::npos) {
            const std::size_t end = script.find("\r\n", at);
            assigned.push_back(script.substr(at, end - at));
            at = end;
        }
        EXPECT_EQ(assigned, c.assigned) << c.what;
    }
}

TEST(IndexStatements, EachBrand) {
    struct Case {
        const char* brand;
        // The statements in the order they must run. Oracle needs two, the sequence and then the
        // table; Access and an unknown brand get none, although the drop statement is still given
        // for them.
        std::vector<std::string> create;
    } cases[] = {
        {"SQLite", {"CREATE TABLE T_INDEXER (SEARCH_ID INTEGER PRIMARY KEY AUTOINCREMENT, T_ID INTEGER NOT NULL, SEARCH_TEXT TEXT);"}},
        {"Oracle",
         {"CREATE SEQUENCE T_SEQ MINVALUE 1 MAXVALUE 999999999999999999999999999 START WITH 1 INCREMENT BY 1 CACHE 20;",
          "CREATE TABLE T_INDEXER (SEARCH_ID NUMERIC(10) NOT NULL, T_ID NUMBER(12) NOT NULL, SEARCH_TEXT CLOB, "
          "CONSTRAINT SEARCH_ID_CONSTRAINT UNIQUE (SEARCH_ID));"}},
        {"SQL Server", {"CREATE TABLE T_INDEXER (SEARCH_ID INT IDENTITY, T_ID INT, SEARCH_TEXT TEXT); "}},
        {"MySQL", {"CREATE TABLE T_INDEXER (SEARCH_ID INT AUTO_INCREMENT PRIMARY KEY, T_ID INT, SEARCH_TEXT TEXT); "}},
        {"Access", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const wf::IndexStatements s = wf::IndexTableStatements(c.brand, "T");
        EXPECT_EQ(s.drop, "DROP TABLE T_INDEXER;") << c.brand;
        EXPECT_EQ(s.create, c.create) << c.brand;
    }
}

// A database that refuses one statement of the index table still gets the rest: here a sequence the
// target cannot make (as a second run finds it made), on an SQLite data source, run twice.
TEST_F(Scripts, IndexTableStatementsAfterARefusedOneStillRun) {
    UseTestDataSources(QString::fromStdString(tmp.str()), 0);
    // The brand is set to Oracle while the data source stays SQLite, which has no CREATE SEQUENCE:
    // the first create statement has to fail, and the CREATE TABLE after it can succeed.
    console::RunWorkflow("UPDATE Configurations SET ODBC_Brand = 'Oracle' WHERE ConfigID = ?", {wf::CurrentConfig()});
    MapTable("Orders", {{"Customer", "L"}}, 0, true);
    // The second run meets the table left by the first, so it also covers dropping and making it
    // again.
    for (int run = 1; run <= 2; ++run) {
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        EXPECT_TRUE(wf::MakeIndexTable()) << run;
        // One dialog together with the true result shows that the refusal is reported without
        // stopping the work.
        ASSERT_EQ(script.asked().size(), 1u) << run;
        EXPECT_EQ(script.asked()[0].title, "Error") << run;
        console::OpenConfigDatabase({}, {});
        QSqlQuery q(console::TargetConnection());
        // Naming the three columns proves that the table exists and that its ID column took the
        // name of the mapped table, Orders_ID.
        EXPECT_TRUE(q.exec("SELECT SEARCH_ID, Orders_ID, SEARCH_TEXT FROM Orders_INDEXER")) << run;
        // The query is ended before its connection is released, so no open statement lingers into
        // the next run.
        q.finish();
        console::ReleaseTarget();
    }
}

// With no field chosen the label falls back to the table's ID column. A gap, such as a second
// field without a first or a third without a second, gives an empty expression, and a field
// holding only a blank counts as not chosen.
TEST(RecordLabel, TheCombinationsOfTheThreeFields) {
    struct Case {
        // The separators go in between the fields: "Name" and "City" with ", " and "/" give Name,
        // comma, City and a slash. The second separator follows the second field even when there
        // is no third.
        const char *f0, *f1, *f2, *expected;
    } cases[] = {
        {"", "", "", "rs(\"sw_Orders_ID\")"},
        {"Name", " ", "", "rs(\"Name\")"},
        {"Name", "City", "", "rs(\"Name\") & \", \" & rs(\"City\") & \"/\""},
        {"Name", "City", "Zip", "rs(\"Name\") & \", \" & rs(\"City\") & \"/\" & rs(\"Zip\")"},
        {"", "City", "", ""},
        {"Name", "", "Zip", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wf::NavIndexExpression(c.f0, ", ", c.f1, "/", c.f2, "Orders"), c.expected) << c.f0 << c.f1 << c.f2;
}

TEST_F(Scripts, FileMergeReplacesEveryOccurrenceOfItsExactPlaceholder) {
    const std::string folder = tmp.str() + "/site";
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the text is on the disk before
    // the merge reads it. Binary mode keeps line ends as written, and the text has none, so the CR
    // LF expected below comes from the merge.
    std::ofstream(folder + "/DataIntro.asp", std::ios::binary) << "[CONFIG_NAME] a [CONFIG_NAME] [config_name] [CONFIG_NAME]";
    // The last argument is a column name, not the new text: the placeholder is replaced with the
    // value that column holds for the configuration, here "Orders".
    wf::FileMerge(folder, "DataIntro.asp", "[CONFIG_NAME]", "ConfigName");
    EXPECT_EQ(FileText(folder + "/DataIntro.asp"), "Orders a Orders [config_name] Orders\r\n");
    // A file the folder lacks is made holding the line end alone.
    wf::FileMerge(folder, "clientconfig.asp", "[ODBC_DRIVER_NAME]", "ODBC_DSN");
    EXPECT_EQ(FileText(folder + "/clientconfig.asp"), "\r\n");
    // A column holding no value is refused and the file is left as it was.
    console::RunWorkflow("UPDATE Configurations SET ODBC_Logon = NULL");
    // The answer has to be ready before the merge below, which reports the refused column in a
    // dialog.
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    std::ofstream(folder + "/clientconfig.asp", std::ios::binary) << "UID=[ODBC_USER_ID]";
    wf::FileMerge(folder, "clientconfig.asp", "[ODBC_USER_ID]", "ODBC_Logon");
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "Error in FileMerge");
    EXPECT_EQ(FileText(folder + "/clientconfig.asp"), "UID=[ODBC_USER_ID]");
}

TEST(SiteFiles, HeldFilesReachTheFolderOnceWithEveryRewrite) {
    testsupport::TempFolder tmp;
    const std::string folder = tmp.str();
    // This file is never held or rewritten, so it shows that releasing the others leaves a
    // person's own file alone.
    std::ofstream(folder + "/mine.txt") << "kept";
    std::ofstream(folder + "/DataSearch.asp", std::ios::binary) << "FROM [TABLE_NAME]";
    wf::SiteOutput site(folder);
    site.Hold("DataIntro.asp", "[CONFIG_NAME] [TABLE_NAME]");
    site.Hold(".hidden", "x");
    // Each rewrite ends the text with CR LF, as the same rewrites on the disk do.
    site.Rewrite("DataIntro.asp", {{"[CONFIG_NAME]", "Orders"}});
    // Working on the held text again adds a second line end, which is why DataIntro.asp is
    // expected to finish with two CR LF.
    site.Rewrite("DataIntro.asp", {{"[TABLE_NAME]", "Person"}});
    site.Rewrite("DataSearch.asp", {{"[TABLE_NAME]", "Person"}}); // not held: read from the folder
    site.Rewrite("clientconfig.asp", {{"[ODBC_DSN]", "Lite"}});   // in neither: empty
    site.Hold("DataView.asp", "held");
    site.Write("DataView.asp", "written");                       // a write drops the held text
    // Holding and rewriting touch no file: DataIntro.asp doesn't exist yet, and DataSearch.asp
    // still has its placeholder on the disk.
    EXPECT_FALSE(std::filesystem::exists(folder + "/DataIntro.asp"));
    EXPECT_EQ(FileText(folder + "/DataSearch.asp"), "FROM [TABLE_NAME]");
    // The names cover held texts and files in the folder as one list without duplicates, capitals
    // sorted before small letters. The hidden file is left out although it is held.
    EXPECT_EQ(site.Names(), (std::vector<std::string>{"DataIntro.asp", "DataSearch.asp", "DataView.asp",
                                                      "clientconfig.asp", "mine.txt"}));

    // A single file can be released early; the remaining ones stay held until ReleaseAll.
    site.Release("clientconfig.asp");
    EXPECT_EQ(FileText(folder + "/clientconfig.asp"), "\r\n");
    site.ReleaseAll();
    site.Sync();
    const std::pair<const char*, const char*> files[] = {
        {"DataIntro.asp", "Orders Person\r\n\r\n"}, {"DataSearch.asp", "FROM Person\r\n"},
        {"DataView.asp", "written"}, {"clientconfig.asp", "\r\n"}, {"mine.txt", "kept"}, {".hidden", "x"}};
    for (auto [name, text] : files)
        EXPECT_EQ(FileText(folder + "/" + name), text) << name;
    // Once everything is released, the list has to match what is really in the folder.
    EXPECT_EQ(site.Names(), wf::PlainFiles(folder));
    // Counts raw directory entries, hidden ones included, so any leftover name beyond the six
    // expected files is found.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder))
        ++entries;
    EXPECT_EQ(entries, std::size(files)) << "a temporary file stayed";

    // A folder that cannot take the files: the first failure is thrown after the rest were tried.
    wf::SiteOutput gone(folder + "/none");
    gone.Hold("a.asp", "a");
    gone.Hold("b.asp", "b");
    EXPECT_THROW(gone.ReleaseAll(), std::runtime_error);
    // Failed texts are dropped as well and no longer listed, and asking for the names of a missing
    // folder gives an empty list instead of an error.
    EXPECT_TRUE(gone.Names().empty());
}

// The page with the data source's password is never readable by others, not even over an earlier
// site's copy that was; the other files are made as usual.
TEST(SiteFiles, AnOwnerOnlyFileIsWrittenOwnerOnly) {
    testsupport::TempFolder tmp;
    const std::string folder = tmp.str();
    const std::string config = folder + "/clientconfig.asp";
    std::ofstream(config) << "PWD=old";
    // The earlier copy is made readable by everyone, so the test fails if its permissions carry
    // over to the new file.
    std::filesystem::permissions(config, std::filesystem::perms(0644));
    // The umask belongs to the whole process. Fixing it at 022 makes an ordinary new file 0666
    // less 022, that is 0644, whatever the test was started with; the old value is put back before
    // the checks.
    const mode_t saved = ::umask(022);
    wf::SiteOutput site(folder);
    // The mark is set before any text is held, and it has to cover both the release and the direct
    // write further down.
    site.OwnerOnly("clientconfig.asp");
    site.Hold("clientconfig.asp", "PWD=[ODBC_PASSWORD]");
    site.Rewrite("clientconfig.asp", {{"[ODBC_PASSWORD]", "secret"}});
    site.Hold("DataList.asp", "list");
    site.ReleaseAll();
    site.Write("clientconfig.asp", "PWD=again"); // written again, still owner-only
    ::umask(saved);
    // Turns the permission bits into a number that can be compared with an octal one such as 0600.
    auto mode = [&folder](const char* name) {
        return static_cast<int>(std::filesystem::status(folder + "/" + name).permissions());
    };
    EXPECT_EQ(mode("clientconfig.asp"), 0600);
    EXPECT_EQ(mode("DataList.asp"), 0644);
    EXPECT_EQ(FileText(config), "PWD=again");
}

TEST(SiteFiles, OnlyWhatAGenerationWritesIsWiped) {
    // The templates cover only part of what is wiped: DataEntry.asp and DataUpdate.asp aren't
    // among them and are still recognised, and INDEX.ASP matches index.asp whatever the letter
    // case.
    const std::vector<std::string> templates = {"index.asp", "BlackDot.jpg", "DataList.asp"};
    // For the numbered images and the rpt and rpb pages the pattern of the name decides.
    // Bitmap_2_7.jpg is wiped, but Bitmap.jpg without numbers is kept, and so is mine.asp, since
    // the ending alone isn't enough.
    const std::pair<const char*, bool> cases[] = {
        {"INDEX.ASP", true},        {"BlackDot.jpg", true},      {"DataEntry.asp", true},  {"DataUpdate.asp", true},
        {"PageBackImage_3.jpg", true}, {"Bitmap_2_7.jpg", true}, {"rptSales.asp", true},   {"rpbSales.asp", true},
        {"photo.jpg", false},       {"notes.txt", false},        {"Bitmap.jpg", false},    {"mine.asp", false},
    };
    for (auto [name, wiped] : cases)
        EXPECT_EQ(wf::IsGeneratedFile(name, templates), wiped) << name;
}

// What the log tells the person to do on the machine that serves the site: in this system's words and
// commands, none of another system's; the pages' account reads and runs them and may change none.
TEST(SiteFiles, WebServerStepsAreThisSystemsAndGrantReadAndRunOnly) {
    // Every command is searched for every foreign word, and the step is printed when one is found.
    for (const std::string& step : wf::WebServerSetUpCommands())
        for (const char* foreign : {"appcmd", "icacls", "%windir%", "\\", ".exe"})
            EXPECT_EQ(step.find(foreign), std::string::npos) << step;
    // The slash ending the folder isn't doubled, and photo.jpg gets no command. "noteasp" does get
    // one, so the ending is matched without its dot. In the last name the apostrophe closes the
    // quoted text, is given escaped, and the quotes open again, so the shell reads it's.asp as one
    // name.
    EXPECT_EQ(wf::SiteAccessCommands("/srv/site/", {"index.asp", "DataList.asp", "photo.jpg", "noteasp", "it's.asp"}),
              (std::vector<std::string>{"setfacl -m u:www-data:rx '/srv/site/index.asp'",
                                        "setfacl -m u:www-data:rx '/srv/site/DataList.asp'",
                                        "setfacl -m u:www-data:rx '/srv/site/noteasp'",
                                        "setfacl -m u:www-data:rx '/srv/site/it'\\''s.asp'"}));
}
