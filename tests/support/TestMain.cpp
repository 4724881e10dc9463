// GoogleTest entry point for every test program: widgets need a QApplication, and the offscreen
// platform keeps tests from needing a display. A guard dialog script sits under every test's own, so a
// dialog that a test did not answer fails that test instead of blocking on a real window.
#include "common/Dialogs.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    common::DialogScript guard;
    guard.onUnanswered = [](const common::DialogRequest& request) {
        ADD_FAILURE() << "unanswered dialog: " << request.title.toStdString() << " / "
                      << request.text.toStdString();
    };
    return RUN_ALL_TESTS();
}
