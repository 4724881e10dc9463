// The returned-data database writer: tables, columns, rows, system columns and value conversions.
#include "CountedSyncs.h"
#include "FormDocuments.h"

#include "processor/DatabaseWriter.h"
#include "processor/RunDisplay.h"

#include "common/dialogs/Dialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <algorithm>
#include <gtest/gtest.h>

using namespace processor;

namespace {

struct Writer : ::testing::Test {
    testdocs::WorkingFolder wf;
    common::DialogScript dialogs;
    DatabaseWriter writer{wf.path};

    ReturnedDocument Doc(std::vector<Field> fields, const std::string& hash = "h1") {
        ReturnedDocument d;
        d.file = "a.kwf";
        d.configurationName = "Survey";
        d.returnerId = "AA123_G1";
        d.formId = "G1";
        d.contentHash = hash;
        d.fields = std::move(fields);
        return d;
    }

    // Rows of a query as "|"-joined texts.
    std::vector<std::string> Rows(const std::string& sql, const std::string& file = "ReturnedData.db") {
        writer.Close();
        std::vector<std::string> out;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check");
            db.setDatabaseName(QString::fromStdString(wf.path + file));
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(QString::fromStdString(sql))) << sql;
            while (q.next()) {
                std::string row;
                for (int i = 0; i < q.record().count(); ++i)
                    row += (i ? "|" : "") +
                           (q.value(i).isNull() ? std::string("NULL") : q.value(i).toString().toStdString());
                out.push_back(row);
            }
        }
        QSqlDatabase::removeDatabase("check");
        return out;
    }

    std::vector<std::string> Columns(const std::string& table) {
        std::vector<std::string> names;
        for (const std::string& row : Rows("PRAGMA table_info(\"" + table + "\")")) {
            auto first = row.find('|'), second = row.find('|', first + 1), third = row.find('|', second + 1);
            names.push_back(row.substr(first + 1, second - first - 1) + " " +
                            row.substr(second + 1, third - second - 1));
        }
        return names;
    }
};

} // namespace

TEST_F(Writer, CreatesTablesWithKeyDataAndSystemColumnsInOrder) {
    auto doc = Doc({{"FirstName", "Main", "L-50", "0", "Ann"},
                    {"Age", "Main", "I", "0", "41"},
                    {"Notes", "Main", "U", "0", "long"},
                    {"Price", "Main", "D-2", "0", "1234.50"},
                    {"Total", "Main", "C", "0", "3"},
                    {"firstname", "MAIN", "L-10", "0", ""}});
    writer.WriteFormData(doc);
    ASSERT_EQ(doc.status, StatusProcessed);
    EXPECT_EQ(
        Columns("Survey_main"),
        (std::vector<std::string>{"Survey_main_ID INTEGER", "FirstName VARCHAR(50)", "Age INTEGER",
                                  "Notes TEXT", "Price NUMERIC(12,2)", "Total CURRENCY",
                                  "sw_Name_of_Returned_Form VARCHAR(255)", "sw_ID_of_Returner VARCHAR(255)",
                                  "sw_Date_of_Return VARCHAR(40)", "sw_Form_ID VARCHAR(255)"}));
    const auto rows =
        Rows("SELECT Survey_main_ID, FirstName, Age, Price, sw_Name_of_Returned_Form, sw_ID_of_Returner, "
             "sw_Form_ID, length(sw_Date_of_Return) FROM Survey_main");
    EXPECT_EQ(rows, std::vector<std::string>{"1|Ann|41|1234.5|a.kwf|AA123_G1|G1|17"});

    // A later document of the same configuration adds only the new field's column.
    auto second =
        Doc({{"FirstName", "Main", "L-50", "0", "Bob"}, {"Email", "main", "L-80", "0", "b@x"}}, "h2");
    writer.WriteFormData(second);
    const auto columns = Columns("Survey_main");
    EXPECT_EQ(columns.back(), "Email VARCHAR(80)");
    EXPECT_EQ(Rows("SELECT count(*) FROM Survey_main"), std::vector<std::string>{"2"});
}

