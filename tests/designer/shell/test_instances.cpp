// Several designer windows: each caption tells windows of the same design apart, and the Window menu
// lists the others that show a page and brings the chosen one to the front.
#include "tests/designer/shell/ShellFixture.h"

#include <QApplication>
#include <QMenu>

namespace {

using shelltest::Field;

class Instances : public shelltest::ShellTest {};

TEST_F(Instances, CaptionsCountTheOtherWindowsOfTheSameDesign) {
    window->show();
    OpenDesign({{Field("TextBox", "A", "T", 0)}});
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Order.dsgn -- Page 1"));
    designer::frmMain second;
    second.show();
    OpenDesign({{Field("TextBox", "A", "T", 0)}}, "Order", &second);
    EXPECT_EQ(second.windowTitle(), QStringLiteral("Order.dsgn -- Page 1"));
    designer::frmMain third;
    third.show();
    OpenDesign({{Field("TextBox", "A", "T", 0)}}, "Order", &third);
    EXPECT_EQ(third.windowTitle(), QStringLiteral("Order.dsgn (2) -- Page 1"));
}

TEST_F(Instances, TheWindowMenuListsTheOtherPagesShownAndRaisesTheChosenOne) {
    window->show();
    OpenDesign({{Field("TextBox", "A", "T", 0)}});
    designer::frmMain empty; // shows no page: not listed
    empty.show();
    designer::frmMain hidden; // not shown: not listed
    OpenDesign({{Field("TextBox", "B", "T", 0)}}, "Hidden", &hidden);
    hidden.hide();
    designer::frmMain other;
    other.show();
    OpenDesign({{Field("TextBox", "C", "T", 0)}}, "Other", &other);

    emit window->mnuWindow->aboutToShow();
    EXPECT_EQ(window->mnuActiveWindow[0]->text(), QStringLiteral("Order.dsgn -- Page 1"));
    EXPECT_TRUE(window->mnuActiveWindow[0]->isChecked());
    EXPECT_EQ(window->mnuActiveWindow[1]->text(), QStringLiteral("Other.dsgn -- Page 1"));
    EXPECT_TRUE(window->mnuActiveWindow[1]->isVisible());
    EXPECT_FALSE(window->mnuActiveWindow[2]->isVisible());

    other.showMinimized();
    window->mnuActiveWindow[1]->trigger();
    EXPECT_FALSE(other.isMinimized());
    EXPECT_FALSE(window->mnuActiveWindow[1]->isChecked());
}

} // namespace
