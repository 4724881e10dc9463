// One configuration through the windows, on an SQLite source and on a real MariaDB: Page 2 adds and
// saves it, Page 3 makes and maps its tables, a second save keeps the links, and a new form field
// reaches its table through the alignment.
#include "ConfigurationsFixture.h"

#include "console/configurations/FieldMapping.h"
#include "console/configurations/MergeSources.h"
#include "tests/support/Waits.h"

#include <QSqlQuery>

using namespace consoletest;

namespace {

// Each entry is one run of the Road test. The dsn is chosen on Page 2, passed to OpenTarget and
// used as the name of the test instance. The brand is the text Page 2 must find for that source,
// and DatabaseColumns picks its catalogue query by it.
struct Source {
    const char* dsn;
    const char* brand;
    const char* user;
    // column "name type" lists of Main and Items as the database reports them
    std::vector<std::string> main, items, mainWithEmail;
};

// The lists are spelled per source because SQLite reports a type as it was declared, while MariaDB
// reports its own form, such as int(11). The order is that of the made table: the key, five system
// columns, then the form's fields by name, so Age stands before FullName although the form has
// them the other way round. The last list holds only the column that is added later.
const Source kSources[] = {
    {"Lite", "SQLite", "",
     {"sw_Main_ID INTEGER", "sw_Name_of_Returned_Form VARCHAR(255)", "sw_ID_of_Returner VARCHAR(255)",
      "sw_Date_of_Return VARCHAR(40)", "sw_Form_ID VARCHAR(40)", "sw_Raw_Binary_File TEXT", "Age INTEGER",
      "FullName VARCHAR(30)", "Notes TEXT"},
     {"sw_Items_ID INTEGER", "sw_Name_of_Returned_Form VARCHAR(255)", "sw_ID_of_Returner VARCHAR(255)",
      "sw_Date_of_Return VARCHAR(40)", "sw_Form_ID VARCHAR(40)", "sw_Raw_Binary_File TEXT", "Item VARCHAR(20)",
      "Qty INTEGER"},
     {"Email VARCHAR(60)"}},
    {"Maria", "MySQL", "root",
     {"sw_Main_ID int(11)", "sw_Name_of_Returned_Form varchar(255)", "sw_ID_of_Returner varchar(255)",
      "sw_Date_of_Return varchar(40)", "sw_Form_ID varchar(40)", "sw_Raw_Binary_File text", "Age int(11)",
      "FullName varchar(30)", "Notes text"},
     {"sw_Items_ID int(11)", "sw_Name_of_Returned_Form varchar(255)", "sw_ID_of_Returner varchar(255)",
      "sw_Date_of_Return varchar(40)", "sw_Form_ID varchar(40)", "sw_Raw_Binary_File text", "Item varchar(20)",
      "Qty int(11)"},
     {"Email varchar(60)"}},
};

// Asks the database's own catalogue, so the test compares what the table really became and not the
// text of a statement. It runs on the console's target connection, which must be open by then.
std::vector<std::string> DatabaseColumns(const Source& s, const std::string& table) {
    QSqlQuery q(console::TargetConnection());
    const bool lite = std::string(s.brand) == "SQLite";
    if (lite)
        q.prepare("SELECT name, type FROM pragma_table_info(?)");
    else
        q.prepare("SELECT COLUMN_NAME, COLUMN_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                  "AND TABLE_NAME = ? ORDER BY ORDINAL_POSITION");
    q.addBindValue(lite ? QVariant(QString::fromStdString(table)) : QVariant(QByteArray::fromStdString(table)));
    // A failed query is recorded but does not stop the helper; the list then stays empty and the
    // caller's comparison fails as well.
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
    std::vector<std::string> out;
    while (q.next())
        out.push_back(q.value(0).toString().toStdString() + " " + q.value(1).toString().toStdString());
    return out;
}

class Road : public ConfigurationsTest, public ::testing::WithParamInterface<Source> {
protected:
    // The flag must be set before the base set-up runs: the base reads it once, while it makes the
    // shared folder, and returns at once on later calls. Each suite that needs the server sets it,
    // since any of them may run first or alone.
    static void SetUpTestSuite() {
        UsesMaria() = true;
        ConfigurationsTest::SetUpTestSuite();
    }
    // Calls the handlers directly after setting the index, so the helper does not depend on a
    // signal. A section that is not in the list gives index -1, which clears the choice.
    void MakeMap(console::configs::frmPage03* p3, const char* section) {
        p3->cboFormTables->setCurrentIndex(p3->cboFormTables->findText(section));
        p3->cboFormTables_Click();
        p3->cmdMakeTable_Click();
    }
    // Lists the matched rows as table.column.type letter. Rows above 1 are left out so that a grid
    // field counts once: Main gives 3 fields and 4 system fields, Items 2 and 4, together 13.
    std::vector<std::string> Linked(long config) {
        std::vector<std::string> out;
        for (const auto& r : console::MatchRows(config))
            if (r.isMatched && r.formRow <= 1)
                out.push_back(r.dbTable + "." + r.dbField + "." + r.dbType);
        return out;
    }
};

} // namespace

// The steps build on each other: the log table is answered before the save, the save gives the
// rows Page 3 maps, and the later saves are judged against the links made there. The ASSERTs stop
// the test where a missing page would leave a null pointer.
TEST_P(Road, AddSaveMakeMapAndAlign) {
    const Source& s = GetParam();
    const std::string form = tmp.str() + "/survey.kwf";
    testdocs::Write(form, SurveyForm());
    auto* p2 = OpenPage2();
    ASSERT_NE(p2, nullptr);
    FillNewConfiguration(p2, form, s.dsn, s.user);
    EXPECT_EQ(p2->txtFormUsed->text(), "survey.kwf");
    EXPECT_EQ(p2->txtConfigName->text(), "Survey");
    // Choosing the form copied it into Templates under its own file name. The later change of the
    // form is made to that copy.
    EXPECT_EQ(testdocs::Read(templates() + "survey.kwf"), testdocs::Read(form));
    EXPECT_EQ(p2->cboDatabaseBrand->currentText(), s.brand); // found from the data source's driver
    // Another database on the server with a log table of its own does not stand for the target's.
    if (std::string(s.brand) == "MySQL")
        ASSERT_TRUE(Maria()->Sql("CREATE DATABASE IF NOT EXISTS neighbour; "
                                 "CREATE TABLE IF NOT EXISTS neighbour.KWF_WORKFLOW_LOG (LOG_ID INT)"));
    {
        common::DialogScript none; // the log table is made without a word
        p2->cboUseLogTable->setCurrentText("Yes");
        p2->cboUseLogTable_Click();
    }
    // The test opens the target itself to look at the result apart from the page, and releases it
    // again before the page goes on.
    ASSERT_TRUE(console::OpenTarget(s.dsn, s.user, "", nullptr));
    // The list puts a bar on both sides of a name, so searching with the bars finds the whole name
    // and not a part of a longer one.
    EXPECT_NE(console::ListTargetTables(false).find("|KWF_WORKFLOW_LOG|"), std::string::npos);
    // The unqualified name must resolve in the target's own database; on MariaDB the table in
    // neighbour alone would make this query fail.
    EXPECT_TRUE(QSqlQuery(console::TargetConnection()).exec("SELECT LOG_ID FROM KWF_WORKFLOW_LOG"));
    console::ReleaseTarget();
    // The returner boxes offer the form's own row-0 fields.
    ASSERT_EQ(p2->cboAppIDInfo[0]->count(), 3);
    // A choice is the field's name in square brackets, and the save stores that same text in
    // ApplicantIDInfo1.
    EXPECT_EQ(p2->cboAppIDInfo[0]->itemText(0), "[FullName]");
    p2->cboAppIDInfo[0]->setCurrentText("[FullName]");
    {
        common::DialogScript none;
        ASSERT_TRUE(p2->cmdConfigSave_Click());
    }
    EXPECT_EQ(p2->ConfigMode, "browse");
    const long config = console::CurrentConfigID;
    QSqlQuery row = console::RunWorkflow("SELECT ConfigName, SampleForm, DocHasPW, ODBC_DSN, ODBC_Logon, ODBC_Brand, "
                                         "UseLogTable, ApplicantIDInfo1, ApplicantIDInfo2 FROM Configurations WHERE ConfigID = ?",
                                         {QVariant(static_cast<qlonglong>(config))});
    ASSERT_TRUE(row.next());
    // The nine columns are joined so that one comparison shows them all. Null is written out as
    // NULL to keep it apart from an empty text: the second returner box was left alone and must be
    // stored as empty, hence the closing ";;".
    std::string stored;
    for (int i = 0; i < 9; ++i)
        stored += (row.value(i).isNull() ? std::string("NULL") : row.value(i).toString().toStdString()) + ";";
    EXPECT_EQ(stored, "Survey;survey.kwf;No;" + std::string(s.dsn) + ";" + s.user + ";" + s.brand + ";Yes;[FullName];;");
    // The form's fields come first in form order, the grid row by row, then four system fields for
    // each section. "Items.Item.L.20.2.C." reads as width 20, row 2, child; the empty end says
    // that no table is linked yet. The grid's system fields exist in row 1 alone, which makes 3 +
    // 6 + 4 + 4 = 17 rows.
    const std::vector<std::string> rows = {
        "Main.FullName.L.30.0.P.",  "Main.Age.I.0.0.P.",   "Main.Notes.U.0.0.P.",
        "Items.Item.L.20.1.C.", "Items.Qty.I.0.1.C.",  "Items.Item.L.20.2.C.",
        "Items.Qty.I.0.2.C.",   "Items.Item.L.20.3.C.", "Items.Qty.I.0.3.C.",
        "Main.sw_Name_of_Returned_Form.0.255.0.P.", "Main.sw_ID_of_Returner.0.255.0.P.",
        "Main.sw_Date_of_Return.0.40.0.P.",         "Main.sw_Form_ID.0.40.0.P.",
        "Items.sw_Name_of_Returned_Form.0.255.1.C.", "Items.sw_ID_of_Returner.0.255.1.C.",
        "Items.sw_Date_of_Return.0.40.1.C.",         "Items.sw_Form_ID.0.40.1.C."};
    EXPECT_EQ(Rows(config), rows);

    auto* p3 = OpenPage3(p2);
    ASSERT_NE(p3, nullptr);
    EXPECT_EQ(p3->lblMessage->text(), "Form-database links in the Survey configuration ");
    EXPECT_FALSE(p3->lblODBC->isVisible());
    EXPECT_EQ(p3->cboFormTables->currentText(), "Items"); // the first section, chosen by the page's tick
    {
        common::DialogScript none;
        MakeMap(p3, "Main");
        MakeMap(p3, "Items");
    }
    EXPECT_EQ(DatabaseColumns(s, "Main"), s.main);
    EXPECT_EQ(DatabaseColumns(s, "Items"), s.items);
    EXPECT_EQ(p3->lvLinked->topLevelItemCount(), 6); // Items' two fields and four system fields of row 1
    const std::vector<std::string> linked = Linked(config);
    EXPECT_EQ(linked.size(), 13u); // every row 0 or 1 of both sections
    EXPECT_EQ(linked.front(), "Main.FullName.L");

    // Back on Page 2 a save without changes keeps every link, the grid's too.
    p3->bttnPrevious->click();
    Flush();
    p2 = PageShown<console::configs::frmPage02>(2);
    ASSERT_NE(p2, nullptr);
    // The tick selects the remembered configuration, so it must have fired before Edit is clicked.
    EXPECT_TRUE(testsupport::TimerFired(p2->Timer1));
    p2->cmdConfigEdit->click();
    {
        common::DialogScript none;
        ASSERT_TRUE(p2->cmdConfigSave_Click());
    }
    // Compares the whole list and not its size, so a link that moved to another column would fail
    // too.
    EXPECT_EQ(Linked(config), linked);

    // A new field in the form: the save rebuilds the rows, Make/Map adds the column to the table.
    testdocs::Write(templates() + "survey.kwf", SurveyForm(testdocs::TextBox(4, "Email", "Main", "", "L", "0", "60")));
    p2->cmdConfigEdit->click();
    {
        common::DialogScript none;
        ASSERT_TRUE(p2->cmdConfigSave_Click());
    }
    // Unlike the save without changes, a changed field list drops the links of both sections,
    // although only Main gained a field.
    EXPECT_TRUE(Linked(config).empty());
    p3 = OpenPage3(p2);
    ASSERT_NE(p3, nullptr);
    {
        common::DialogScript none;
        MakeMap(p3, "Main");
    }
    std::vector<std::string> withEmail = s.main;
    withEmail.insert(withEmail.end(), s.mainWithEmail.begin(), s.mainWithEmail.end());
    // Email stands last, after Notes, and not in its place by name between Age and FullName: the
    // existing table was altered, not made anew.
    EXPECT_EQ(DatabaseColumns(s, "Main"), withEmail);
    // Main now has 4 fields and 4 system fields. Items was not mapped again, so it adds none.
    EXPECT_EQ(Linked(config).size(), 8u);
}

// The dsn becomes the end of the test's name, as in Sources/Road.AddSaveMakeMapAndAlign/Lite.
// GoogleTest wants these names unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sources, Road, ::testing::ValuesIn(kSources),
                         [](const auto& info) { return std::string(info.param.dsn); });

