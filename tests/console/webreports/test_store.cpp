// Report definitions in the workflow database: the basic report made from a mapping, the snapshot a
// run takes of it, and deletes that take the rows below with them.
#include "ReportFixture.h"

#include "console/webreports/ReportLists.h"
#include "console/webreports/ReportStore.h"
#include "console/webreports/ReportTableStore.h"

#include <QSqlRecord>

using namespace reporttest;
namespace rp = console::reports;

namespace {

// Starts each test without a report, so that the numbers in the names of basic reports begin at 1.
// Map supplies the form mapping a basic report is made from, and Rows reads the stored result back
// in a form that is easy to compare.
class Store : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        console::RunWorkflow("DELETE FROM Reports"); // the configuration starts without a report
    }
    // Adds one mapped form field to configuration 1. The parent and matched flags are stored as -1
    // or 0, and a report is expected to leave out rows that are not matched.
    void Map(const std::string& table, const std::string& column, int row, bool parent, bool matched = true) {
        console::RunWorkflow("INSERT INTO FormDatabaseMatch (ConfigurationID, DB_Table, DB_FieldName, FormRow, "
                             "IsParentTable, IsMatched) VALUES (1, ?, ?, ?, ?, ?)",
                             {QString::fromStdString(table), QString::fromStdString(column), row, parent ? -1 : 0,
                              matched ? -1 : 0});
    }
    // Turns each row into one text with bars between its columns. NULL and an empty text look the
    // same, so an unset last column shows as a closing bar. Letters come out as UTF-8.
    std::vector<std::string> Rows(const QString& sql, std::initializer_list<QVariant> values = {}) {
        std::vector<std::string> out;
        QSqlQuery q = console::RunWorkflow(sql, values);
        while (q.next()) {
            std::string row;
            for (int i = 0; i < q.record().count(); ++i)
                row += (i ? "|" : "") + q.value(i).toString().toStdString();
            out.push_back(row);
        }
        return out;
    }
};

// The parent table comes first and then the children by name, so NOTES stands before ORDER_ITEMS
// although it was mapped later. Fields are sorted by column in the same way, AMOUNT before NAME.
// Two form fields on one column stay two report fields, and the table title is made from the name:
// ORDER_ITEMS becomes "Order Items".
TEST_F(Store, BasicReportFromAParentAndTwoChildren) {
    console::RunWorkflow("UPDATE Configurations SET FrontEndDomain = 'http://h/orders', FrontEndTargetDirectory = NULL");
    Map("ORDERS", "NAME", 0, true);
    Map("ORDERS", "AMOUNT", 0, true);
    Map("ORDER_ITEMS", "ITEM", 1, false);
    Map("ORDER_ITEMS", "ITEM", 1, false); // two form fields on one column
    Map("NOTES", "TEXT", 1, false);
    Map("LOST", "X", 1, false, false);    // not matched: no table
    const rp::BasicReport first = rp::MakeBasicReport(1);
    // The second call finds Orders_1 taken and moves on to Orders_2, with an id of its own.
    const rp::BasicReport second = rp::MakeBasicReport(1);
    EXPECT_EQ(first.name, "Orders_1");
    EXPECT_EQ(first.title, "Basic Report for Orders_1");
    EXPECT_EQ(second.name, "Orders_2");
    EXPECT_GT(second.reportId, first.reportId);
    EXPECT_EQ(Rows("SELECT REPORT_NAME, REPORT_TITLE, REPORT_DOMAIN, REPORT_TARGET FROM Reports WHERE REPORT_ID = ?",
                   {QVariant(static_cast<qlonglong>(first.reportId))}),
              std::vector<std::string>{"Orders_1|Basic Report for Orders_1|http://h/orders|"});
    // Ordering by id shows the order in which the rows were made. Each child is tied to the parent
    // by the same column on both sides, while the parent has no related table.
    EXPECT_EQ(Rows("SELECT RT_TABLE_NAME, RT_TABLE_TITLE, RT_TYPE, RT_RELATED_TABLE, RT_LOCAL_JOIN_FIELD, "
                   "RT_FOREIGN_JOIN_FIELD FROM ReportTables WHERE RT_REPORT_ID = ? ORDER BY REPORT_TABLE_ID",
                   {QVariant(static_cast<qlonglong>(first.reportId))}),
              (std::vector<std::string>{"ORDERS|Orders|Parent|||",
                                        "NOTES|Notes|Child|ORDERS|sw_Name_of_Returned_Form|sw_Name_of_Returned_Form",
                                        "ORDER_ITEMS|Order Items|Child|ORDERS|sw_Name_of_Returned_Form|"
                                        "sw_Name_of_Returned_Form"}));
    // Chosen, shown, without a display order: in the tree, not yet in the report.
    EXPECT_EQ(Rows("SELECT RT_TABLE_NAME, RTF_COL_NAME, RTF_COL_HEADER, RTF_COL_ORDER, RTF_VISIBLE, RTF_IS_SELECTED, "
                   "RTF_PARAM_VALUE_1 FROM qReportTableFields WHERE REPORT_ID = ? ORDER BY REPORT_TABLE_FIELD_ID",
                   {QVariant(static_cast<qlonglong>(first.reportId))}),
              (std::vector<std::string>{"ORDERS|AMOUNT|AMOUNT||Show|-1|", "ORDERS|NAME|NAME||Show|-1|",
                                        "NOTES|TEXT|TEXT||Show|-1|", "ORDER_ITEMS|ITEM|ITEM||Show|-1|",
                                        "ORDER_ITEMS|ITEM|ITEM||Show|-1|"}));
}