// A table is made with all its columns at once; its schema text must read word for word as the key
// column's table with each column added to it in turn, which is how databases of earlier runs hold it.
TEST_F(Writer, ANewTableReadsInTheSchemaAsItsColumnsAddedOneByOne) {
    auto doc = Doc({{"FirstName", "Main", "L-50", "0", "Ann"},
                    {"Odd", "Main", "X", "0", "no SQL type"},
                    {"survey_main_id", "Main", "L", "0", ""},
                    {"sw_Form_ID", "Main", "I", "0", "3"},
                    {"Price", "Main", "D-2", "0", "1.5"},
                    {"FIRSTNAME", "Main", "L-10", "0", ""},
                    {"Item", "Items", "U", "1", "pen"}});
    writer.WriteFormData(doc);
    ASSERT_EQ(doc.status, StatusProcessed) << testdocs::Read(wf.path + "SysLogSW.log");
    auto later = Doc({{"FirstName", "Main", "L-50", "0", "Bob"}, {"Email", "Main", "L-80", "0", "b@x"}}, "h2");
    writer.WriteFormData(later);
    ASSERT_EQ(later.status, StatusProcessed) << testdocs::Read(wf.path + "SysLogSW.log");

    std::vector<std::string> expected;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "added");
        db.setDatabaseName(":memory:");
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        const auto made = [&](const std::string& table, const std::vector<std::string>& columns) {
            ASSERT_TRUE(q.exec(QString::fromStdString("CREATE TABLE \"" + table + "\" (\"" + table +
                                                      "_ID\" INTEGER PRIMARY KEY AUTOINCREMENT)")));
            for (const std::string& c : columns)
                ASSERT_TRUE(q.exec(QString::fromStdString("ALTER TABLE \"" + table + "\" ADD COLUMN " + c)))
                    << c;
        };
        const std::vector<std::string> system = {
            "\"sw_Name_of_Returned_Form\" VARCHAR(255)", "\"sw_ID_of_Returner\" VARCHAR(255)",
            "\"sw_Date_of_Return\" VARCHAR(40)"};
        std::vector<std::string> main = {"\"FirstName\" VARCHAR(50)", "\"Odd\"", "\"sw_Form_ID\" INTEGER",
                                         "\"Price\" NUMERIC(12,2)"};
        main.insert(main.end(), system.begin(), system.end());
        main.push_back("\"Email\" VARCHAR(80)");
        std::vector<std::string> items = {"\"Item\" TEXT"};
        items.insert(items.end(), system.begin(), system.end());
        items.push_back("\"sw_Form_ID\" VARCHAR(255)");
        made("Survey_main", main);
        made("Survey_items", items);
        ASSERT_TRUE(q.exec("SELECT sql FROM sqlite_master WHERE name LIKE 'Survey%' ORDER BY name"));
        while (q.next())
            expected.push_back(q.value(0).toString().toStdString());
    }
    QSqlDatabase::removeDatabase("added");
    ASSERT_EQ(expected.size(), 2u);
    EXPECT_EQ(Rows("SELECT sql FROM sqlite_master WHERE name LIKE 'Survey%' ORDER BY name"), expected);
    EXPECT_EQ(Rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"),
              (std::vector<std::string>{"sw_StoredDocuments", "Survey_main", "sqlite_sequence", "Survey_items"}));
}

TEST_F(Writer, ParentAndChildRowsInRowOrder) {
    auto doc = Doc({{"A", "a", "L", "0", "a0"},
                    {"A", "a", "L", "1", "a1"},
                    {"A", "a", "L", "2", "a2"},
                    {"B", "b", "L", "0", "b0"},
                    {"B", "b", "L", "1", "b1"},
                    {"C", "c", "L", "-1", "never"},
                    {"D", "", "L", "0", "no table"},
                    {"E", "c", "L", "1x", "never"}});
    struct Recorder : RunDisplay {
        std::vector<std::string> written;
        void SetCaption(const std::string&) override {}
        void SetBar(int) override {}
        void Reporter(int) override {}
        void ShowTableRow(const std::string& table, int row) override {
            written.push_back(table + std::to_string(row));
        }
    } display;
    writer.WriteFormData(doc, &display);
    ASSERT_EQ(doc.status, StatusProcessed);
    EXPECT_EQ(display.written, (std::vector<std::string>{"a0", "b0", "a1", "b1", "a2"}));
    EXPECT_EQ(Rows("SELECT A FROM Survey_a ORDER BY 1"), (std::vector<std::string>{"a0", "a1", "a2"}));
    EXPECT_EQ(Rows("SELECT count(*) FROM Survey_c"), std::vector<std::string>{"0"});
    const auto stamps =
        Rows("SELECT DISTINCT sw_Date_of_Return||sw_Form_ID||sw_ID_of_Returner FROM "
             "(SELECT * FROM Survey_a UNION ALL SELECT Survey_b_ID, B, sw_Name_of_Returned_Form, "
             "sw_ID_of_Returner, sw_Date_of_Return, sw_Form_ID FROM Survey_b)");
    EXPECT_EQ(stamps.size(), 1u) << "every record of one document carries the same system values";
}

