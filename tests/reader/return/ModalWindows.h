#pragma once
// Acts on the modal windows of a test as each one shows: every expected window gets one action, in
// order, run once the window is up. A window that shows with no action left is rejected and fails the
// test, so nothing waits for a person.
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <typeinfo>

namespace modaltest {

class ModalWindows {
public:
    ModalWindows() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start();
    }
    ~ModalWindows() { EXPECT_TRUE(actions_.empty()) << actions_.size() << " expected window(s) never showed"; }
    ModalWindows(const ModalWindows&) = delete;
    ModalWindows& operator=(const ModalWindows&) = delete;

    template <class W> ModalWindows& then(std::function<void(W&)> act) {
        actions_.push_back([act](QWidget* shown) {
            auto* window = dynamic_cast<W*>(shown);
            if (!window) {
                ADD_FAILURE() << "expected " << typeid(W).name() << ", another window showed";
                Reject(shown);
                return;
            }
            act(*window);
        });
        return *this;
    }

private:
    static void Reject(QWidget* w) {
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
        else
            w->close();
    }
    void Tick() {
        QWidget* shown = QApplication::activeModalWidget();
        if (!shown || shown == last_ || !shown->isVisible())
            return;
        last_ = shown;
        if (actions_.empty()) {
            ADD_FAILURE() << "an unexpected window showed: " << shown->objectName().toStdString();
            Reject(shown);
            return;
        }
        auto act = std::move(actions_.front());
        actions_.pop_front();
        act(shown);
    }

    QTimer timer_;
    QPointer<QWidget> last_;
    std::deque<std::function<void(QWidget*)>> actions_;
};

} // namespace modaltest
