/*
 * Holds a report's table and field rows in memory and answers lookups on them without another
 * query. Load reads the rows in id order and hands them to Set, which replaces both lists and has
 * Index rebuild the maps from keys to row positions. The lookups therefore see the rows as they
 * were at the last Load or Set. A row pointer returned from here points into the field list and
 * must not be kept past the next one.
 */
#include "console/webreports/ReportLists.h"

#include "console/core/Workflow.h"
#include "common/text/Text.h"

#include <QSqlQuery>
#include <QVariant>

namespace console::reports {

namespace {

// The separator keeps apart pairs that would otherwise run together: "AB" with "C" and "A" with
// "BC" give different keys.
std::string Key(const std::string& a, const std::string& b) {
    std::string k = a;
    k += '\x1f';
    k += b;
    return k;
}

std::string Text(const QSqlQuery& q, const char* column) {
    return ColumnText(q, column, true);
}

// The bar follows the last row too, and an empty value keeps its place: "A", "" and "C" give
// "A||C|". No rows give an empty text.
template <typename Row>
std::string Joined(const std::vector<Row>& rows, std::string Row::*member) {
    std::string out;
    for (const Row& r : rows) {
        out += r.*member;
        out += '|';
    }
    return out;
}

} // namespace

void ReportLists::Load(long reportId) {
    const QVariant id(static_cast<qlonglong>(reportId));
    std::vector<ReportTableRow> tables;
    QSqlQuery t = RunWorkflow("SELECT * FROM ReportTables WHERE RT_REPORT_ID = ? ORDER BY REPORT_TABLE_ID", {id});
    while (t.next())
        tables.push_back({Text(t, "RT_TABLE_NAME"), Text(t, "RT_TABLE_TITLE"), Text(t, "RT_TYPE"),
                          Text(t, "RT_RELATED_TABLE"), Text(t, "RT_LOCAL_JOIN_FIELD"), Text(t, "RT_FOREIGN_JOIN_FIELD")});
    std::vector<ReportFieldRow> fields;
    // The join brings in the name of the table a field belongs to; a table without fields gives no
    // row here, though it is in the table list.
    QSqlQuery f = RunWorkflow(
        "SELECT ReportTables.RT_TABLE_NAME, ReportTableFields.* FROM Reports "
        "INNER JOIN ReportTables ON Reports.REPORT_ID = ReportTables.RT_REPORT_ID "
        "INNER JOIN ReportTableFields ON ReportTables.REPORT_TABLE_ID = ReportTableFields.RTF_TABLE_ID "
        "WHERE ReportTables.RT_REPORT_ID = ? ORDER BY ReportTableFields.REPORT_TABLE_FIELD_ID",
        {id});
    while (f.next())
        fields.push_back({Text(f, "RT_TABLE_NAME"), Text(f, "RTF_COL_NAME"), Text(f, "RTF_COL_HEADER"),
                          Text(f, "RTF_VISIBLE"), Text(f, "RTF_SUM_OPTION"), Text(f, "RTF_COL_ORDER"),
                          Text(f, "RTF_SQL_ORDER"), Text(f, "RTF_PARAM_VALUE_1"), Text(f, "RTF_PARAM_VALUE_2"),
                          Text(f, "RTF_PARAM_TYPE_1"), Text(f, "RTF_PARAM_TYPE_2")});
    Set(std::move(tables), std::move(fields));
}

// The maps hold positions in the two lists, so they are rebuilt whenever the lists are replaced;
// old positions could point at other rows or past the end.
void ReportLists::Set(std::vector<ReportTableRow> tables, std::vector<ReportFieldRow> fields) {
    tables_ = std::move(tables);
    fields_ = std::move(fields);
    Index();
}

void ReportLists::Index() {
    byColumn_.clear();
    byTitle_.clear();
    byMath_.clear();
    bySort_.clear();
    byValue1_.clear();
    byValue2_.clear();
    // emplace keeps the first element of a key, so the earliest row wins as a walk from the start would.
    for (std::size_t i = 0; i < tables_.size(); ++i)
        byTitle_.emplace(tables_[i].name, i);
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const ReportFieldRow& f = fields_[i];
        byColumn_.emplace(Key(f.table, f.column), i);
        // Keyed by the table alone: of several fields with a sum option, the first stands for the
        // table.
        if (!f.sumOption.empty())
            byMath_.emplace(f.table, i);
        // The column is trimmed for this key, so GetSQLOrder has to be asked with the trimmed
        // name.
        if (!common::Trim(f.sqlOrder).empty())
            bySort_.emplace(Key(f.table, common::Trim(f.column)), i);
        byValue1_.emplace(Key(f.table, f.value1), i);
        byValue2_.emplace(Key(f.table, f.value2), i);
    }
}

std::string ReportLists::TableText(std::string ReportTableRow::*member) const {
    return Joined(tables_, member);
}

std::string ReportLists::FieldText(std::string ReportFieldRow::*member) const {
    return Joined(fields_, member);
}

const ReportFieldRow* ReportLists::Field(const std::string& table, const std::string& column) const {
    auto it = byColumn_.find(Key(table, column));
    return it == byColumn_.end() ? nullptr : &fields_[it->second];
}

std::string ReportLists::GetTableTitle(const std::string& table) const {
    auto it = byTitle_.find(table);
    return it == byTitle_.end() ? std::string() : tables_[it->second].title;
}

// 1 for "Show" in any letter case; 0 for another value and for a field not in the list.
int ReportLists::GetVisibility(const std::string& table, const std::string& column) const {
    const ReportFieldRow* f = Field(table, column);
    return f && common::Lower(f->visible) == "show" ? 1 : 0;
}

const ReportFieldRow* ReportLists::MathField(const std::string& table) const {
    auto it = byMath_.find(table);
    return it == byMath_.end() ? nullptr : &fields_[it->second];
}

std::string ReportLists::GetSQLOrder(const std::string& table, const std::string& column) const {
    auto it = bySort_.find(Key(table, column));
    return it == bySort_.end() ? std::string() : common::Lower(fields_[it->second].sqlOrder);
}

std::string ReportLists::GetParamColHeader(const std::string& table, const std::string& token) const {
    // The first index is searched before the second, so a field with the token as its first value
    // wins over an earlier field that has it as its second. A header that is blank after trimming
    // gives way to the column name.
    for (const auto* index : {&byValue1_, &byValue2_}) {
        auto it = index->find(Key(table, token));
        if (it != index->end()) {
            const ReportFieldRow& f = fields_[it->second];
            const std::string header = common::Trim(f.header);
            return header.empty() ? f.column : header;
        }
    }
    return {};
}

} // namespace console::reports
