#pragma once
// A combo box whose list opens at least as wide as its widest entry, whatever the box's own width, so
// that no entry is cut short ("does…qual"). The width follows the entries as they change.
#include <QComboBox>

namespace common {

void ListShowsEntriesWhole(QComboBox* box);

} // namespace common
