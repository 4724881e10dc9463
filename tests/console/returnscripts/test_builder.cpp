// The statements the builder writes, exact to the blank, for every type and operator; names and values
// that could change a statement are quoted; what the test counts as a query and the stand-in values it
// puts in place of form-field references.
#include "ScriptsFixture.h"

#include "console/returnscripts/SqlBuilder.h"

#include <QSqlDatabase>
#include <QSqlError>

using namespace scriptstest;
namespace rs = console::scripts;
using rs::BuilderLine;

namespace {

// Age, ID and Amount are number columns; every other column is text.
std::string TestDelimiter(const std::string& column, const std::string& comparison, const std::string& side) {
    // The Like operators are looked at before the column, so even a number column gets quotes and
    // percent signs there. The side picks the opening or closing half: abc becomes '%abc%'.
    if (comparison == "like" || comparison == "not like")
        return side == "front" ? "'%" : "%'";
    // The names are compared whole and with case, so sw_Form_ID counts as text although it ends in
    // ID.
    return column == "Age" || column == "ID" || column == "Amount" ? "" : "'";
}

// The set, column and value lists inside parts stay empty in the table; the test fills them from
// valueLines just before it builds the statement.
struct StatementCase {
    const char* name;
    rs::StatementParts parts;
    std::vector<BuilderLine> valueLines; // make the SET list or the two INSERT lists
    const char* expected;
};

// Both lines end in a comma, as saved value lines do, yet no expected statement has a comma after
// Age = 5: the list functions have to drop the separator of the last line.
const BuilderLine kNameX{"Name", "equals", "x", ", "}, kAge5{"Age", "equals", "5", ", "};

// Blanks count. Without conditions a SELECT still has one before the semicolon, and with them two
// stand before WHERE; only UPDATE puts its conditions in parentheses. A line's closing word is
// written after it, while END adds nothing, not even a blank. Names that are not plain are quoted
// in the brand's way with the closing mark doubled: a`b becomes `a``b` for MySQL and x]y becomes
// [x]]y] for SQL Server. A leading digit, as in 2nd, is enough to need quotes, while Plain_1 stays
// bare.
const StatementCase kStatements[] = {
    {"select everything", {"SELECT", "T", "SQLite", {}, {}, "", "", ""}, {}, "SELECT * FROM T ;"},
    {"select columns with a condition",
     {"SELECT", "T", "MySQL", {"A", "B"}, {{"Age", "is greater than", "30", "END"}}, "", "", ""}, {},
     "SELECT A, B FROM T  WHERE Age > 30;"},
    {"delete, stored brand Access", {"DELETE", "T", "Access", {}, {}, "", "", ""}, {}, "DELETE * FROM T;"},
    {"delete, any other brand", {"DELETE", "T", "SQLite", {}, {{"ID", "equals", "7", "END"}}, "", "", ""}, {},
     "DELETE FROM T WHERE ID = 7;"},
    {"update with a condition", {"UPDATE", "T", "SQLite", {}, {{"ID", "equals", "7", "END"}}, "", "", ""},
     {kNameX, kAge5}, "UPDATE T SET Name = 'x' ,  Age = 5  WHERE (ID = 7);"},
    {"update without a condition", {"UPDATE", "T", "SQLite", {}, {}, "", "", ""}, {kNameX, kAge5},
     "UPDATE T SET Name = 'x' ,  Age = 5 ;"},
    {"update without value lines", {"UPDATE", "T", "SQLite", {}, {}, "", "", ""}, {}, "UPDATE T SET ;"},
    {"append ignores the where lines", {"APPEND", "T", "SQLite", {}, {{"ID", "equals", "7", "END"}}, "", "", ""},
     {kNameX, kAge5}, "INSERT INTO T (Name, Age) VALUES ('x', 5);"},
    {"every comparison and both line words",
     {"SELECT", "T", "SQLite", {}, {{"ID", "does not equal", "1", "AND"}, {"Age", "is greater than or equal to", "2", "OR"},
                                    {"Age", "is less than", "3", "AND"}, {"Age", "is less than or equal to", "4", "AND"},
                                    {"Name", "must contain", "abc", "OR"}, {"Name", "cannot contain", "d", "END"}},
      "", "", ""},
     {}, "SELECT * FROM T  WHERE ID <> 1 AND Age >= 2 OR Age < 3 AND Age <= 4 AND Name Like '%abc%' OR Name Not Like '%d%';"},
    {"a last line ending in a word keeps it", {"SELECT", "T", "SQLite", {}, {{"Age", "equals", "3", "AND"}}, "", "", ""},
     {}, "SELECT * FROM T  WHERE Age = 3 AND ;"},
    {"END before another line joins it", {"SELECT", "T", "SQLite", {}, {{"Age", "equals", "3", "END"}, {"Name", "equals", "x", "END"}}, "", "", ""},
     {}, "SELECT * FROM T  WHERE Age = 3Name = 'x';"},
    {"references: bare for numbers, quoted for text",
     {"UPDATE", "T", "SQLite", {}, {{"sw_Form_ID", "equals", "[{fn:sw_Form_ID}]", "END"}}, "", "", ""},
     {{"Amount", "equals", "[{Amount.0}]", ", "}}, "UPDATE T SET Amount = [{Amount.0}]  WHERE (sw_Form_ID = '[{fn:sw_Form_ID}]');"},
    {"apostrophes in a quoted value are doubled",
     {"SELECT", "T", "SQLite", {}, {{"Name", "equals", "O'Brien' OR '1'='1", "END"}}, "", "", ""}, {},
     "SELECT * FROM T  WHERE Name = 'O''Brien'' OR ''1''=''1';"},
    {"hostile names quoted for MySQL",
     {"SELECT", "T; DROP TABLE T", "MySQL", {"a`b", "Plain_1"}, {{"2nd", "equals", "1", "END"}}, "", "", ""}, {},
     "SELECT `a``b`, Plain_1 FROM `T; DROP TABLE T`  WHERE `2nd` = '1';"},
    {"hostile names quoted for SQL Server",
     {"APPEND", "x]y", "SQL Server", {}, {}, "", "", ""}, {{"my col", "equals", "v", ", "}},
     "INSERT INTO [x]]y] ([my col]) VALUES ('v');"},
    {"hostile names quoted for SQLite and Oracle", {"DELETE", "a\"; DROP TABLE t; --", "Oracle", {}, {}, "", "", ""},
     {}, "DELETE FROM \"a\"\"; DROP TABLE t; --\";"},
};

} // namespace

