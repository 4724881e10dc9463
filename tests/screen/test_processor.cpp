// Sortwright on the screen, started twice with the same home: the first start seeds its folder and ends
// when its window is closed; the second, over a LAN folder holding a returned form, opens in front and
// within the screen, takes the form on "Run NOW" and ends when closed. A rejected form's reason is on the
// window beside the count.
#include "tests/screen/Screen.h"

#include "tests/processor/FormDocuments.h"

#include "common/text/Ini.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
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

// "Run NOW", the last of the four buttons along the bottom of the fixed window, above the status line.
QPoint RunNow(const Window& window) {
    return window.rect.topLeft() + QPoint(window.rect.width() * 7 / 8, window.rect.height() - 46);
}

// How wide the dark text within `area` runs; 0 when there is none.
int InkWidth(const QImage& shot, const QRect& area) {
    int first = -1, last = -1;
    const QRect r = area.intersected(shot.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qRed(shot.pixel(x, y)) < 110 && qGreen(shot.pixel(x, y)) < 110 && qBlue(shot.pixel(x, y)) < 110) {
                first = first < 0 ? x : std::min(first, x);
                last = std::max(last, x);
            }
    return first < 0 ? 0 : last - first + 1;
}

// Seeds Sortwright's folder in `home` with a first start, and sets it to take what `lan` holds.
void SeededForFolder(const XServer& x, const testsupport::TempFolder& home, const testsupport::TempFolder& lan) {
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
}

} // namespace

TEST(SortwrightOnScreen, TheSecondStartTakesTheReturnedFormFromTheFolder) {
    XServer x;
    SCREEN_OR_SKIP(x);
    testsupport::TempFolder home, lan;
    SeededForFolder(x, home, lan);
    if (::testing::Test::HasFatalFailure())
        return;
    const std::string working = home.str() + "/Documents/VelmoraVeruz/Processor/";
    testdocs::UseSuiteKeys();
    testdocs::DocumentPlan plan;
    plan.workflow = "Survey";
    plan.guid = "G-screen";
    plan.pages = {testdocs::PageText(testdocs::TextBox(1, "Answer", "Main", "yes"))};
    testdocs::Write(lan.str() + "/Returned.kwf", testdocs::Document(plan));

    Program sortwright(x, SORTWRIGHT_PATH, {}, home.path());
    const auto window = Opened(x);
    ASSERT_TRUE(window);
    x.Click(RunNow(*window));
    EXPECT_TRUE(WaitUntil([&] { return QFile::exists(QString::fromStdString(working + "ProcessedFiles/Returned.kwf")); }))
        << SaveShot(x);
    EXPECT_FALSE(QFile::exists(lan.file("Returned.kwf")));
    EXPECT_EQ(OffScreen(x), std::vector<std::string>{}) << SaveShot(x);
    x.Close(window->id);
    EXPECT_TRUE(sortwright.WaitForEnd(20000)) << SaveShot(x) << sortwright.output().toStdString();
}

// A return that needs a password the list does not hold is rejected, and the line along the foot of the
// window says why beside the count.
TEST(SortwrightOnScreen, ARejectedReturnShowsItsReason) {
    XServer x;
    SCREEN_OR_SKIP(x);
    testsupport::TempFolder home, lan;
    SeededForFolder(x, home, lan);
    if (::testing::Test::HasFatalFailure())
        return;
    const std::string working = home.str() + "/Documents/VelmoraVeruz/Processor/";
    testdocs::UseSuiteKeys();
    testdocs::DocumentPlan plan;
    plan.workflow = "Vault";
    plan.passwordMarker = true;
    plan.bodyPassword = "secret";
    plan.pages = {testdocs::PageText(testdocs::TextBox(1, "Answer", "Main", "p"))};
    testdocs::Write(lan.str() + "/Returned.kwf", testdocs::Document(plan));

    Program sortwright(x, SORTWRIGHT_PATH, {}, home.path());
    const auto window = Opened(x);
    ASSERT_TRUE(window);
    x.Click(RunNow(*window));
    EXPECT_TRUE(WaitUntil([&] {
        return QFile::exists(QString::fromStdString(working + "RejectedFiles/Returned_SW_NEEDS_PASSWORD.kwf"));
    })) << SaveShot(x);
    const QString said = "0 forms stored, 1 rejected: it needs a password that the password list does not hold";
    const int wide = QFontMetrics(QApplication::font()).horizontalAdvance(said);
    const QRect foot(window->rect.left() + 1, window->rect.bottom() - 20, window->rect.width() - 2, 19);
    int ink = 0;
    EXPECT_TRUE(WaitUntil([&] { return std::abs((ink = InkWidth(x.Shot(), foot)) - wide) <= 6; }, 10000))
        << "the line runs " << ink << " pixels, the reason " << wide << "\n" << SaveShot(x);
    x.Close(window->id);
    EXPECT_TRUE(sortwright.WaitForEnd(20000)) << SaveShot(x) << sortwright.output().toStdString();
}
