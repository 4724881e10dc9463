#pragma once
// The validations ticked for form fields, turned into the calls of the generated pages.
#include <string>
#include <vector>

namespace console::webfront {

// The validation columns of FormDatabaseMatch: those the catalogue names that the table really has.
std::vector<std::string> ValidationColumns();
// The onBlur attribute (a blank on each side) of a field with a validation run on leaving it; "".
std::string GetOnLostFocusReference(const std::string& table, const std::string& field, int row);
// The script lines for the rendered fields: "Submit" calls for the save page, "LostFocus" cases for
// the dispatcher of the entry and add pages.
std::string SubmitCalls(const std::string& fieldList);
std::string LostFocusCases(const std::string& fieldList);

} // namespace console::webfront
