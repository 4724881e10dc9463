// The questions the pages ask of the workflow database, and the sample values.
#include "ConsoleFixture.h"

#include "console/core/FieldPickers.h"
#include "console/core/Samples.h"

#include <QComboBox>
#include <QDir>
#include <QFile>

using namespace consoletest;

namespace {

// Each test starts from an open workflow database with one configuration and seven form-field rows
// added to it. SetUp keeps the new configuration's ID in config but leaves CurrentConfigID alone,
// so a test that wants the rows found has to assign config to it first.
class Lookups : public ConsoleTest {
protected:
    long config = 0;
    void SetUp() override {
        ConsoleTest::SetUp();
        ASSERT_EQ(StartWithDatabase(), 0);
        console::RunWorkflow("INSERT INTO Configurations (ConfigName, ODBC_DSN, ODBC_Brand) VALUES ('O''Brien', ' dsn1 ', 'MySQL')");
        // The insert does not hand back its key, so the highest ConfigID is taken as the row just
        // added. This needs nothing else to insert a configuration in between.
        QSqlQuery q = console::RunWorkflow("SELECT max(ConfigID) FROM Configurations");
        ASSERT_TRUE(q.next());
        config = q.value(0).toLongLong();
        struct Row {
            const char* table;
            const char* field;
            int row;
            int parent;
            const char* db;
            const char* type;
            const char* width;
        };
        // The rows cover three situations. "A" is a parent table mapped to T1, its fields entered
        // out of alphabetical order. "B'x" has an apostrophe in its name and two mapped rows plus
        // an unmapped third. "U" has two rows and no database table at all.
        const Row rows[] = {{"A", "F2", 0, console::kTrue, "T1", "L", "40"},
                            {"A", "F1", 0, console::kTrue, "T1", "I", "2.5"},
                            {"B'x", "C1", 1, 0, "T2", "L", "10"},
                            {"B'x", "C1", 2, 0, "T2", "L", "10"},
                            {"B'x", "C1", 3, 0, nullptr, "L", "10"},
                            {"U", "u1", 0, 0, nullptr, "L", "5"},
                            {"U", "u1", 1, 0, nullptr, "L", "5"}};
        // A null db is bound as a null of string type, so DB_Table holds NULL and not an empty
        // string. The lookups for unmapped tables depend on such rows.
        for (const Row& r : rows)
            console::RunWorkflow("INSERT INTO FormDatabaseMatch (ConfigurationID, FormTableName, FormFieldName, FormRow, "
                                 "IsParentTable, DB_Table, FormFieldType, FormFieldWidth) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                                 {QVariant(static_cast<qlonglong>(config)), r.table, r.field, r.row, r.parent,
                                  r.db ? QVariant(r.db) : QVariant(QMetaType(QMetaType::QString)), r.type, r.width});
    }
};

} // namespace

TEST_F(Lookups, WithoutACurrentConfigurationEveryAnswerIsTheNoRowAnswer) {
    // The form-field rows are still in the table, stored under config. The empty answers below
    // therefore come from looking under ID 0 and not from an empty database.
    console::CurrentConfigID = 0;
    EXPECT_EQ(console::GetConfigName(), "");
    EXPECT_EQ(console::GetConfigDSN(), "");
    EXPECT_EQ(console::GetTrimmedConfigDSN(), "");
    EXPECT_TRUE(console::GetFormTables(2).empty());
    EXPECT_EQ(console::GetMaxFormRow("B'x"), 0);
    EXPECT_FALSE(console::HasMappedFields());
    EXPECT_EQ(console::GetFormTableFields("A"), "");
    EXPECT_EQ(console::GetUnmappedFormTables(), "");
    EXPECT_EQ(console::GetWidthOfField("A", "F1"), 0);
}

