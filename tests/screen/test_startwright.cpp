// Startwright on the screen: NO then OK, and YES where the reader is missing; the question window is on
// the screen, the box about the missing reader has the focus above it, and the program ends each time.
#include "tests/screen/Screen.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace screentest;

namespace {

constexpr const char* kQuestion = "Fillwright Setup Complete!";
constexpr int kEndMs = 15000;

// The centre of a button of the question window, placed in the window's own coordinates.
QPoint On(const Window& window, QRect button) {
    return window.rect.topLeft() + button.center();
}

} // namespace

TEST(StartwrightOnScreen, NoThenOkEndsTheProgram) {
    XServer x;
    SCREEN_OR_SKIP(x);
    // A folder of its own: no reader beside it.
    testsupport::TempFolder folder;
    const QString copy = folder.file("startwright");
    ASSERT_TRUE(QFile::copy(STARTWRIGHT_PATH, copy));
    Program startwright(x, copy);
    const auto question = WaitForWindow(x, kQuestion);
    ASSERT_TRUE(question) << SaveShot(x) << "\n" << x.Tree().toStdString();
    EXPECT_EQ(OffScreen(x), std::vector<std::string>{}) << SaveShot(x);
    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == question->id; }, 10000)) << SaveShot(x);

    x.Click(On(*question, QRect(160, 72, 129, 33))); // NO
    const auto declined = WaitForWindow(x, "Launch Declined");
    ASSERT_TRUE(declined) << SaveShot(x) << "\n" << x.Tree().toStdString();
    EXPECT_EQ(OffScreen(x), std::vector<std::string>{}) << SaveShot(x);
    x.Click(On(*declined, QRect(12, 72, 277, 33))); // OK
    EXPECT_TRUE(startwright.WaitForEnd(kEndMs)) << SaveShot(x) << startwright.output().toStdString();
    EXPECT_EQ(startwright.exitCode(), 0) << startwright.output().toStdString();
}

TEST(StartwrightOnScreen, YesWithoutTheReaderShowsTheBoxAboveTheQuestionAndEnds) {
    XServer x;
    SCREEN_OR_SKIP(x);
    testsupport::TempFolder folder;
    const QString copy = folder.file("startwright");
    ASSERT_TRUE(QFile::copy(STARTWRIGHT_PATH, copy));
    Program startwright(x, copy);
    const auto question = WaitForWindow(x, kQuestion);
    ASSERT_TRUE(question) << SaveShot(x);
    x.Click(On(*question, QRect(16, 72, 133, 33))); // YES
    std::optional<Window> box;
    ASSERT_TRUE(WaitUntil([&] {
        for (const Window& w : x.Windows())
            if (w.id != question->id && w.title == kQuestion)
                box = w;
        return box.has_value();
    })) << SaveShot(x) << "\n" << x.Tree().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return InFrontOf(x, *box, *question).empty(); }, 10000))
        << ::testing::PrintToString(InFrontOf(x, *box, *question)) << "\n" << SaveShot(x);
    EXPECT_EQ(OffScreen(x), std::vector<std::string>{}) << SaveShot(x);
    x.Key("Return");
    EXPECT_TRUE(startwright.WaitForEnd(kEndMs)) << SaveShot(x) << startwright.output().toStdString();
}
