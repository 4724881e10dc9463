#pragma once
// An editable combo box of the console answers keys and clicks as its list would: a typed letter picks
// the entry that begins with the letters typed (the same letter again goes on to the next such entry),
// and a click on its text opens the list. A text of the person's own, begun on a letter that no entry
// begins with, is typed on as usual where the box takes typing.
#include <QComboBox>

namespace console {

// Call after the box has been made editable (a new edit field would lose it).
void ChooseFromList(QComboBox* box);

} // namespace console
