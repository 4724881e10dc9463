// Routewright's first start on the screen: the question about the workflow database has the focus, the
// file dialog opens at the seed database beside the program, so that Enter takes it, and the first page
// opens within the screen and in front; its CLOSE button ends the program. Enter on the splash window
// connects at once; the editable combo boxes take typed letters and a click on their text. Under a window
// manager the six pages follow each other in one place at one size.
#include "tests/screen/Screen.h"

#include "common/text/Ini.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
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

// The window with its window manager's frame, as _NET_FRAME_EXTENTS gives it (left, right, top, bottom).
QRect Framed(const XServer& x, const Window& w) {
    const QString extents = x.Property(w.id, "_NET_FRAME_EXTENTS").section('=', 1);
    const QStringList sides = extents.split(',', Qt::SkipEmptyParts);
    if (sides.size() != 4)
        return w.rect;
    const auto side = [&](int i) { return sides[i].trimmed().toInt(); };
    return w.rect.adjusted(-side(0), -side(2), side(1), side(3));
}

std::string Where(const QRect& r) {
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" + std::to_string(r.x()) + "+" +
           std::to_string(r.y());
}

} // namespace

// Under a window manager each box of the first start stands, frame and all, over the middle of the splash
// where the person is looking: the question, the file box and, when no file is chosen, the farewell.
TEST(RoutewrightOnScreen, TheFirstStartsBoxesStandOverTheSplash) {
    XServer x;
    SCREEN_OR_SKIP(x);
    WindowManager wm(x);
    WINDOW_MANAGER_OR_SKIP(wm);
    Program routewright(x, ROUTEWRIGHT_PATH);
    const auto splash = WaitForWindow(x, "Routewright");
    ASSERT_TRUE(splash) << Shown(x);
    ASSERT_TRUE(Question(x, *splash)) << Shown(x);
    struct Box {
        const char* what;
        const char* keys; // its answer
    } boxes[] = {{"Routewright", "Return"}, {"Please find", "Escape"}, {"This program must abort", "Return"}};
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.what);
        // The box, with the focus, and the splash where the window manager has put them, once both have
        // stood still a while.
        std::optional<Window> box;
        QRect framed, behind;
        QDeadlineTimer still(400);
        WaitUntil([&] {
            QRect nowFramed, nowBehind;
            const std::uint32_t focused = x.Focused();
            for (const Window& w : x.Windows())
                if (w.id == splash->id)
                    nowBehind = Framed(x, w);
                else if (w.id == focused && w.title.contains(b.what))
                    nowFramed = Framed(x, *(box = w));
            if (nowFramed != framed || nowBehind != behind || nowFramed.isEmpty() || nowBehind.isEmpty())
                still.setRemainingTime(400);
            framed = nowFramed;
            behind = nowBehind;
            return still.hasExpired();
        }, 15000);
        ASSERT_FALSE(framed.isEmpty() || behind.isEmpty()) << Shown(x);
        EXPECT_LE((framed.center() - behind.center()).manhattanLength(), 4)
            << "the splash at " << Where(behind) << ", the box at " << Where(framed) << "\n" << Shown(x);
        x.Key(b.keys);
        EXPECT_TRUE(WaitUntil([&] {
            const std::vector<Window> now = x.Windows();
            return std::none_of(now.begin(), now.end(), [&](const Window& w) { return w.id == box->id; });
        }, 10000)) << Shown(x);
    }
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
    x.Click(at + QPoint(134, 432)); // Add Configuration
    x.Click(at + QPoint(390, 19));  // Select a Form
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
        {"Is Form Password-Protected?", 69, "N y", "Yes"}, // "y" begins no entry with "N": it picks on its own
        {"ODBC Data Source Name", 119, "Z e d", "Zed"},    // no entry begins with Z: a name of one's own
        {"Database Brand", 144, "S q", "SQLite"},          // "Sq" narrows the choice
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.what);
        // A list shown under the mouse takes a release that comes later than a double click would as a pick,
        // and closes: on a machine too busy to answer the press at once, a second click is what a person
        // gives too.
        std::optional<Window> list;
        for (int attempt = 0; attempt < 3 && !list; ++attempt) {
            const std::vector<Window> before = x.Windows();
            x.Click(at + QPoint(450, b.y));
            list = NewList(x, before);
            if (list && WaitUntil([&] { return Gone(x, *list); }, 700))
                list.reset();
        }
        ASSERT_TRUE(list) << "no list that stays open\n" << Shown(x);
        x.Key("Escape");
        EXPECT_TRUE(WaitUntil([&] { return Gone(x, *list); }, 5000)) << Shown(x);
        x.Key(b.keys);
        const QString shown = ComboText(x);
        EXPECT_EQ(shown, b.shown) << Shown(x);
        EXPECT_FALSE(AnError(x)) << Shown(x);
    }
}

