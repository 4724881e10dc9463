// Where a window opens: inside the usable part of the screen, centred when nothing placed it, in front.
#include "common/dialogs/WindowPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using common::WithinArea;

TEST(WindowPlacement, AWindowIsKeptWithinTheAvailableArea) {
    const QRect area(0, 30, 1024, 738); // a panel of 30 pixels along the top
    struct Case {
        const char* name;
        QRect wanted, expected;
    } cases[] = {
        {"inside stays", {100, 100, 535, 350}, {100, 100, 535, 350}},
        {"below the bottom edge", {100, 600, 535, 350}, {100, 418, 535, 350}},
        {"beyond the right edge", {900, 100, 535, 350}, {489, 100, 535, 350}},
        {"above and left of the area", {-200, 0, 535, 350}, {0, 30, 535, 350}},
        {"larger than the area", {50, 50, 1400, 900}, {0, 30, 1400, 900}},
        {"on another screen's coordinates", {3000, 2000, 200, 100}, {824, 668, 200, 100}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithinArea(c.wanted, area), c.expected) << c.name;
}

TEST(WindowPlacement, AMainWindowOpensCentredOrPulledBackAndInFront) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    {
        QWidget fresh;
        fresh.resize(300, 200);
        common::ShowInFront(fresh);
        const QPoint off = fresh.frameGeometry().center() - area.center();
        EXPECT_LE(off.manhattanLength(), 4) << off.x() << "," << off.y();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&fresh));
    }
    QWidget stored;
    stored.resize(300, 200);
    stored.move(area.right() - 50, area.bottom() - 20); // where a setting of a larger screen put it
    common::ShowInFront(stored);
    EXPECT_TRUE(area.contains(stored.frameGeometry())) << stored.x() << "," << stored.y();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&stored));
}

// A dialog that opens again and again: centred over its owner the first time, then where it stood when
// it last closed, by its inside whatever frame the desktop gives it.
TEST(WindowPlacement, ARepeatedDialogOpensWhereItLastStood) {
    QWidget owner;
    owner.setGeometry(100, 80, 700, 500);
    owner.show();
    const auto open = [&](const std::function<void(QDialog&)>& whileOpen) {
        QDialog dialog(&owner);
        dialog.setObjectName("placementTestDialog");
        dialog.resize(300, 200);
        QRect at;
        QTimer::singleShot(50, &dialog, [&] {
            whileOpen(dialog);
            at = dialog.geometry();
            dialog.accept();
        });
        common::ExecWhereLastOpened(dialog, &owner);
        return at;
    };
    const QRect first = open([](QDialog&) {});
    EXPECT_EQ(first.center(), owner.geometry().center());
    EXPECT_EQ(open([](QDialog& d) { d.move(d.pos() + QPoint(60, 40)); }).topLeft(), first.topLeft() + QPoint(60, 40));
    EXPECT_EQ(open([](QDialog&) {}).topLeft(), first.topLeft() + QPoint(60, 40));
}