TEST_F(Writer, RowsAreWrittenInAscendingRowThenTableOrder) {
    // One shared table makes the order visible through its key.
    auto doc = Doc({{"T", "x", "L", "2", "r2"}, {"T", "x", "L", "0", "r0"}, {"T", "x", "L", "1", "r1"}});
    writer.WriteFormData(doc);
    EXPECT_EQ(Rows("SELECT Survey_x_ID, T FROM Survey_x ORDER BY 1"),
              (std::vector<std::string>{"1|r0", "2|r1", "3|r2"}));
}

// Fields of two tables interleaved, one name in both and in several cases: each table has one column
// per name, in the order the names first come, and the last non-blank value of a name is stored.
TEST_F(Writer, ANameRepeatedInARowSetsOneColumnOfItsOwnTable) {
    auto doc = Doc({{"Name", "a", "L", "0", "first"},
                    {"Code", "b", "L", "0", "b1"},
                    {"NAME", "a", "L", "0", "second"},
                    {"name", "b", "L", "0", "in b"},
                    {"Code", "B", "L", "0", ""},
                    {"Other", "A", "L", "0", "o"},
                    {"Name", "a", "L", "1", "row one"}});
    writer.WriteFormData(doc);
    ASSERT_EQ(doc.status, StatusProcessed);
    const auto a = Columns("Survey_a"), b = Columns("Survey_b");
    EXPECT_EQ(std::vector<std::string>(a.begin(), a.begin() + 3),
              (std::vector<std::string>{"Survey_a_ID INTEGER", "Name VARCHAR(255)", "Other VARCHAR(255)"}));
    EXPECT_EQ(std::vector<std::string>(b.begin(), b.begin() + 3),
              (std::vector<std::string>{"Survey_b_ID INTEGER", "Code VARCHAR(255)", "name VARCHAR(255)"}));
    EXPECT_EQ(Rows("SELECT Name, Other FROM Survey_a ORDER BY 1"),
              (std::vector<std::string>{"row one|NULL", "second|o"}));
    EXPECT_EQ(Rows("SELECT Code, name FROM Survey_b"), std::vector<std::string>{"b1|in b"});
}

TEST_F(Writer, ValueConversions) {
    struct Case {
        std::string type, value, expected;
    } cases[] = {
        {"I", "2.5", "2"},
        {"I", "3.5", "4"},
        {"I", "40000", "NULL"},
        {"I", "-32768", "-32768"},
        {"I", "12abc", "12"},
        // Numeric columns keep the number: D-2 text lands as its value.
        {"D", "1,234.5", "1"},
        {"D", "abc", "0"},
        {"D", "0.5", "0.5"},
        {"D", "1e39", "NULL"},
        {"D-2", "1234.50", "1234.5"},
        {"D-2", "n/a", "n/a"},
        {"L-50", " spaced ", " spaced "},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string table = "t" + std::to_string(++n);
        auto doc = Doc({{"V", table, c.type, "0", c.value}, {"K", table, "L", "0", "k"}}, "h" + table);
        writer.WriteFormData(doc);
        ASSERT_EQ(doc.status, StatusProcessed);
        EXPECT_EQ(Rows("SELECT V FROM Survey_" + table), std::vector<std::string>{c.expected})
            << c.type << " " << c.value;
    }
}

// Many names, the same ones in every table and each given twice in some case: every table gets one
// column per name, and each column the last value of its own table's name.
TEST_F(Writer, TheSameManyNamesInSeveralTablesKeepApart) {
    std::vector<Field> fields;
    for (const std::string table : {"a", "b", "c"})
        for (int i = 0; i < 100; ++i) {
            const std::string n = std::to_string(i);
            fields.push_back({"N" + n, table, "L", "0", "first"});
            fields.push_back({"n" + n, table, "L", "0", table + n});
        }
    auto doc = Doc(std::move(fields));
    writer.WriteFormData(doc);
    ASSERT_EQ(doc.status, StatusProcessed);
    for (const std::string table : {"a", "b", "c"}) {
        EXPECT_EQ(Columns("Survey_" + table).size(), 1u + 100u + 4u) << table;
        EXPECT_EQ(Rows("SELECT N0 || N57 || N99 FROM Survey_" + table),
                  std::vector<std::string>{table + "0" + table + "57" + table + "99"});
    }
}

