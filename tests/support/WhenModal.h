#pragma once
// Acting on a modal window that a call under test opens: exec() blocks the test until the window
// closes, so the action is queued first and runs once a modal window of that object name is shown.
#include <QApplication>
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
    auto ticks = std::make_shared<int>(0);
    // The window's own event loop must be running: one closed while exec() is still showing it
    // would leave exec() waiting for ever.
    const int level = QThread::currentThread()->loopLevel();
    QObject::connect(timer, &QTimer::timeout, [timer, act, name, ticks, level] {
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
        if (++*ticks > 1000) {
            ADD_FAILURE() << name.toStdString() << " was never shown";
            timer->stop();
            timer->deleteLater();
            if (w)
                w->close();
        }
    });
    timer->start();
}

// The child of that name and type, which a window must have.
template <class T> T* Child(QWidget* window, const char* name) {
    T* child = window->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
}

} // namespace testsupport