// The merge wizard's sources on the same servers.
class MergeSources : public ConfigurationsTest {
protected:
    static void SetUpTestSuite() {
        UsesMaria() = true;
        ConfigurationsTest::SetUpTestSuite();
    }
    // This method hides the free function of the same name, hence the qualified call inside it. It
    // works in the target database, which SetUp has just made anew. A failed ASSERT leaves only
    // this helper, not the test that called it.
    void Maria(const QString& sql) {
        ASSERT_TRUE(consoletest::Maria()->Sql(sql, "target"));
    }
};

// The two tables stand on either side of the limit: 9 columns offer END alone, 10 offer AND, OR
// and END.
TEST_F(MergeSources, ANineColumnTableOffersEndAlone) {
    Maria("CREATE TABLE Nine (c1 INT, c2 INT, c3 INT, c4 INT, c5 INT, c6 INT, c7 INT, c8 INT, c9 INT);"
          "CREATE TABLE Ten (c1 INT, c2 INT, c3 INT, c4 INT, c5 INT, c6 INT, c7 INT, c8 INT, c9 INT, c10 INT)");
    const auto nine = console::MergeTableColumns("Maria", "root", "", "Nine");
    EXPECT_EQ(nine, (std::vector<std::string>{"c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9"}));
    EXPECT_EQ(console::LineEnds(nine.size()), std::vector<std::string>{"END"});
    const auto ten = console::MergeTableColumns("Maria", "root", "", "Ten");
    EXPECT_EQ(console::LineEnds(ten.size()), (std::vector<std::string>{"AND", "OR", "END"}));
    EXPECT_THROW(console::MergeTableColumns("Maria", "root", "", "Ten; DROP TABLE Nine"), std::runtime_error);
    // A missing table is an error and not an empty list, so it cannot be taken for a table without
    // columns.
    EXPECT_THROW(console::MergeTableColumns("Maria", "root", "", "Missing"), std::runtime_error);
    EXPECT_EQ(console::MergeTableColumns("Maria", "root", "", "Nine").size(), 9u); // nothing was dropped
    // The logon reaches the server: a given password replaces the data source's, a wrong one is refused.
    EXPECT_EQ(console::MergeTableColumns("Maria", "root", MariaRootPassword().toStdString(), "Nine").size(), 9u);
    // A refused logon must arrive as MergeConnectionError; the runtime_error checks above would
    // not prove that.
    EXPECT_THROW(console::MergeTableColumns("Maria", "root", "wrong", "Nine"), console::MergeConnectionError);
}

