#pragma once
// Small makers of a form's controls: each is given its name, by which tests and the help routine find it.
#include <QLineEdit>
#include <QPushButton>

namespace common {

// A one-line text box; `masked` shows "*" for every character typed.
inline QLineEdit* NamedBox(QWidget* parent, const char* name, bool masked = false) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    if (masked)
        box->setEchoMode(QLineEdit::Password);
    return box;
}

// A button that Enter does not press unless it has the focus.
inline QPushButton* NamedButton(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace common
