#pragma once
// The wait cursor over every window of the program while a guard lives. The cursor from before comes back
// however the scope is left, by a return or an exception; Restore gives it back early (before a message
// box, say) and Show puts the wait cursor up again.
#include <QGuiApplication>

namespace common {

class WaitCursor {
public:
    WaitCursor() { Show(); }
    ~WaitCursor() { Restore(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    void Show() {
        if (!shown_)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        shown_ = true;
    }
    void Restore() {
        if (shown_)
            QGuiApplication::restoreOverrideCursor();
        shown_ = false;
    }

private:
    bool shown_ = false;
};

} // namespace common
