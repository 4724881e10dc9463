#pragma once
// Acting on a modal window that a call under test opens: exec() blocks the test until the window
// closes, so the action is queued first and runs once a modal window of that object name is shown.
#include "tests/support/Waits.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace testsupport {

inline void WhenModal(const QString& name, std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    // A guard only: the action runs as soon as the window shows.
    const QDeadlineTimer deadline(kGuardMs);
    // The window's own event loop must be running: one closed while exec() is still showing it
    // would leave exec() waiting for ever.
    const int level = QThread::currentThread()->loopLevel();
    QObject::connect(timer, &QTimer::timeout, [timer, act, name, deadline, level] {
        if (QThread::currentThread()->loopLevel() <= level)
            return;
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w->objectName() != name)
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && top->isModal() && top->objectName() == name)
                    w = top;
        if (w && w->objectName() == name) {
            timer->stop();
            timer->deleteLater();
            act(w);
            return;
        }
        // Some other window waiting for an answer would hold the test forever.
        if (deadline.hasExpired()) {
            ADD_FAILURE() << name.toStdString() << " was never shown";
            timer->stop();
            timer->deleteLater();
            if (w)
                w->close();
        }
    });
    timer->start();
}

// For a modal window that a call may open or not, or open again: while the watch lives, `act` is given
// each modal window of that name once its own event loop runs, on every tick until it closes the window,
// so it may wait for the window to settle first.
class ModalWatch {
public:
    ModalWatch(const QString& name, std::function<void(QWidget*)> act) {
        const int level = QThread::currentThread()->loopLevel();
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [act = std::move(act), name, level] {
            if (QThread::currentThread()->loopLevel() <= level)
                return;
            QWidget* w = QApplication::activeModalWidget();
            if (w && w->isVisible() && w->objectName() == name)
                act(w);
        });
        timer_.start();
    }

private:
    QTimer timer_;
};

// The child of that name and type, which a window must have.
template <class T> T* Child(QWidget* window, const char* name) {
    T* child = window->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
}

} // namespace testsupport
