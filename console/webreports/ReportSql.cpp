/*
 * Builds the SELECT texts of a report from its field rows in the workflow database.
 * ParentSQLBuilder and ChildSQLBuilder both take columns and filter conditions from ReadFields and
 * end with GetOrderBy. Names are looked up in the schema, operators and conjunctions are matched
 * against short lists, and a filter value is either quoted or must be a number or a prompt token.
 * The child text keeps a token where the parent row's join value belongs.
 */
#include "console/webreports/ReportSql.h"

#include "console/core/TargetDatabase.h"
#include "console/core/Workflow.h"
#include "console/webreports/ReportError.h"
#include "common/text/Text.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>
#include <array>

namespace console::reports {

namespace {

using common::FromAnsi;

std::string Joined(const std::vector<std::string>& items, const char* separator) {
    std::string out;
    for (const std::string& i : items) {
        if (!out.empty())
            out += separator;
        out += i;
    }
    return out;
}

// The operators and conjunctions a field's filter may hold; any other text never reaches a statement.
bool IsKnownOperator(const std::string& op) {
    static const std::array<const char*, 8> known{"=", "<>", "<", ">", "<=", ">=", "like", "not like"};
    const std::string lower = common::Lower(op);
    for (const char* k : known)
        if (lower == k)
            return true;
    return false;
}

bool IsKnownConjunction(const std::string& c) {
    const std::string lower = common::Lower(c);
    return lower.empty() || lower == "and" || lower == "or";
}

} // namespace

bool IsPromptToken(const std::string& text) {
    static const QRegularExpression re("^\\{Prompt[0-9]{2}\\}$");
    return re.match(FromAnsi(text)).hasMatch();
}

bool IsNumberText(const std::string& text) {
    // Passes "-1.5e3", ".5" and "5."; fails "1,5", "0x10" and empty text.
    static const QRegularExpression re("^\\s*[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?\\s*$");
    return re.match(FromAnsi(text)).hasMatch();
}

bool JoinTokenQuoted(const std::string& childSql) {
    // The join condition comes first after WHERE, so the first token is the join's.
    const std::size_t at = childSql.find(kJoinToken);
    // True for '{MERGE_FOREIGN_KEY_VALUE}' in apostrophes, false for the bare token or for none at
    // all. The test at > 0 keeps at - 1 inside the text.
    return at != std::string::npos && at > 0 && childSql[at - 1] == '\'';
}

bool BackslashEscapes(const std::string& brand) {
    return brand == kBrandMySQL;
}

std::string QuotedLiteralText(const std::string& value, const std::string& brand) {
    const bool backslashes = BackslashEscapes(brand);
    std::string out;
    out.reserve(value.size() + 2);
    // One pass over the value, so an added character is not escaped again: O'Neil gives O''Neil,
    // and a\b gives a\\b for MySQL only. The surrounding apostrophes are left to the caller.
    for (char c : value) {
        if (c == '\'')
            out += '\'';
        else if (c == '\\' && backslashes)
            out += '\\';
        out += c;
    }
    return out;
}

std::string QuotedLiteralScript(const std::string& expression, const std::string& brand) {
    // For MySQL the expression CStr(v) becomes Replace(Replace(CStr(v), "\", "\\"), "'", "''");
    // for other brands the inner Replace is absent.
    const std::string value =
        BackslashEscapes(brand) ? "Replace(" + expression + ", \"\\\", \"\\\\\")" : expression;
    return "Replace(" + value + ", \"'\", \"''\")";
}

std::string ReportSqlBuilder::TypeLetter(const std::string& table, const std::string& column) const {
    // The form mapping's type wins; the schema is asked only when the mapping has no row for the
    // column.
    QSqlQuery q = RunWorkflow("SELECT DB_FieldType FROM FormDatabaseMatch WHERE DB_Table = ? AND DB_FieldName = ?",
                              {FromAnsi(table), FromAnsi(column)});
    if (q.next())
        return ColumnText(q, "DB_FieldType", true);
    return schema_.TypeLetter(table, column);
}

std::string ReportSqlBuilder::GetLiteral(const std::string& table, const std::string& column, const std::string& op,
                                         const std::string& side) const {
    // Decided before the type is looked up, so a like filter is quoted whatever the column's type.
    // The value oak ends up as '%oak%'.
    if (op == "like" || op == "not like")
        return side == "front" ? "'%" : "%'";
    const std::string letter = TypeLetter(table, column);
    // The empty delimiter makes ReadFields demand a number or a prompt token.
    if (letter == "I" || letter == "C" || letter == "D")
        return {};
    return "'";
}

ReportSqlBuilder::Ordered ReportSqlBuilder::ReadFields(const std::string& table, long reportTableId) const {
    Ordered out;
    // Orders are compared as text, so an empty order and "000" are left out. The leading zeros
    // that SaveFieldPicks writes put "002" before "010".
    QSqlQuery q = RunWorkflow("SELECT * FROM ReportTableFields WHERE RTF_TABLE_ID = ? AND RTF_COL_ORDER > '000' "
                              "ORDER BY RTF_COL_ORDER",
                              {QVariant(static_cast<qlonglong>(reportTableId))});
    while (q.next()) {
        const std::string column = schema_.Column(table, ColumnText(q, "RTF_COL_NAME", true));
        out.columns.push_back(column);
        auto condition = [&](const char* opColumn, const char* valueColumn) {
            const std::string op = ColumnText(q, opColumn, true);
            // The operator enters the statement as it stands, so it has to be checked first.
            if (!IsKnownOperator(op))
                throw ReportError("The filter " + op + " of " + column + " is not one of the report's operators.");
            const std::string value = ColumnText(q, valueColumn, true);
            const std::string front = GetLiteral(table, column, op, "front");
            const std::string back = GetLiteral(table, column, op, "back");
            std::string literal;
            // With no apostrophes around it, other text would be read as part of the statement,
            // hence only a number or a prompt token passes.
            if (front.empty()) {
                if (!IsNumberText(value) && !IsPromptToken(value))
                    throw ReportError("The value of " + column + " must be a number.");
                literal = common::Trim(value);
            } else {
                literal = QuotedLiteralText(value, brand_);
            }
            // Qty, >= and 10 give "Qty >=10"; City, = and Oslo give "City ='Oslo'".
            return column + " " + op + front + literal + back;
        };
        const std::string type1 = ColumnText(q, "RTF_PARAM_TYPE_1", true);
        const std::string type2 = ColumnText(q, "RTF_PARAM_TYPE_2", true);
        if (!type1.empty()) {
            out.conditions += common::Trim(out.conditions).empty() ? " " : " AND ";
            out.conditions += condition("RTF_PARAM_TYPE_1", "RTF_PARAM_VALUE_1");
        }
        if (!type2.empty()) {
            const std::string conjunction = ColumnText(q, "RTF_PARAM_CONJUNCTION", true);
            if (!IsKnownConjunction(conjunction))
                throw ReportError("The conjunction " + conjunction + " of " + column + " is neither And nor Or.");
            out.conditions += " " + conjunction + " " + condition("RTF_PARAM_TYPE_2", "RTF_PARAM_VALUE_2");
        }
    }
    return out;
}

std::string ReportSqlBuilder::ParentSQLBuilder(const std::string& table, long reportTableId,
                                               const std::vector<std::string>& foreignJoinColumns) const {
    const std::string listed = schema_.Table(table);
    std::vector<std::string> columns;
    for (const std::string& join : foreignJoinColumns)
        columns.push_back(schema_.Column(listed, join));
    Ordered fields = ReadFields(table, reportTableId);
    // Tests the report's own fields, not the columns vector, which may already hold join columns.
    if (fields.columns.empty())
        throw ReportError("None of the fields of " + listed + " has a display order.");
    columns.insert(columns.end(), fields.columns.begin(), fields.columns.end());
    std::string sql = "SELECT " + Joined(columns, ", ") + " FROM " + listed + " ";
    if (!fields.conditions.empty())
        sql += "WHERE " + fields.conditions;
    return sql + GetOrderBy(reportTableId, table) + ";";
}

std::string ReportSqlBuilder::ChildSQLBuilder(const std::string& table, long reportTableId,
                                              const std::string& localJoin) const {
    const std::string listed = schema_.Table(table);
    Ordered fields = ReadFields(table, reportTableId);
    // Returns before the join column is looked up, so a child that shows nothing needs no valid
    // join.
    if (fields.columns.empty())
        return {};
    const std::string join = schema_.Column(listed, localJoin);
    // The join must stay the first condition, because JoinTokenQuoted looks at the first token in
    // the text. GetLiteral decides whether apostrophes stand around the token, as it does for a
    // filter with "=".
    std::string sql = "SELECT " + Joined(fields.columns, ", ") + " FROM " + listed + " " + " WHERE " + join + " = " +
                      GetLiteral(table, join, "=", "front") + kJoinToken + GetLiteral(table, join, "=", "back");
    if (!fields.conditions.empty())
        sql += " AND " + fields.conditions;
    return sql + GetOrderBy(reportTableId, table) + ";";
}

std::string ReportSqlBuilder::GetOrderBy(long reportTableId, const std::string& table) const {
    QSqlQuery q = RunWorkflow("SELECT * FROM qReportFieldOrdering WHERE REPORT_ID = ? AND REPORT_TABLE_ID = ? "
                              "ORDER BY RTF_COL_ORDER",
                              {QVariant(static_cast<qlonglong>(reportId_)), QVariant(static_cast<qlonglong>(reportTableId))});
    std::vector<std::string> sorts;
    while (q.next()) {
        const std::string column = common::Trim(ColumnText(q, "RTF_COL_NAME", true));
        // An empty word leaves the column unsorted, "ascending" gives ASC and other words give
        // DESC. The word itself does not enter the statement.
        const std::string word = lists_.GetSQLOrder(table, column);
        if (!word.empty())
            sorts.push_back(schema_.Column(table, column) + (word == "ascending" ? " ASC" : " DESC"));
    }
    return sorts.empty() ? std::string() : " ORDER BY " + Joined(sorts, ", ");
}

} // namespace console::reports