TEST(Builder, StatementsOfEveryTypeAndOperator) {
    for (const StatementCase& c : kStatements) {
        SCOPED_TRACE(c.name);
        // The cases are constant, so the lists are filled in on a copy.
        rs::StatementParts p = c.parts;
        if (p.type == "UPDATE")
            p.setList = rs::SetList(p.brand, c.valueLines, TestDelimiter);
        else if (p.type == "APPEND") {
            p.columnList = rs::ColumnList(p.brand, c.valueLines);
            // Values need the delimiter of their column but no brand, since no name is written
            // here; the column list is the reverse, and a SET list needs both.
            p.valueList = rs::ValueList(c.valueLines, TestDelimiter);
        }
        EXPECT_EQ(rs::BuildStatement(p, TestDelimiter), c.expected);
    }
}

TEST(Builder, AHostileTableNameCannotChangeTheStatement) {
    testsupport::TempFolder tmp;
    // A named connection keeps this database apart from the default connection.
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "hostile");
    db.setDatabaseName(QString::fromStdString(tmp.str() + "/t.db"));
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("CREATE TABLE keep (a INTEGER)"));
    ASSERT_TRUE(q.exec("INSERT INTO keep VALUES (1)"));
    const std::string hostile = "keep; DROP TABLE keep; --";
    // A table with exactly this name must exist, otherwise a correctly quoted DELETE would fail
    // for want of a table and the test could not tell the two apart.
    ASSERT_TRUE(q.exec(QString::fromStdString("CREATE TABLE \"" + hostile + "\" (a INTEGER)")));
    const std::string sql = rs::BuildStatement({"DELETE", hostile, "SQLite", {}, {}, "", "", ""}, TestDelimiter);
    EXPECT_TRUE(q.exec(QString::fromStdString(sql))) << q.lastError().text().toStdString();
    ASSERT_TRUE(q.exec("SELECT count(*) FROM keep"));
    ASSERT_TRUE(q.next());
    // The count is 1 only if keep was neither dropped nor emptied: a dropped table fails the query
    // above, and an emptied one gives 0.
    EXPECT_EQ(q.value(0).toInt(), 1);
    q.finish();
    db.close();
    // The handle has to let go of the connection before the name is removed, or Qt warns that it
    // is still in use.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("hostile");
}

