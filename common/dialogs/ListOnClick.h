#pragma once
// An editable combo box whose text is only chosen, not typed, opens its list on a click on the text as
// it does on its arrow.
#include <QComboBox>

namespace common {

// Call after the box has been made editable (a new edit field would lose it).
void OpenListOnClick(QComboBox* box);

} // namespace common