TEST_F(Lookups, TheCurrentConfigurationsTablesAndFields) {
    console::CurrentConfigID = config;
    EXPECT_EQ(console::GetConfigName(), "O'Brien");
    EXPECT_EQ(console::GetConfigDSN(), " dsn1 ");
    EXPECT_EQ(console::GetTrimmedConfigDSN(), "dsn1");
    // The argument picks the kind of table: 0 gives parents, 1 gives the others and 2 gives both,
    // while 3 throws. The list is sorted and ends with an empty entry, which a caller counting
    // tables has to allow for.
    EXPECT_EQ(console::GetFormTables(2), (std::vector<std::string>{"A", "B'x", "U", ""}));
    EXPECT_EQ(console::GetFormTables(0), (std::vector<std::string>{"A", ""}));
    EXPECT_EQ(console::GetFormTables(1), (std::vector<std::string>{"B'x", "U", ""}));
    EXPECT_THROW(console::GetFormTables(3), console::DatabaseError);
    // Row 3 of "B'x" has no database table and still counts towards the highest row.
    EXPECT_EQ(console::GetMaxFormRow("B'x"), 3);
    // F2 was inserted before F1, so the expected text shows that the fields come back sorted and
    // joined by bars.
    EXPECT_EQ(console::GetFormTableFields("A"), "F1|F2");
    EXPECT_EQ(console::GetFormTableFields("none"), "");
    EXPECT_EQ(console::GetWidthOfField("A", "F1"), 2); // 2.5 to the even neighbour
    EXPECT_EQ(console::GetWidthOfField("A", "F2"), 40);
    EXPECT_EQ(console::GetTypeOfField("B'x", "C1"), "L");
    // There is one entry per row of "U", which has rows 0 and 1, so its name appears twice. "B'x"
    // is left out although its row 3 is unmapped, because its rows 1 and 2 are mapped.
    EXPECT_EQ(console::GetUnmappedFormTables(), "U|U|");
    // T1 and T2 are each named by two rows but listed once, with a bar before the first name and
    // after the last.
    EXPECT_EQ(console::GetMappedDatabaseTables(), "|T1|T2|");
    EXPECT_TRUE(console::HasMappedFields());
    // T1 belongs to the parent form table and has no parent itself. T2 belongs to a child table
    // and gets T1. An unknown table also gives an empty text, so that answer alone does not tell a
    // parent from a missing table.
    EXPECT_EQ(console::GetParentDatabaseTable("T1"), "");
    EXPECT_EQ(console::GetParentDatabaseTable("T2"), "T1");
    EXPECT_EQ(console::GetParentDatabaseTable("nothing"), "");
}

