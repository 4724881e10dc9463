#pragma once
// The statements that the named-functions dialog builds from a table, checked columns, condition lines
// and value lines, and what its test does to a statement before running it.
#include <functional>
#include <string>
#include <vector>

namespace console::scripts {

struct BuilderLine {
    std::string column, op, value, end; // op: the operator words ("equals" ...); end: AND, OR, END or ", "
};

// The delimiter written on one side ("front" or "back") of a value compared with or given to a column;
// the comparison is the line's SQL operator in lower case.
using Delimiter = std::function<std::string(const std::string& column, const std::string& comparison,
                                            const std::string& side)>;

// A plain name (letters, digits, "_", not starting with a digit) as it stands; any other name quoted
// for the brand, its quote character doubled inside.
std::string StatementName(const std::string& brand, const std::string& name);
// A value between its delimiters; inside apostrophes every apostrophe of the value is doubled.
std::string DelimitedValue(const std::string& front, const std::string& value, const std::string& back);

std::string WhereClause(const std::string& brand, const std::vector<BuilderLine>& lines, const Delimiter& delimiter);
// The assignments of an UPDATE, ending in one blank (empty without lines).
std::string SetList(const std::string& brand, const std::vector<BuilderLine>& lines, const Delimiter& delimiter);
// "(" columns ")" and "(" values ")" of an INSERT (empty texts without lines).
std::string ColumnList(const std::string& brand, const std::vector<BuilderLine>& lines);
std::string ValueList(const std::vector<BuilderLine>& lines, const Delimiter& delimiter);

struct StatementParts {
    std::string type;  // SELECT, DELETE, UPDATE, APPEND
    std::string table;
    std::string brand; // the brand box's text
    std::vector<std::string> fields;   // checked columns of a SELECT
    std::vector<BuilderLine> where;
    std::string setList, columnList, valueList;
};
std::string BuildStatement(const StatementParts& parts, const Delimiter& delimiter);

// The value stored for a typed or picked value: a reference "[{" text "}]" when the text is one of the
// value box's entries, otherwise the text.
std::string MakeFieldReference(const std::string& text, const std::vector<std::string>& entries);

// "fn:sw_Form_ID" and "name.row" of every mapped field of the configuration that is no system field;
// nothing when it has no mapped field.
std::vector<std::string> MappedFieldEntries(long long config);

// Only a statement whose first word is SELECT is a query; anything else may change data.
bool IsQuery(const std::string& statement);
// Every "[{...}]" reference replaced by a stand-in value: "0Z" inside a quoted text, "-91" where bare.
std::string WithStandInValues(const std::string& statement);

} // namespace console::scripts