// A row entry is a whole number of up to six digits between spaces, "-0" among them; anything else
// leaves its field out. Each case's field goes beside a field of row 1, so the rows show where it went.
TEST_F(Writer, RowEntriesThatPlaceAField) {
    struct Case {
        std::string entry;
        std::vector<std::string> rows; // value of the field, then of the row-1 field, in row order
    } cases[] = {
        {"0", {"v|-", "-|k"}},     {" 2 ", {"-|k", "v|-"}},   {"-0", {"v|-", "-|k"}},
        {"007", {"-|k", "v|-"}},   {"1", {"v|k"}},            {"32767", {"-|k", "v|-"}},
        {"32768", {"-|k"}},        {"-3", {"-|k"}},           {"999999", {"-|k"}},
        {"0000001", {"-|k"}},      {"+1", {"-|k"}},           {"1 2", {"-|k"}},
        {"\t1", {"-|k"}},          {"-", {"-|k"}},            {"", {"-|k"}},
        {"   ", {"-|k"}},          {"1.0", {"-|k"}},          {"2-", {"-|k"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string table = "r" + std::to_string(++n);
        auto doc = Doc({{"V", table, "L", c.entry, "v"}, {"K", table, "L", "1", "k"}}, "h" + table);
        writer.WriteFormData(doc);
        ASSERT_EQ(doc.status, StatusProcessed);
        EXPECT_EQ(Rows("SELECT coalesce(V, '-') || '|' || coalesce(K, '-') FROM Survey_" + table +
                       " ORDER BY Survey_" + table + "_ID"),
                  c.rows)
            << "'" << c.entry << "'";
    }
}

// The bytes that land: field texts from the documents' code page as UTF-8, system texts as UTF-8 with
// faulty bytes replaced, an empty system text as an empty text rather than none, numbers as numbers.
TEST_F(Writer, StoredBytesAndTypes) {
    auto doc = Doc({{"V", "t", "L", "0", "caf\xe9 \x80"}, {"N", "t", "I", "0", "7"}, {"R", "t", "D", "0", "0.5"}});
    doc.file = "b\xff.kwf";
    doc.returnerId = "";
    writer.WriteFormData(doc);
    ASSERT_EQ(doc.status, StatusProcessed);
    EXPECT_EQ(Rows("SELECT hex(V), typeof(N), N, typeof(R), R, hex(sw_Name_of_Returned_Form), "
                   "typeof(sw_ID_of_Returner), length(sw_ID_of_Returner) FROM Survey_t"),
              std::vector<std::string>{"636166C3A920E282AC|integer|7|real|0.5|62EFBFBD2E6B7766|text|0"});
    EXPECT_EQ(Rows("SELECT hex(sw_Name_of_Returned_Form) FROM sw_StoredDocuments"),
              std::vector<std::string>{"62EFBFBD2E6B7766"});
}

TEST_F(Writer, SystemColumnNamesAreComparedWhole) {
    auto doc = Doc({{"Date", "m", "L", "0", "2026-01-01"},
                    {"Name", "m", "L", "1", "Ann"},
                    {"sw_Form_ID", "m", "L", "2", "only a system name"},
                    {"date", "m", "L", "3", "kept"}});
    writer.WriteFormData(doc);
    ASSERT_EQ(doc.status, StatusProcessed);
    EXPECT_EQ(Rows("SELECT Date, Name FROM Survey_m ORDER BY 1"),
              (std::vector<std::string>{"NULL|Ann", "2026-01-01|NULL", "kept|NULL"}))
        << "rows 0, 1 and 3 are written (date and Date share a column); row 2 holds only a system column";
}

TEST_F(Writer, BlankValuesMakeARecordOfSystemColumnsOnly) {
    auto doc = Doc({{"A", "m", "L", "0", "   "}});
    writer.WriteFormData(doc);
    EXPECT_EQ(Rows("SELECT A, sw_Form_ID FROM Survey_m"), std::vector<std::string>{"NULL|G1"});
}

TEST_F(Writer, ReferencesTablesAndDatabaseNames) {
    auto doc = Doc({{"A", "References", "L", "0", "1"}, {"B", "MyReferences", "L", "0", "2"}});
    doc.databaseName = "Survey";
    writer.WriteFormData(doc);
    EXPECT_EQ(doc.databaseName, "Survey.db");
    EXPECT_EQ(Rows("SELECT A FROM Survey_referencestbl", "Survey.db"), std::vector<std::string>{"1"});
    EXPECT_EQ(Rows("SELECT B FROM Survey_myreferencestbl", "Survey.db"), std::vector<std::string>{"2"});

    struct Case {
        std::string given, expected;
    } names[] = {
        {"", "ReturnedData.db"},        {"   ", "ReturnedData.db"},  {"Survey", "Survey.db"},
        {"Survey.DB", "Survey.DB"},     {"Survey.mdb", "Survey.db"}, {"Old.MDB", "Old.db"},
        {"Survey.db ", "Survey.db.db"}, {"../x", "ReturnedData.db"}, {"/tmp/x.db", "ReturnedData.db"},
        {"C:x.db", "ReturnedData.db"},  {"a\\b", "ReturnedData.db"},
        {std::string("config.ini\0.db", 14), "ReturnedData.db"}, {"a\tb.db", "ReturnedData.db"},
        // The longest names that leave room for the database's journal beside them, and one past it.
        {std::string(244, 'n'), std::string(244, 'n') + ".db"}, {std::string(245, 'n'), "ReturnedData.db"},
        {std::string(244, 'n') + ".mdb", std::string(244, 'n') + ".db"},
        {std::string(245, 'n') + ".db", "ReturnedData.db"}};
    for (const Case& c : names)
        EXPECT_EQ(DatabaseWriter::CompleteDatabaseName(c.given), c.expected) << "'" << c.given << "'";
}

TEST_F(Writer, UnsafeNamesRejectTheWholeDocument) {
    auto good = Doc({{"A", "m", "L", "0", "kept"}}, "h0");
    writer.WriteFormData(good);
    for (const Field& bad : {Field{"A\"; DROP TABLE x; --", "m", "L", "0", "v"},
                             Field{"A", "m\"x", "L", "0", "v"}, Field{"9lives", "m", "L", "0", "v"}}) {
        auto doc = Doc({{"A", "m", "L", "0", "first"}, bad}, "h-" + bad.name + bad.table);
        writer.WriteFormData(doc);
        EXPECT_EQ(doc.status, StatusNotStored) << bad.name << " / " << bad.table;
    }
    EXPECT_EQ(Rows("SELECT A FROM Survey_m"), std::vector<std::string>{"kept"})
        << "no row of a rejected document stays";
    const std::string log = testdocs::Read(wf.path + "SysLogSW.log");
    EXPECT_NE(log.find("Error in WriteFormData: a.kwf could not be stored"), std::string::npos);
}

// Documents sharing one transaction: the one that cannot be stored goes back to its savepoint with the
// table and column it had made, and the writer forgets them, so a later document makes them again.
TEST_F(Writer, ADocumentThatCannotBeStoredLeavesTheOthersOfItsTransaction) {
    auto first = Doc({{"A", "m", "L", "0", "first"}}, "h1");
    auto bad = Doc(
        {{"B", "n", "L", "0", "lost"}, {"C", "m", "L", "0", "lost"}, {"9lives", "n", "L", "0", "v"}}, "h2");
    auto second = Doc(
        {{"B", "n", "L", "0", "second"}, {"C", "m", "L", "0", "second"}, {"A", "m", "L", "0", "x"}}, "h3");
    auto again = Doc({{"A", "m", "L", "0", "again"}}, "h2"); // the rejected one's mark went back too
    EXPECT_EQ(writer.StoreFormData(first), DatabaseWriter::Outcome::Stored);
    EXPECT_EQ(writer.StoreFormData(bad), DatabaseWriter::Outcome::Rejected);
    EXPECT_EQ(bad.status, StatusNotStored);
    EXPECT_EQ(writer.StoreFormData(second), DatabaseWriter::Outcome::Stored);
    EXPECT_EQ(writer.StoreFormData(again), DatabaseWriter::Outcome::Stored);
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(Rows("SELECT A, C FROM Survey_m ORDER BY Survey_m_ID"),
              (std::vector<std::string>{"first|NULL", "x|second", "again|NULL"}));
    EXPECT_EQ(Rows("SELECT B FROM Survey_n"), std::vector<std::string>{"second"});
    EXPECT_EQ(Rows("SELECT sw_Hash FROM sw_StoredDocuments ORDER BY sw_Hash"),
              (std::vector<std::string>{"h1", "h2", "h3"}));
}

// Fields found complete by a document that then went back to its savepoint are looked over again by
// the next document of the same fields: the column that was made went back with it.
TEST_F(Writer, AColumnMadeByARejectedDocumentIsMadeAgainForTheSameFields) {
    auto first = Doc({{"A", "m", "L", "0", "first"}}, "h1");
    auto bad = Doc({{"C", "m", "L", "0", "lost"}, {"9lives", "o", "L", "0", "v"}}, "h2");
    auto same = Doc({{"C", "m", "L", "0", "kept"}}, "h3");
    EXPECT_EQ(writer.StoreFormData(first), DatabaseWriter::Outcome::Stored);
    EXPECT_EQ(writer.StoreFormData(bad), DatabaseWriter::Outcome::Rejected);
    EXPECT_EQ(writer.StoreFormData(same), DatabaseWriter::Outcome::Stored);
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(Rows("SELECT A, C FROM Survey_m ORDER BY Survey_m_ID"),
              (std::vector<std::string>{"first|NULL", "NULL|kept"}));
}

// Nothing of an open transaction is in the database until the commit; closing without one drops it.
TEST_F(Writer, RowsCountOnlyOnceCommitted) {
    auto doc = Doc({{"A", "m", "L", "0", "v"}});
    EXPECT_EQ(writer.StoreFormData(doc), DatabaseWriter::Outcome::Stored);
    writer.Close();
    EXPECT_TRUE(Rows("SELECT name FROM sqlite_master WHERE name = 'Survey_m'").empty());
    auto later = Doc({{"A", "m", "L", "0", "v"}});
    EXPECT_EQ(writer.StoreFormData(later), DatabaseWriter::Outcome::Stored) << "not taken for stored before";
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(Rows("SELECT A FROM Survey_m"), std::vector<std::string>{"v"});
}

// A commit asked for the files left to flush names each database's log once, whatever number of
// documents went into it, and with a connection's first commit the database files and their folder,
// which a database made without waiting for the disk needs there before its log counts. The rows are
// there before the flush, and a log that the database took back when it was closed needs none. Asked
// for nothing, the commit flushes by itself.
TEST_F(Writer, ACommitLeavesTheFlushOfEachLogToTheCallerWhoAsks) {
    auto a = Doc({{"A", "m", "L", "0", "a"}}, "h1");
    auto b = Doc({{"A", "m", "L", "0", "b"}}, "h2");
    b.databaseName = "Other";
    auto c = Doc({{"A", "m", "L", "0", "c"}}, "h3");
    for (ReturnedDocument* d : {&a, &b, &c})
        ASSERT_EQ(writer.StoreFormData(*d), DatabaseWriter::Outcome::Stored);
    std::vector<std::string> unflushed;
    ASSERT_TRUE(writer.Commit(&unflushed));
    std::sort(unflushed.begin(), unflushed.end());
    ASSERT_EQ(unflushed,
              (std::vector<std::string>{wf.path, wf.path + "Other.db", wf.path + "Other.db-wal",
                                        wf.path + "ReturnedData.db", wf.path + "ReturnedData.db-wal"}));
    std::string why;
    for (const std::string& file : unflushed)
        EXPECT_TRUE(DatabaseWriter::FlushFile(file, &why)) << why;

    auto later = Doc({{"A", "m", "L", "0", "later"}}, "h5");
    ASSERT_EQ(writer.StoreFormData(later), DatabaseWriter::Outcome::Stored);
    unflushed.clear();
    ASSERT_TRUE(writer.Commit(&unflushed));
    EXPECT_EQ(unflushed, std::vector<std::string>{wf.path + "ReturnedData.db-wal"}) << "the log alone";

    EXPECT_EQ(Rows("SELECT A FROM Survey_m ORDER BY Survey_m_ID"),
              (std::vector<std::string>{"a", "c", "later"}));
    EXPECT_EQ(Rows("SELECT A FROM Survey_m", "Other.db"), std::vector<std::string>{"b"});
    EXPECT_TRUE(DatabaseWriter::FlushFile(wf.path + "Other.db-wal", &why))
        << "closed, and taken back: " << why;
    EXPECT_FALSE(DatabaseWriter::FlushFile(wf.path + "ReturnedData.db/inside", &why));
    EXPECT_NE(why.find("inside"), std::string::npos) << why;

    auto d = Doc({{"A", "m", "L", "0", "d"}}, "h4");
    ASSERT_EQ(writer.StoreFormData(d), DatabaseWriter::Outcome::Stored);
    EXPECT_TRUE(writer.Commit());
    EXPECT_EQ(Rows("SELECT count(*) FROM Survey_m"), std::vector<std::string>{"4"});
}

// The flushes of a commit (the database file, its folder and its log) keep every lock the connection
// holds: another program cannot take the log away (its rollback journal is refused), and one that reads
// and closes leaves the log, and the rows committed after, where every program sees them.
TEST_F(Writer, TheFlushesOfACommitKeepTheConnectionsLocks) {
    const std::string db = wf.path + "ReturnedData.db";
    const auto shell = [&](const char* statements) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start("sqlite3", {"-batch", QString::fromStdString(db)});
        EXPECT_TRUE(p.waitForStarted()) << "the sqlite3 shell (Debian package sqlite3) did not start";
        p.write(statements);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished());
        return p.readAll().trimmed().toStdString();
    };
    for (const char* value : {"first", "second"}) {
        auto doc = Doc({{"A", "m", "L", "0", value}}, std::string("h") + value);
        ASSERT_EQ(writer.StoreFormData(doc), DatabaseWriter::Outcome::Stored);
        std::vector<std::string> unflushed;
        ASSERT_TRUE(writer.Commit(&unflushed));
        std::string why;
        for (const std::string& file : unflushed)
            ASSERT_TRUE(DatabaseWriter::FlushFile(file, &why)) << why;
        EXPECT_EQ(shell("PRAGMA journal_mode=DELETE;"), "Runtime error near line 1: database is locked (5)")
            << "after the commit of " << value;
        EXPECT_EQ(shell("SELECT count(*) FROM Survey_m;"), value == std::string("first") ? "1" : "2");
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(db + "-wal"))) << "the log was taken away";
    }
    writer.Close();
    EXPECT_EQ(shell("SELECT A FROM Survey_m ORDER BY 1;"), "first\nsecond");
}

