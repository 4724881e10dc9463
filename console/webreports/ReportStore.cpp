/*
 * Creates report definitions from a configuration's form mapping and deletes them with the rows
 * below. MakeBasicReport writes top down, first the report, then its tables, then their fields,
 * because each level stores the generated id of the one above. The deletes run bottom up inside
 * InWorkflowTransaction, which also serves other code whose changes must succeed or fail together.
 */
#include "console/webreports/ReportStore.h"

#include "console/core/Workflow.h"
#include "common/text/Text.h"

#include <QSqlQuery>
#include <QVariant>
#include <functional>

namespace console::reports {

namespace {

using common::FromAnsi;

// QVariant has no constructor for long, so the id is converted to qlonglong first.
QVariant Id(long id) {
    return QVariant(static_cast<qlonglong>(id));
}

long InsertedId(const QSqlQuery& q) {
    return static_cast<long>(q.lastInsertId().toLongLong());
}

std::string TableTitle(std::string table) {
    for (char& c : table)
        if (c == '_')
            c = ' ';
    return common::ProperCase(table);
}

} // namespace

void InWorkflowTransaction(const std::function<void()>& steps) {
    QSqlDatabase db = WorkflowConnection();
    if (!db.transaction())
        throw DatabaseError("The workflow database cannot begin a transaction.");
    // Catches everything, not just std::exception, so that no failing step leaves the transaction
    // open. The bare throw passes the same exception on.
    try {
        steps();
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit()) {
        db.rollback();
        throw DatabaseError("The workflow database cannot commit the change.");
    }
}

BasicReport MakeBasicReport(long configId) {
    BasicReport r;
    QSqlQuery c = RunWorkflow("SELECT * FROM Configurations WHERE ConfigID = ?", {Id(configId)});
    // Without a configuration row the report is still inserted, with empty texts.
    if (c.next()) {
        r.domain = ColumnText(c, "FrontEndDomain", true);
        r.target = ColumnText(c, "FrontEndTargetDirectory", true);
        r.name = GetNewReportName(ColumnText(c, "ConfigName", true));
        r.title = "Basic Report for " + r.name;
    }
    QSqlQuery ins = RunWorkflow(
        "INSERT INTO Reports (CONFIG_ID, REPORT_DOMAIN, REPORT_TARGET, REPORT_NAME, REPORT_TITLE) "
        "VALUES (?, ?, ?, ?, ?)",
        {Id(configId), FromAnsi(r.domain), FromAnsi(r.target), FromAnsi(r.name), FromAnsi(r.title)});
    r.reportId = InsertedId(ins);

    // A child is linked to a parent read before it, so the order of these rows matters.
    QSqlQuery m = RunWorkflow("SELECT IsParentTable, DB_Table, FormRow FROM FormDatabaseMatch "
                              "WHERE ConfigurationID = ? AND FormRow <= 1 AND IsMatched <> 0 "
                              "GROUP BY IsParentTable, DB_Table, FormRow ORDER BY IsParentTable, DB_Table",
                              {Id(configId)});
    std::string parent;
    while (m.next()) {
        const std::string table = ColumnText(m, "DB_Table", true);
        const bool isParent = m.value("IsParentTable").toLongLong() != 0;
        std::string type = "Child", related, join;
        if (isParent) {
            type = "Parent";
            parent = table;
            ++r.parents;
        } else if (r.parents == 1) {
            // Reached only by a child that follows exactly one parent. With none or several read
            // so far, the related table and both join fields stay empty.
            related = parent;
            join = "sw_Name_of_Returned_Form";
        }
        RunWorkflow(
            "INSERT INTO ReportTables (RT_REPORT_ID, RT_TABLE_NAME, RT_TABLE_TITLE, RT_TYPE, RT_RELATED_TABLE, "
            "RT_LOCAL_JOIN_FIELD, RT_FOREIGN_JOIN_FIELD) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {Id(r.reportId), FromAnsi(table), FromAnsi(TableTitle(table)), FromAnsi(type), FromAnsi(related),
             FromAnsi(join), FromAnsi(join)});
    }
    // The report and table rows made so far remain; just the fields are left out.
    if (r.parents == 0)
        return r;
    // Reads the new rows back for their ids, which the inserts above did not keep.
    QSqlQuery t = RunWorkflow("SELECT REPORT_TABLE_ID, RT_TABLE_NAME FROM ReportTables WHERE RT_REPORT_ID = ? "
                              "ORDER BY REPORT_TABLE_ID",
                              {Id(r.reportId)});
    while (t.next())
        MakeBasicReportFields(configId, static_cast<long>(t.value(0).toLongLong()), ColumnText(t, "RT_TABLE_NAME", true));
    return r;
}

void MakeBasicReportFields(long configId, long reportTableId, const std::string& table) {
    QSqlQuery f = RunWorkflow("SELECT DB_FieldName FROM FormDatabaseMatch WHERE ConfigurationID = ? AND DB_Table = ? "
                              "ORDER BY ConfigurationID, DB_Table, DB_FieldName",
                              {Id(configId), FromAnsi(table)});
    while (f.next()) {
        const std::string column = ColumnText(f, "DB_FieldName", true);
        // The column name serves as the header too. No display order is set here; SaveFieldPicks
        // writes it.
        RunWorkflow("INSERT INTO ReportTableFields (RTF_TABLE_ID, RTF_COL_NAME, RTF_COL_HEADER) VALUES (?, ?, ?)",
                    {Id(reportTableId), FromAnsi(column), FromAnsi(column)});
    }
}

void DeleteReport(long reportId) {
    // Fields go first: their delete finds them through the ReportTables rows that the next
    // statement removes.
    InWorkflowTransaction([&] {
        RunWorkflow("DELETE FROM ReportTableFields WHERE RTF_TABLE_ID IN "
                    "(SELECT REPORT_TABLE_ID FROM ReportTables WHERE RT_REPORT_ID = ?)",
                    {Id(reportId)});
        RunWorkflow("DELETE FROM ReportTables WHERE RT_REPORT_ID = ?", {Id(reportId)});
        RunWorkflow("DELETE FROM Reports WHERE REPORT_ID = ?", {Id(reportId)});
    });
}

void DeleteReportTable(long reportTableId) {
    // Other tables that name this one as their related table are not changed.
    InWorkflowTransaction([&] {
        RunWorkflow("DELETE FROM ReportTableFields WHERE RTF_TABLE_ID = ?", {Id(reportTableId)});
        RunWorkflow("DELETE FROM ReportTables WHERE REPORT_TABLE_ID = ?", {Id(reportTableId)});
    });
}

} // namespace console::reports
