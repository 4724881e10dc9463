// Sortwright on the screen, started twice with the same home: the first start seeds its folder and ends
// when its window is closed; the second, over a LAN folder holding a returned form, opens in front and
// within the screen, takes the form on "Run NOW" and ends when closed.
#include "tests/screen/Screen.h"

#include "tests/processor/FormDocuments.h"

#include "common/Ini.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace screentest;

namespace {

constexpr const char* kCaption = "Sortwright 3.1 -- Tarvelle";

// Opens Sortwright, checks its window on the screen and returns it.
std::optional<Window> Opened(const XServer& x) {
    auto window = WaitForWindow(x, kCaption);
    EXPECT_TRUE(window) << SaveShot(x) << "\n" << x.Tree().toStdString();
    if (!window)
        return window;
    EXPECT_EQ(OffScreen(x), std::vector<std::string>{}) << SaveShot(x);
    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == window->id; }, 10000)) << "not in front\n" << SaveShot(x);
    return window;
}

} // namespace

TEST(SortwrightOnScreen, TheSecondStartTakesTheReturnedFormFromTheFolder) {
    XServer x;
    SCREEN_OR_SKIP(x);
    testsupport::TempFolder home, lan;
    const std::string working = home.str() + "/Documents/VelmoraVeruz/Processor/";
    {
        Program sortwright(x, SORTWRIGHT_PATH, {}, home.path());
        const auto window = Opened(x);
        ASSERT_TRUE(window);
        x.Close(window->id);
        ASSERT_TRUE(sortwright.WaitForEnd(20000)) << SaveShot(x) << sortwright.output().toStdString();
    }
    ASSERT_TRUE(QFile::exists(QString::fromStdString(working + "config.ini")));
    for (const auto& [key, value] : {std::pair<const char*, std::string>{"Interval", "0"},
                                     {"Server", "My PC or LAN"},
                                     {"Path", lan.str()}})
        ASSERT_TRUE(common::WriteProfileString(working + "config.ini", "Current", key, value));
    testdocs::UseSuiteKeys();
    testdocs::DocumentPlan plan;
    plan.workflow = "Survey";
    plan.guid = "G-screen";
    plan.pages = {testdocs::PageText(testdocs::TextBox(1, "Answer", "Main", "yes"))};
    testdocs::Write(lan.str() + "/Returned.kwf", testdocs::Document(plan));

    Program sortwright(x, SORTWRIGHT_PATH, {}, home.path());
    const auto window = Opened(x);
    ASSERT_TRUE(window);
    // "Run NOW", the last of the four buttons along the bottom of the fixed window.
    x.Click(window->rect.topLeft() + QPoint(window->rect.width() * 7 / 8, window->rect.height() - 24));
    EXPECT_TRUE(WaitUntil([&] { return QFile::exists(QString::fromStdString(working + "ProcessedFiles/Returned.kwf")); }))
        << SaveShot(x);
    EXPECT_FALSE(QFile::exists(lan.file("Returned.kwf")));
    EXPECT_EQ(OffScreen(x), std::vector<std::string>{}) << SaveShot(x);
    x.Close(window->id);
    EXPECT_TRUE(sortwright.WaitForEnd(20000)) << SaveShot(x) << sortwright.output().toStdString();
}
