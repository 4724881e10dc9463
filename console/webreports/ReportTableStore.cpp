/*
 * Stores the tables and fields of a report as they are added, edited and picked. The functions
 * that add a table return its generated id, by which later calls address the row. Changes that
 * belong together, such as a new table name and the removal of the old fields or a whole set of
 * picks, go through InWorkflowTransaction, while ImportTable lets each column stand alone.
 */
#include "console/webreports/ReportTableStore.h"

#include "console/core/Workflow.h"
#include "console/webreports/ReportStore.h"
#include "common/text/Text.h"

#include <QSqlQuery>
#include <QVariant>
#include <cstdio>

namespace console::reports {

namespace {

using common::FromAnsi;

QVariant Id(long id) {
    return QVariant(static_cast<qlonglong>(id));
}

std::string Without(std::string text, char drop, const char* with) {
    std::string out;
    for (char c : text)
        out += c == drop ? std::string(with) : std::string(1, c);
    return out;
}

} // namespace

std::string PickedTableTitle(const std::string& table) {
    // Underscores vanish here, while PickedHeader turns them into blanks: order_items reaches
    // ProperCase as "orderitems" or as "order items".
    return common::ProperCase(Without(table, '_', ""));
}

std::string PickedHeader(const std::string& column) {
    return common::ProperCase(Without(column, '_', " "));
}

long AddPlaceholderTable(long reportId) {
    QSqlQuery q = RunWorkflow("INSERT INTO ReportTables (RT_TABLE_NAME, RT_TABLE_TITLE, RT_REPORT_ID, RT_TYPE) "
                              "VALUES ('NEW_TABLE_NAME', 'New Table Title', ?, 'Parent')",
                              {Id(reportId)});
    return static_cast<long>(q.lastInsertId().toLongLong());
}

bool WasTableNameEdited(long reportTableId, const std::string& name) {
    QSqlQuery q =
        RunWorkflow("SELECT REPORT_TABLE_ID FROM ReportTables WHERE RT_TABLE_NAME = ?", {FromAnsi(name)});
    // Tables of other reports may bear the same name, so the ids decide.
    while (q.next())
        if (q.value(0).toLongLong() == reportTableId)
            return false;
    return true;
}

void SaveReportTable(long reportTableId, const TableEntry& e) {
    // Must be asked before the update, after which the row would be found under its new name and
    // count as unedited.
    const bool edited = WasTableNameEdited(reportTableId, e.name);
    InWorkflowTransaction([&] {
        RunWorkflow(
            "UPDATE ReportTables SET RT_TABLE_NAME = ?, RT_TABLE_TITLE = ?, RT_TYPE = ?, RT_RELATED_TABLE = ?, "
            "RT_LOCAL_JOIN_FIELD = ?, RT_FOREIGN_JOIN_FIELD = ? WHERE REPORT_TABLE_ID = ?",
            {FromAnsi(e.name), FromAnsi(e.title), FromAnsi(e.type), FromAnsi(e.related),
             FromAnsi(e.localJoin), FromAnsi(e.foreignJoin), Id(reportTableId)});
        // The stored fields were those of the former table name, so they go with it.
        if (edited)
            RunWorkflow("DELETE FROM ReportTableFields WHERE RTF_TABLE_ID = ?", {Id(reportTableId)});
    });
}

long AddTableFromEditor(long reportId, const TableEntry& e) {
    const std::string type = common::Lower(e.type);
    // An empty type counts as parent, and anything else but "parent" becomes a child. A parent is
    // stored without related table and joins even if the entry has them.
    const bool parent = type.empty() || type == "parent";
    QSqlQuery q = RunWorkflow(
        "INSERT INTO ReportTables (RT_REPORT_ID, RT_TABLE_NAME, RT_TABLE_TITLE, RT_TYPE, "
        "RT_RELATED_TABLE, RT_LOCAL_JOIN_FIELD, RT_FOREIGN_JOIN_FIELD) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {Id(reportId), FromAnsi(e.name), FromAnsi(PickedTableTitle(e.name)),
         QString(parent ? "Parent" : "Child"), FromAnsi(parent ? "" : e.related),
         FromAnsi(parent ? "" : e.localJoin), FromAnsi(parent ? "" : e.foreignJoin)});
    return static_cast<long>(q.lastInsertId().toLongLong());
}

void ImportTable(long reportTableId, const std::vector<std::string>& columns,
                 const std::function<void(const std::string&)>& onError) {
    for (const std::string& column : columns) {
        // A failed column is reported and the loop goes on; rows already inserted stay. onError
        // must hold a function, and an exception thrown by it ends the import.
        try {
            RunWorkflow("INSERT INTO ReportTableFields (RTF_TABLE_ID, RTF_COL_NAME, RTF_COL_HEADER) VALUES (?, ?, ?)",
                        {Id(reportTableId), FromAnsi(column), FromAnsi(PickedHeader(column))});
        } catch (const std::exception& ex) {
            onError(ex.what());
        }
    }
}

void SaveFieldPicks(const std::vector<FieldPick>& picks) {
    InWorkflowTransaction([&] {
        int n = 0;
        for (const FieldPick& p : picks) {
            // Each pick loses its old order here, and ticked ones are then numbered in the order
            // of the vector: ticked, unticked, ticked gives "001", "", "002".
            RunWorkflow("UPDATE ReportTableFields SET RTF_IS_SELECTED = ?, RTF_COL_ORDER = '' "
                        "WHERE REPORT_TABLE_FIELD_ID = ?",
                        {p.ticked ? kTrue : 0, Id(p.fieldId)});
            if (!p.ticked)
                continue;
            char order[8];
            // The remainder holds the number to three digits, so it fits the buffer and sorts
            // correctly as text.
            std::snprintf(order, sizeof order, "%03d", ++n % 1000);
            RunWorkflow("UPDATE ReportTableFields SET RTF_COL_ORDER = ?, RTF_COL_HEADER = ?, RTF_VISIBLE = 'Show' "
                        "WHERE REPORT_TABLE_FIELD_ID = ?",
                        {QString(order), FromAnsi(PickedHeader(p.column)), Id(p.fieldId)});
        }
    });
}

void UnselectField(long fieldId) {
    // The other fields keep their numbers. A gap such as "001", "003" does no harm, since
    // ReadFields needs rising orders, not consecutive ones.
    RunWorkflow("UPDATE ReportTableFields SET RTF_IS_SELECTED = 0, RTF_COL_ORDER = '' WHERE REPORT_TABLE_FIELD_ID = ?",
                {Id(fieldId)});
}

} // namespace console::reports
