#pragma once
// The bold 9.75 pt face of the signing dialogs' instructions and statement.
#include <QFont>

namespace reader {

inline QFont SigningDialogFont() {
    QFont f;
    f.setPointSizeF(9.75);
    f.setBold(true);
    return f;
}

} // namespace reader
