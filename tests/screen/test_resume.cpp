// Tallywright on the screen: its main window opens within the screen and in front; "Get Resumes",
// clicked, opens the intake window in front of it, which takes in the resume waiting in the inbox and
// goes by itself; the resume is then in the database and its document filed; closing the main window
// ends the program. The print preview of a resume opens wholly on the screen.
#include "tests/screen/Screen.h"

#include "tests/resume/intake/Resumes.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace screentest;

namespace {

constexpr const char* kCaption = "--  Tallywright";

std::vector<QString> StoredNames(const QString& database) {
    std::vector<QString> names;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "stored");
        db.setDatabaseName(database);
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec("SELECT FullName FROM Tallywright"))
                while (q.next())
                    names.push_back(q.value(0).toString());
        }
    }
    QSqlDatabase::removeDatabase("stored");
    return names;
}

// The data folder of a home whose inbox holds one resume, of Ada Quill. An inbox that is there already
// is not seeded with the program's samples: this resume is all it holds.
QString WaitingResume(const testsupport::TempFolder& home) {
    const QString data = home.path() + "/Documents/VelmoraVeruz/Tallywright/";
    QDir().mkpath(data + "LocalInbox");
    testdocs::UseSuiteKeys();
    testdocs::Write((data + "LocalInbox/Returned.kwf").toStdString(), testresume::Resume("Ada Quill"));
    return data;
}

// The main window once it is there and holds the focus.
std::optional<Window> MainInFront(const XServer& x) {
    const auto main = WaitForWindow(x, kCaption);
    if (main && !WaitUntil([&] { return x.Focused() == main->id; }, 10000))
        return std::nullopt;
    return main;
}

// The middle of the menu strip's button in slot `slot` of `count`.
QPoint MenuButton(const Window& main, int slot, int count) {
    return main.rect.topLeft() + QPoint(main.rect.width() * (2 * slot + 1) / (2 * count), 15);
}

} // namespace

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

TEST(TallywrightOnScreen, GetResumesTakesInTheWaitingResumeAndClosingEnds) {
    XServer x;
    SCREEN_OR_SKIP(x);
    testsupport::TempFolder home;
    const QString data = WaitingResume(home);
    Program tallywright(x, TALLYWRIGHT_PATH, {}, home.path());
    const auto main = MainInFront(x);
    ASSERT_TRUE(main) << SaveShot(x) << "\n" << x.Tree().toStdString() << tallywright.output().toStdString();
    EXPECT_EQ(OffScreen(x), std::vector<std::string>{}) << SaveShot(x);

    // "Get Resumes" is the first button of the strip along the top.
    x.Click(main->rect.topLeft() + QPoint(40, 15));
    std::optional<Window> intake;
    ASSERT_TRUE(WaitUntil([&] {
        for (const Window& w : x.Windows())
            if (w.id != main->id)
                intake = w;
        return intake.has_value();
    })) << "no intake window\n" << SaveShot(x) << "\n" << x.Tree().toStdString() << tallywright.output().toStdString();
    std::vector<std::string> inFront;
    EXPECT_TRUE(WaitUntil([&] { return (inFront = InFrontOf(x, *intake, *main)).empty(); }, 10000))
        << ::testing::PrintToString(inFront) << "\n" << SaveShot(x) << "\n" << x.Tree().toStdString();
    EXPECT_EQ(OffScreen(x), std::vector<std::string>{}) << SaveShot(x);

    EXPECT_TRUE(WaitUntil([&] { return QFile::exists(data + "ProcessedFiles/Returned.kwf"); }))
        << SaveShot(x) << "\n" << x.Tree().toStdString();
    EXPECT_TRUE(WaitUntil([&] {
        for (const Window& w : x.Windows())
            if (w.id == intake->id)
                return false;
        return true;
    })) << "the intake window stayed\n" << SaveShot(x);
    EXPECT_EQ(StoredNames(data + "ReturnedData.db"), std::vector<QString>{"Ada Quill"});
    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == main->id; }, 10000)) << "the main window lost the focus\n"
                                                                           << SaveShot(x);
    EXPECT_EQ(OffScreen(x), std::vector<std::string>{}) << SaveShot(x);

    x.Close(main->id);
    EXPECT_TRUE(tallywright.WaitForEnd(15000)) << SaveShot(x) << "\n" << x.Tree().toStdString();
}

// On the small screen of a laptop too.
TEST(TallywrightOnScreen, ThePrintPreviewOfAResumeLiesWhollyOnTheScreen) {
    XServer x(QSize(1024, 600));
    SCREEN_OR_SKIP(x);
    WindowManager wm(x);
    WINDOW_MANAGER_OR_SKIP(wm);
    testsupport::TempFolder home;
    const QString data = WaitingResume(home);
    Program tallywright(x, TALLYWRIGHT_PATH, {}, home.path());
    const auto main = MainInFront(x);
    ASSERT_TRUE(main) << SaveShot(x) << "\n" << x.Tree().toStdString() << tallywright.output().toStdString();
    // Get Resumes takes the resume in and lists it; then Print Resume. Each menu has seven slots.
    x.Click(MenuButton(*main, 0, 7));
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(data + "ProcessedFiles/Returned.kwf"); }))
        << SaveShot(x) << "\n" << x.Tree().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return x.Windows().size() == 1 && x.Focused() == main->id; }, 15000))
        << "the intake window stayed\n" << SaveShot(x) << "\n" << x.Tree().toStdString();
    x.Click(MenuButton(*main, 1, 7));
    const auto preview = WaitForWindow(x, "Print Preview Screen");
    ASSERT_TRUE(preview) << SaveShot(x) << "\n" << x.Tree().toStdString() << tallywright.output().toStdString();
    std::optional<Window> shown;
    EXPECT_TRUE(WaitUntil([&] { return (shown = x.Find("Print Preview Screen")) && x.screen().contains(shown->rect); },
                          5000))
        << "the preview lies at " << shown->rect.x() << "," << shown->rect.y() << " " << shown->rect.width() << "x"
        << shown->rect.height() << "\n" << SaveShot(x);
    x.Close(preview->id);
    EXPECT_TRUE(WaitForNoWindow(x, "Print Preview Screen", 10000)) << SaveShot(x);
    x.Close(main->id);
    EXPECT_TRUE(tallywright.WaitForEnd(15000)) << SaveShot(x) << "\n" << x.Tree().toStdString();
}
