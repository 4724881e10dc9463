// Target databases: the data sources of unixODBC, the brands' statements as text, and lookup tables
// made in an SQLite3 source and in a real MariaDB.
#include "ConsoleFixture.h"
#include "MariaDb.h"

#include "tests/processor/FormDocuments.h"

#include "ProcessorRun.h"

#include <QComboBox>
#include <QFile>
#include <QSqlError>
#include <algorithm>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

using namespace consoletest;

namespace {

// Checks how the console finds ODBC data sources, opens the target database of the current
// configuration and makes lookup tables in it. A test adds a Configurations row, puts its id in
// CurrentConfigID and then calls the console, which takes data source, logon and brand from that
// row. OpenConfigDatabase leaves one shared connection open, which TargetConnection hands out
// until ReleaseTarget drops it. The folder and the MariaDB server live as long as the suite, so
// tables made by one test are still there for the next.
std::unique_ptr<QTemporaryDir> shared;
// Keeps its data below the shared folder, so it is made after that folder and has to go before it.
std::unique_ptr<MariaDbServer> maria;

// Gives each test a started console with an open workflow database, beside the data sources set up
// once for the suite. Tests that make tables keep apart by using data sources or table names of
// their own.
class Targets : public ConsoleTest {
protected:
    // Runs once, so the server starts a single time. The port is known after the server object
    // exists, which is why the data sources are written last.
    static void SetUpTestSuite() {
        shared = std::make_unique<QTemporaryDir>();
        maria = std::make_unique<MariaDbServer>(shared->path() + "/maria");
        // "MariaUser" names the server's root account without its password.
        UseTestDataSources(shared->path(), maria->port(),
                           QString("[MariaUser]\nDriver=MariaDB Unicode\nServer=127.0.0.1\nPort=%1\nDatabase=target\n"
                                   "User=root\n\n").arg(maria->port()) +
                           QString("[MariaLists]\nDriver=MariaDB Unicode\nServer=127.0.0.1\nPort=%1\nDatabase=lists\n"
                                   "User=root\nPassword=%2\n\n").arg(maria->port()).arg(MariaRootPassword()) +
                           "[LiteLists]\nDriver=SQLite3\nDatabase=%FOLDER%/lists.db\n\n"
                           "[LiteTwo]\nDriver=SQLite3\nDatabase=%FOLDER%/other.db\n\n"
                           "[Returned]\nDriver=SQLite3\nDatabase=%FOLDER%/processor/Survey.db\n");
    }
    static void TearDownTestSuite() {
        // The server goes first, while the folder that holds its files still exists.
        maria.reset();
        shared.reset();
    }
    void SetUp() override {
        // The base set-up has to come before the start, and the start before any AddConfiguration,
        // which inserts into the workflow database the start opened.
        ConsoleTest::SetUp();
        ASSERT_TRUE(maria->started()) << maria->log();
        ASSERT_EQ(StartWithDatabase(), 0);
    }
    // Adds a configuration with the logon "root" and no password, and returns its id. It does not
    // make it the current one; the caller assigns CurrentConfigID.
    long AddConfiguration(const char* dsn, const char* brand) {
        console::RunWorkflow("INSERT INTO Configurations (ConfigName, ODBC_DSN, ODBC_Logon, ODBC_Brand) VALUES ('Survey', ?, 'root', ?)",
                             {dsn, brand});
        // The highest ConfigID is taken as that of the row just inserted, which holds while
        // nothing else adds configurations in between.
        QSqlQuery q = console::RunWorkflow("SELECT max(ConfigID) FROM Configurations");
        q.next();
        return q.value(0).toLongLong();
    }
    // The rows of a lookup table as "code=desc;" in code order.
    static std::string Rows(const std::string& table, const std::string& brand) {
        // Reads through the connection that is open at the moment, so the caller must have called
        // OpenConfigDatabase first.
        QSqlQuery q(console::TargetConnection());
        const std::string n = console::QuoteName(brand, table);
        // The codes are text and sort as text. The rows S and M, for example, come out as
        // "M=Medium;S=Small;", whatever order they were inserted in.
        EXPECT_TRUE(q.exec(QString::fromStdString("SELECT " + console::QuoteName(brand, table + "_CODE") + ", " +
                                                  console::QuoteName(brand, table + "_DESC") + " FROM " + n + " ORDER BY 1")))
            << q.lastError().text().toStdString();
        std::string out;
        while (q.next())
            out += q.value(0).toString().toStdString() + "=" + q.value(1).toString().toStdString() + ";";
        return out;
    }
};

} // namespace

