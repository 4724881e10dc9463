#pragma once
// The rules that field and table names obey before they are stored: the processors later create
// database columns and tables with exactly these names.
#include <string>
#include <string_view>

namespace common {

// Blanks and dashes in the name (changed in place) become "_" and double quotes go; the cleaned name
// is returned: punctuation removed, a reserved word (Commands.xml, ReservedWords) given the suffix
// "_FLD", a leading digit the prefix "FLD_", upper case. With showMessages each change is explained.
std::string CleanFieldName(std::string& name, bool showMessages);
// The same with "_TBL" and "TBL_".
std::string CleanTableName(std::string& name, bool showMessages);
// The text without every character but the digits, the letters A-Z and a-z and "_".
std::string StripPunctuation(std::string_view text);
// True when the text holds "insertdate", "inserttime" or "inserttext" in any case.
bool HasInsertKeyword(std::string_view text);

} // namespace common
