/*
 * Supplies the text pieces of a calculation formula. Function lines are read from the
 * configuration and cut down to what is inserted, while fields and cells are put in brackets.
 * ColumnFormula combines both, chaining the cells of one column with the chosen function between
 * them.
 */
#include "designer/wizards/CalculationFormula.h"

#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"

namespace designer {

std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> lines;
    // The text after the last line end is a line too: "a\r\nb\n" gives "a", "b" and "", and an
    // empty text gives one empty line.
    for (std::size_t from = 0;;) {
        const std::size_t end = text.find('\n', from);
        std::string line = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string::npos)
            return lines;
        from = end + 1;
    }
}

std::vector<std::string> ArithmeticFunctionLines() {
    const std::string text = common::GetFileData(common::WorkingFolder() + "config.ini");
    // An empty tag is caught below because TextLines would make one blank line of it.
    const std::string tag = common::GetValue("Arithmetic_Functions", text);
    // The seed file may carry either line end.
    return tag.empty() ? std::vector<std::string>{} : TextLines(tag);
}

std::string FunctionInsertText(const std::string& line) {
    // Without a "[" find returns npos, and the whole line is taken.
    return common::Trim(line.substr(0, line.find('[')));
}

std::string Reference(const std::string& entry) {
    return "[" + entry + "]";
}

bool IsColumnEntry(const std::string& entry) {
    return entry.find("(COLUMN)") != std::string::npos;
}

std::string ColumnFormula(const std::vector<std::string>& cellEntries, const std::string& answerCell,
                          const std::string& columnEntry, const std::string& functionLine) {
    const std::string function = FunctionInsertText(functionLine);
    // "Amount (COLUMN)" becomes "Amount", and the prefix below is then "Amount (".
    std::string heading = columnEntry.substr(0, columnEntry.rfind("(COLUMN)"));
    if (!heading.empty() && heading.back() == ' ')
        heading.pop_back();
    // Only the cells of this column: "Net Amount (1)" must not join the column Amount.
    const std::string prefix = heading + " (";
    std::string formula;
    for (const std::string& entry : cellEntries)
        if (entry != answerCell && entry.compare(0, prefix.size(), prefix) == 0 && !IsColumnEntry(entry))
            formula += Reference(entry) + function;
    // The loop leaves function text after the last cell. With "+", rows 1 to 3 and row 3 as the
    // answer, "[Amount (1)]+[Amount (2)]+" is cut back to its last "]". No matching cell gives an
    // empty formula.
    while (!formula.empty() && formula.back() != ']')
        formula.pop_back();
    return formula;
}

} // namespace designer