namespace {

// A page button's place along the bar, in twips of the page's own width of 11445.
QPoint OnBar(const QRect& page, int twips) {
    return {page.x() + page.width() * twips / 11445 + 40, page.bottom() - 15};
}

// Presses the button at `at` of the page titled `from` until the page titled `to` has taken its place (a
// page still loading may miss a press); `page` becomes the new page.
bool Turn(const XServer& x, const QString& from, const QString& to, QPoint at, std::optional<Window>& page) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (x.Find(from) && !x.Find(to))
            x.Click(at);
        // The page once the window manager and the program have put it where it stays.
        if (WaitUntil([&] { return x.Find(to).has_value() && !x.Find(from); }, 4000))
            return (page = WaitForSettled(x, to)).has_value();
    }
    return false;
}

} // namespace

TEST(RoutewrightOnScreen, EveryPageOpensWhereTheLastOneWasAtOneSize) {
    XServer x;
    SCREEN_OR_SKIP(x);
    // Only under a window manager does a page's place differ from that of its contents.
    WindowManager wm(x);
    WINDOW_MANAGER_OR_SKIP(wm);
    // A workflow database with one configuration, named in the working folder's settings: the first page
    // opens at once and Page 2 has a configuration to select.
    testsupport::TempFolder home;
    const QString program = QFileInfo(ROUTEWRIGHT_PATH).absolutePath();
    const QString working = home.path() + "/Documents/VelmoraVeruz/Routewright";
    const QString database = home.path() + "/workflow.db";
    ASSERT_TRUE(QDir().mkpath(working));
    ASSERT_TRUE(QFile::copy(program + "/ServerData/Database/workflow.db", database));
    ASSERT_TRUE(QFile::copy(program + "/data/config.ini", working + "/Config.ini"));
    QFile::setPermissions(working + "/Config.ini", QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(common::WriteProfileString(
        (working + "/Config.ini").toStdString(), "Database", "ConnectString",
        "Provider=SQLite;Data Source=" + database.toStdString() + ";Persist Security Info=False"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "pages");
        db.setDatabaseName(database);
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(
            QSqlQuery(db).exec("INSERT INTO Configurations (ConfigName, DocHasPW, ODBC_DSN, ODBC_Brand) "
                               "VALUES ('Orders', 'No', '(None)', 'SQLite')"));
        db.close();
    }
    QSqlDatabase::removeDatabase("pages");
    Program routewright(x, ROUTEWRIGHT_PATH, {}, home.path());
    std::optional<Window> page;
    ASSERT_TRUE(WaitUntil([&] { return x.Find("PAGE 1").has_value(); }) && (page = WaitForSettled(x, "PAGE 1")))
        << SaveShot(x) << "\n"
        << x.Tree().toStdString() << routewright.output().toStdString();
    const QRect first = page->rect;
    // The pages are drawn at the size of the bar's seven buttons: LAST PAGE ends inside the page.
    EXPECT_GE(first.width(), (9720 + 1625) / 15);
    EXPECT_TRUE(x.screen().contains(first)) << SaveShot(x);
    std::vector<std::string> moved;
    for (int n = 2; n <= 6; ++n) {
        if (n == 3) {
            // Page 2 goes on only with a configuration selected: the first one in its list.
            x.Click(page->rect.topLeft() + QPoint(40, 16));
        }
        const QString title = QStringLiteral("PAGE %1").arg(n);
        ASSERT_TRUE(
            Turn(x, QStringLiteral("PAGE %1").arg(n - 1), title, OnBar(page->rect, 8100), page)) // NEXT PAGE
            << title.toStdString() << " never came\n"
            << SaveShot(x) << "\n"
            << x.Tree().toStdString();
        if (page->rect != first)
            moved.push_back(title.toStdString() + " at " + std::to_string(page->rect.x()) + "," +
                            std::to_string(page->rect.y()) + " " + std::to_string(page->rect.width()) + "x" +
                            std::to_string(page->rect.height()));
    }
    EXPECT_EQ(moved, std::vector<std::string>{}) << "page 1 at " << first.x() << "," << first.y() << " "
                                                 << first.width() << "x" << first.height() << "\n"
                                                 << SaveShot(x);
    // Back to the first page by PRIOR PAGE: each page again where the last one was.
    for (int n = 5; n >= 1; --n) {
        const QString title = QStringLiteral("PAGE %1").arg(n);
        ASSERT_TRUE(
            Turn(x, QStringLiteral("PAGE %1").arg(n + 1), title, OnBar(page->rect, 1620), page)) // PRIOR PAGE
            << title.toStdString() << " never came\n"
            << SaveShot(x);
        EXPECT_EQ(page->rect, first) << title.toStdString();
    }
    x.Click(OnBar(page->rect, 4860)); // CLOSE
    EXPECT_TRUE(routewright.WaitForEnd(20000)) << SaveShot(x);
}