// The texts a report takes from its configuration and its editor keep their accented letters, and the
// next report's name is found among the names the store wrote.
TEST_F(Store, AccentedTextsAreStoredAsTheyRead) {
    console::RunWorkflow(QString::fromUtf8("UPDATE Configurations SET ConfigName = 'Café', "
                                           "FrontEndDomain = 'http://h/crème', FrontEndTargetDirectory = '/srv/Bücher'"));
    Map("ORDERS", "NAME", 0, true);
    const rp::BasicReport first = rp::MakeBasicReport(1);
    const rp::BasicReport second = rp::MakeBasicReport(1);
    // The returned name holds é as the single byte E9, while Rows gives the UTF-8 of the database.
    // The suffix 2 below proves that the two forms were matched: a name converted wrongly would
    // not be found, and the second report would be _1 again.
    EXPECT_EQ(first.name, "Caf\xE9_1");
    EXPECT_EQ(second.name, "Caf\xE9_2");
    EXPECT_EQ(Rows("SELECT REPORT_NAME, REPORT_TITLE, REPORT_DOMAIN, REPORT_TARGET FROM Reports WHERE REPORT_ID = ?",
                   {QVariant(static_cast<qlonglong>(first.reportId))}),
              std::vector<std::string>{"Café_1|Basic Report for Café_1|http://h/crème|/srv/Bücher"});

    const std::vector<std::string> tables =
        Rows("SELECT REPORT_TABLE_ID FROM ReportTables WHERE RT_REPORT_ID = ?",
             {QVariant(static_cast<qlonglong>(first.reportId))});
    ASSERT_EQ(tables.size(), 1u);
    const long table = std::stol(tables[0]);
    // The literal is cut after \xFC because "be" are hexadecimal digits too and would be read as
    // part of the escape.
    rp::SaveReportTable(table, {"ORDERS", "Bestellungen \xFC" "ber", "Parent", "", "", ""});
    EXPECT_EQ(Rows("SELECT RT_TABLE_TITLE FROM ReportTables WHERE REPORT_TABLE_ID = ?",
                   {QVariant(static_cast<qlonglong>(table))}),
              std::vector<std::string>{"Bestellungen über"});
}

// A child needs a parent to be joined to. Without one its table row is still stored, but with no
// related table and no fields, and the caller can tell from parents being 0.
TEST_F(Store, NoParentLeavesTheTablesWithoutFields) {
    Map("ITEMS", "ITEM", 1, false);
    const rp::BasicReport r = rp::MakeBasicReport(1);
    EXPECT_EQ(r.parents, 0);
    EXPECT_EQ(Rows("SELECT RT_TYPE, RT_RELATED_TABLE FROM ReportTables WHERE RT_REPORT_ID = ?",
                   {QVariant(static_cast<qlonglong>(r.reportId))}),
              std::vector<std::string>{"Child|"});
    EXPECT_TRUE(Rows("SELECT * FROM ReportTableFields").empty());
}

