// Tallywright on the screen: its main window opens within the screen and in front, and closing it ends
// the program.
#include "tests/screen/Screen.h"

#include <gtest/gtest.h>

using namespace screentest;

TEST(TallywrightOnScreen, TheMainWindowOpensInFrontAndClosingItEnds) {
    XServer x;
    SCREEN_OR_SKIP(x);
    Program tallywright(x, TALLYWRIGHT_PATH);
    const auto main = WaitForWindow(x, "Tallywright");
    ASSERT_TRUE(main) << SaveShot(x) << "\n" << x.Tree().toStdString() << tallywright.output().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == main->id; }, 10000)) << "not in front\n" << SaveShot(x);
    EXPECT_EQ(OffScreen(x), std::vector<std::string>{}) << SaveShot(x);
    x.Close(main->id);
    EXPECT_TRUE(tallywright.WaitForEnd(15000)) << SaveShot(x) << "\n" << x.Tree().toStdString();
}