TEST_F(MergeSources, ThePrimaryFormsFieldsAndTheMapWrittenWhereItWasNamed) {
    console::RunWorkflow("INSERT INTO Configurations (ConfigID, ConfigName) VALUES (7, 'Survey')");
    console::MapFields(7, {{"Sweater", "Main", "0", "L", "9"}, {"Qty", "Items", "2", "I", "0"},
                           {"sw_Form_ID", "Main", "0", "0", "40"}});
    const auto fields = console::PrimaryFormFields(7);
    // An entry reads table.field.row. The order is not that of the mapping: sw_Form_ID was given
    // last and comes first, ahead of Sweater, whose name starts with the same two letters.
    EXPECT_EQ(fields, (std::vector<std::string>{"Main.sw_Form_ID.0", "Main.Sweater.0", "Items.Qty.2"}));
    EXPECT_EQ(console::MarkFormFieldValue("Main.Sweater.0", fields), "{Main.Sweater.0}");
    // Only an exact match with a listed field gets braces; another case is passed through as plain
    // text.
    EXPECT_EQ(console::MarkFormFieldValue("main.sweater.0", fields), "main.sweater.0");

    const std::string folder = server + "/MergeTemplates/";
    const std::string path = folder + "MERGE_MAP_FOR_Order.XML"; // a typed name keeps its case
    std::string error;
    ASSERT_TRUE(console::WriteMergeMapFile(path, server + "/Templates/", "Order.kwf", {"Maria", "root", "pw'1", "SELECT * FROM Nine;"},
                                           "/in/", {{"Page 1|TextBox_1|Qty (0)", "6", "c1"}}, &error))
        << error;
    EXPECT_EQ(console::DialogResult, path);
    const std::string written = FileText(path);
    EXPECT_NE(written.find("             <PW>pw'1</PW>\r\n"), std::string::npos);
    // The middle part of "Page 1|TextBox_1|Qty (0)" becomes the element's name, and the chosen
    // column c1 follows the TBL_FLD:= mark. The indent and the CR LF are part of what is checked.
    EXPECT_NE(written.find("                 <TextBox_1>TBL_FLD:=c1</TextBox_1>\r\n"), std::string::npos);
    EXPECT_EQ(console::MaskMapPassword(written).find("pw'1"), std::string::npos);
    // A folder that cannot take the file: false with the reason, nothing handed back.
    console::DialogResult.clear();
    EXPECT_FALSE(console::WriteMergeMapFile(server + "/NoSuchFolder/x.XML", "", "Order.kwf", {}, "", {}, &error));
    EXPECT_FALSE(error.empty());
    // The path left by the successful write was cleared before the call; otherwise it would still
    // be here and fail this check.
    EXPECT_TRUE(console::DialogResult.empty());
}
