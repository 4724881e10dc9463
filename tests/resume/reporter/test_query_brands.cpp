// Typed statements of the query tab: the word INTO outside quoted text found however the quotes, escapes
// and comments of a brand read, each brand's reading of a second statement and of a library to load,
// and on a MariaDB resume database and an SQLite one through their ODBC drivers a typed statement that
// could lock rows, write a file, drop a table or load a library changes nothing.
#include "tests/console/core/MariaDb.h"

#include "resume/reporter/ReporterData.h"

#include "common/system/DatabaseFault.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(TypedStatements, IntoOutsideQuotedTextIsFound) {
    const std::pair<const char*, bool> cases[] = {
        {"SELECT * INTO NewTable FROM Tallywright", true},
        {"select FullName into outfile '/tmp/x' from Tallywright", true},
        {"SELECT 1 INTO @v", true},
        {"SELECT FullName FROM Tallywright WHERE FullName = 'INTO'", false},
        {"SELECT \"into\" FROM Tallywright", false},
        {"SELECT `INTO` FROM Tallywright", false},
        {"SELECT Into_Year, IntoX, xINTO FROM Tallywright", false},
        {"SELECT 'it''s INTO' FROM t", false},
        // MySQL reads \' as an escaped quote: the INTO after the string stands outside.
        {"SELECT '\\'' INTO OUTFILE '/tmp/x' FROM t", true},
        // Without backslash escapes the string ends at the second quote.
        {"SELECT 'a\\' INTO NewTable FROM t --'", true},
        // A quote inside a comment opens no quoted text.
        {"SELECT 1 /* ' */ INTO OUTFILE '/tmp/x' /* ' */", true},
        {"SELECT 1 # '\n INTO OUTFILE '/tmp/x' #'", true},
        {"SELECT 1 -- '\n INTO OUTFILE '/tmp/x' --'", true},
        // Nested comments close where the brands that nest them close them.
        {"SELECT 1 /* /* */ ' */ INTO NewTable FROM t --'", true},
        // MySQL runs the text of /*! */.
        {"SELECT 1 /*! INTO OUTFILE '/tmp/x' */", true},
    };
    for (const auto& [sql, into] : cases)
        EXPECT_EQ(resume::HasIntoWord(sql), into) << sql;
    EXPECT_EQ(resume::TypedStatementRefusal("SELECT * INTO NewTable FROM Tallywright"),
              "A statement with INTO writes its rows into a table or a file, so it cannot be run here.");
    EXPECT_EQ(resume::TypedStatementRefusal("DELETE FROM Tallywright"),
              "Only a statement that reads (SELECT) can be run here.");
    EXPECT_EQ(resume::TypedStatementRefusal("SELECT * FROM Tallywright WHERE FullName = 'into'"), "");
}