TEST_F(Targets, DataSourcesAndTheirBrands) {
    const auto sources = console::DataSources();
    std::vector<std::string> seen;
    for (const auto& s : sources)
        seen.push_back(s.name + ":" + console::BrandOfDriver(s.driver));
    // Looks for single entries of the form name:brand, because the list holds the suite's other
    // data sources too.
    EXPECT_NE(std::find(seen.begin(), seen.end(), "Maria:MySQL"), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "Lite:SQLite"), seen.end());
    // Whole names only: a part of a name, a driver's name and the empty name are no data source.
    EXPECT_TRUE(console::DSNExists("Lite"));
    EXPECT_FALSE(console::DSNExists("Lit"));
    EXPECT_FALSE(console::DSNExists("SQLite3"));
    EXPECT_FALSE(console::DSNExists(""));
    // The brand is worked out from the driver's name, and different drivers may share one: both
    // the MariaDB and the MySQL driver count as MySQL. A driver of no supported brand, here
    // PostgreSQL, gives the empty text.
    const std::pair<const char*, const char*> brands[] = {
        {"SQLite3", "SQLite"},   {"MariaDB Unicode", "MySQL"}, {"MySQL ODBC 8.0", "MySQL"},
        {"FreeTDS", "SQL Server"}, {"ODBC Driver 18 for SQL Server", "SQL Server"},
        {"Oracle 21 ODBC driver", "Oracle"}, {"PostgreSQL Unicode", ""}};
    for (const auto& [driver, brand] : brands)
        EXPECT_EQ(console::BrandOfDriver(driver), brand) << driver;
}

// Compares statement texts alone, so it needs neither the fixture nor a database.
TEST(TargetStatements, EachBrandSpeaksItsOwnSql) {
    // The two numbers become the widths of the code and description columns: 3 and 5 give
    // VARCHAR(3) and VARCHAR(5).
    const auto oracle = console::LookupTableStatements("Oracle", "COLOR_LOOKUP_TABLE", 3, 5);
    // Oracle numbers the rows from a sequence beside the table, so there are two objects to drop
    // and two to create.
    EXPECT_EQ(oracle.drop, (std::vector<std::string>{"DROP TABLE COLOR_LOOKUP_TABLE", "DROP SEQUENCE COLOR_LOOKUP_TABLE_SEQ"}));
    EXPECT_EQ(oracle.create,
              (std::vector<std::string>{"CREATE SEQUENCE COLOR_LOOKUP_TABLE_SEQ MINVALUE 1 MAXVALUE 999999999999999999999999999 "
                                        "START WITH 1 INCREMENT BY 1 CACHE 20",
                                        "CREATE TABLE COLOR_LOOKUP_TABLE (COLOR_LOOKUP_TABLE_ID NUMERIC(10) NOT NULL, "
                                        "COLOR_LOOKUP_TABLE_CODE VARCHAR(3), COLOR_LOOKUP_TABLE_DESC VARCHAR(5))"}));
    // The Oracle insert has to fill the ID itself from NEXTVAL, while SQL Server's IDENTITY column
    // fills its own and is left out of the column list. Code and description are placeholders in
    // both, so their text never becomes part of the SQL.
    EXPECT_EQ(oracle.insert, "INSERT INTO COLOR_LOOKUP_TABLE (COLOR_LOOKUP_TABLE_ID, COLOR_LOOKUP_TABLE_CODE, "
                             "COLOR_LOOKUP_TABLE_DESC) VALUES (COLOR_LOOKUP_TABLE_SEQ.NEXTVAL, ?, ?)");
    const auto server = console::LookupTableStatements("SQL Server", "T", 2, 4);
    EXPECT_EQ(server.create,
              (std::vector<std::string>{"CREATE TABLE [T] ([T_ID] INT IDENTITY, [T_CODE] VARCHAR(2), [T_DESC] VARCHAR(4))"}));
    EXPECT_EQ(server.insert, "INSERT INTO [T] ([T_CODE], [T_DESC]) VALUES (?, ?)");
    const auto mysql = console::LookupTableStatements("MySQL", "T", 2, 4);
    EXPECT_EQ(mysql.create, (std::vector<std::string>{"CREATE TABLE `T` (`T_ID` INT AUTO_INCREMENT PRIMARY KEY, "
                                                      "`CONFIG_ID` INT, `T_CODE` VARCHAR(2), `T_DESC` VARCHAR(4))"}));
    // An unknown brand is no exception; it shows as an empty insert statement.
    EXPECT_TRUE(console::LookupTableStatements("Paradox", "T", 2, 4).insert.empty());
    EXPECT_EQ(console::GetSQLOperator("must contain"), "Like");
    EXPECT_EQ(console::GetSQLOperator("Equals"), "");
    for (long code : {2L, 131L, 7L})
        EXPECT_EQ(console::GetFieldType(code), "L");
    EXPECT_EQ(console::GetFieldType(203), "U");
    EXPECT_EQ(console::GetFieldType(6), "C");
}

