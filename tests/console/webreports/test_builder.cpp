// The SELECT texts a report's definition gives: delimiters by column type and brand, filters joined by
// conjunction and " AND ", the child join and ORDER BY, and the values and names it refuses.
#include "ReportFixture.h"

#include "console/webreports/ReportError.h"
#include "console/webreports/ReportSql.h"

using namespace reporttest;
namespace rp = console::reports;

namespace {

// Tests write a definition into the workflow database, load it into lists and compare the
// statement built from it. Apart from the last test, the statements are compared as text and not
// run.
class Builder : public ReportTest {
protected:
    rp::ReportLists lists;
    void SetUp() override {
        ReportTest::SetUp();
        Target("CREATE TABLE ORDERS (sw_Name_of_Returned_Form TEXT, NAME TEXT, AMOUNT REAL, QTY INTEGER, NOTE TEXT)");
        Target("CREATE TABLE ITEMS (sw_Name_of_Returned_Form TEXT, ITEM TEXT, PRICE REAL)");
        Mapped("ORDERS", "QTY", "I"); // AMOUNT's type comes from the target table
    }
    // Loads the lists again on each call, so rows written since the last one count. The brand
    // affects how the text is built; the schema is still read from the SQLite target, which is how
    // the MySQL cases work without a server.
    std::string Parent(long table, const std::vector<std::string>& joins = {}, const std::string& brand = "SQLite") {
        lists.Load(report);
        rp::TargetSchema schema(target);
        return rp::ReportSqlBuilder(lists, schema, brand, report).ParentSQLBuilder("ORDERS", table, joins);
    }
};

TEST_F(Builder, ParentTextsFollowTypesOperatorsAndBrands) {
    struct Case {
        const char* what;
        std::vector<FieldSpec> fields;
        const char* brand;
        const char* sql;
    };
    // Some results hang on exact spelling. Lower-case like wraps the value in %, while LIKE does
    // not. The sort "ascending" gives ASC, but "Ascending " with its trailing blank gives DESC. In
    // the MySQL case the value a\' becomes a\\'': with the backslash left single, MySQL would take
    // it as escaping the quote after it. A field without an order loses its filter along with its
    // column, so NOTE = x leaves no WHERE.
    const Case cases[] = {
        {"text column, = touches the quote", {{"NAME", "", "001", "Show", "", "", "=", "Ann"}}, "SQLite",
         "SELECT NAME FROM ORDERS WHERE  NAME ='Ann';"},
        {"like gets % on every brand", {{"NAME", "", "001", "Show", "", "", "like", "A"}}, "SQLite",
         "SELECT NAME FROM ORDERS WHERE  NAME like'%A%';"},
        {"not like", {{"NAME", "", "001", "Show", "", "", "not like", "A"}}, "MySQL",
         "SELECT NAME FROM ORDERS WHERE  NAME not like'%A%';"},
        {"LIKE in capitals keeps plain quotes", {{"NAME", "", "001", "Show", "", "", "LIKE", "A"}}, "SQLite",
         "SELECT NAME FROM ORDERS WHERE  NAME LIKE'A';"},
        {"mapped integer and probed real stand bare",
         {{"QTY", "", "001", "Show", "", "", ">", "3"}, {"AMOUNT", "", "002", "Show", "", "", "<=", "7.5"}}, "SQLite",
         "SELECT QTY, AMOUNT FROM ORDERS WHERE  QTY >3 AND AMOUNT <=7.5;"},
        {"two parameters of one field",
         {{"QTY", "", "001", "Show", "", "", ">", "1", "Or", "<", "9"}}, "SQLite",
         "SELECT QTY FROM ORDERS WHERE  QTY >1 Or QTY <9;"},
        {"a prompt token stays between the delimiters",
         {{"NAME", "", "001", "Show", "", "", "=", "{Prompt01}"}, {"QTY", "", "002", "Show", "", "", "=", "{Prompt02}"}},
         "SQLite", "SELECT NAME, QTY FROM ORDERS WHERE  NAME ='{Prompt01}' AND QTY ={Prompt02};"},
        {"apostrophes doubled", {{"NAME", "", "001", "Show", "", "", "=", "O'Brien"}}, "SQLite",
         "SELECT NAME FROM ORDERS WHERE  NAME ='O''Brien';"},
        {"MySQL doubles backslashes too", {{"NAME", "", "001", "Show", "", "", "=", "a\\' OR 1=1 -- "}}, "MySQL",
         "SELECT NAME FROM ORDERS WHERE  NAME ='a\\\\'' OR 1=1 -- ';"},
        {"sorts follow display order, not the order chosen",
         {{"NAME", "", "002", "Show", "", "Descending"}, {"QTY", "", "001", "Show", "", "ascending"},
          {"NOTE", "", "003"}, {"AMOUNT", "", "004", "Show", "", "Ascending "}},
         "SQLite", "SELECT QTY, NAME, NOTE, AMOUNT FROM ORDERS  ORDER BY QTY ASC, NAME DESC, AMOUNT DESC;"},
        {"unordered fields take no part", {{"NAME", "", "001"}, {"NOTE", "", "", "Show", "", "", "=", "x"}}, "SQLite",
         "SELECT NAME FROM ORDERS ;"},
    };
    for (const Case& c : cases) {
        // Definitions of the previous case are removed, so the report holds one table with this
        // case's fields alone. The report row itself stays and is reused.
        console::RunWorkflow("DELETE FROM ReportTableFields");
        console::RunWorkflow("DELETE FROM ReportTables");
        const long t = Table("ORDERS", "Parent");
        for (const FieldSpec& f : c.fields)
            Field(t, f);
        EXPECT_EQ(Parent(t, {}, c.brand), c.sql) << c.what;
    }
}

// Uses one builder for a child with filters, a child without ordered fields and the parent, all
// loaded from the same report.
TEST_F(Builder, ChildJoinsByTokenAndParentListsJoinColumnsFirst) {
    const long parent = Table("ORDERS", "Parent");
    Field(parent, {"NAME", "", "001", "Show", "", "Ascending"});
    const long child = Table("ITEMS", "Child", "", "sw_Name_of_Returned_Form", "sw_Name_of_Returned_Form");
    Field(child, {"ITEM", "", "002", "Show", "", "", "like", "pen", "And", "<>", "x"});
    // Written after ITEM but ordered 001, so PRICE comes first in both the column list and the
    // filters.
    Field(child, {"PRICE", "", "001", "Show", "", "Descending", ">", "2"});
    // A second child on the same target table; the table id, not the name, decides whose fields
    // are used.
    const long unordered = Table("ITEMS", "Child");
    Field(unordered, {"ITEM", "", ""});
    lists.Load(report);
    rp::TargetSchema schema(target);
    rp::ReportSqlBuilder b(lists, schema, "SQLite", report);
    // The join condition opens the WHERE clause and the filters follow it. The token stays in the
    // text, to be replaced later by a parent row's join value. ITEM's two filters are linked by
    // its own conjunction "And", while separate fields are linked by " AND ".
    EXPECT_EQ(b.ChildSQLBuilder("ITEMS", child, "sw_Name_of_Returned_Form"),
              "SELECT PRICE, ITEM FROM ITEMS  WHERE sw_Name_of_Returned_Form = '{MERGE_FOREIGN_KEY_VALUE}' AND  "
              "PRICE >2 AND ITEM like'%pen%' And ITEM <>'x' ORDER BY PRICE DESC;");
    // With no ordered field there is nothing to select, and the result is an empty string instead
    // of a statement.
    EXPECT_EQ(b.ChildSQLBuilder("ITEMS", unordered, "sw_Name_of_Returned_Form"), "");
    // The join column is selected although the parent has no field entry for it, and it goes ahead
    // of the ordered columns.
    EXPECT_EQ(b.ParentSQLBuilder("ORDERS", parent, {"sw_Name_of_Returned_Form"}),
              "SELECT sw_Name_of_Returned_Form, NAME FROM ORDERS  ORDER BY NAME ASC;");
}

// Names, operators and bare numbers go into the statement without quotes, so the builder checks
// them and throws ReportError. The four cases cover an unknown table, an unknown column, a
// non-numeric value for the integer QTY and an operator that is not on the list.
TEST_F(Builder, RefusesWhatCouldChangeTheStatement) {
    struct Case {
        const char* table;
        FieldSpec field;
        const char* message;
    };
    const Case cases[] = {
        {"ORDERS; DROP TABLE ORDERS", {"NAME", "", "001"},
         "The table or view ORDERS; DROP TABLE ORDERS is not in the target database."},
        {"ORDERS", {"NAME, 1 AS X", "", "001"}, "The column NAME, 1 AS X is not in ORDERS."},
        {"ORDERS", {"QTY", "", "001", "Show", "", "", "=", "1 OR 1=1"}, "The value of QTY must be a number."},
        {"ORDERS", {"NAME", "", "001", "Show", "", "", "= 1 OR NAME =", "x"},
         "The filter = 1 OR NAME = of NAME is not one of the report's operators."},
    };
    for (const Case& c : cases) {
        // Table rows of earlier cases stay in the report; passing the new id t keeps them apart.
        console::RunWorkflow("DELETE FROM ReportTableFields");
        const long t = Table(c.table, "Parent");
        Field(t, c.field);
        lists.Load(report);
        rp::TargetSchema schema(target);
        try {
            rp::ReportSqlBuilder(lists, schema, "SQLite", report).ParentSQLBuilder(c.table, t, {});
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here, and GoogleTest reports it as a failure.
            ADD_FAILURE() << c.message;
        } catch (const rp::ReportError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// Runs the built text, to show that the doubled apostrophe is read back as one and matches the
// stored name.
TEST_F(Builder, ApostropheLiteralRunsOnTheTarget) {
    Target("INSERT INTO ORDERS (NAME, QTY) VALUES ('O''Brien', 2), ('Other', 3)");
    const long t = Table("ORDERS", "Parent");
    Field(t, {"NAME", "", "001", "Show", "", "", "=", "O'Brien"});
    // Has no filter; it is there as the second selected column, read below as value(1).
    Field(t, {"QTY", "", "002"});
    QSqlQuery q(target);
    ASSERT_TRUE(q.exec(QString::fromStdString(Parent(t)))) << q.lastError().text().toStdString();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "O'Brien");
    EXPECT_EQ(q.value(1).toInt(), 2);
    // The row named Other must have been filtered out.
    EXPECT_FALSE(q.next());
}

} // namespace