TEST_F(Lookups, SharedSettingsAddressesAndReports) {
    // The doubled apostrophe is SQL quoting for the stored name it's. The lookup below passes the
    // name with a single one, so GetIniTableValue has to cope with apostrophes itself.
    console::RunWorkflow("INSERT INTO INI (PROPERTY_NAME, PROPERTY_VALUE) VALUES ('it''s', 'quoted')");
    EXPECT_EQ(console::GetIniTableValue("it's"), "quoted");
    EXPECT_EQ(console::GetIniTableValue("missing"), "");
    EXPECT_FALSE(console::HasSMTPServer());
    console::RunWorkflow("UPDATE Central SET SMTP_Server = 'smtp'");
    EXPECT_TRUE(console::HasSMTPServer());
    console::RunWorkflow("INSERT INTO MailingData (AD_ID, AD_EMAIL, AD_LOGON_ID) VALUES (7, 'a@x.org', NULL)");
    // The kind of address is matched without regard to case. Callers must keep two answers apart:
    // nullopt comes back for "formmail", where AD_LOGON_ID was stored as NULL, while an unknown
    // kind ("fax") or a missing row (8) gives an empty text.
    EXPECT_EQ(console::GetMailingAddress(7, "EMail"), std::optional<std::string>("a@x.org"));
    EXPECT_EQ(console::GetMailingAddress(7, "formmail"), std::nullopt);
    EXPECT_EQ(console::GetMailingAddress(7, "fax"), std::optional<std::string>(""));
    EXPECT_EQ(console::GetMailingAddress(8, "email"), std::optional<std::string>(""));
    EXPECT_EQ(console::GetNewReportName("Sales"), "Sales_1");
    console::RunWorkflow("INSERT INTO Reports (REPORT_NAME) VALUES ('Sales_1'), ('Sales_2')");
    // With Sales_1 and Sales_2 taken, the number moves on to the first free one, 3.
    EXPECT_EQ(console::GetNewReportName("Sales"), "Sales_3");
    console::RunWorkflow("INSERT INTO ReportTables (REPORT_TABLE_ID, RT_REPORT_ID, RT_TABLE_NAME) VALUES (5, 1, 'NEW_TABLE_NAME')");
    EXPECT_TRUE(console::ReportHasPlaceholderTable(1));
    EXPECT_FALSE(console::ReportHasPlaceholderTable(2));
    EXPECT_TRUE(console::ReportHasTables(1));
    EXPECT_TRUE(console::IsFieldOrderContinuous(1, 5)); // no rows
    // Orders 1, 2 and 4 leave a gap at 3, so the check fails. Changing the 4 to a 3 below closes
    // the gap, and the same three rows pass.
    for (int order : {1, 2, 4})
        console::RunWorkflow("INSERT INTO ReportTableFields (RTF_TABLE_ID, RTF_COL_NAME, RTF_COL_ORDER, RTF_IS_SELECTED) "
                             "VALUES (5, 'c', ?, -1)",
                             {order});
    EXPECT_FALSE(console::IsFieldOrderContinuous(1, 5));
    console::RunWorkflow("UPDATE ReportTableFields SET RTF_COL_ORDER = 3 WHERE RTF_COL_ORDER = 4");
    EXPECT_TRUE(console::IsFieldOrderContinuous(1, 5));
}

