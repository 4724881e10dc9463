#pragma once
// The rules that field and table names obey before they are stored: the processors later create
// database columns and tables with exactly these names.
#include <optional>
#include <string>
#include <string_view>

namespace common {

// Blanks and dashes in the name (changed in place) become "_" and double quotes go; the cleaned name
// is returned: punctuation removed, a reserved word (Commands.xml, ReservedWords) given the suffix
// "_FLD", a leading digit the prefix "FLD_", upper case. With showMessages each change is explained.
std::string CleanFieldName(std::string& name, bool showMessages);
// The same with "_TBL" and "TBL_".
std::string CleanTableName(std::string& name, bool showMessages);

// While one lives, the names cleaned on this thread are checked against the reserved words that
// Commands.xml held when the first of them was cleaned, read once then: building a page of many
// fields reads the file once, not once a field. Of nested ones the innermost holds.
class ReservedWordsHeld {
public:
    ReservedWordsHeld();
    ~ReservedWordsHeld();
    ReservedWordsHeld(const ReservedWordsHeld&) = delete;
    ReservedWordsHeld& operator=(const ReservedWordsHeld&) = delete;

    // The words between bars, in lower case; read at the first call.
    const std::string& Words();

private:
    std::optional<std::string> words_;
    ReservedWordsHeld* const outer_;
};

// The text without every character but the digits, the letters A-Z and a-z and "_".
std::string StripPunctuation(std::string_view text);
// True when the text holds "insertdate", "inserttime" or "inserttext" in any case.
bool HasInsertKeyword(std::string_view text);

} // namespace common
