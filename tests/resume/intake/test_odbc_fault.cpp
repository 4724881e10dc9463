// The resume database on a MariaDB server through its ODBC driver: the driver's own errors told apart
// (the database's fault or the statement's), and a lock another connection holds keeps a good resume
// in the inbox for the next run instead of rejecting it.
#include "Resumes.h"

#include "tests/console/core/MariaDb.h"
#include "tests/processor/FormDocuments.h"

#include "resume/intake/Intake.h"

#include "common/system/DatabaseFault.h"
#include "common/dialogs/Dialogs.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The same number means another thing to another brand; the server names the drivers report say which.
TEST(Brands, EachReadsItsOwnCodes) {
    using common::DatabaseBrand;
    const std::pair<const char*, DatabaseBrand> names[] = {
        {"MariaDB", DatabaseBrand::MySQL},      {"MySQL", DatabaseBrand::MySQL},
        {"Microsoft SQL Server", DatabaseBrand::SqlServer}, {"Oracle", DatabaseBrand::Oracle},
        {"SQLite", DatabaseBrand::SQLite},      {"PostgreSQL", DatabaseBrand::Other},
    };
    for (const auto& [name, brand] : names)
        EXPECT_EQ(common::BrandOfServerName(name), brand) << name;
    struct Case {
        DatabaseBrand brand;
        const char* state;
        int native;
        bool atFault;
    };
    const Case cases[] = {
        {DatabaseBrand::MySQL, "HY000", 1205, true},      // lock wait timeout, not SQLite's 181
        {DatabaseBrand::MySQL, "HY000", 1792, true},      // read-only transaction, not SQLite's 0
        {DatabaseBrand::MySQL, "HY000", 1114, true},      // table full
        {DatabaseBrand::MySQL, "23000", 1062, false},     // a duplicate key is the row's
        {DatabaseBrand::MySQL, "HY000", 5, false},        // SQLite's "busy" means nothing here
        {DatabaseBrand::SqlServer, "HY000", 1222, true},  // lock request time-out
        {DatabaseBrand::SqlServer, "HY000", 1213, false}, // MySQL's deadlock number
        {DatabaseBrand::Oracle, "HY000", 54, true},       // resource busy
        {DatabaseBrand::Oracle, "HY000", 1205, false},
        {DatabaseBrand::Other, "40001", 0, true},         // serialization failure on any brand
        {DatabaseBrand::Other, "08S01", 0, true},         // the connection was lost
        {DatabaseBrand::Other, "HYT00", 0, true},         // time-out
        {DatabaseBrand::Other, "42S02", 0, false},        // no such table
        {DatabaseBrand::SQLite, "HY000", 5, true},        // SQLite's ODBC driver passes its codes on
    };
    for (const Case& c : cases)
        EXPECT_EQ(common::OdbcCodeAtFault(c.brand, c.state, c.native), c.atFault) << c.state << " " << c.native;
}

struct OnMaria : ::testing::Test {
    static inline std::unique_ptr<QTemporaryDir> folder;
    static inline std::unique_ptr<consoletest::MariaDbServer> maria;
    static void SetUpTestSuite() {
        folder = std::make_unique<QTemporaryDir>();
        maria = std::make_unique<consoletest::MariaDbServer>(folder->path() + "/maria");
        consoletest::UseTestDataSources(folder->path(), maria->port());
    }
    static void TearDownTestSuite() {
        maria.reset();
        folder.reset();
    }

