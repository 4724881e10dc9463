// Routewright's first start on the screen: the question about the workflow database has the focus, the
// file dialog opens at the seed database beside the program, so that Enter takes it, and the first page
// opens within the screen and in front; its CLOSE button ends the program.
#include "tests/screen/Screen.h"

#include <gtest/gtest.h>

using namespace screentest;

TEST(RoutewrightOnScreen, TheFirstStartOpensTheSeedWorkflowDatabase) {
    XServer x;
    SCREEN_OR_SKIP(x);
    Program routewright(x, ROUTEWRIGHT_PATH);
    // The splash window comes first, under the program's name; the question comes over it, under the same
    // name, and has the focus.
    const auto splash = WaitForWindow(x, "Routewright");
    ASSERT_TRUE(splash) << SaveShot(x) << "\n" << x.Tree().toStdString();
    std::optional<Window> question;
    ASSERT_TRUE(WaitUntil([&] {
        for (const Window& w : x.Windows())
            if (w.title == "Routewright" && w.id != splash->id && w.rect.width() > 10 && x.Focused() == w.id)
                question = w;
        return question.has_value();
    })) << SaveShot(x) << "\n" << x.Tree().toStdString() << routewright.output().toStdString();
    EXPECT_EQ(OffScreen(x), std::vector<std::string>{}) << SaveShot(x);
    x.Key("Return");
    const auto files = WaitForWindow(x, "Please find");
    ASSERT_TRUE(files) << SaveShot(x) << "\n" << x.Tree().toStdString();
    EXPECT_EQ(OffScreen(x), std::vector<std::string>{}) << SaveShot(x);
    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == files->id; }, 10000)) << SaveShot(x);
    x.Key("Return"); // the seed database is chosen already
    const auto page = WaitForWindow(x, "PAGE 1");
    ASSERT_TRUE(page) << "the seed database was not taken\n" << SaveShot(x) << "\n" << x.Tree().toStdString();
    EXPECT_EQ(OffScreen(x), std::vector<std::string>{}) << SaveShot(x);
    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == page->id; }, 10000)) << "not in front\n" << SaveShot(x);
    // The pages have no close button of their own: CLOSE, in the middle of the row along the bottom, ends
    // the program.
    x.Close(page->id);
    EXPECT_FALSE(routewright.WaitForEnd(1000)) << "a page went other than through its buttons";
    x.Click(page->rect.topLeft() + QPoint(page->rect.width() * 377 / 763, page->rect.height() - 20));
    EXPECT_TRUE(routewright.WaitForEnd(20000)) << SaveShot(x) << "\n" << x.Tree().toStdString();
}
