// Routewright's first start on the screen: the question about the workflow database has the focus, the
// file dialog opens at the seed database beside the program, so that Enter takes it, and the first page
// opens within the screen and in front; its CLOSE button ends the program. Enter on the splash window
// connects at once.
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

namespace {

std::string Shown(const XServer& x) {
    return SaveShot(x) + "\n" + x.Tree().toStdString();
}

// A window whose title holds "Error", as the program's error boxes have.
bool AnError(const XServer& x) {
    return x.Find("Error").has_value();
}

// The question about the workflow database, over the splash and under the same name, once it has the
// focus; or an error box, should one come first.
std::optional<Window> Question(const XServer& x, const Window& splash) {
    std::optional<Window> question;
    WaitUntil([&] {
        for (const Window& w : x.Windows())
            if (w.title == "Routewright" && w.id != splash.id && w.rect.width() > 10 && x.Focused() == w.id)
                question = w;
        return question.has_value() || AnError(x);
    });
    return question;
}

// From the splash through the question about the workflow database to the first page: the seed
// database is taken.
std::optional<Window> FirstPage(const XServer& x, const Window& splash) {
    const auto question = Question(x, splash);
    EXPECT_TRUE(question) << Shown(x);
    if (!question)
        return std::nullopt;
    x.Key("Return");
    const auto files = WaitForWindow(x, "Please find");
    EXPECT_TRUE(files) << Shown(x);
    if (!files)
        return std::nullopt;
    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == files->id; }, 10000)) << SaveShot(x);
    x.Key("Return");
    const auto page = WaitForWindow(x, "PAGE 1");
    EXPECT_TRUE(page) << Shown(x);
    if (page)
        EXPECT_TRUE(WaitUntil([&] { return x.Focused() == page->id; }, 10000)) << SaveShot(x);
    return page;
}

} // namespace

TEST(RoutewrightOnScreen, EnterOnTheSplashConnectsTheDatabaseAtOnce) {
    XServer x;
    SCREEN_OR_SKIP(x);
    Program routewright(x, ROUTEWRIGHT_PATH);
    const auto splash = WaitForWindow(x, "Routewright");
    ASSERT_TRUE(splash) << Shown(x);
    ASSERT_TRUE(WaitUntil([&] { return x.Focused() == splash->id; }, 10000)) << Shown(x);
    // Well before the splash's own timer (two seconds): the question comes at once, and no error.
    x.Key("Return");
    ASSERT_TRUE(Question(x, *splash)) << Shown(x);
    ASSERT_FALSE(AnError(x)) << Shown(x);
    const auto page = FirstPage(x, *splash);
    ASSERT_TRUE(page);
    EXPECT_FALSE(WaitUntil([&] { return AnError(x); }, 1500)) << Shown(x);
    x.Click(page->rect.topLeft() + QPoint(page->rect.width() * 377 / 763, page->rect.height() - 20));
    EXPECT_TRUE(routewright.WaitForEnd(20000)) << Shown(x);
}
