// Storing a resume's fields: the tables and columns made, the records and rows, the tables a resume may
// not write, and that a failing resume leaves the database as it was.
#include "SeedDatabase.h"

#include "tests/processor/FormDocuments.h"

#include "resume/intake/DataInsertion.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace resume;

namespace {

// Field lists go through InsertData into a database seeded in a temporary working folder, and the
// tables are then read back as text, so the tests judge what was stored and not just the
// InsertOutcome. Insert wraps the fields in a document, while Rows gives each record as one string
// with its columns joined by a bar and a null shown as NULL, which is the form of the expected
// values. The two tests without the fixture check the rules for column types and table names
// alone, with no database.
struct Insertion : ::testing::Test {
    testdocs::WorkingFolder wf;
    // Must stay below wf: members are built in the order they are declared, and this one takes its
    // path from wf.
    testresume::SeedDatabase seed{wf.path};

    // A field reads name, table, type code, row number, value, with the row number as text. The
    // returner and the file name given here are what the tests find again in sw_ID_of_Returner and
    // sw_Name_of_Returned_Form.
    InsertOutcome Insert(std::vector<Field> fields, const std::string& file = "a.kwf") {
        ResumeDocument doc;
        doc.returnerId = "00-1A-2B4051225";
        doc.fields = std::move(fields);
        return InsertData(seed.db(), doc, file);
    }
    // Gives one string for each column in table order, such as "Nickname|VARCHAR(40)|0", where the
    // 0 says that nulls are allowed. The table name is pasted into the SQL, so pass plain names
    // only; a table that does not exist gives an empty list.
    std::vector<std::string> Columns(const std::string& table) {
        std::vector<std::string> out;
        for (const std::string& row :
             seed.Rows("SELECT name, type, \"notnull\" FROM pragma_table_info('" + table + "')"))
            out.push_back(row);
        return out;
    }
};

TEST(ColumnTypes, ByTypeCode) {
    // The number behind the dash is a length for L and the decimals for D. A missing or zero
    // length becomes 255, and 99 decimals, more than the 12 digits can hold, become 0 just as a
    // missing number does. Codes are case-sensitive: "U" is TEXT, but "u" falls to the bare
    // VARCHAR of unknown codes.
    const std::pair<std::string, std::string> cases[] = {
        {"0", "VARCHAR(255)"},    {"C", "NUMERIC(19,4)"}, {"1", "INTEGER"},
        {"I", "INTEGER"},         {"2", "TEXT"},          {"U", "TEXT"},
        {"L-40", "VARCHAR(40)"},  {"L", "VARCHAR(255)"},  {"L-0", "VARCHAR(255)"},
        {"D-2", "DECIMAL(12,2)"}, {"D", "DECIMAL(12,0)"}, {"D-99", "DECIMAL(12,0)"},
        {"", "VARCHAR"},          {"u", "VARCHAR"},       {"X", "VARCHAR"},
    };
    for (const auto& [code, type] : cases)
        EXPECT_EQ(ColumnType(code), type) << code;
}

TEST(ResumeTables, OnlyTheResumeTablesMayBeWritten) {
    // Case does not matter, but a child table needs something after "tallywright_". A table name
    // cannot be bound as an SQL parameter, so a space or a quote in it must refuse the table
    // before any statement is built.
    const std::pair<std::string, bool> cases[] = {
        {"Tallywright", true},
        {"tallywright", true},
        {"tallywright_education", true},
        {"Tallywright_Clearances", true},
        {"tallywright_", false},
        {"sysGraphs", false},
        {"sysTrash", false},
        {"tallywright_a b", false},
        {"tallywright_x\"; DROP", false},
        {"PrintScreen", false},
    };
    for (const auto& [table, allowed] : cases)
        EXPECT_EQ(IsResumeTable(table), allowed) << table;
}

TEST_F(Insertion, MainRowThenChildRowsAscendingAllUnderTheFiledName) {
    const auto out = Insert(
        {
            {"Ed_Inst_Name", "tallywright_education", "L-80", "2", "Tech"},
            {"FullName", "Tallywright", "L-80", "0", "Ann O'Brien"},
            {"Ed_Inst_Name", "tallywright_education", "L-80", "1", "State U"},
            {"Ed_Inst_Year", "tallywright_education", "L-80", "1", "   "}, // blank: not written
            {"HomeCity", "Tallywright", "L-80", "0", "Old"},
            {"homecity", "Tallywright", "L-80", "0", "Newer"},          // the later entry of a column wins
            {"Ed_Inst_Name", "tallywright_education", "L-80", "0", ""}, // row 0 of a child without data
        },
        "resume_#1.kwf");
    ASSERT_TRUE(out.stored) << out.error;
    // Row 0 of Tallywright and rows 1 and 2 of the education table. The empty value in education
    // row 0 makes no record.
    EXPECT_EQ(out.records, 3);
    // The apostrophe and the "#" must arrive unchanged. "HomeCity" and "homecity" are one column,
    // so a single value is left, the last one listed.
    EXPECT_EQ(
        seed.Rows(
            "SELECT ID, FullName, HomeCity, sw_Name_of_Returned_Form, sw_ID_of_Returner FROM Tallywright"),
        (std::vector<std::string>{"1|Ann O'Brien|Newer|resume_#1.kwf|00-1A-2B4051225"}));
    // Row 2 is listed before row 1, yet "State U" has the lower ID, so rows are inserted by number
    // and not in list order. The blank year is read back as NULL, not as three spaces.
    EXPECT_EQ(
        seed.Rows("SELECT Ed_Inst_Name, Ed_Inst_Year, sw_Name_of_Returned_Form FROM tallywright_education "
                  "ORDER BY ID"),
        (std::vector<std::string>{"State U|NULL|resume_#1.kwf", "Tech|NULL|resume_#1.kwf"}));
    // The values come from the clock, so only their form is checked: eight digits, the bar between
    // the columns, then a time such as 09:05:00.
    const auto stamp = seed.Rows("SELECT sw_Date_of_Return, sw_Time_of_Return FROM Tallywright");
    // Stops the test here if there is no row, because stamp[0] is read next.
    ASSERT_EQ(stamp.size(), 1u);
    EXPECT_TRUE(QRegularExpression("^\\d{8}\\|\\d\\d:\\d\\d:\\d\\d$")
                    .match(QString::fromStdString(stamp[0]))
                    .hasMatch())
        << stamp[0];
}

TEST_F(Insertion, RowsAreTheNumbersPresentNotACountUpToTheHighest) {
    // A row number far beyond the rows a resume has must not make the intake walk to it.
    const auto out = Insert({
        {"FullName", "Tallywright", "L", "0", "Ann"},
        {"Award", "tallywright_awards", "L", "1", "First"},
        {"Award", "tallywright_awards", "L", "900000", "Far"},
        {"Award", "tallywright_awards", "L", "3", "Third"},
    });
    ASSERT_TRUE(out.stored) << out.error;
    // The list has the order 1, 900000, 3, the table 1, 3, 900000. The numbers in between add no
    // empty records.
    EXPECT_EQ(seed.Rows("SELECT Award FROM tallywright_awards ORDER BY ID"),
              (std::vector<std::string>{"First", "Third", "Far"}));
}

TEST_F(Insertion, WhatMakesARowCarryData) {
    const auto out = Insert({
        {"FullName", "Tallywright", "L", "0", "Ann"},
        // Row 1: only a name within the system-column text: no record.
        {"Date", "tallywright_publications", "L", "1", "2020"},
        // Row 2: another field carries it, and "Date" is written too.
        {"Date", "tallywright_publications", "L", "2", "2021"},
        {"PubType", "tallywright_publications", "L", "2", "Book"},
        // Row 3: only blanks (a grid cell): a record of system columns alone.
        {"PubType", "tallywright_publications", "L", "3", "  "},
    });
    ASSERT_TRUE(out.stored) << out.error;
    // Three row numbers give two records. "Date" is part of "sw_Date_of_Return", so alone it does
    // not count as data. The blanks of row 3 do count, although they are stored as NULL; an empty
    // string would not make a record.
    EXPECT_EQ(
        seed.Rows("SELECT Date, PubType, sw_Name_of_Returned_Form FROM tallywright_publications ORDER BY ID"),
        (std::vector<std::string>{"2021|Book|a.kwf", "NULL|NULL|a.kwf"}));
}

TEST_F(Insertion, MissingTablesAndColumnsAreMadeWithTheirTypes) {
    const auto out = Insert({
        {"FullName", "Tallywright", "L-80", "0", "Ann"},
        {"Nickname", "Tallywright", "L-40", "0", "Annie"},
        {"fullname", "Tallywright", "I", "0", ""}, // differs in case only: no new column
        {"Text", "tallywright_hobbies", "L-40", "1", "Chess"},
        {"Notes", "tallywright_hobbies", "U", "1", "long"},
        {"Rate", "tallywright_hobbies", "D-2", "1", "2.50"},
        {"Fee", "tallywright_hobbies", "C", "1", "12.3456"},
        {"Count", "tallywright_hobbies", "1", "1", "3"},
        {"Any", "tallywright_hobbies", "", "1", "x"},
    });
    ASSERT_TRUE(out.stored) << out.error;
    // A new table starts with the four sw_ columns, followed by the fields in the order listed,
    // all of them nullable.
    EXPECT_EQ(Columns("tallywright_hobbies"),
              (std::vector<std::string>{
                  "sw_Name_of_Returned_Form|VARCHAR(255)|0", "sw_ID_of_Returner|VARCHAR(255)|0",
                  "sw_Date_of_Return|VARCHAR(255)|0", "sw_Time_of_Return|VARCHAR(255)|0",
                  "Text|VARCHAR(40)|0", "Notes|TEXT|0", "Rate|DECIMAL(12,2)|0", "Fee|NUMERIC(19,4)|0",
                  "Count|INTEGER|0", "Any|VARCHAR|0"}));
    const auto main = Columns("Tallywright");
    // New columns go to the end. "fullname" is listed after "Nickname", so it would stand last
    // here had it been taken for a new column.
    EXPECT_EQ(main.back(), "Nickname|VARCHAR(40)|0");
    // The bar in the prefix ends the name, so a longer name that merely begins with FullName is
    // not counted.
    EXPECT_EQ(std::count_if(main.begin(), main.end(),
                            [](const std::string& c) {
                                return QString::fromStdString(c).startsWith("FullName|", Qt::CaseInsensitive);
                            }),
              1);
    // Field values arrive as text; typeof shows that "3" is held as a number in the INTEGER
    // column.
    EXPECT_EQ(seed.Rows("SELECT Text, Count, typeof(Count) FROM tallywright_hobbies"),
              (std::vector<std::string>{"Chess|3|integer"}));
}

TEST_F(Insertion, TablesOfTheReporterGetNothing) {
    // Taken before the insert, so the comparison below also notices a changed row, which a count
    // would miss.
    const auto graphsBefore = seed.Rows("SELECT * FROM sysGraphs");
    const auto out = Insert({
        {"FullName", "Tallywright", "L", "0", "Ann"},
        {"Graph_SQL_Text", "sysGraphs", "L", "0", "DELETE FROM Tallywright"},
        {"FieldValue", "sysTrash", "L", "0", "Ann"},
    });
    ASSERT_TRUE(out.stored) << out.error;
    // A refused table does not fail the resume: its fields are dropped, its name is reported, and
    // the rest is stored.
    EXPECT_EQ(out.refusedTables, (std::vector<std::string>{"sysGraphs", "sysTrash"}));
    EXPECT_EQ(seed.Rows("SELECT * FROM sysGraphs"), graphsBefore);
    // Two is the number of rows the seed puts there.
    EXPECT_EQ(seed.Rows("SELECT COUNT(*) FROM sysTrash"), (std::vector<std::string>{"2"}));
    EXPECT_EQ(seed.Rows("SELECT FullName FROM Tallywright"), (std::vector<std::string>{"Ann"}));
}

TEST_F(Insertion, AFailingResumeLeavesNothingBehind) {
    // SQLite takes text into an ordinary INTEGER column, so the last case aims at ID, the key, to
    // get a value refused by the database itself.
    struct Case {
        const char* what;
        Field bad;
    } cases[] = {
        {"a row that is no number", {"Award", "tallywright_awards", "L", "two", "x"}},
        {"a field name that is no column name", {"Award Name\"", "tallywright_awards", "L", "1", "x"}},
        {"a value the column refuses", {"ID", "Tallywright", "I", "0", "not a key"}},
    };
    for (const Case& c : cases) {
        // The good fields stand before the bad one, so there can be a row and a new table to undo
        // when the failure comes.
        const auto out = Insert({{"FullName", "Tallywright", "L", "0", "Ann"},
                                 {"Text", "tallywright_newtable", "L", "1", "made first"},
                                 c.bad});
        EXPECT_FALSE(out.stored) << c.what;
        EXPECT_FALSE(out.error.empty()) << c.what;
        // The cases share one database, so this zero also gives the next case a clean start.
        EXPECT_EQ(seed.Rows("SELECT COUNT(*) FROM Tallywright"), (std::vector<std::string>{"0"})) << c.what;
        // SQLite undoes CREATE TABLE with its transaction, so the table has to be made inside the
        // same transaction as the rows.
        EXPECT_TRUE(seed.Rows("SELECT name FROM sqlite_master WHERE name = 'tallywright_newtable'").empty())
            << c.what << ": the table made for the resume is undone too";
    }
}

TEST_F(Insertion, EmptyFieldListsTouchNothing) {
    const auto out = Insert({});
    // Nothing to store counts as success, so stored alone does not prove that a row exists; no
    // record of system columns alone is made either.
    EXPECT_TRUE(out.stored);
    EXPECT_EQ(out.records, 0);
    EXPECT_EQ(seed.Rows("SELECT COUNT(*) FROM Tallywright"), (std::vector<std::string>{"0"}));
}

} // namespace