TEST_F(Targets, LookupTablesInAnSQLiteSource) {
    // MakeLookupTable gets the brand but no data source; it finds that through CurrentConfigID,
    // which therefore has to be set first.
    console::CurrentConfigID = AddConfiguration("Lite", "SQLite");
    // An item is split at its first ":=", so "A:=B:=C" gives code A with description "B:=C".
    // "other" has no ":=" and makes no row, which leaves three rows from four items.
    const std::vector<std::string> items{"R:=Red", "G:=Green", "other", "A:=B:=C"};
    console::MakeLookupTable("COLOR_LOOKUP_TABLE", 1, 6, items, "SQLite");
    EXPECT_FALSE(console::TargetConnection().isValid()); // closed and released afterwards
    // MakeLookupTable has released its connection, so the test opens one of its own to read the
    // result. Empty logon arguments mean the stored logon, and the return value is the brand.
    EXPECT_EQ(console::OpenConfigDatabase({}, {}), "SQLite");
    EXPECT_EQ(Rows("COLOR_LOOKUP_TABLE", "SQLite"), "A=B:=C;G=Green;R=Red;");
    // Made again: the rows of the new list only. A table whose name merely contains N stays.
    QSqlQuery(console::TargetConnection()).exec("CREATE TABLE XCOLOR_LOOKUP_TABLEX (a INT)");
    // Drops the reading connection, so that the table is made again over a fresh one.
    console::ReleaseTarget();
    console::MakeLookupTable("COLOR_LOOKUP_TABLE", 1, 6, {"B:=Blue"}, "SQLite");
    console::OpenConfigDatabase({}, {});
    EXPECT_EQ(Rows("COLOR_LOOKUP_TABLE", "SQLite"), "B=Blue;");
    // With false the list is read over the connection already open. Names stand between bars, so
    // searching for one with its bars matches a whole name and not a part of a longer one.
    EXPECT_EQ(console::ListTargetTables(false).find("|XCOLOR_LOOKUP_TABLEX|") != std::string::npos, true);
    console::ReleaseTarget();
    // A name that fails the name rule makes nothing.
    common::DialogScript script;
    // The refusal is reported in one box, which needs this answer.
    script.answer(common::MsgAnswer::OK);
    console::MakeLookupTable("X; DROP TABLE COLOR_LOOKUP_TABLE", 1, 6, {"a:=b"}, "SQLite");
    ASSERT_EQ(script.asked().size(), 1u);
    // The earlier table must still be listed and no name may contain DROP: the text after the
    // semicolon was neither run nor used as a table name.
    const std::string tables = console::ListTargetTables(true);
    EXPECT_NE(tables.find("|COLOR_LOOKUP_TABLE|"), std::string::npos) << tables;
    EXPECT_EQ(tables.find("DROP"), std::string::npos) << tables;
    EXPECT_FALSE(console::TargetConnection().isOpen()); // opened for the list, closed after it
}

TEST_F(Targets, LookupTablesInMariaDb) {
    console::CurrentConfigID = AddConfiguration("Maria", "MySQL");
    // The apostrophes in "O'K" and "it's" would end a quoted SQL text early if the values were
    // pasted into the statement; they must arrive unchanged.
    console::MakeLookupTable("SIZE_LOOKUP_TABLE", 3, 10, {"S:=Small", "M:=Medium", "O'K:=it's"}, "MySQL");
    ASSERT_EQ(console::OpenConfigDatabase({}, {}), "MySQL");
    EXPECT_EQ(Rows("SIZE_LOOKUP_TABLE", "MySQL"), "M=Medium;O'K=it's;S=Small;");
    EXPECT_NE(console::ListTargetTables(false).find("|SIZE_LOOKUP_TABLE|"), std::string::npos);
    console::ReleaseTarget();
    // The table from the first call still exists on the server, so this one has to drop it before
    // creating. Without the drop, the create would fail or the three old rows would remain.
    console::MakeLookupTable("SIZE_LOOKUP_TABLE", 2, 10, {"L:=Large"}, "MySQL");
    console::OpenConfigDatabase({}, {});
    EXPECT_EQ(Rows("SIZE_LOOKUP_TABLE", "MySQL"), "L=Large;");
}

