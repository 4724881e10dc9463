#pragma once
// An editable combo box of the console answers keys and clicks as its list would: a typed letter picks
// the entry that begins with the letters typed (the same letter again goes on to the next such entry),
// and a click on its text opens the list, except on a box for typing a value of one's own, whose list
// opens from its arrow only, so that a click and then typing types. A text of the person's own is typed
// on as usual where the box takes typing.
#include <QComboBox>

namespace console {

enum class TextClick { OpensList, PlacesCursor };

// Call after the box has been made editable (a new edit field would lose it).
void ChooseFromList(QComboBox* box, TextClick click = TextClick::OpensList);

// What a new box does with typing.
enum class Typing {
    None,     // no edit field: the box is only chosen from
    Listed,   // typed text goes into the list when Enter is pressed
    Unlisted, // typed text stays out of the list
    Refused,  // the edit field shows the choice and takes no typing
};

// A new combo box named `name` that answers keys and clicks as above.
QComboBox* NewChoiceBox(QWidget* parent, const char* name, Typing typing);

} // namespace console