    consoletest::MariaConnections connections;
    void SetUp() override {
        ASSERT_TRUE(maria->started()) << maria->log();
        // A lock that is not granted is given up after a second, not the server's fifty.
        ASSERT_TRUE(maria->Sql("SET GLOBAL innodb_lock_wait_timeout = 1"));
    }
    // A connection through the data source, as the resume tool opens one.
    QSqlDatabase Connect(const QString& name) { return connections.Open(name); }
    static void Run(QSqlDatabase& db, const QString& sql) {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
};

TEST_F(OnMaria, TheDriversErrorsAreToldApart) {
    QSqlDatabase a = Connect("a"), b = Connect("b");
    EXPECT_EQ(common::BrandOf(a), common::DatabaseBrand::MySQL);
    Run(a, "DROP TABLE IF EXISTS t");
    Run(a, "CREATE TABLE t (x INT PRIMARY KEY) ENGINE=InnoDB");
    Run(a, "INSERT INTO t VALUES (1)");
    struct Case {
        const char* what;
        bool held;          // the other connection holds every row of t
        const char* before; // run first on the same connection, when given
        const char* sql;
        bool atFault;
    };
    const Case cases[] = {
        {"a row lock another connection holds", true, nullptr, "UPDATE t SET x = 5 WHERE x = 1", true},
        {"a read-only transaction", false, "START TRANSACTION READ ONLY", "INSERT INTO t VALUES (7)", true},
        {"a key stored before", false, "ROLLBACK", "INSERT INTO t VALUES (1)", false},
        {"a column that is not there", false, nullptr, "SELECT nothing FROM t", false},
        {"a statement that is no SQL", false, nullptr, "SELEKT 1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.held) {
            Run(b, "START TRANSACTION");
            Run(b, "SELECT * FROM t FOR UPDATE");
        }
        if (c.before)
            Run(a, c.before);
        QSqlQuery q(a);
        ASSERT_FALSE(q.exec(c.sql));
        EXPECT_EQ(common::SqlStateOf(q).size(), 5) << "the driver's SQLSTATE is read";
        EXPECT_EQ(common::DatabaseErrorAtFault(common::BrandOf(a), q.lastError(), common::SqlStateOf(q)), c.atFault)
            << q.lastError().nativeErrorCode().toStdString() << " " << common::SqlStateOf(q).toStdString() << " "
            << q.lastError().text().toStdString();
        if (c.held)
            Run(b, "ROLLBACK");
    }

    // A server that does not answer: no connection at all.
    {
        QSqlDatabase gone = QSqlDatabase::addDatabase("QODBC", "gone");
        gone.setDatabaseName(QString("Driver=MariaDB Unicode;Server=127.0.0.1;Port=%1;Database=target;User=root")
                                 .arg(testservers::FreePort()));
        EXPECT_FALSE(gone.open());
        EXPECT_TRUE(common::DatabaseErrorAtFault(common::DatabaseBrand::MySQL, gone.lastError(),
                                                 common::SqlStateOf(gone)));
    }
    QSqlDatabase::removeDatabase("gone");
}

TEST_F(OnMaria, AHeldLockLeavesTheResumeForTheNextRun) {
    testdocs::WorkingFolder wf;
    common::DialogScript dialogs;
    QSqlDatabase db = Connect("resumes");
    for (const char* t : {"Tallywright", "tallywright_education", "sysIntake"})
        Run(db, QString("DROP TABLE IF EXISTS ") + t);
    auto go = [&] {
        resume::Intake intake(wf.path, db);
        intake.ProcessReturnedVeruz({});
        return intake.Processed();
    };
    // The first resume makes the tables.
    testdocs::Write(wf.inbox() + "first.kwf", testresume::Resume("First"));
    ASSERT_EQ(go(), 1);

    QSqlDatabase other = Connect("other");
    Run(other, "START TRANSACTION");
    Run(other, "SELECT * FROM Tallywright FOR UPDATE");
    testdocs::Write(wf.inbox() + "second.kwf", testresume::Resume("Second"));
    dialogs.answer(common::MsgAnswer::OK);
    EXPECT_EQ(go(), 0);
    ASSERT_EQ(dialogs.asked().size(), 1u) << testdocs::Read(wf.path + "Intake.log");
    EXPECT_TRUE(dialogs.asked()[0].text.startsWith("The resume database cannot take resumes now"))
        << dialogs.asked()[0].text.toStdString();
    EXPECT_TRUE(testdocs::Files(wf.rejected()).empty()) << "a good resume was rejected";
    EXPECT_EQ(testdocs::Files(wf.inbox()), std::vector<std::string>{"second.kwf"});

    Run(other, "ROLLBACK");
    EXPECT_EQ(go(), 1);
    EXPECT_EQ(testdocs::Files(wf.processed()), (std::vector<std::string>{"first.kwf", "second.kwf"}));
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM Tallywright") && q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
}

// A resume whose value is longer than the server takes in one statement (past which MariaDB closes the
// connection) is rejected with the reason, found before it is sent; the resumes beside it are stored
// in the same run.
TEST_F(OnMaria, AValueLongerThanAStatementRejectsOnlyItsResume) {
    testdocs::WorkingFolder wf;
    common::DialogScript dialogs; // a box here fails the test: the run does not stop
    QSqlDatabase db = Connect("long");
    for (const char* t : {"Tallywright", "tallywright_education", "sysIntake"})
        Run(db, QString("DROP TABLE IF EXISTS ") + t);
    testdocs::Write(wf.inbox() + "a.kwf", testresume::Resume("First"));
    testdocs::Write(wf.inbox() + "b.kwf", testresume::Resume(std::string(17u << 20, 'v')));
    testdocs::Write(wf.inbox() + "c.kwf", testresume::Resume("Third"));
    resume::Intake intake(wf.path, db);
    intake.ProcessReturnedVeruz({});
    const std::string log = testdocs::Read(wf.path + "Intake.log");
    EXPECT_EQ(testdocs::Files(wf.processed()), (std::vector<std::string>{"a.kwf", "c.kwf"})) << log;
    EXPECT_EQ(testdocs::Files(wf.rejected()), std::vector<std::string>{"b.kwf"});
    EXPECT_NE(log.find("Rejected b.kwf: its records could not be stored: Table Tallywright, row 0: its values take " +
                       std::to_string(17u << 20) + " bytes, more than the database takes in one statement"),
              std::string::npos)
        << log;
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM Tallywright") && q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
}

} // namespace