// What each brand's server would run decides: a text that hides INTO or a second statement from one
// reading is refused where the server reads it the other way, and a text that only looks alike runs.
TEST(TypedStatements, EachBrandReadsTheTextByItsOwnRules) {
    using common::DatabaseBrand;
    const std::string
        into = "A statement with INTO writes its rows into a table or a file, so it cannot be run here.",
        second = "Only one statement can be run here: nothing may follow its \";\".",
        reads = "Only a statement that reads (SELECT) can be run here.",
        library = "A statement that loads a library into the database cannot be run here.";
    // Between backticks a backslash escapes nothing, and "#" starts a comment to the line's end.
    const std::string backticks = "SELECT Id, FullName AS `\\` # '\nFROM Tallywright INTO OUTFILE '/tmp/x'";
    struct Case {
        std::string sql;
        DatabaseBrand brand;
        std::string refusal;
    } cases[] = {
        {backticks, DatabaseBrand::MySQL, into},
        {backticks, DatabaseBrand::Other, into},
        {"SELECT 1; DROP TABLE Tallywright", DatabaseBrand::MySQL, second},
        {"SELECT 1; DROP TABLE Tallywright", DatabaseBrand::SQLite, second},
        {"SELECT 1 -- ;\n; DROP TABLE Tallywright", DatabaseBrand::Oracle, second},
        // A server older than the number skips the text; a newer one runs it.
        {"SELECT 1 /*!99999 ' */ ; DROP TABLE Tallywright -- '", DatabaseBrand::MySQL, second},
        {"SELECT 1 /*M!100000 ; DROP TABLE Tallywright */", DatabaseBrand::MySQL, second},
        {"/*! DROP TABLE Tallywright */ SELECT 1", DatabaseBrand::MySQL, reads},
        // Brackets name a column on SQLite, so the quote inside opens nothing.
        {"SELECT [a'b] FROM Tallywright; DROP TABLE Tallywright --'", DatabaseBrand::SQLite, second},
        {"SELECT load_extension('/tmp/planted.so')", DatabaseBrand::SQLite, library},
        {"SELECT \"LOAD_EXTENSION\"('/tmp/planted.so')", DatabaseBrand::SQLite, library},
        {"SELECT Id FROM Tallywright;", DatabaseBrand::MySQL, ""},
        {"SELECT Id FROM Tallywright; -- all of them\n", DatabaseBrand::MySQL, ""},
        {"SELECT 'a;b', `c;d` FROM Tallywright # ; DROP TABLE Tallywright", DatabaseBrand::MySQL, ""},
        {"SELECT `a\\` FROM Tallywright", DatabaseBrand::MySQL, ""},
        {"SELECT Id --x\nFROM Tallywright", DatabaseBrand::MySQL, ""},
        {"SELECT [a;b] FROM Tallywright", DatabaseBrand::SqlServer, ""},
        {"SELECT \"x;y\", 'load_extension' FROM Tallywright", DatabaseBrand::Oracle, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resume::TypedStatementRefusal(c.sql, c.brand), c.refusal) << c.sql;
}

// The query tab's handling of a typed statement: refused, or run read-only; the names of the rows.
std::vector<std::string> Typed(QSqlDatabase& db, const std::string& sql) {
    std::vector<std::string> names;
    if (!resume::TypedStatementRefusal(sql, common::BrandOf(db)).empty())
        return names;
    try {
        resume::RunReadOnly(db, sql, [&](const QSqlQuery& q) {
            names.push_back(q.value("FullName").toString().toStdString());
        });
    } catch (const resume::DbFailure&) {
        names.push_back("refused by the database");
    }
    return names;
}

long long Rows(QSqlDatabase& db) {
    QSqlQuery q(db);
    return q.exec("SELECT COUNT(*) FROM Tallywright") && q.next() ? q.value(0).toLongLong() : -1;
}

struct OnMaria : ::testing::Test {
    QTemporaryDir folder;
    std::unique_ptr<consoletest::MariaDbServer> maria;
    consoletest::MariaConnections connections;
    void SetUp() override {
        maria = std::make_unique<consoletest::MariaDbServer>(folder.path() + "/maria");
        ASSERT_TRUE(maria->started()) << maria->log();
        // "MariaMulti": the same server through a driver that runs every statement of a text.
        consoletest::UseTestDataSources(folder.path(), maria->port(),
                                        consoletest::MariaSourceSection(maria->port())
                                            .replace("[Maria]", "[MariaMulti]")
                                            .replace("Password=", "Option=67108864\nPassword="));
        // A lock that is not granted is given up after a second.
        ASSERT_TRUE(maria->Sql("SET GLOBAL innodb_lock_wait_timeout = 1"));
        ASSERT_TRUE(maria->Sql("CREATE TABLE Tallywright (Id INT PRIMARY KEY, FullName VARCHAR(40)) ENGINE=InnoDB;"
                               "INSERT INTO Tallywright VALUES (1, 'Ann'), (2, 'Bo')",
                               "target"));
    }
    // A connection through the data source, as the resume tool opens one.
    QSqlDatabase Connect(const QString& name) { return connections.Open(name); }
};

TEST_F(OnMaria, ATypedStatementLocksAndWritesNothing) {
    QSqlDatabase queries = Connect("queries"), other = Connect("other");
    ASSERT_EQ(common::BrandOf(queries), common::DatabaseBrand::MySQL);
    const QString file = folder.path() + "/rows.txt";
    // What the query tab does with a typed statement: refuse it, or run it read-only.
    auto typed = [&](const std::string& sql) {
        std::vector<std::string> names;
        if (!resume::TypedStatementRefusal(sql).empty())
            return names;
        try {
            resume::RunReadOnly(queries, sql, [&](const QSqlQuery& q) {
                names.push_back(q.value("FullName").toString().toStdString());
            });
        } catch (const resume::DbFailure&) {
            names.push_back("refused by the database");
        }
        return names;
    };
    EXPECT_EQ(typed("SELECT Id, FullName FROM Tallywright ORDER BY Id"), (std::vector<std::string>{"Ann", "Bo"}));
    EXPECT_EQ(typed("SELECT Id, FullName FROM Tallywright FOR UPDATE"),
              std::vector<std::string>{"refused by the database"});
    // Shared locks may be taken in a read-only transaction; they end with it.
    EXPECT_EQ(typed("SELECT Id, FullName FROM Tallywright ORDER BY Id LOCK IN SHARE MODE"),
              (std::vector<std::string>{"Ann", "Bo"}));
    EXPECT_TRUE(typed("SELECT FullName INTO OUTFILE '" + file.toStdString() + "' FROM Tallywright").empty());
    EXPECT_FALSE(QFile::exists(file)) << "a file was written on the database server";
    // No row of them is held: another connection changes them at once.
    QSqlQuery change(other);
    EXPECT_TRUE(change.exec("UPDATE Tallywright SET FullName = 'Cy' WHERE Id = 2"))
        << change.lastError().text().toStdString();
    EXPECT_EQ(typed("SELECT Id, FullName FROM Tallywright ORDER BY Id"), (std::vector<std::string>{"Ann", "Cy"}));
}

TEST_F(OnMaria, NoOptionOfTheDriverLetsATypedStatementWriteOrDrop) {
    QSqlDatabase multi = QSqlDatabase::addDatabase("QODBC", "multi");
    multi.setDatabaseName("MariaMulti");
    ASSERT_TRUE(multi.open()) << multi.lastError().text().toStdString();
    {
        // The driver runs a second statement of a text: the danger is real through this source.
        QSqlQuery q(multi);
        ASSERT_TRUE(q.exec("SELECT 1; CREATE TABLE Spare (x INT)")) << q.lastError().text().toStdString();
        while (q.nextResult()) {
        }
        q.finish();
        EXPECT_TRUE(maria->Sql("SELECT COUNT(*) FROM Spare", "target")) << "the second statement did not run";
    }
    const QString file = folder.path() + "/names.txt";
    for (const std::string& sql :
         {"SELECT Id, FullName AS `\\` # '\nFROM Tallywright INTO OUTFILE '" + file.toStdString() + "'",
          std::string("SELECT Id, FullName FROM Tallywright; DROP TABLE Tallywright")}) {
        SCOPED_TRACE(sql);
        EXPECT_TRUE(Typed(multi, sql).empty());
        EXPECT_EQ(Rows(multi), 2);
        EXPECT_FALSE(QFile::exists(file)) << "a file was written on the database server";
    }
    multi.close();
    multi = QSqlDatabase();
    QSqlDatabase::removeDatabase("multi");
}

// SQLite through its ODBC driver: a typed statement neither loads a library nor drops a table.
TEST(TypedStatementsOnSqlite, ALibraryIsNotLoadedNorATableDropped) {
    QTemporaryDir folder;
    consoletest::UseTestDataSources(folder.path(), 0);
    const QString mark = folder.path() + "/loaded.txt";
    qputenv("VELMORA_PLANTED_MARK", mark.toLocal8Bit());
    {
        QSqlDatabase lite = QSqlDatabase::addDatabase("QODBC", "lite");
        lite.setDatabaseName("Lite");
        ASSERT_TRUE(lite.open()) << lite.lastError().text().toStdString();
        ASSERT_EQ(common::BrandOf(lite), common::DatabaseBrand::SQLite);
        QSqlQuery make(lite);
        ASSERT_TRUE(make.exec("CREATE TABLE Tallywright (Id INTEGER PRIMARY KEY, FullName TEXT)"));
        ASSERT_TRUE(make.exec("INSERT INTO Tallywright VALUES (1, 'Ann'), (2, 'Bo')"));
        const std::string planted = PLANTED_LIBRARY;
        for (const std::string& sql :
             {"SELECT load_extension('" + planted + "')",
              "SELECT \"load_extension\"('" + planted + "') AS FullName",
              std::string("SELECT Id, FullName FROM Tallywright; DROP TABLE Tallywright")}) {
            SCOPED_TRACE(sql);
            EXPECT_TRUE(Typed(lite, sql).empty());
            EXPECT_FALSE(QFile::exists(mark)) << "the library was loaded";
            EXPECT_EQ(Rows(lite), 2);
        }
        EXPECT_EQ(Typed(lite, "SELECT Id, FullName FROM Tallywright ORDER BY Id"),
                  (std::vector<std::string>{"Ann", "Bo"}));
        // The same statement run as it stands loads the library: the refusal is what keeps it out.
        QSqlQuery raw(lite);
        raw.exec(QString::fromStdString("SELECT load_extension('" + planted + "')"));
        EXPECT_TRUE(QFile::exists(mark)) << raw.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase("lite");
    qunsetenv("VELMORA_PLANTED_MARK");
}

} // namespace