TEST_F(Store, DeletesTakeTheRowsBelowAndNewIdsAreTheInsertsOwn) {
    // Ids past 16 bits stay whole, and a later report never inherits an earlier one's rows.
    console::RunWorkflow("UPDATE sqlite_sequence SET seq = 40000 WHERE name IN ('Reports', 'ReportTables')");
    Map("ORDERS", "NAME", 0, true);
    Map("ITEMS", "ITEM", 1, false);
    const rp::BasicReport r = rp::MakeBasicReport(1);
    EXPECT_GT(r.reportId, 40000);
    const QVariant id(static_cast<qlonglong>(r.reportId));
    const std::vector<std::string> items =
        Rows("SELECT REPORT_TABLE_ID FROM ReportTables WHERE RT_REPORT_ID = ? AND RT_TYPE = 'Child'", {id});
    ASSERT_EQ(items.size(), 1u);
    // Deleting the child table must take its ITEM field along and leave the parent's NAME alone.
    rp::DeleteReportTable(std::stol(items[0]));
    EXPECT_EQ(Rows("SELECT RTF_COL_NAME FROM qReportTableFields WHERE REPORT_ID = ?", {id}),
              std::vector<std::string>{"NAME"});
    // Deletes the report while its parent table and field still exist, so both levels below it are
    // put to the test.
    rp::DeleteReport(r.reportId);
    EXPECT_TRUE(Rows("SELECT * FROM ReportTables WHERE RT_REPORT_ID = ?", {id}).empty());
    EXPECT_TRUE(Rows("SELECT * FROM ReportTableFields").empty());
    // Exactly one ITEM and one NAME are expected. Rows left from the deleted report would appear
    // here as extra ones if they were tied to the new id.
    const rp::BasicReport next = rp::MakeBasicReport(1);
    EXPECT_EQ(Rows("SELECT RTF_COL_NAME FROM qReportTableFields WHERE REPORT_ID = ? ORDER BY RTF_COL_NAME",
                   {QVariant(static_cast<qlonglong>(next.reportId))}),
              (std::vector<std::string>{"ITEM", "NAME"}));
}

// TableText and FieldText list one member of every row and close each value with a bar. Item k of
// each text therefore belongs to the same row, which holds only as long as empty values keep their
// place.
TEST_F(Store, SnapshotKeepsRowsAlignedAndTextsForPublishing) {
    // SetUp deleted the report that the fixture's member named, so a new one is set before Table
    // and Field add rows to it.
    report = console::RunWorkflow("INSERT INTO Reports (REPORT_NAME) VALUES ('r')").lastInsertId().toLongLong();
    const long orders = Table("ORDERS", "Parent", "Orders");
    const long items = Table("ITEMS", "Child", "Items", "F", "F");
    Field(orders, {"NAME", "Name", "001", "Show", "Sum"});
    Field(items, {"ITEM", "", "", "Hide"});
    // This row is written directly to leave the header NULL and the visibility out. The snapshot
    // must show them as an empty text and as "Show".
    console::RunWorkflow("INSERT INTO ReportTableFields (RTF_TABLE_ID, RTF_COL_NAME, RTF_COL_HEADER, RTF_IS_SELECTED) "
                         "VALUES (?, 'PRICE', NULL, 0)",
                         {QVariant(static_cast<qlonglong>(items))});
    rp::ReportLists lists;
    lists.Load(report);
    EXPECT_EQ(lists.TableText(&rp::ReportTableRow::name), "ORDERS|ITEMS|");
    // ORDERS has no join column, yet its empty item stays in front, so F remains the second item
    // like ITEMS in the names.
    EXPECT_EQ(lists.TableText(&rp::ReportTableRow::foreignJoin), "|F|");
    EXPECT_EQ(lists.FieldText(&rp::ReportFieldRow::table), "ORDERS|ITEMS|ITEMS|");
    EXPECT_EQ(lists.FieldText(&rp::ReportFieldRow::column), "NAME|ITEM|PRICE|");
    EXPECT_EQ(lists.FieldText(&rp::ReportFieldRow::header), "Name|||");
    EXPECT_EQ(lists.FieldText(&rp::ReportFieldRow::visible), "Show|Hide|Show|");
    EXPECT_EQ(lists.FieldText(&rp::ReportFieldRow::sumOption), "Sum|||");
    EXPECT_EQ(lists.GetTableTitle("ITEMS"), "Items");
    // Visibility is looked up by table and column together. NAME belongs to ORDERS, so asking for
    // it under ITEMS gives 0, the answer for a field that is not there.
    EXPECT_EQ(lists.GetVisibility("ITEMS", "PRICE"), 1);
    EXPECT_EQ(lists.GetVisibility("ITEMS", "NAME"), 0);
    // ORDERS counts as having math because its NAME field carries the option Sum; no field of
    // ITEMS has one.
    EXPECT_TRUE(lists.TableHasMath("ORDERS"));
    EXPECT_FALSE(lists.TableHasMath("ITEMS"));
    const long empty = console::RunWorkflow("INSERT INTO Reports (REPORT_NAME) VALUES ('e')").lastInsertId().toLongLong();
    // Loading again replaces the earlier snapshot. A report without rows gives empty texts,
    // without even a closing bar.
    lists.Load(empty);
    EXPECT_EQ(lists.FieldText(&rp::ReportFieldRow::column), "");
    EXPECT_EQ(lists.TableText(&rp::ReportTableRow::name), "");
}

} // namespace
