#pragma once
// Waiting in a test for something the event loop brings: every wait ends as soon as it has come, and
// its bound is only a guard, long enough for a machine that is busy with other work.
#include <QTimer>
#include <QtCore/qtestsupport_core.h>

namespace testsupport {

constexpr int kGuardMs = 60000;

// Until a single-shot timer has fired (its handler has run by then).
inline bool TimerFired(const QTimer* timer, int guardMs = kGuardMs) {
    return timer && QTest::qWaitFor([timer] { return !timer->isActive(); }, guardMs);
}

} // namespace testsupport
