/*
 * Turns the lines a user fills in (column, operator words, value, line end) into the text of one
 * SQL statement, and prepares a finished statement for a trial run. Names are quoted for the
 * database brand, and values get the delimiters that a callback supplies for the column and
 * comparison. The assignments of an UPDATE and the two lists of an APPEND are made first and reach
 * BuildStatement as finished text in StatementParts, while the WHERE lines are rendered by
 * BuildStatement itself. Nothing is kept here between calls.
 */
#include "console/returnscripts/SqlBuilder.h"

#include "console/core/ModMain.h"
#include "console/core/TargetDatabase.h"
#include "console/core/Workflow.h"

#include "common/text/Text.h"

#include <cctype>

namespace console::scripts {

namespace {

std::string Doubled(const std::string& text, char quote) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == quote)
            out += c;
    }
    return out;
}

std::string Condition(const BuilderLine& line, const std::string& brand, const Delimiter& delimiter) {
    const std::string op = GetSQLOperator(line.op);
    const std::string comparison = common::Lower(op);
    return StatementName(brand, line.column) + " " + op + " " +
           DelimitedValue(delimiter(line.column, comparison, "front"), line.value,
                          delimiter(line.column, comparison, "back"));
}

} // namespace

std::string StatementName(const std::string& brand, const std::string& name) {
    if (IsSafeName(name))
        return name;
    if (brand == kBrandMySQL)
        return "`" + Doubled(name, '`') + "`";
    if (brand == kBrandSqlServer || brand == "Access")
        return "[" + Doubled(name, ']') + "]";
    return "\"" + Doubled(name, '"') + "\"";
}

std::string DelimitedValue(const std::string& front, const std::string& value, const std::string& back) {
    // Only the first character of the front decides, so a front that goes on after its apostrophe
    // gets the doubling too. With ' on both sides, O'Brien becomes 'O''Brien'.
    if (!front.empty() && front[0] == '\'')
        return front + Doubled(value, '\'') + back;
    return front + value + back;
}

std::string WhereClause(const std::string& brand, const std::vector<BuilderLine>& lines, const Delimiter& delimiter) {
    std::string out;
    for (const BuilderLine& line : lines) {
        out += Condition(line, brand, delimiter);
        // END writes nothing, so it belongs on the last line; AND and OR are written with a blank
        // on each side to join the next condition.
        if (line.end != "END")
            out += " " + line.end + " ";
    }
    return out;
}

std::string SetList(const std::string& brand, const std::vector<BuilderLine>& lines, const Delimiter& delimiter) {
    std::string out;
    for (const BuilderLine& line : lines)
        out += Condition(line, brand, delimiter) + " " + line.end + " ";
    // Each piece ends in a blank, the line end ", " and one more blank. Cutting three characters
    // drops the last comma and the two blanks after it: "Qty = 5 ,  " becomes "Qty = 5 ". This
    // holds only while the line end is ", ".
    return out.size() >= 3 ? out.substr(0, out.size() - 3) : std::string();
}

std::string ColumnList(const std::string& brand, const std::vector<BuilderLine>& lines) {
    if (lines.empty())
        return {};
    std::string out = "(";
    for (std::size_t i = 0; i < lines.size(); ++i)
        out += (i ? ", " : "") + StatementName(brand, lines[i].column);
    return out + ")";
}

std::string ValueList(const std::vector<BuilderLine>& lines, const Delimiter& delimiter) {
    if (lines.empty())
        return {};
    std::string out = "(";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string comparison = common::Lower(GetSQLOperator(lines[i].op));
        out += (i ? ", " : "") + DelimitedValue(delimiter(lines[i].column, comparison, "front"), lines[i].value,
                                                delimiter(lines[i].column, comparison, "back"));
    }
    return out + ")";
}

std::string BuildStatement(const StatementParts& p, const Delimiter& delimiter) {
    const std::string table = StatementName(p.brand, p.table);
    const std::string where = p.where.empty() ? std::string() : WhereClause(p.brand, p.where, delimiter);
    if (p.type == "SELECT") {
        std::string fields;
        for (const std::string& f : p.fields)
            fields += (fields.empty() ? "" : ", ") + StatementName(p.brand, f);
        // With no checked field the statement asks for every column.
        return "SELECT " + (fields.empty() ? std::string("*") : fields) + " FROM " + table + " " +
               (where.empty() ? std::string() : " WHERE " + where) + ";";
    }
    if (p.type == "DELETE")
        return std::string(p.brand == "Access" ? "DELETE * FROM " : "DELETE FROM ") + table +
               (where.empty() ? std::string() : " WHERE " + where) + ";";
    if (p.type == "UPDATE")
        return "UPDATE " + table + " SET " + p.setList + (where.empty() ? std::string() : " WHERE (" + where + ")") +
               ";";
    // An INSERT has no conditions, so p.where is not used here.
    if (p.type == "APPEND")
        return "INSERT INTO " + table + " " + p.columnList + " VALUES " + p.valueList + ";";
    return {};
}

std::string MakeFieldReference(const std::string& text, const std::vector<std::string>& entries) {
    for (const std::string& e : entries)
        if (e == text)
            return "[{" + text + "}]";
    return text;
}

std::vector<std::string> MappedFieldEntries(long long config) {
    std::vector<std::string> out;
    QSqlQuery q = RunWorkflow("SELECT FormFieldName, FormRow FROM FormDatabaseMatch WHERE ConfigurationID = ? "
                              "ORDER BY ID",
                              {QVariant(static_cast<qlonglong>(config))});
    while (q.next()) {
        const std::string name = common::ToAnsi(q.value(0).toString());
        // "sw_" marks the system fields; a LIKE pattern would also drop names such as "Sweater".
        if (name.compare(0, 3, "sw_") == 0)
            continue;
        // The form's key goes in just before the first field that is no system field, which keeps
        // the list empty when there is none.
        if (out.empty())
            out.push_back("fn:sw_Form_ID");
        out.push_back(name + "." + q.value(1).toString().toStdString());
    }
    return out;
}

bool IsQuery(const std::string& statement) {
    std::size_t i = 0;
    // Opening brackets are passed over too, so (select 1) counts as a query.
    while (i < statement.size() && (std::isspace(static_cast<unsigned char>(statement[i])) || statement[i] == '('))
        ++i;
    std::size_t j = i;
    while (j < statement.size() && std::isalpha(static_cast<unsigned char>(statement[j])))
        ++j;
    return common::Upper(statement.substr(i, j - i)) == "SELECT";
}

// Name = '[{Name.0}]' AND Qty = [{Qty.1}] becomes Name = '0Z' AND Qty = -91. A "[{" without its
// closing "}]" is copied as it stands.
std::string WithStandInValues(const std::string& s) {
    std::string out;
    bool quoted = false;
    for (std::size_t i = 0; i < s.size();) {
        if (s.compare(i, 2, "[{") == 0) {
            const std::size_t end = s.find("}]", i + 2);
            if (end != std::string::npos) {
                out += quoted ? "0Z" : "-91";
                i = end + 2;
                continue;
            }
        }
        // A doubled apostrophe inside a text flips the flag twice and so leaves it unchanged.
        // References are skipped whole above, so an apostrophe within one flips nothing.
        if (s[i] == '\'')
            quoted = !quoted;
        out += s[i++];
    }
    return out;
}

} // namespace console::scripts
