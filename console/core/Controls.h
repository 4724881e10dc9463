#pragma once
// The small pieces every console window is built from: named boxes and buttons, and the error trap of
// a handler (box "Error in " + name, line in Console.log).
#include "console/core/ModMain.h"

#include <QLineEdit>
#include <QPushButton>
#include <exception>

namespace console {

inline QLineEdit* NamedBox(QWidget* parent, const char* name, bool masked = false) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    if (masked)
        b->setEchoMode(QLineEdit::Password);
    return b;
}

inline QPushButton* NamedButton(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

template <typename Fn>
void Trap(const char* procedure, Fn fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        ReportHandlerError(procedure, e.what());
    }
}

} // namespace console
