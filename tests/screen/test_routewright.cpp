// Routewright's first start on the screen: the question about the workflow database has the focus, the
// file dialog opens at the seed database beside the program, so that Enter takes it, and the first page
// opens within the screen and in front; its CLOSE button ends the program. Enter on the splash window
// connects at once; the editable combo boxes take typed letters and a click on their text.
#include "tests/screen/Screen.h"

#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

using namespace screentest;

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

// From the splash through the question about the workflow database, which has the focus, and the file
// dialog, which opens at the seed database beside the program so that Enter takes it, to the first page
// in front; each within the screen.
std::optional<Window> FirstPage(const XServer& x, const Window& splash) {
    const auto question = Question(x, splash);
    EXPECT_TRUE(question) << Shown(x);
    if (!question)
        return std::nullopt;
    EXPECT_EQ(OffScreen(x), std::vector<std::string>{}) << SaveShot(x);
    x.Key("Return");
    const auto files = WaitForWindow(x, "Please find");
    EXPECT_TRUE(files) << Shown(x);
    if (!files)
        return std::nullopt;
    EXPECT_EQ(OffScreen(x), std::vector<std::string>{}) << SaveShot(x);
    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == files->id; }, 10000)) << SaveShot(x);
    x.Key("Return"); // the seed database is chosen already
    const auto page = WaitForWindow(x, "PAGE 1");
    EXPECT_TRUE(page) << "the seed database was not taken\n" << Shown(x);
    if (!page)
        return std::nullopt;
    EXPECT_EQ(OffScreen(x), std::vector<std::string>{}) << SaveShot(x);
    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == page->id; }, 10000)) << "not in front\n" << SaveShot(x);
    return page;
}

// CLOSE, in the middle of the row along the bottom of a page.
QPoint CloseButton(const Window& page) {
    return page.rect.topLeft() + QPoint(page.rect.width() * 377 / 763, page.rect.height() - 20);
}

} // namespace

TEST(RoutewrightOnScreen, TheFirstStartOpensTheSeedWorkflowDatabase) {
    XServer x;
    SCREEN_OR_SKIP(x);
    Program routewright(x, ROUTEWRIGHT_PATH);
    // The splash window comes first, under the program's name; the question comes over it, under the same
    // name, and has the focus.
    const auto splash = WaitForWindow(x, "Routewright");
    ASSERT_TRUE(splash) << Shown(x);
    const auto page = FirstPage(x, *splash);
    ASSERT_TRUE(page) << routewright.output().toStdString();
    // The pages have no close button of their own: CLOSE, in the middle of the row along the bottom, ends
    // the program.
    x.Close(page->id);
    EXPECT_FALSE(routewright.WaitForEnd(1000)) << "a page went other than through its buttons";
    x.Click(CloseButton(*page));
    EXPECT_TRUE(routewright.WaitForEnd(20000)) << Shown(x);
}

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
    x.Click(CloseButton(*page));
    EXPECT_TRUE(routewright.WaitForEnd(20000)) << Shown(x);
}

namespace {

// The text of the combo box that has the focus, as its Ctrl+C copies it.
QString ComboText(const XServer& x) {
    x.Key("ctrl+a ctrl+c");
    return x.Clipboard();
}

// A list that has opened: a window that was not there before.
std::optional<Window> NewList(const XServer& x, const std::vector<Window>& before) {
    std::optional<Window> list;
    WaitUntil(
        [&] {
            for (const Window& w : x.Windows())
                if (std::none_of(before.begin(), before.end(), [&](const Window& b) { return b.id == w.id; }))
                    list = w;
            return list.has_value();
        },
        3000);
    return list;
}

bool Gone(const XServer& x, const Window& window) {
    const std::vector<Window> now = x.Windows();
    return std::none_of(now.begin(), now.end(), [&](const Window& w) { return w.id == window.id; });
}

} // namespace

// Page 2's boxes, from the top left of its window: a new configuration's form chosen, its password
// question answered by typing, a data source typed, and its brand picked by its first letters.
TEST(RoutewrightOnScreen, ComboBoxesTakeTypedLettersAndAClickOnTheirText) {
    XServer x;
    SCREEN_OR_SKIP(x);
    Program routewright(x, ROUTEWRIGHT_PATH);
    // A form file as Page 2 takes it: the marker naming its configuration.
    const QString form = routewright.home() + "/Survey.kwf";
    {
        QFile f(form);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("D\x01i\x01s\x01t").leftJustified(100, ' ') + "Survey\x02" + QByteArray(200, ' '));
    }
    const auto splash = WaitForWindow(x, "Routewright");
    ASSERT_TRUE(splash) << Shown(x);
    ASSERT_TRUE(FirstPage(x, *splash));
    x.Key("alt+n");
    const auto page = WaitForWindow(x, "PAGE 2");
    ASSERT_TRUE(page) << Shown(x);
    const QPoint at = page->rect.topLeft();
    x.Click(at + QPoint(134, 404)); // Add Configuration
    x.Click(at + QPoint(307, 19));  // Select a Form
    const auto files = WaitForWindow(x, "Get fields from which file?");
    ASSERT_TRUE(files) << Shown(x);
    ASSERT_TRUE(WaitUntil([&] { return x.Focused() == files->id; }, 10000)) << Shown(x);
    x.Type(form);
    x.Key("Return");
    ASSERT_TRUE(WaitForNoWindow(x, "Get fields from which file?", 10000)) << Shown(x);

    // A click on each box's text opens its list, which stays until Escape; then letters typed one by one.
    struct Box {
        const char* what;
        int y;            // from the top of the window
        const char* keys; // typed one by one
        QString shown;    // what the box shows after them
    } boxes[] = {
        {"Is Form Password-Protected?", 76, "N y", "Yes"}, // "y" begins no entry with "N": it picks on its own
        {"ODBC Data Source Name", 131, "Z e d", "Zed"},    // no entry begins with Z: a name of one's own
        {"Database Brand", 159, "S q", "SQLite"},          // "Sq" narrows the choice
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.what);
        const std::vector<Window> before = x.Windows();
        x.Click(at + QPoint(300, b.y));
        const auto list = NewList(x, before);
        ASSERT_TRUE(list) << Shown(x);
        EXPECT_FALSE(WaitUntil([&] { return Gone(x, *list); }, 700)) << "the list closed again";
        x.Key("Escape");
        EXPECT_TRUE(WaitUntil([&] { return Gone(x, *list); }, 5000)) << Shown(x);
        x.Key(b.keys);
        const QString shown = ComboText(x);
        EXPECT_EQ(shown, b.shown) << Shown(x);
        EXPECT_FALSE(AnError(x)) << Shown(x);
    }
}