// A new database's first commit waits for the disk nowhere, not even for the start of the log it
// makes: the log, the file and their folder are all among the files left to the caller. Only that
// commit: a log long enough to be copied back into the file, by the first commit or a later one, is
// flushed before the copy and the file after it, or a power cut could leave neither holding the rows.
TEST_F(Writer, ANewDatabaseLeavesOnlyItsFirstCommitWhollyToTheCallersFlush) {
    const std::string large(6 << 20, 'x'); // more pages than the log holds before it is copied back
    const struct {
        const char* database;
        std::vector<std::string> commits; // the value each commit stores
        std::vector<bool> flushed;        // whether the database flushed during each
    } cases[] = {{"Small", {"first", "second", large}, {false, false, true}}, {"Large", {large}, {true}}};
    testsupport::CountedSyncs syncs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.database);
        const std::string db = wf.path + c.database + ".db", log = db + "-wal";
        for (std::size_t k = 0; k < c.commits.size(); ++k) {
            SCOPED_TRACE("commit " + std::to_string(k + 1));
            auto doc = Doc({{"A", "m", "U", "0", c.commits[k]}}, c.database + std::to_string(k));
            doc.databaseName = c.database;
            ASSERT_EQ(writer.StoreFormData(doc), DatabaseWriter::Outcome::Stored);
            std::vector<std::string> unflushed;
            ASSERT_TRUE(writer.Commit(&unflushed));
            EXPECT_EQ(unflushed.size(), k == 0 ? 3u : 1u) << "the file and its folder with the first";
            const int logSyncs = syncs.Take(log), dbSyncs = syncs.Take(db);
            if (c.flushed[k]) {
                EXPECT_GE(logSyncs, 1) << "before the copy";
                EXPECT_GE(dbSyncs, 1) << "after the copy";
            } else {
                EXPECT_EQ(logSyncs + dbSyncs, 0);
            }
        }
        EXPECT_EQ(Rows("SELECT count(*) FROM Survey_m", std::string(c.database) + ".db"),
                  std::vector<std::string>{std::to_string(c.commits.size())});
    }
}

