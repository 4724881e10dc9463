#pragma once
// What the return-script windows share in building their boxes: text between the windows and the
// stored bytes, combo boxes that are typed into or only chosen from, locked boxes, and the Escape key.
#include "console/core/ChoiceBox.h"
#include "console/core/Controls.h"

#include "common/Text.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace console::scripts {

using common::FromAnsi;

inline std::string S(const QString& s) {
    return common::ToAnsi(s);
}

// An editable combo box; one that takes no typing changes only by a choice from its list (or by code).
inline QComboBox* Combo(QWidget* parent, const char* name, bool typing) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->lineEdit()->setReadOnly(!typing);
    ChooseFromList(c);
    return c;
}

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
