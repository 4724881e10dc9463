#pragma once
// The validations ticked for form fields, turned into the calls of the generated pages.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace console::webfront {

// True when `column` is one of FormDatabaseMatch's validation columns (after its mapping columns) and a
// name a statement may carry.
bool IsValidationColumn(const std::string& column);
// The ticks of a validation column for the current configuration's rows, by row ID; a row with a
// null or false value is absent.
std::map<long, bool> ValidationTicks(const std::string& column);
// Stores `on` in the validation column of the rows. Throws when the column is no validation column.
void SetValidationTick(const std::string& column, const std::vector<long>& ids, bool on);
// The configuration's validations read once, for a run that asks about every field of three pages and
// then writes the script lines for them. It answers as the functions below do while nothing changes the
// ticks in between.
class ValidationLookup {
public:
    ValidationLookup();
    std::string OnLostFocusReference(const std::string& table, const std::string& field, long row) const;
    std::string SubmitCalls(const std::string& fieldList) const;
    std::string LostFocusCases(const std::string& fieldList) const;

private:
    struct Data;
    std::shared_ptr<Data> data_;
    std::string Lines(const std::string& fieldList, const char* event,
                      const std::function<std::string(const std::string&, const std::string&)>& line) const;
};

// The onBlur attribute (a blank on each side) of a field with a validation run on leaving it; "".
std::string GetOnLostFocusReference(const std::string& table, const std::string& field, int row);
// The script lines for the rendered fields: "Submit" calls for the save page, "LostFocus" cases for
// the dispatcher of the entry and add pages.
std::string SubmitCalls(const std::string& fieldList);
std::string LostFocusCases(const std::string& fieldList);

} // namespace console::webfront
