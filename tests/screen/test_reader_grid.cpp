// A reader grid as a person sees it: a 380-px grid of two columns between two text fields shows whole,
// from its left border to its right border at the element's width; while a cell is edited the edit box
// covers that cell only and the divider between the columns stays; Tab walks the cells and leaves the grid
// after the last, and what was typed is in the saved page.
#include "tests/screen/Screen.h"

#include "tests/reader/document/FormFixture.h"

#include "reader/document/ActiveDocument.h"
#include "reader/grid/AXGridBox.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace screentest;

namespace {

constexpr int kGridLeft = 40, kGridTop = 160, kGridWidth = 380, kGridHeight = 40;
// The cells as the designer's grid wizard writes them for that width: each one pixel wider than half.
constexpr int kCellTwips = 2865;
const QRgb kCellColour = qRgb(255, 255, 196), kEditColour = qRgb(255, 255, 192);

bool Dark(QRgb c) {
    return qRed(c) < 96 && qGreen(c) < 96 && qBlue(c) < 96;
}

// The smallest rectangle holding every pixel of `colour` inside `within`; empty when none.
QRect Spread(const QImage& shot, QRgb colour, const QRect& within) {
    QRect found;
    const QRect r = within.intersected(shot.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if ((shot.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                found |= QRect(x, y, 1, 1);
    return found;
}

// How many pixels of column x, from top to bottom, are dark.
int DarkRun(const QImage& shot, int x, int top, int bottom) {
    int n = 0;
    for (int y = top; y <= bottom; ++y)
        n += Dark(shot.pixel(x, y)) ? 1 : 0;
    return n;
}

std::string Rect(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

} // namespace

TEST(FillwrightGridOnScreen, TheGridShowsWholeKeepsItsDividerWhileEditedAndTabWalksItsCells) {
    XServer x;
    SCREEN_OR_SKIP(x);
    testsupport::TempFolder compileFolder, home;
    fixture::UseSuiteKeys();
    common::SetWorkingFolder(compileFolder.str() + "/");
    const std::string compiled = fixture::CompileForm({fixture::PageText(
        fixture::TextBox(1, "First", "L", 20, 40, 40, 1) +
        fixture::Grid(1, kGridLeft, kGridTop, kGridWidth, kCellTwips) +
        fixture::TextBox(2, "Last", "L", 20, 40, 300, 7))});
    QDir().mkpath(home.path() + "/Forms");
    const QString form = home.path() + "/Forms/Order.kwf";
    ASSERT_TRUE(QFile::copy(QString::fromStdString(compiled), form));

    Program fillwright(x, FILLWRIGHT_PATH, {form}, home.path());
    Answer(x, "Adjustment for the vision-impaired.", "alt+n");
    Answer(x, "Option Declined.", "Return");
    const auto main = WaitForWindow(x, "Order.kwf");
    ASSERT_TRUE(main) << SaveShot(x) << "\n" << x.Tree().toStdString() << fillwright.output().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return x.Focused() == main->id; }, 10000)) << "not in front\n" << SaveShot(x);

    // The cells' colour shows where the grid lies; the page's left edge is where its white begins.
    QRect cells;
    ASSERT_TRUE(WaitUntil([&] { return !(cells = Spread(x.Shot(), kCellColour, main->rect)).isEmpty(); }))
        << "no grid cells on the screen\n" << SaveShot(x);
    QImage shot = x.Shot();
    const int rowY = cells.top() - 20; // the page's white above the grid
    int pageLeft = cells.left();
    while (pageLeft > main->rect.left() && (shot.pixel(pageLeft - 1, rowY) & 0xFFFFFF) == 0xFFFFFF)
        --pageLeft;
    const QRect grid(pageLeft + kGridLeft, cells.top() - 1, kGridWidth, kGridHeight);
    EXPECT_EQ(cells.left(), grid.left() + 1) << Rect(cells) << "\n" << SaveShot(x);
    EXPECT_EQ(cells.right(), grid.right() - 1) << "the grid's right part is cut off: cells " << Rect(cells)
                                               << ", element " << Rect(grid) << "\n" << SaveShot(x);
    EXPECT_EQ(DarkRun(shot, grid.right(), grid.top(), grid.bottom()), kGridHeight)
        << "no right border where the element ends, at x " << grid.right() << "\n" << SaveShot(x);
    const int divider = grid.left() + kGridWidth / 2;
    EXPECT_GE(DarkRun(shot, divider, grid.top(), grid.bottom()), kGridHeight) << SaveShot(x);

    // A click in cell 1 opens the edit box over that cell alone; the divider stays drawn. The pointer moves
    // over the cell first, as a hand does: a press where it never moved opens no cell.
    const QPoint inCell1(grid.left() + 60, grid.top() + 10);
    x.Xdo({"mousemove", "--sync", QString::number(inCell1.x() - 6), QString::number(inCell1.y())});
    x.Click(inCell1);
    x.Type("12");
    QRect edit;
    ASSERT_TRUE(WaitUntil([&] { return !(edit = Spread(x.Shot(), kEditColour, grid)).isEmpty(); }))
        << "no edit box\n" << SaveShot(x);
    shot = x.Shot();
    const QRect cell1(grid.left(), grid.top(), kGridWidth / 2 + 1, kGridHeight / 2 + 1);
    EXPECT_TRUE(cell1.contains(edit)) << "the edit box lies at " << Rect(edit) << ", cell 1 at " << Rect(cell1)
                                      << "\n" << SaveShot(x);
    EXPECT_GE(DarkRun(shot, divider, grid.top(), grid.top() + kGridHeight / 2), kGridHeight / 2)
        << "the divider vanished while the cell is edited\n" << SaveShot(x);
    EXPECT_EQ(DarkRun(shot, grid.right(), grid.top(), grid.bottom()), kGridHeight) << SaveShot(x);
    // What was typed shows at the right of cell 1 (its column is right-aligned), not over both columns.
    const QRect typed = [&] {
        QRect r;
        for (int y = cell1.top() + 2; y < cell1.bottom() - 1; ++y)
            for (int x0 = grid.left() + 2; x0 < grid.right() - 1; ++x0)
                if (x0 != divider && Dark(shot.pixel(x0, y)))
                    r |= QRect(x0, y, 1, 1);
        return r;
    }();
    EXPECT_FALSE(typed.isEmpty()) << SaveShot(x);
    EXPECT_GT(typed.left(), grid.left() + kGridWidth / 4) << Rect(typed) << "\n" << SaveShot(x);
    EXPECT_LT(typed.right(), divider) << Rect(typed) << "\n" << SaveShot(x);

    // Tab goes on through the cells, the edit box with it, and then out of the grid to the field after it.
    x.Key("Tab");
    x.Type("pen");
    const QRect cell2(grid.left() + kGridWidth / 2, grid.top(), kGridWidth / 2, kGridHeight / 2 + 1);
    EXPECT_TRUE(WaitUntil([&] {
        edit = Spread(x.Shot(), kEditColour, grid);
        return !edit.isEmpty() && cell2.contains(edit);
    })) << "the edit box lies at " << Rect(edit) << ", cell 2 at " << Rect(cell2) << "\n" << SaveShot(x);
    for (const char* text : {"3", "ink"}) {
        x.Key("Tab");
        x.Type(text);
    }
    x.Key("Tab");
    x.Type("Lee");
    const QByteArray before = [&] {
        QFile f(form);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    x.Key("ctrl+s");
    ASSERT_TRUE(WaitUntil([&] {
        QFile f(form);
        return f.open(QIODevice::ReadOnly) && f.readAll() != before;
    })) << "not saved\n" << SaveShot(x);
    x.Close(main->id);
    ASSERT_TRUE(fillwright.WaitForEnd(20000)) << SaveShot(x) << "\n" << x.Tree().toStdString();

    fixture::RecordingShell shell;
    reader::frmDesign surface;
    reader::ActiveDocument saved(shell, surface);
    ASSERT_TRUE(saved.DocumentSetUp(form.toStdString()));
    auto& controls = saved.Page().PageControls();
    reader::AXGridBox* back = controls.GridBoxes().Item(1)->vbControl;
    ASSERT_EQ(back->CellCount(), 4);
    EXPECT_EQ(back->CellGetValue(1), "12");
    EXPECT_EQ(back->CellGetValue(2), "pen");
    EXPECT_EQ(back->CellGetValue(3), "3");
    EXPECT_EQ(back->CellGetValue(4), "ink");
    EXPECT_EQ(controls.TextBoxes().Item(1)->vbControl->Text(), "");
    EXPECT_EQ(controls.TextBoxes().Item(2)->vbControl->Text(), "Lee");
}
