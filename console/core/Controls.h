#pragma once
// The small pieces every console window is built from: named boxes and buttons, and the error trap of
// a handler (box "Error in " + name, line in Console.log).
#include "common/dialogs/NamedControls.h"
#include "console/core/ModMain.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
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
    if (columns.size() == 1) {
        // The one column would only stretch to the list's width and cut a longer entry: it is kept as
        // wide as its widest entry, reached by scrolling sideways, once the entries of a fill are in.
        auto fit = [v] {
            if (v->property("fitQueued").toBool())
                return;
            v->setProperty("fitQueued", true);
            QMetaObject::invokeMethod(
                v,
                [v] {
                    v->setProperty("fitQueued", false);
                    v->header()->setMinimumSectionSize(
                        std::max(static_cast<QAbstractItemView*>(v)->sizeHintForColumn(0), 20));
                },
                Qt::QueuedConnection);
        };
        QObject::connect(v->model(), &QAbstractItemModel::rowsInserted, v, fit);
        QObject::connect(v->model(), &QAbstractItemModel::rowsRemoved, v, fit);
        QObject::connect(v->model(), &QAbstractItemModel::dataChanged, v, fit);
        QObject::connect(v->model(), &QAbstractItemModel::modelReset, v, fit);
    }
    return v;
}

// A box that holds a path or an address longer than it can show: the text shows from its start, the
// whole of it in the box's tip.
inline void ShowsPathFromStart(QLineEdit* box) {
    QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString& text) {
        box->setToolTip(text);
        // After the box has put its cursor at the end of the new text.
        QMetaObject::invokeMethod(box, [box] { box->setCursorPosition(0); }, Qt::QueuedConnection);
    });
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
