// The grid control under the author's mouse: pointer zones at the cell borders, row and column border
// drags through the adjustment bar, the current cell, the click outline, and the even spreading of
// the cells when the control is resized.
#include "tests/designer/grid/GridFixture.h"

#include <QLineEdit>

using namespace pagetest;
using gridtest::Grid;

namespace {

struct Box {
    long left, top, width, height;
    bool operator==(const Box&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << b.left << ", " << b.top << ", " << b.width << ", " << b.height << ")";
}

class GridEditing : public gridtest::GridPage {
protected:
    static Box BoxOf(const designer::AXGridBox& g, int cell) {
        const designer::GridCell& c = g.Cell(cell);
        return {c.left, c.top, c.width, c.height};
    }
    // A hover, press, move and release of the left button on `cell`, the points relative to it.
    static bool Drag(designer::AXGridBox& g, int cell, QPointF from, QPointF to, int button = 1) {
        g.CellMouseMove(cell, 0, float(from.x()), float(from.y()));
        const bool down = g.CellMouseDown(cell, button, float(from.x()), float(from.y()));
        g.CellMouseMove(cell, button, float(to.x()), float(to.y()));
        g.CellMouseUp(cell, button);
        return down;
    }
};

TEST(GridBorderZones, TheRightBorderWinsOverTheBottomOne) {
    // A cell of 1500 x 300 twips: 45 twips wide at the right, 60 high at the bottom.
    struct Case {
        float x, y;
        int pointer;
    };
    for (const Case& c : std::vector<Case>{{1456, 100, designer::kWestEast},
                                           {1455, 100, designer::kIBeam},
                                           {1455, 250, designer::kNorthSouth},
                                           {1460, 250, designer::kWestEast},
                                           {10, 241, designer::kNorthSouth},
                                           {10, 240, designer::kIBeam},
                                           {1500, 100, designer::kIBeam},
                                           {10, 300, designer::kIBeam}})
        EXPECT_EQ(designer::BorderZone(1500, 300, c.x, c.y), c.pointer) << c.x << ", " << c.y;
}

TEST_F(GridEditing, ResizingSpreadsTheCellsOnTheTwipsGridUnlessALayoutFlagHoldsThem) {
    struct Case {
        const char* what;
        int rows, cols;
        float w, h; // the new size in pixels
        std::function<void(designer::AXGridBox&)> before;
        std::vector<std::pair<int, Box>> cells;
    };
    const std::vector<Case> cases = {
        {"3 x 4 over 3000 x 900 twips", 3, 4, 200, 60, {},
         {{1, {0, 0, 765, 315}}, {4, {2250, 0, 765, 315}}, {6, {750, 300, 765, 315}}, {12, {2250, 600, 765, 315}}}},
        {"thirds that are no whole twips", 2, 3, 67, 40, {},
         {{1, {0, 0, 345, 315}}, {2, {330, 0, 345, 315}}, {6, {660, 300, 345, 315}}}},
        {"widths set by a column", 3, 4, 200, 60, [](auto& g) { g.ColSetWidth("500", 1); },
         {{1, {0, 0, 500, 315}}, {2, {750, 0, 300, 315}}, {5, {0, 300, 500, 315}}}},
        {"tops set by a row", 3, 4, 200, 60, [](auto& g) { g.RowSetTop(1000, 5); },
         {{1, {0, 0, 765, 315}}, {5, {0, 1000, 765, 315}}, {9, {0, 300, 765, 315}}}},
    };
    for (const Case& c : cases) {
        designer::AXGridBox& g = Add(Grid(c.rows, c.cols, 50, 50));
        if (c.before)
            c.before(g);
        g.SetWidth(c.w);
        g.SetHeight(c.h);
        for (const auto& [cell, box] : c.cells)
            EXPECT_EQ(BoxOf(g, cell), box) << c.what << ", cell " << cell;
    }
}

TEST_F(GridEditing, LoadingAndMovingKeepTheStoredCellsAndARowlessGridIsLeftAlone) {
    designer::AXGridBox& g = Add(TwoByTwoGrid("G"));
    EXPECT_EQ(BoxOf(g, 4), (Box{1500, 300, 1200, 315}));
    g.SetLeft(100);
    g.SetTop(90);
    EXPECT_EQ(BoxOf(g, 4), (Box{1500, 300, 1200, 315})) << "a move is no resize";

    designer::AXGridBox& empty = Add(Grid(2, 2, 50, 50));
    empty.GridNumOfRows = 0;
    empty.SetWidth(300);
    EXPECT_EQ(BoxOf(empty, 4), (Box{300, 150, 300, 150}));
}

TEST_F(GridEditing, ARowBorderDragSetsTheRowsHeightAndMovesTheRowsBelow) {
    designer::AXGridBox& g = Add(Grid(3, 2, 40, 30));
    const Box before = BoxOf(g, 1);
    // Hover 20 twips above cell 3's bottom border: the north-south pointer.
    g.CellMouseMove(3, 0, 100, 130);
    EXPECT_EQ(g.PointerOf(3), designer::kNorthSouth);
    EXPECT_FALSE(g.CellMouseDown(3, 1, 100, 130)) << "a press on a border raises no MouseDown";
    EXPECT_EQ(g.ResizeMode(), "horiz");
    ASSERT_TRUE(g.AdjustmentBar());
    EXPECT_EQ(*g.AdjustmentBar(), QRectF(0, 300, 600, 45));
    EXPECT_TRUE(g.AdjustmentBarIsRed());
    // 307 twips down: the bar follows, the release sets the height, the rows below snap to 15.
    g.CellMouseMove(3, 1, 100, 437);
    EXPECT_EQ(g.AdjustmentBar()->top(), 607);
    EXPECT_TRUE(g.CellMouseUp(3, 1)) << "the release raises MouseUp";
    EXPECT_EQ(BoxOf(g, 1), before) << "rows above stay";
    EXPECT_EQ(BoxOf(g, 3), (Box{0, 150, 300, 457}));
    EXPECT_EQ(BoxOf(g, 4), (Box{300, 150, 300, 457}));
    EXPECT_EQ(BoxOf(g, 5), (Box{0, 600, 300, 150})); // 607, snapped down
    EXPECT_EQ(BoxOf(g, 6), (Box{300, 600, 300, 150}));
    EXPECT_EQ(std::make_tuple(g.Width(), g.Height()), std::make_tuple(40.f, 30.f)) << "the control keeps its size";
    EXPECT_FALSE(g.AdjustmentBar());
    EXPECT_TRUE(g.ResizeMode().empty());
    EXPECT_FALSE(g.CellMouseIsDown());

    // The drag set no layout flag: a resize spreads the cells evenly again.
    EXPECT_FALSE(g.RowHeightsSet || g.RowTopsSet);
    g.SetHeight(31);
    EXPECT_EQ(BoxOf(g, 3), (Box{0, 150, 315, 165}));
}

TEST_F(GridEditing, AColumnBorderDragWidensTheColumnInEveryRowAndShiftsTheLaterColumns) {
    designer::AXGridBox& g = Add(Grid(2, 3, 60, 20));
    EXPECT_FALSE(Drag(g, 5, {280, 50}, {437, 60}));
    for (int cell : {2, 5})
        EXPECT_EQ(BoxOf(g, cell).width, 457) << cell;
    for (int cell : {3, 6})
        EXPECT_EQ(BoxOf(g, cell).left, 750) << cell; // 757, snapped down
    EXPECT_EQ(BoxOf(g, 1), (Box{0, 0, 300, 150}));
    EXPECT_EQ(BoxOf(g, 4), (Box{0, 150, 300, 150}));
}

TEST_F(GridEditing, ABarDraggedPastTheCellsTopLeavesTheSmallestRow) {
    designer::AXGridBox& g = Add(Grid(3, 1, 20, 30));
    // Row 2's border 400 twips up, past its top at 150: the row keeps 15 twips, row 3 follows it.
    EXPECT_FALSE(Drag(g, 2, {100, 130}, {100, -270}));
    EXPECT_EQ(BoxOf(g, 2), (Box{0, 150, 300, 15}));
    EXPECT_EQ(BoxOf(g, 3), (Box{0, 165, 300, 150}));
    EXPECT_EQ(BoxOf(g, 1), (Box{0, 0, 300, 150}));
}

TEST_F(GridEditing, ARightButtonOnABorderShowsTheBarAndChangesNothing) {
    designer::AXGridBox& g = Add(Grid(2, 2, 40, 20));
    g.CellMouseMove(1, 0, 100, 140);
    EXPECT_FALSE(g.CellMouseDown(1, 2, 100, 140));
    ASSERT_TRUE(g.AdjustmentBar());
    EXPECT_EQ(*g.AdjustmentBar(), QRectF(0, 0, 15, 15)) << "shown where it was, not placed";
    EXPECT_FALSE(g.AdjustmentBarIsRed());
    g.CellMouseMove(1, 2, 100, 400);
    EXPECT_FALSE(g.CellMouseUp(1, 2));
    EXPECT_FALSE(g.AdjustmentBar());
    for (int cell = 1; cell <= 4; ++cell)
        EXPECT_EQ(BoxOf(g, cell).height, 150) << cell;
}

TEST_F(GridEditing, APressInsideACellMakesItCurrentAndAClickOutlinesIt) {
    designer::AXGridBox& g = Add(TwoByTwoGrid("G"));
    g.CellMouseMove(4, 0, 100, 100);
    EXPECT_EQ(g.PointerOf(4), designer::kIBeam);
    EXPECT_FALSE(g.CellMouseDown(4, 2, 100, 100)) << "only the left button raises MouseDown";
    EXPECT_EQ(std::make_tuple(g.CellCurrent(), g.RowCurrent(), g.ColCurrent()), std::make_tuple(4, 2, 2));
    g.CellMouseUp(4, 2);
    // A cell never hovered has no pointer yet: its press does not make it current.
    EXPECT_TRUE(g.CellMouseDown(1, 1, 100, 100));
    EXPECT_EQ(g.CellCurrent(), 4);
    EXPECT_TRUE(g.CellMouseMove(1, 1, 120, 110)) << "a held move inside a cell reaches the page";
    g.CellMouseUp(1, 1);
    g.CellClick(4);
    EXPECT_EQ(*g.ClickBox(), QRectF(QPointF(1530, 330), QPointF(2655, 570)));
    g.CellMouseDown(4, 1, 100, 100);
    g.CellMouseUp(4, 1);
    EXPECT_FALSE(g.ClickBox()) << "the release repaints the control";
    EXPECT_FALSE(g.axText->isVisible());
}

TEST_F(GridEditing, CellsAreFoundTopmostFirstAndRowAndColumnComeFromTheTag) {
    designer::AXGridBox& g = Add(TwoByTwoGrid("G"));
    EXPECT_EQ(g.CellAt(1600, 10), 2);
    EXPECT_EQ(g.CellAt(10, 310), 3);
    EXPECT_EQ(g.CellAt(2800, 10), 0) << "past the last column";
    g.Cell(1).height = 400; // over cell 3 now; cell 3 lies above it
    EXPECT_EQ(g.CellAt(10, 310), 3);
    g.Cell(3).tag = "12~3";
    EXPECT_EQ(std::make_tuple(g.GetRow(3), g.GetCol(3)), std::make_tuple(12, 3));
}

} // namespace
