// One configuration through the windows, on an SQLite source and on a real MariaDB: Page 2 adds and
// saves it, Page 3 makes and maps its tables, a second save keeps the links, and a new form field
// reaches its table through the alignment.
#include "ConfigurationsFixture.h"

#include "console/configurations/FieldMapping.h"

#include <QSqlQuery>

using namespace consoletest;

namespace {

struct Source {
    const char* dsn;
    const char* brand;
    const char* user;
    // column "name type" lists of Main and Items as the database reports them
    std::vector<std::string> main, items, mainWithEmail;
};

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

std::vector<std::string> DatabaseColumns(const Source& s, const std::string& table) {
    QSqlQuery q(console::TargetConnection());
    const bool lite = std::string(s.brand) == "SQLite";
    if (lite)
        q.prepare("SELECT name, type FROM pragma_table_info(?)");
    else
        q.prepare("SELECT COLUMN_NAME, COLUMN_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                  "AND TABLE_NAME = ? ORDER BY ORDINAL_POSITION");
    q.addBindValue(lite ? QVariant(QString::fromStdString(table)) : QVariant(QByteArray::fromStdString(table)));
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
    std::vector<std::string> out;
    while (q.next())
        out.push_back(q.value(0).toString().toStdString() + " " + q.value(1).toString().toStdString());
    return out;
}

class Road : public ConfigurationsTest, public ::testing::WithParamInterface<Source> {
protected:
    static void SetUpTestSuite() {
        UsesMaria() = true;
        ConfigurationsTest::SetUpTestSuite();
    }
    void MakeMap(console::configs::frmPage03* p3, const char* section) {
        p3->cboFormTables->setCurrentIndex(p3->cboFormTables->findText(section));
        p3->cboFormTables_Click();
        p3->cmdMakeTable_Click();
    }
    std::vector<std::string> Linked(long config) {
        std::vector<std::string> out;
        for (const auto& r : console::MatchRows(config))
            if (r.isMatched && r.formRow <= 1)
                out.push_back(r.dbTable + "." + r.dbField + "." + r.dbType);
        return out;
    }
};

} // namespace

TEST_P(Road, AddSaveMakeMapAndAlign) {
    const Source& s = GetParam();
    const std::string form = tmp.str() + "/survey.kwf";
    testdocs::Write(form, SurveyForm());
    auto* p2 = OpenPage2();
    ASSERT_NE(p2, nullptr);
    FillNewConfiguration(p2, form, s.dsn, s.user);
    EXPECT_EQ(p2->txtFormUsed->text(), "survey.kwf");
    EXPECT_EQ(p2->txtConfigName->text(), "Survey");
    EXPECT_EQ(testdocs::Read(templates() + "survey.kwf"), testdocs::Read(form));
    EXPECT_EQ(p2->cboDatabaseBrand->currentText(), s.brand); // found from the data source's driver
    {
        common::DialogScript none; // the log table is made without a word
        p2->cboUseLogTable->setCurrentText("Yes");
        p2->cboUseLogTable_Click();
    }
    ASSERT_TRUE(console::OpenTarget(s.dsn, s.user, "", nullptr));
    EXPECT_NE(console::ListTargetTables(false).find("|KWF_WORKFLOW_LOG|"), std::string::npos);
    console::ReleaseTarget();
    // The returner boxes offer the form's own row-0 fields.
    ASSERT_EQ(p2->cboAppIDInfo[0]->count(), 3);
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
    std::string stored;
    for (int i = 0; i < 9; ++i)
        stored += (row.value(i).isNull() ? std::string("NULL") : row.value(i).toString().toStdString()) + ";";
    EXPECT_EQ(stored, "Survey;survey.kwf;No;" + std::string(s.dsn) + ";" + s.user + ";" + s.brand + ";Yes;[FullName];;");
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
    QTest::qWait(80);
    p2->cmdConfigEdit->click();
    {
        common::DialogScript none;
        ASSERT_TRUE(p2->cmdConfigSave_Click());
    }
    EXPECT_EQ(Linked(config), linked);

    // A new field in the form: the save rebuilds the rows, Make/Map adds the column to the table.
    testdocs::Write(templates() + "survey.kwf", SurveyForm(testdocs::TextBox(4, "Email", "Main", "", "L", "0", "60")));
    p2->cmdConfigEdit->click();
    {
        common::DialogScript none;
        ASSERT_TRUE(p2->cmdConfigSave_Click());
    }
    EXPECT_TRUE(Linked(config).empty());
    p3 = OpenPage3(p2);
    ASSERT_NE(p3, nullptr);
    {
        common::DialogScript none;
        MakeMap(p3, "Main");
    }
    std::vector<std::string> withEmail = s.main;
    withEmail.insert(withEmail.end(), s.mainWithEmail.begin(), s.mainWithEmail.end());
    EXPECT_EQ(DatabaseColumns(s, "Main"), withEmail);
    EXPECT_EQ(Linked(config).size(), 8u);
}

INSTANTIATE_TEST_SUITE_P(Sources, Road, ::testing::ValuesIn(kSources),
                         [](const auto& info) { return std::string(info.param.dsn); });
