#pragma once
// What the return-script windows share in building their boxes: text between the windows and the
// stored bytes, combo boxes that are typed into or only chosen from, locked boxes, and the Escape key.
#include "console/core/ChoiceBox.h"
#include "console/core/Controls.h"

#include "common/text/Text.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace console::scripts {

using common::FromAnsi;
using common::ToAnsi;

// A locked box shows its text and takes neither typing nor a choice.
inline void Lock(QWidget* w, const QColor& colour, bool locked) {
    SetBoxColour(w, colour);
    w->setEnabled(!locked);
}

// Escape opens the window's help topic; true when the key was taken.
inline bool EscapeOpensHelp(QWidget* window, QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape)
        return false;
    if (AsksForHelp(*event))
        Trap("Form_KeyPress", [window] { GetHelpContext(window); });
    return true;
}

} // namespace console::scripts