// A database the writer makes takes its first commit as it takes any other: the log is copied back
// into the database as it grows, from the first commit on, so it neither grows without end nor holds
// a first commit that the database file does not yet stand behind.
TEST_F(Writer, ADatabaseMadeByTheWriterCheckpointsFromItsFirstCommit) {
    const std::string big(6 << 20, 'x'); // more pages than a checkpoint waits for
    const struct {
        const char* database;
        std::vector<std::string> commits;
    } cases[] = {{"First", {big}}, {"Later", {"first", big}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.database);
        int n = 0;
        for (const std::string& value : c.commits) {
            auto doc = Doc({{"A", "m", "U", "0", value}}, "h" + std::to_string(++n));
            doc.databaseName = c.database;
            ASSERT_EQ(writer.StoreFormData(doc), DatabaseWriter::Outcome::Stored);
            ASSERT_TRUE(writer.Commit());
        }
        const std::string file = std::string(c.database) + ".db";
        EXPECT_GT(QFile(QString::fromStdString(wf.path + file)).size(), qint64(big.size()))
            << "the log was copied into the database";
        EXPECT_EQ(Rows("SELECT journal_mode FROM pragma_journal_mode", file),
                  std::vector<std::string>{"wal"});
        std::vector<std::string> lengths;
        for (const std::string& value : c.commits)
            lengths.push_back(std::to_string(value.size()));
        EXPECT_EQ(Rows("SELECT length(A) FROM Survey_m ORDER BY Survey_m_ID", file), lengths);
    }
}

