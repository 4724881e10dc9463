#pragma once
// The return dialog's opening tick runs the only channel a document names, within the tick: once the
// tick has come, that return has run to its end.
#include "reader/return/frmReturn.h"
#include "tests/support/Waits.h"

#include <QTest>
#include <QTimer>

namespace returntest {

// Waits for the opening tick; false only when it never came within the guard.
inline bool OpeningTickRan(reader::frmReturn& dialog, int guardMs = testsupport::kGuardMs) {
    return QTest::qWaitFor([&dialog] { return !dialog.tmr->isActive(); }, guardMs);
}

} // namespace returntest
