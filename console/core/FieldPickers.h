#pragma once
// Drop-down boxes from which a form field is picked by name: "GET_FIELDS" fills them with the system
// tokens and the top fields of the current configuration's sample form.
#include <string>

class QComboBox;

namespace console {

void FillFieldCombo(QComboBox* fieldBox);
bool ExtractFieldList(const std::string& pathAndFile, QComboBox* fieldBox);
// The index of the first entry whose item data equals the value; 0 when none does.
int FindItemDataIndex(int value, QComboBox* list);

} // namespace console
