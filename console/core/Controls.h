#pragma once
// The small pieces every console window is built from: named boxes and buttons, and the error trap of
// a handler (box "Error in " + name, line in Console.log).
#include "common/NamedControls.h"
#include "console/core/ModMain.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTreeWidget>
#include <exception>

namespace console {

using common::NamedBox;
using common::NamedButton;

// A flat list view with these column headers; a list of one column shows no header.
inline QTreeWidget* NamedListView(QWidget* parent, const char* name, const QStringList& columns) {
    auto* v = new QTreeWidget(parent);
    v->setObjectName(name);
    v->setRootIsDecorated(false);
    v->setHeaderLabels(columns);
    v->setHeaderHidden(columns.size() == 1);
    // Each column as wide as its widest entry, the last one taking the room that is left.
    v->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    v->header()->setStretchLastSection(true);
    return v;
}

// The colour a box is filled with (a list or a combo's edit field as well).
inline void SetBoxColour(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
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