TEST_F(Writer, MisalignedFieldsAreRejectedBeforeAnythingIsStored) {
    auto doc = Doc({{"A", "m", "L", "0", "v"}});
    doc.fieldsMisaligned = true;
    writer.WriteFormData(doc);
    EXPECT_EQ(doc.status, StatusCorrupt);
    EXPECT_TRUE(Rows("SELECT name FROM sqlite_master WHERE name = 'Survey_m'").empty());
}

TEST_F(Writer, ADocumentStoredOnceIsNeverStoredAgain) {
    auto first = Doc({{"A", "m", "L", "0", "v"}}, "same");
    writer.WriteFormData(first);
    auto again = Doc({{"A", "m", "L", "0", "v"}}, "same");
    writer.WriteFormData(again);
    EXPECT_EQ(again.status, StatusProcessed);
    EXPECT_EQ(Rows("SELECT count(*) FROM Survey_m"), std::vector<std::string>{"1"});
}

// A run ends without copying its log into the database: what it committed is there for a reader
// that may not write, for the next run, and after the log's shared index is lost.
TEST_F(Writer, EveryLaterConnectionReadsTheRowsOfAClosedRun) {
    auto first = Doc({{"A", "m", "L", "0", "one"}}, "h1");
    ASSERT_EQ(writer.WriteFormData(first), DatabaseWriter::Outcome::Stored);
    writer.Close();
    const auto count = [&](bool readOnly) {
        std::string n;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "later");
            db.setDatabaseName(QString::fromStdString(wf.path + "ReturnedData.db"));
            if (readOnly)
                db.setConnectOptions("QSQLITE_OPEN_READONLY");
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            if (q.exec("SELECT group_concat(A) FROM (SELECT A FROM Survey_m ORDER BY 1)") && q.next())
                n = q.value(0).toString().toStdString();
        }
        QSqlDatabase::removeDatabase("later");
        return n;
    };
    EXPECT_EQ(count(true), "one");
    DatabaseWriter next(wf.path);
    auto second = Doc({{"A", "m", "L", "0", "two"}}, "h2");
    ASSERT_EQ(next.WriteFormData(second), DatabaseWriter::Outcome::Stored);
    next.Close();
    QFile::remove(QString::fromStdString(wf.path + "ReturnedData.db-shm"));
    EXPECT_EQ(count(false), "one,two");
    EXPECT_EQ(count(true), "one,two");
}

TEST(ColumnTypes, FollowTheTypeCode) {
    struct Case {
        std::string code, type;
    } cases[] = {{"0", "VARCHAR(255)"},
                 {"C", "CURRENCY"},
                 {"I", "INTEGER"},
                 {"1", "INTEGER"},
                 {"U", "TEXT"},
                 {"2", "TEXT"},
                 {"Z", "VARCHAR(40)"},
                 {"L", "VARCHAR(255)"},
                 {"L-50", "VARCHAR(50)"},
                 {"D", "NUMERIC(12)"},
                 {"D-3", "NUMERIC(12,3)"},
                 {"D-300", "NUMERIC(12)"},
                 {"X", ""},
                 {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(DatabaseWriter::ColumnType(c.code), c.type) << c.code;
}