TEST_F(Targets, TheTableListHoldsTheTargetsOwnUserTablesOnly) {
    // Beside T1 and T2 stand the engine's own tables (SQLite keeps AUTOINCREMENT counters in one) and, on
    // the server, its system databases and another database with a log table of its own.
    ASSERT_TRUE(maria->Sql("CREATE DATABASE lists; CREATE DATABASE neighbour; "
                           "CREATE TABLE neighbour.KWF_WORKFLOW_LOG (LOG_ID INT)"));
    struct Case {
        const char* dsn;
        const char* brand;
        const char* makeT1;
    };
    const Case cases[] = {
        {"LiteLists", "SQLite", "CREATE TABLE T1 (ID INTEGER PRIMARY KEY AUTOINCREMENT)"},
        {"MariaLists", "MySQL", "CREATE TABLE T1 (ID INT AUTO_INCREMENT PRIMARY KEY)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dsn);
        console::CurrentConfigID = AddConfiguration(c.dsn, c.brand);
        // A failed open stops the test, as the statements below all need this connection.
        ASSERT_EQ(console::OpenConfigDatabase({}, {}), c.brand);
        for (const char* make : {c.makeT1, "CREATE TABLE T2 (A INT)"}) {
            QSqlQuery q(console::TargetConnection());
            ASSERT_TRUE(q.exec(make)) << q.lastError().text().toStdString();
        }
        // Called on an open connection, this form gives the names as a vector; the call further
        // down gives the same names joined with bars.
        EXPECT_EQ(console::ListTargetTablesFor(console::TargetConnection(), c.brand, "root"),
                  (std::vector<std::string>{"T1", "T2"}));
        // Released first, so that ListTargetTables(true) has to open the target by itself from the
        // configuration row.
        console::ReleaseTarget();
        common::DialogScript none;
        EXPECT_EQ(console::ListTargetTables(true), "|T1|T2|");
        EXPECT_FALSE(console::TargetConnection().isOpen());
        // The list closed the connection but did not release it; this drops it before the next
        // case switches to another data source.
        console::ReleaseTarget();
    }
}

TEST_F(Targets, TheReaderTakesTheBrandFromTheConfigurationWhenPage2IsNotShown) {
    const long config = AddConfiguration("LiteTwo", "SQLite");
    console::CurrentConfigID = config;
    testdocs::DocumentPlan plan;
    // A bar parts the items of List, and ":=" parts code from description, so this field offers
    // two choices: 1 for Red and 22 for Blue.
    plan.pages = {testdocs::PageText(testdocs::Block(
        "DropDownBox", 1, {{"FieldName", "COLOR"}, {"WhichValue", "1"}, {"List", "1:=Red|22:=Blue"}, {"RowNumber", "0"}}))};
    const std::string path = tmp.str() + "/coded.kwf";
    testdocs::Write(path, testdocs::Document(plan));
    // The order matters: the file is loaded, then its header is read, then its pages. Reading the
    // pages is what makes the lookup table for the drop-down box.
    console::GetWholeDocument(path);
    console::LoadDocHeaderData();
    console::ReadDocumentPages();
    EXPECT_EQ(console::FieldWidthList(), "8|");
    // Page 2 must not have been created on the way; with it, the brand could have come from the
    // page and not from the configuration row.
    EXPECT_EQ(console::modContainer::FindPage(2), nullptr);
    EXPECT_EQ(console::CurrentConfigID, config);
    console::OpenConfigDatabase({}, {});
    EXPECT_EQ(Rows("COLOR_LOOKUP_TABLE", "SQLite"), "1=Red;22=Blue;");
    // SQLite keeps the text of each CREATE TABLE in sqlite_master, so the declared widths can be
    // read back. They are one more than the longest entry: "22" has 2 characters and gives
    // VARCHAR(3), "Blue" has 4 and gives VARCHAR(5).
    QSqlQuery widths(console::TargetConnection());
    ASSERT_TRUE(widths.exec("SELECT sql FROM sqlite_master WHERE name = 'COLOR_LOOKUP_TABLE'"));
    ASSERT_TRUE(widths.next());
    EXPECT_TRUE(widths.value(0).toString().contains("VARCHAR(3)"));
    EXPECT_TRUE(widths.value(0).toString().contains("VARCHAR(5)"));
}

TEST_F(Targets, LookupTablesInTheDatabaseTheProcessorStoresInLeaveItsRows) {
    // The folder the "Returned" data source points into. With the database name "Survey" the
    // processor stores in Survey.db there, so both programs work on one file.
    const std::string folder = shared->path().toStdString() + "/processor/";
    QDir().mkpath(QString::fromStdString(folder));
    testdocs::DocumentPlan plan;
    plan.workflow = "Survey";
    plan.databaseName = "Survey";
    plan.pages = {testdocs::PageText(testdocs::TextBox(1, "Name", "main", "Ann") +
                                     testdocs::Block("DropDownBox", 1, {{"FieldName", "COLOR"}, {"TableName", "main"},
                                                                        {"WhichValue", "1"}, {"List", "1:=Red|22:=Blue"},
                                                                        {"RowNumber", "0"}, {"FieldType", "L"},
                                                                        {"Text", "Red"}, {"SelectValue", "1:=Red"}}))};
    const std::string path = folder + "returned.kwf";
    testdocs::Write(path, testdocs::Document(plan));
    // Stores the same document under another form id on each call, which gives rows that can be
    // told apart later.
    auto store = [&](const std::string& guid) { StoreReturned(plan, folder, path, guid); };
    // Stored before the console opens the source, so Survey_main already exists with a row when
    // the lookup table is made.
    store("GUID-1");
    console::CurrentConfigID = AddConfiguration("Returned", "SQLite");
    EXPECT_NE(console::ListTargetTables(true).find("|Survey_main|"), std::string::npos);
    console::GetWholeDocument(path);
    console::LoadDocHeaderData();
    console::ReadDocumentPages();
    // A second store after the lookup table was made shows that the processor can still write to
    // the database.
    store("GUID-2");
    console::OpenConfigDatabase({}, {});
    EXPECT_EQ(Rows("COLOR_LOOKUP_TABLE", "SQLite"), "1=Red;22=Blue;");
    QSqlQuery q(console::TargetConnection());
    ASSERT_TRUE(q.exec("SELECT sw_Form_ID FROM Survey_main ORDER BY sw_Form_ID"));
    std::vector<std::string> ids;
    while (q.next())
        ids.push_back(q.value(0).toString().toStdString());
    // GUID-1 proves that the older row outlived the making of the lookup table, GUID-2 that
    // storing went on after it.
    EXPECT_EQ(ids, (std::vector<std::string>{"GUID-1", "GUID-2"}));
}

TEST_F(Targets, TheDataSourceListFromTheWorkflowTableKeepsItsOrderAndSelectsNothing) {
    // The machine's own list (the sources of ODBCINI), for contrast: the table's list must not be it.
    QComboBox machine;
    console::FillDSNListFromODBC(&machine);
    QStringList fromMachine;
    for (int i = 0; i < machine.count(); ++i)
        fromMachine << machine.itemText(i);
    EXPECT_TRUE(fromMachine.contains("<ADD NEW>") && fromMachine.contains("Maria") && fromMachine.contains("Lite"))
        << fromMachine.join(",").toStdString();

    QComboBox box;
    // An old entry that is also selected, so the checks below show that filling clears the list
    // and takes the selection away.
    box.addItem("left over");
    box.setCurrentIndex(0);
    struct Case {
        const char* rows; // DSN values added before the fill, "" for none
        QStringList list;
    };
    // An empty table still gives "(None)". "Server Source" before "Archive" shows that the names
    // are not sorted, and the name with an apostrophe and a bar must stay a single entry.
    const Case cases[] = {
        {"", {"(None)"}},
        {"('Server Source'), ('Archive'), ('O''Neil | Sales')", {"(None)", "Server Source", "Archive", "O'Neil | Sales"}},
    };
    for (const Case& c : cases) {
        if (*c.rows)
            console::RunWorkflow(QString("INSERT INTO DSNs (DSN) VALUES ") + c.rows);
        console::FillDSNListFromTable(&box);
        QStringList got;
        for (int i = 0; i < box.count(); ++i)
            got << box.itemText(i);
        EXPECT_EQ(got, c.list) << c.rows;
        EXPECT_EQ(box.currentIndex(), -1) << c.rows;
    }

    // A row without a name is a fault of the workflow database: the caller hears of it.
    console::RunWorkflow("INSERT INTO DSNs (DSN) VALUES (NULL)");
    // The NULL name must end in an exception and not turn into a blank entry.
    EXPECT_ANY_THROW(console::FillDSNListFromTable(&box));
}

TEST_F(Targets, TheConfigurationsTargetOpensWithTheGivenLogonOrElseTheStoredOne) {
    // Without a data source nothing opens, and a connection open before is released.
    for (const char* dsn : {"(None)", "", "   ", " (None) "}) {
        // Opens a working target in every round, so that there is a connection for the next call
        // to release.
        console::CurrentConfigID = AddConfiguration("Lite", "SQLite");
        ASSERT_EQ(console::OpenConfigDatabase({}, {}), "SQLite");
        ASSERT_TRUE(console::TargetConnection().isOpen());
        // The row names a brand but no data source. The data source decides: blanks around
        // "(None)" or nothing but blanks count as none, and the result is an empty brand without
        // an exception.
        console::CurrentConfigID = AddConfiguration(dsn, "MySQL");
        EXPECT_EQ(console::OpenConfigDatabase({}, {}), "") << '"' << dsn << '"';
        EXPECT_FALSE(console::TargetConnection().isValid()) << '"' << dsn << '"';
    }

    // The stored logon serves only when neither is given; otherwise both are taken as given (trimmed).
    // The server checks passwords: "guest" has none, root has the test program's; the data source names
    // root without a password.
    ASSERT_TRUE(maria->Sql("CREATE USER IF NOT EXISTS guest@'127.0.0.1'; GRANT ALL ON target.* TO guest@'127.0.0.1'"));
    const std::string pw = MariaRootPassword().toStdString();
    console::CurrentConfigID = AddConfiguration("MariaUser", "MySQL");
    // Stored with a blank on either side, to show that the stored password is trimmed as well as a
    // given one.
    console::RunWorkflow("UPDATE Configurations SET ODBC_Password = ? WHERE ConfigID = ?",
                         {QString::fromStdString(" " + pw + " "), QVariant(static_cast<qlonglong>(console::CurrentConfigID))});
    // The first two members are what the caller passes, the last two what the connection must have
    // been opened with.
    struct Logon {
        std::string user, password, usedUser, usedPassword;
    };
    // Both empty: the stored root and its password serve. Only a user given: the password stays
    // empty and the stored one is not mixed in. Only a password given: the user stays empty, and
    // the login works because the data source itself names root.
    const Logon logons[] = {{"", "", "root", pw}, {" guest ", "", "guest", ""}, {"", " " + pw + " ", "", pw}};
    for (const Logon& l : logons) {
        ASSERT_EQ(console::OpenConfigDatabase(l.user, l.password), "MySQL") << l.user << "/" << l.password;
        EXPECT_TRUE(console::TargetConnection().isOpen());
        EXPECT_EQ(console::TargetConnection().userName().toStdString(), l.usedUser);
        EXPECT_EQ(console::TargetConnection().password().toStdString(), l.usedPassword);
    }
    // A password the server refuses is an error, and the connection is left released.
    EXPECT_ANY_THROW(console::OpenConfigDatabase("root", "wrong"));
    // The failed attempt must not leave a half-opened connection behind that a later call could
    // take for a usable one.
    EXPECT_FALSE(console::TargetConnection().isValid());
    console::ReleaseTarget();

    // A source that does not open is an error to the caller, and the connection is left released.
    console::CurrentConfigID = AddConfiguration("NoSuchSource", "MySQL");
    EXPECT_ANY_THROW(console::OpenConfigDatabase({}, {}));
    EXPECT_FALSE(console::TargetConnection().isValid());

    // No row for the current configuration is an error to the caller.
    console::CurrentConfigID = 999999;
    // Unlike a row without a data source, which gives an empty brand, a missing row throws.
    EXPECT_ANY_THROW(console::OpenConfigDatabase({}, {}));
}
