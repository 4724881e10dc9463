#pragma once
// The pieces from which the calculation pages build a formula: the function lines of config.ini, what
// a pick of a line inserts, and the formula that combines the cells of one grid column.
#include <string>
#include <vector>

namespace designer {

// The lines of the Arithmetic_Functions tag of the working folder's config.ini, in file order, blank
// lines included; empty when the file or the tag is missing.
std::vector<std::string> ArithmeticFunctionLines();
// The lines of a text, at CR LF or LF alone.
std::vector<std::string> TextLines(const std::string& text);
// What picking a function line inserts: the text before its first "[", trimmed.
std::string FunctionInsertText(const std::string& line);
// "[entry]": how a picked field or cell appears in a formula.
std::string Reference(const std::string& entry);
// A grid column's entry is its heading followed by " (COLUMN)".
bool IsColumnEntry(const std::string& entry);
// Every cell entry of the column (its heading, " (", the row, ")") except the answer cell, each as a
// reference followed by the function text, with the trailing function text removed.
std::string ColumnFormula(const std::vector<std::string>& cellEntries, const std::string& answerCell,
                          const std::string& columnEntry, const std::string& functionLine);

} // namespace designer
