// Typed statements of the query tab: the word INTO outside quoted text found however the quotes, escapes
// and comments of a brand read, and on a MariaDB resume database through its ODBC driver a typed
// statement that could lock rows or write a file changes nothing.
#include "tests/console/core/MariaDb.h"

#include "resume/reporter/ReporterData.h"

#include "common/DatabaseFault.h"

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

struct OnMaria : ::testing::Test {
    QTemporaryDir folder;
    std::unique_ptr<consoletest::MariaDbServer> maria;
    consoletest::MariaConnections connections;
    void SetUp() override {
        maria = std::make_unique<consoletest::MariaDbServer>(folder.path() + "/maria");
        ASSERT_TRUE(maria->started()) << maria->log();
        consoletest::UseTestDataSources(folder.path(), maria->port());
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

} // namespace
