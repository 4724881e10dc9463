// Plotwright on the screen: a new design from the command line opens Document Properties in front, its
// OK shows the page as paper on the darker area around it, the design is saved, the boxes the compile
// shows have the focus above the designer, and closing the designer ends it.
#include "tests/screen/Screen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>
#include <gtest/gtest.h>

using namespace screentest;

TEST(PlotwrightOnScreen, ANewDesignShowsItsPageAsPaperAndIsSaved) {
    XServer x;
    SCREEN_OR_SKIP(x);
    Program plotwright(x, PLOTWRIGHT_PATH, {"-n"});
    const auto properties = WaitForWindow(x, "Document Properties");
    ASSERT_TRUE(properties) << SaveShot(x) << "\n" << x.Tree().toStdString() << plotwright.output().toStdString();
    EXPECT_EQ(OffScreen(x), std::vector<std::string>{}) << SaveShot(x);
    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == properties->id; }, 10000)) << SaveShot(x);
    // OK, the last of the three buttons along the bottom of the fixed dialog: without a paper size it is
    // refused in a box in front of the dialog.
    const QPoint ok = properties->rect.topLeft() + QPoint(properties->rect.width() * 5 / 6, properties->rect.height() - 22);
    x.Click(ok);
    const auto refusal = WaitForBoxOver(x, *properties);
    ASSERT_TRUE(refusal) << SaveShot(x) << "\n" << x.Tree().toStdString();
    EXPECT_EQ(InFrontOf(x, *refusal, *properties), std::vector<std::string>{}) << SaveShot(x);
    x.Key("Return");
    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == properties->id; }, 10000)) << SaveShot(x);
    // The paper size: the first one of the list at the top of the first tab.
    x.Click(properties->rect.topLeft() + QPoint(250, 56));
    x.Key("Down Return");
    x.Click(ok);
    ASSERT_TRUE(WaitForNoWindow(x, "Document Properties", 15000)) << SaveShot(x);
    const auto main = WaitForWindow(x, "Form_1");
    ASSERT_TRUE(main) << SaveShot(x) << "\n" << x.Tree().toStdString();
    EXPECT_EQ(OffScreen(x), std::vector<std::string>{}) << SaveShot(x);

    // Wide enough for the page and the area around it, and wholly on the screen.
    x.Xdo({"windowmove", QString::number(main->id), "0", "0"});
    x.Xdo({"windowsize", QString::number(main->id), "1200", "960"});
    std::optional<Window> wide;
    ASSERT_TRUE(WaitUntil([&] { return (wide = x.Find("Form_1")) && wide->rect.width() == 1200; }, 10000))
        << SaveShot(x);
    // The page, a white sheet, stands out from the dark area around it along a row through its top.
    int paper = 0;
    WaitUntil([&] {
        const QImage shot = x.Shot();
        for (int dy = 120; dy < 400 && paper < 300; dy += 40)
            paper = std::max(paper, PaperAcross(shot, wide->rect, wide->rect.top() + dy));
        return paper >= 300;
    }, 15000);
    EXPECT_GE(paper, 300) << "no page to be seen on the canvas\n" << SaveShot(x);

    const QString documents = plotwright.home() + "/Documents/VelmoraVeruz/Designer/Documents";
    x.Key("alt+f s");
    // The folder holds a sample design from the first start beside the new one.
    EXPECT_TRUE(WaitUntil([&] { return QFile::exists(documents + "/Form_1.dsgn"); }))
        << "not saved\n" << SaveShot(x) << "\n" << x.Tree().toStdString();

    // Each box and dialog that the compile of the empty design shows is in front, with the focus.
    // "&Close" comes before "&Compile Velmora Form" on the same letter.
    x.Key("alt+f c c Return");
    for (int boxes = 0; boxes < 5; ++boxes) {
        const auto box = WaitForBoxOver(x, *main, 5000);
        if (!box)
            break;
        EXPECT_EQ(InFrontOf(x, *box, *main), std::vector<std::string>{}) << SaveShot(x);
        EXPECT_EQ(OffScreen(x), std::vector<std::string>{}) << SaveShot(x);
        x.Key("Return");
        WaitUntil([&] { return x.Focused() != box->id; }, 5000);
    }

    CloseWithoutSaving(x, *main, plotwright);
    EXPECT_TRUE(plotwright.WaitForEnd(20000)) << SaveShot(x) << "\n" << x.Tree().toStdString();
}

// A first start without the reader beside the designer (a copy of the program in a folder of its own,
// with its data) asks its question in a box that opens over the middle of the splash, in front and with
// the focus; with no download set up the box only tells, and its OK lets the designer start.
TEST(PlotwrightOnScreen, TheFirstStartQuestionOpensOverTheSplash) {
    XServer x;
    SCREEN_OR_SKIP(x);
    testsupport::TempFolder alone;
    const QString program = alone.path() + "/plotwright";
    ASSERT_TRUE(QFile::copy(PLOTWRIGHT_PATH, program));
    ASSERT_TRUE(QFile::link(QFileInfo(PLOTWRIGHT_PATH).absolutePath() + "/data", alone.path() + "/data"));
    // No reader beside it nor on its PATH, whatever this machine has installed.
    Program plotwright(x, program, {}, {}, {"PATH=" + alone.path()});
    // The splash is the frameless window of its fixed size; the box is the other one, with the focus.
    std::optional<Window> splash, box;
    ASSERT_TRUE(WaitUntil([&] {
        splash.reset();
        box.reset();
        for (const Window& w : x.Windows()) {
            if (w.rect.size() == QSize(497, 237))
                splash = w;
            else if (w.id == x.Focused())
                box = w;
        }
        return splash && box;
    })) << SaveShot(x) << "\n" << x.Tree().toStdString() << plotwright.output().toStdString();
    // Where it settles once it has its size.
    QPoint before;
    WaitUntil([&] {
        for (const Window& w : x.Windows())
            if (w.id == box->id)
                box = w;
        return std::exchange(before, box->rect.center()) == box->rect.center();
    }, 5000);
    EXPECT_LE((box->rect.center() - splash->rect.center()).manhattanLength(), 4)
        << "the box lies at " << box->rect.x() << "," << box->rect.y() << ", the splash at " << splash->rect.x()
        << "," << splash->rect.y() << "\n" << SaveShot(x);
    EXPECT_EQ(InFrontOf(x, *box, *splash), std::vector<std::string>{}) << SaveShot(x);
    EXPECT_EQ(OffScreen(x), std::vector<std::string>{}) << SaveShot(x);
    x.Key("Return");
    std::optional<Window> main;
    ASSERT_TRUE(WaitUntil([&] {
        for (const Window& w : x.Windows())
            if (w.rect.width() > 600)
                main = w;
        return main.has_value();
    })) << "the designer did not start\n" << SaveShot(x) << "\n" << x.Tree().toStdString();
    CloseWithoutSaving(x, *main, plotwright);
    EXPECT_TRUE(plotwright.WaitForEnd(20000)) << SaveShot(x) << "\n" << x.Tree().toStdString();
}