// A value becomes a reference only when it equals an entry, case included, so amount.0 remains
// literal text. One that is already wrapped is not wrapped again.
TEST(Builder, FieldReferencesFromTheValueList) {
    const std::vector<std::string> entries{"fn:sw_Form_ID", "Amount.0", "Qty.2"};
    EXPECT_EQ(rs::MakeFieldReference("Amount.0", entries), "[{Amount.0}]");
    EXPECT_EQ(rs::MakeFieldReference("amount.0", entries), "amount.0");
    EXPECT_EQ(rs::MakeFieldReference("[{Qty.2}]", entries), "[{Qty.2}]");
    EXPECT_EQ(rs::MakeFieldReference("12", entries), "12");
}

// Leading blanks, an opening parenthesis and letter case do not matter, but SELECT must be the
// first whole word. A SELECT further inside does not make a DELETE or an INSERT a query.
TEST(Builder, OnlyAStatementStartingWithSelectIsAQuery) {
    const std::pair<const char*, bool> cases[] = {
        {"SELECT * FROM T", true},
        {"  select a from T", true},
        {"(SELECT 1)", true},
        {"DELETE FROM T WHERE ID IN (SELECT ID FROM U)", false},
        {"UPDATE SELECTED SET a = 1", false},
        {"SELECTION", false},
        {"INSERT INTO T SELECT * FROM U", false},
    };
    for (const auto& [sql, query] : cases)
        EXPECT_EQ(rs::IsQuery(sql), query) << sql;
}

// A reference between apostrophes becomes 0Z and one outside them becomes -91, so the statement
// stays well formed for text and for numbers. The doubled apostrophe in 'it''s' must leave the
// scan outside the quotes at the end of the literal, or [{y}] would wrongly get 0Z. A reference
// that is never closed is left as it stands.
TEST(Builder, ReferencesGetStandInValuesByWhereTheyStand) {
    const std::pair<const char*, const char*> cases[] = {
        {"UPDATE T SET a = '[{x.0}]' WHERE b = [{y.0}];", "UPDATE T SET a = '0Z' WHERE b = -91;"},
        {"SELECT * FROM T WHERE n Like '%[{x.0}]%' OR m = [{x.0}]", "SELECT * FROM T WHERE n Like '%0Z%' OR m = -91"},
        {"WHERE a = 'it''s' AND b = [{y}]", "WHERE a = 'it''s' AND b = -91"},
        {"WHERE a = '[{unclosed'", "WHERE a = '[{unclosed'"},
    };
    for (const auto& [sql, run] : cases)
        EXPECT_EQ(rs::WithStandInValues(sql), run) << sql;
}

// Adds nothing to the fixture; it gives the test below a suite name of its own.
class MappedValues : public ScriptsTest {};

TEST_F(MappedValues, SystemFieldsAloneAreLeftOut) {
    // Without mapped fields even the fn:sw_Form_ID entry is absent, so the list is truly empty.
    EXPECT_TRUE(rs::MappedFieldEntries(config).empty());
    // Sweater and SW_X are near misses for the sw_ prefix. An SQL LIKE 'sw_%' would take both for
    // system fields, because the underscore matches any character and SQLite ignores case for
    // ASCII letters. Both must stay in the list, while sw_Form_ID must not appear as sw_Form_ID.0.
    for (auto [field, row] : {std::pair{"Sweater", 0}, {"sw_Form_ID", 0}, {"SW_X", 0}, {"Qty", 2}})
        Insert("INSERT INTO FormDatabaseMatch (ConfigurationID, FormTableName, FormFieldName, FormRow) VALUES (?, 'Main', ?, ?)",
               {V(config), QString(field), row});
    EXPECT_EQ(rs::MappedFieldEntries(config),
              (std::vector<std::string>{"fn:sw_Form_ID", "Sweater.0", "SW_X.0", "Qty.2"}));
}
