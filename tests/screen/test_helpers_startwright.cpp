// Startwright on the screen: NO then OK, YES where the reader is missing, and YES beside the reader or from
// the build's own folder; the question window is on the screen, the box about the missing reader has the
// focus above it, the reader starts minimised, and the program ends each time.
#include "tests/screen/Screen.h"

#include <QFile>
#include <csignal>
#include <gtest/gtest.h>

using namespace screentest;

namespace {

constexpr const char* kQuestion = "Fillwright Setup Complete!";
constexpr const char* kReader = "Velmora Veruz Reader";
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
    // The box says what went wrong under a title of its own, not under the question's.
    std::optional<Window> box;
    ASSERT_TRUE(WaitUntil([&] {
        box = x.Find("Fillwright Not Found");
        return box.has_value();
    })) << SaveShot(x) << "\n" << x.Tree().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return InFrontOf(x, *box, *question).empty(); }, 10000))
        << ::testing::PrintToString(InFrontOf(x, *box, *question)) << "\n" << SaveShot(x);
    EXPECT_EQ(OffScreen(x), std::vector<std::string>{}) << SaveShot(x);
    x.Key("Return");
    EXPECT_TRUE(startwright.WaitForEnd(kEndMs)) << SaveShot(x) << startwright.output().toStdString();
    EXPECT_EQ(startwright.exitCode(), 1) << "nothing was started";
}

// Where Startwright is run from: a folder with the reader beside it, as an installation has it, or the
// build's own folder, whose reader is in the sibling folder of the same build.
enum class Placing { BesideTheReader, FromTheBuildFolder };

class StartwrightStartsTheReader : public ::testing::TestWithParam<Placing> {};

TEST_P(StartwrightStartsTheReader, YesStartsTheReaderMinimisedAndEnds) {
    XServer x;
    SCREEN_OR_SKIP(x);
    // Only a window manager minimises a window and records it so.
    WindowManager wm(x);
    WINDOW_MANAGER_OR_SKIP(wm);
    testsupport::TempFolder folder, home;
    QString program = STARTWRIGHT_PATH;
    if (GetParam() == Placing::BesideTheReader) {
        program = folder.file("startwright");
        ASSERT_TRUE(QFile::copy(STARTWRIGHT_PATH, program));
        // The reader beside it; it finds its own program folder where it was built.
        ASSERT_TRUE(QFile::link(FILLWRIGHT_PATH, folder.file("fillwright")));
    }
    Program startwright(x, program, {}, home.path());
    const auto question = WaitForWindow(x, kQuestion);
    ASSERT_TRUE(question) << SaveShot(x) << "\n" << x.Tree().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == question->id; }, 10000)) << SaveShot(x);

    // YES, on the question where the window manager has put it. A click that came while it was still
    // making the window its active one can go unseen (the program waits on, its question shown): a person
    // clicks again, and so does the walk, a few times at most.
    bool ended = false;
    for (int attempt = 0; attempt < 3 && !ended; ++attempt) {
        const auto placed = WaitForSettled(x, kQuestion);
        if (!placed) { // the question went: the program is on its way out
            ended = startwright.WaitForEnd(kEndMs);
            break;
        }
        x.Click(On(*placed, QRect(16, 72, 133, 33)));
        ended = startwright.WaitForEnd(attempt < 2 ? 5000 : kEndMs);
    }
    ASSERT_TRUE(ended) << SaveShot(x) << "\n"
                       << x.Tree().toStdString() << startwright.output().toStdString() << startwright.Stacks();
    EXPECT_EQ(startwright.exitCode(), 0) << startwright.output().toStdString();
    EXPECT_FALSE(x.Find(kQuestion)) << SaveShot(x);

    // The reader's first start asks its one-time question, then shows its window minimised.
    Answer(x, "Adjustment for the vision-impaired.", "alt+n");
    Answer(x, "Option Declined.", "Return");
    std::uint32_t reader = 0;
    QString state;
    EXPECT_TRUE(WaitUntil([&] {
        reader = x.ManagedWindow(kReader);
        state = reader ? x.Property(reader, "WM_STATE") : QString();
        return state.contains("window state: Iconic");
    })) << "the reader's window: " << (reader ? state.toStdString() : "none") << "\n"
        << SaveShot(x) << "\n" << x.Tree().toStdString();
    EXPECT_FALSE(x.Find(kReader)) << "the minimised reader is on the screen\n" << SaveShot(x);

    // Startwright started the reader on its own: it is ended here through its window's process number.
    const QString pid = x.Property(reader, "_NET_WM_PID").section('=', 1).trimmed();
    ASSERT_GT(pid.toInt(), 1) << x.Property(reader, "_NET_WM_PID").toStdString();
    ::kill(pid.toInt(), SIGTERM);
    EXPECT_TRUE(WaitUntil([&] { return ::kill(pid.toInt(), 0) != 0; }, kEndMs));
}

INSTANTIATE_TEST_SUITE_P(Placings, StartwrightStartsTheReader,
                         ::testing::Values(Placing::BesideTheReader, Placing::FromTheBuildFolder),
                         [](const auto& info) {
                             return info.param == Placing::BesideTheReader ? "BesideTheReader" : "FromTheBuildFolder";
                         });