TEST_F(Lookups, SampleValuesPassByPass) {
    // The seed rows would match many of the names below, so they go first and the four rows
    // inserted next decide the results alone.
    console::RunWorkflow("DELETE FROM Sampledata");
    const char* rows[][2] = {{"CUSTOMER_NUMBER", "c-num"}, {"NAME", "n"}, {"FIRST_NAME", "fn"}, {"ZIP", "z"}};
    for (const auto& r : rows)
        console::RunWorkflow("INSERT INTO Sampledata (FIELD_NAME, SAMPLE_03) VALUES (?, ?)", {r[0], r[1]});
    struct Case {
        const char* field;
        const char* value;
    };
    // The passes run from strict to loose, and the first that finds a row wins. "cust_numb" is not
    // contained in CUSTOMER_NUMBER as a whole, but "cust" and "numb" both are. For "CUSTOMERNAME"
    // the row CUSTOMER_NUMBER fails because NUMBER is missing from the name, and NAME fits.
    const Case cases[] = {{"name", "n"},           // exact, though other rows contain it
                          {"zi", "z"},             // containing
                          {"cust_numb", "c-num"},  // every part contained
                          {"first_x", "fn"},       // one part contained
                          {"CUSTOMERNAME", "n"},   // the row's only part is in the name
                          {"A_B", ""},             // no part of two letters
                          {"Q", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(console::GetSampleValue(c.field, 3), c.value) << c.field;
    // A row with an empty name has no part that could be missing from the field, so the last pass
    // accepts it for a name that matches nothing else.
    console::RunWorkflow("INSERT INTO Sampledata (FIELD_NAME, SAMPLE_03) VALUES ('', 'any')");
    EXPECT_EQ(console::GetSampleValue("QQQQ", 3), "any");
    // Both bounds belong to the range. The fifty draws check that no number falls outside it, not
    // that each one turns up.
    for (int i = 0; i < 50; ++i) {
        const long r = console::RandomNumber(1, 12);
        EXPECT_GE(r, 1);
        EXPECT_LE(r, 12);
    }
}

// The seed samples give a phone's type to a column of phone types and a number to a phone's column: the
// type's row comes before the phone's, whose one part every such column holds.
TEST_F(Lookups, TheSeedSamplesGiveTypesToTypeColumnsAndNumbersToPhones) {
    const std::pair<const char*, const char*> cases[] = {{"BestPhoneType", "Mobile"}, {"NextBestType", "Mobile"},
                                                         {"BestPhone", "555-0103"},    {"NextBestPhone", "555-0103"},
                                                         {"HomeCity", "Carrow"}};
    for (const auto& [field, value] : cases)
        EXPECT_EQ(console::GetSampleValue(field, 3), value) << field;
}

// Names are compared as the database compares them: equality with case, containment (LIKE) with "_"
// standing for any one character and ASCII letters without case; a row without a name never contains
// anything.
TEST_F(Lookups, SampleValuesMatchNamesAsTheDatabaseDoes) {
    console::RunWorkflow("DELETE FROM Sampledata");
    console::RunWorkflow("INSERT INTO Sampledata (FIELD_NAME, SAMPLE_03) VALUES (NULL, 'no-name'), ('city', 'lower'), "
                         "('AXC', 'wild'), ('PART_NUMBER', 'pn')");
    struct Case {
        const char* field;
        const char* value;
    };
    const Case cases[] = {{"City", "lower"},      // contained, without case
                          {"a_c", "wild"},        // "_" is any one character
                          {"", "lower"},          // contains nothing: the first row with a name
                          {"PART_NUMBER", "pn"},  // exact
                          {"NUM_PART", "pn"},     // every part contained
                          {"QQQ", "no-name"}};    // no name has no part that could miss
    for (const Case& c : cases)
        EXPECT_EQ(console::GetSampleValue(c.field, 3), c.value) << c.field;
    // One read serves every column, each looked up in turn, as one read per column finds them; the row
    // found does not depend on the sample column.
    const console::SampleTable table = console::SampleTable::Load();
    for (const Case& c : cases)
        EXPECT_EQ(table.Value(table.FindRow(c.field), 3), c.value) << c.field;
    // Sample 4 was not filled for this row, sample 13 is out of range and row -1 stands for no row
    // found. All three give an empty text, so callers can pass the result of FindRow on without
    // testing it.
    const int row = table.FindRow("a_c");
    EXPECT_EQ(table.Value(row, 3), "wild");
    EXPECT_EQ(table.Value(row, 4), "");
    EXPECT_EQ(table.Value(row, 13), "");
    EXPECT_EQ(table.Value(-1, 3), "");
}

TEST_F(Lookups, WebFrontEndIsTheStartPageInTheConfigurationsFolder) {
    console::CurrentConfigID = config;
    // The answer is checked in three steps: no folder recorded, a recorded folder without the
    // start page, and the folder with DataIntro.asp in it. The file stays empty, so its presence
    // is what counts.
    EXPECT_FALSE(console::HasWebFrontEnd());
    const std::string folder = tmp.str() + "/front";
    QDir().mkpath(QString::fromStdString(folder));
    console::RunWorkflow("UPDATE Configurations SET FrontEndTargetDirectory = ? WHERE ConfigID = ?",
                         {QString::fromStdString(folder), QVariant(static_cast<qlonglong>(config))});
    EXPECT_FALSE(console::HasWebFrontEnd());
    QFile f(QString::fromStdString(folder + "/DataIntro.asp"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(console::HasWebFrontEnd());
}

TEST_F(Lookups, FindItemDataIndexAndTheUntouchedPicker) {
    QComboBox box;
    box.addItem("a", 5);
    box.addItem("b", 9);
    box.addItem("c", 9);
    // Two entries carry the value 9 and the first of them is returned.
    EXPECT_EQ(console::FindItemDataIndex(9, &box), 1);
    // A value that is not in the list gives 0, the same as a match on the first entry, so the
    // result cannot be used to test whether the value is there.
    EXPECT_EQ(console::FindItemDataIndex(4, &box), 0);
    box.setEditable(true);
    box.setEditText("get_fields");
    console::FillFieldCombo(&box); // not exactly "GET_FIELDS": nothing happens
    EXPECT_EQ(box.count(), 3);
}
