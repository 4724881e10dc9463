// Which window a box belongs to: the window that asks, else the modal window or the active window in
// front; and a box that stays on top where a window of the program does.
#include "common/dialogs/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace common;

namespace {

// Shows `window` and waits until it is the active window.
bool ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

} // namespace

TEST(DialogOwner, ABoxBelongsToTheWindowThatAsksElseToTheOneInFront) {
    QWidget main;
    main.resize(200, 100);
    auto* field = new QLineEdit(&main);
    ASSERT_TRUE(ShowActive(main));
    QWidget other;
    other.resize(100, 50);

    DialogScript script;
    for (int i = 0; i < 4; ++i)
        script.answer(MsgAnswer::OK);
    MsgBox("from a control", MsgButtons::OK, MsgIcon::None, {}, 1, field);
    MsgBox("from another window", MsgButtons::OK, MsgIcon::None, {}, 1, &other);
    MsgBox("asked without a window");
    QDialog modal(&main);
    modal.setModal(true);
    ASSERT_TRUE(ShowActive(modal));
    MsgBox("while a modal window is in front");

    struct Case {
        const char* text;
        QWidget* owner;
    } cases[] = {{"from a control", &main},
                 {"from another window", &other},
                 {"asked without a window", &main},
                 {"while a modal window is in front", &modal}};
    ASSERT_EQ(script.asked().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(script.asked()[i].text, cases[i].text);
        EXPECT_EQ(script.asked()[i].owner, cases[i].owner) << cases[i].text;
    }

    // Every kind of dialog records its owner the same way.
    script.answer(std::optional<QString>()).answer(std::optional<QString>()).answer(std::optional<QColor>());
    InputBox("Name?");
    OpenFileDialog("Open", {}, {});
    ColorDialog(Qt::red);
    ASSERT_EQ(script.asked().size(), 7u);
    for (std::size_t i = 4; i < 7; ++i)
        EXPECT_EQ(script.asked()[i].owner, &modal) << DescribeRequest(script.asked()[i]).toStdString();
}

// A box over a window that stays on top of the others stays on top as well, and so does one shown while
// any window of the program stays on top; over ordinary windows it is an ordinary box.
TEST(DialogOwner, ABoxStaysOnTopWhereAWindowOfTheProgramDoes) {
    struct Case {
        const char* name;
        bool ownerOnTop, otherOnTop;
        bool expected;
    } cases[] = {{"ordinary owner", false, false, false},
                 {"owner stays on top", true, false, true},
                 {"another window stays on top", false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget owner(nullptr, c.ownerOnTop ? Qt::Tool | Qt::WindowStaysOnTopHint : Qt::Window);
        QWidget other(nullptr, c.otherOnTop ? Qt::Tool | Qt::WindowStaysOnTopHint : Qt::Window);
        owner.show();
        other.show();
        QMessageBox box(QMessageBox::Critical, "Fillwright Setup Complete!", "The program cannot be found.",
                        QMessageBox::Ok, DialogOwner(&owner));
        KeepDialogAbove(box, box.parentWidget());
        EXPECT_EQ(box.parentWidget(), &owner);
        EXPECT_EQ(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.expected);
    }
}
