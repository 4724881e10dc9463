#pragma once
// Small conversions the files of Page 6 share: texts between the page and the workflow database, ids as
// bound values, and the text of a choice box set from a stored value.
#include "common/text/Text.h"

#include <QComboBox>
#include <QString>
#include <QVariant>
#include <string>

namespace console::reports::page {

using common::FromAnsi;
using common::ToAnsi;

inline QVariant Id(long id) {
    return QVariant(static_cast<qlonglong>(id));
}

// Shows a stored value in a box: its entry when the list has one; a box that refuses typing gets the
// value as an entry of its own (a join field read back before its list is filled), an empty value no
// entry at all.
inline void SetBoxText(QComboBox* box, const QString& value) {
    const int at = box->findText(value);
    if (at >= 0)
        box->setCurrentIndex(at);
    else if (box->isEditable())
        box->setCurrentText(value);
    else if (value.isEmpty())
        box->setCurrentIndex(-1);
    else {
        box->addItem(value);
        box->setCurrentIndex(box->count() - 1);
    }
}

// Empties a box's text the way a refused pick leaves it.
inline void ClearBox(QComboBox* box) {
    if (box->isEditable())
        box->setCurrentText("");
    else
        box->setCurrentIndex(box->findText(""));
}

} // namespace console::reports::page
