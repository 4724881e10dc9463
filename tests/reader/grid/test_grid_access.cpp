// The grid's per-cell reads, the zoom's writes of shown sizes and the events it raises to the page.
#include "reader/elements/Session.h"
#include "reader/grid/AXGridBox.h"

#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace reader;

namespace {

// Two rows of two cells, 100 x 20 pixels each, inside a 250 x 50 pixel control: the rest is background.
GridLists Lists() {
    GridLists l;
    // Each list opens with a separator, so the entry after it belongs to cell 1 and the last to
    // cell 4. Cells run across a row and then down, as the tags show.
    l.FontNames = "|Arial|Courier|Arial|Times";
    l.FontSizes = "|8.25|10|12.5|9";
    // Bold is given both as words and as numbers: the reads below expect False and 0 to be off,
    // True and -1 to be on.
    l.FontBolds = "|False|True|0|-1";
    l.FontItalics = "|True|False|False|False";
    l.Values = "|a|b||d";
    l.Mandatory = "|0|0|0|0";
    l.Alignments = "|0|1|2|1";
    l.FieldNames = "|Name|Qty|Name|Qty";
    l.BackColors = "|12910591|255|65280|12910591";
    l.DataTypes = "|L|I|C|D";
    l.Excluded = "|0|0|0|0";
    l.Locked = "|0|0|0|0";
    // Twips, 15 to a pixel. The loaded halves are read back as whole numbers, 1502.5 as 1502 and
    // 1497.5 as 1498, which is what rounding a half to its even neighbour gives.
    l.Lefts = "|0|1502.5|0|1500";
    l.Widths = "|1500|1497.5|1500|1500";
    l.Heights = "|300|300|300|300";
    l.Tops = "|0|0|300|300";
    l.Tips = "|Row1,Col1|Row1,Col2|Row2,Col1|Row2,Col2";
    l.Tags = "|1~1|1~2|2~1|2~2";
    l.CharWidths = "|9|9|9|9";
    return l;
}

class GridAccessTest : public ::testing::Test {
protected:
    void SetUp() override {
        grid.resize(250, 50);
        grid.OpenGrid(Lists());
        grid.show();
    }
    // Turns a cell's twips into a pixel inside the control. Cell 4 starts at 1500, 300 and is 1500
    // x 300, so its middle is (2250 / 15, 450 / 15) = (150, 30). The casts cut off any fraction,
    // which cannot leave a cell this large.
    QPoint Middle(int cell) const {
        const GridCell& c = grid.Cell(cell);
        return QPoint(static_cast<int>((c.Left + c.Width / 2) / 15),
                      static_cast<int>((c.Top + c.Height / 2) / 15));
    }
    void Hover(QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, grid.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&grid, &move);
    }
    // The move without a button goes first, so the grid has already seen the pointer over the cell
    // when the press arrives at the same point.
    void Open(int cell) {
        Hover(Middle(cell));
        QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, Middle(cell));
    }
    // Must stay above the grid: members are built in the order they are declared, and the grid is
    // built from the session.
    Session session;
    AXGridBox grid{session};
};

TEST_F(GridAccessTest, CellReadsGoByCellNumber) {
    struct Case {
        int cell, row, col, left;
        QString width, alignment, name, value, font;
        float top, height, size;
        long long color;
        bool bold, italic;
    };
    const std::vector<Case> cases = {
        {1, 1, 1, 0, "1500", "0", "Name", "a", "Arial", 0, 300, 8, 12910591, false, true},
        {2, 1, 2, 1502, "1498", "1", "Qty", "b", "Courier", 0, 300, 10, 255, true, false},
        {3, 2, 1, 0, "1500", "2", "Name", "", "Arial", 300, 300, 12, 65280, false, false},
        {4, 2, 2, 1500, "1500", "1", "Qty", "d", "Times", 300, 300, 9, 12910591, true, false},
    };
    for (const Case& c : cases) {
        // Adds the cell number to a failure message, since the expectations below are the same
        // lines for each cell.
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(grid.GetRow(c.cell), c.row);
        EXPECT_EQ(grid.GetCol(c.cell), c.col);
        EXPECT_EQ(grid.ColGetLeftSide(c.cell), c.left);
        EXPECT_EQ(grid.ColGetWidth(c.cell), c.width);
        EXPECT_EQ(grid.ColGetAlignment(c.cell), c.alignment);
        EXPECT_EQ(grid.ColGetName(c.cell), c.name);
        EXPECT_EQ(grid.CellGetValue(c.cell), c.value);
        EXPECT_EQ(grid.CellGetFontName(c.cell), c.font);
        EXPECT_EQ(grid.RowGetTop(c.cell), c.top);
        EXPECT_EQ(grid.RowGetHeight(c.cell), c.height);
        EXPECT_EQ(grid.CellGetFontSize(c.cell), c.size);
        EXPECT_EQ(grid.CellGetColor(c.cell), c.color);
        EXPECT_EQ(grid.CellGetFontBold(c.cell), c.bold);
        EXPECT_EQ(grid.CellGetFontItalic(c.cell), c.italic);
    }
}

TEST_F(GridAccessTest, RowAndColumnOfADamagedTagOrUnknownCellFailBack) {
    GridLists l = Lists();
    // One kind of damage per cell: a row that is no number, an empty column, a column too large,
    // and no "~" at all.
    l.Tags = "|x~1|1~|1~40000|12";
    // A tag without "~" is refused where it is read: the cells before it stay.
    EXPECT_THROW(grid.OpenGrid(l), std::invalid_argument);
    // Three and not four: the failed load has already replaced the four cells that SetUp opened.
    EXPECT_EQ(grid.CellCount(), 3);
    EXPECT_THROW(grid.GetRow(1), std::invalid_argument);
    // Row and column are parsed apart, so cell 1 still gives its column although its row is
    // refused.
    EXPECT_EQ(grid.GetCol(1), 1);
    EXPECT_EQ(grid.GetRow(2), 1);
    EXPECT_THROW(grid.GetCol(2), std::invalid_argument);
    // 40000 is a proper number, so it is refused for its size and not for its form; the exception
    // type tells the two apart.
    EXPECT_THROW(grid.GetCol(3), std::overflow_error);
    // Cells count from 1, so 0 is as unknown as -1, and 4 is the cell whose tag stopped the load.
    for (int cell : {0, 4, -1}) {
        EXPECT_THROW(grid.GetRow(cell), std::out_of_range);
        EXPECT_THROW(grid.ColGetWidth(cell), std::out_of_range);
        EXPECT_THROW(grid.CellGetValue(cell), std::out_of_range);
    }
}

TEST_F(GridAccessTest, ZoomWritesChangeWhatIsShownByColumnButNotWhatIsSaved) {
    const std::string before = grid.SaveGrid();
    EXPECT_FALSE(grid.WidthsSet());
    EXPECT_FALSE(grid.LeftsSet());
    // The second argument is a column, not a cell, so this reaches both cell 2 and cell 4. The new
    // sizes are about 1.5 times those of cell 2: 1497.5 becomes 2246.25 and 1502.5 becomes 2254.
    grid.ColSetWidth(2246.25f, 2);
    grid.ColSetLeftSide(2254, 2);
    grid.GridFontSize(13);
    EXPECT_TRUE(grid.WidthsSet());
    EXPECT_TRUE(grid.LeftsSet());
    struct Case {
        int cell;
        QString width;
        int left;
    };
    for (const Case& c :
         std::vector<Case>{{1, "1500", 0}, {2, "2246.25", 2254}, {3, "1500", 0}, {4, "2246.25", 2254}}) {
        SCOPED_TRACE(c.cell);
        // A written width keeps its fraction, 2246.25, unlike the loaded 1497.5 that reads as
        // 1498.
        EXPECT_EQ(grid.ColGetWidth(c.cell), c.width);
        EXPECT_EQ(grid.ColGetLeftSide(c.cell), c.left);
        EXPECT_EQ(grid.CellGetFontSize(c.cell), 13.0f);
    }
    EXPECT_EQ(grid.SaveGrid(), before);

    // A column that no cell's tag names changes nothing.
    grid.ColSetWidth(1.0f, 3);
    EXPECT_EQ(grid.ColGetWidth(1), "1500");
}

TEST_F(GridAccessTest, CurrentRowAndColumnFollowTheEditBox) {
    // Before an edit box is placed both are 0, which cannot be mistaken for a cell because rows
    // and columns start at 1.
    EXPECT_EQ(grid.RowCurrent(), 0);
    EXPECT_EQ(grid.ColCurrent(), 0);
    for (const auto& [cell, row, col] :
         std::vector<std::tuple<int, int, int>>{{4, 2, 2}, {2, 1, 2}, {3, 2, 1}}) {
        grid.SetTextBox(cell);
        EXPECT_EQ(grid.CellCurrent(), cell);
        EXPECT_EQ(grid.RowCurrent(), row);
        EXPECT_EQ(grid.ColCurrent(), col);
    }
    // The same reads after opening by mouse, where the loop above placed the box by a direct call.
    Open(1);
    EXPECT_EQ(grid.RowCurrent(), 1);
    EXPECT_EQ(grid.ColCurrent(), 1);
}

TEST_F(GridAccessTest, MouseEventsCarryMasksAndTwipsInsideWhatWasPressed) {
    QStringList raised;
    auto record = [&raised](const char* name) {
        // The name is copied into the returned handler, while the list is shared by reference, so
        // the entries of all signals land in one list in the order they were raised.
        return [&raised, name](int b, int s, int x, int y) {
            raised << QString("%1 %2 %3 %4 %5").arg(name).arg(b).arg(s).arg(x).arg(y);
        };
    };
    QObject::connect(&grid, &AXGridBox::MouseDown, &grid, record("Down"));
    QObject::connect(&grid, &AXGridBox::MouseUp, &grid, record("Up"));
    QObject::connect(&grid, &AXGridBox::Click, &grid, [&raised] { raised << "Click"; });
    QObject::connect(&grid, &AXGridBox::DblClick, &grid, [&raised] { raised << "DblClick"; });

    struct Case {
        QPoint at;
        Qt::MouseButton button;
        Qt::KeyboardModifiers mods;
        QStringList expected;
    };
    // Left is 1 and right is 2; Shift 1 and Ctrl 2 add up to 3, and Alt is 4. The right button
    // over a cell raises nothing. Pixel 220, 45 lies on the background, so it counts from the
    // control's corner: 220 * 15 = 3300 and 45 * 15 = 675, and no Click follows the right button.
    const std::vector<Case> cases = {
        // cell 2 starts at pixel 100: pixel 110, 5 is 150, 75 twips inside it
        {{110, 5},
         Qt::LeftButton,
         Qt::ShiftModifier | Qt::ControlModifier,
         {"Down 1 3 150 75", "Up 1 3 150 75", "Click"}},
        {{110, 5}, Qt::RightButton, Qt::NoModifier, {}},
        {{220, 45}, Qt::RightButton, Qt::AltModifier, {"Down 2 4 3300 675", "Up 2 4 3300 675"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.join(",").toStdString());
        raised.clear();
        QTest::mouseClick(&grid, c.button, c.mods, c.at);
        EXPECT_EQ(raised, c.expected);
    }
    raised.clear();
    // A simulated double click also sends ordinary presses and releases, so only the presence of
    // DblClick is checked.
    QTest::mouseDClick(&grid, Qt::LeftButton, Qt::NoModifier, {220, 45});
    EXPECT_TRUE(raised.contains("DblClick"));
}

TEST_F(GridAccessTest, KeyPressSeesOnlyCharactersPastTheReservedAndLengthTests) {
    struct Case {
        int cell;
        QString start, typed;
        std::function<int(int)> change; // what a receiver does with the character
        QString seen, text;
    };
    const auto same = [](int k) { return k; };
    // The bar that separates list entries is never seen. Cell 1 allows 9 characters, so a tenth is
    // dropped before the event. A receiver that sets the character to 0 swallows it, which turns
    // "abc" into "ac".
    const std::vector<Case> cases = {
        {1, "", "a|b", same, "ab", "ab"},
        {1, "123456789", "x", same, "", "123456789"},
        {2, "", "x5", same, "x5", "5"}, // seen before the integer cell's type test refuses x
        {2, "", "ab", [](int) { return '7'; }, "ab",
         "77"}, // a changed character passes the type test as itself
        {1, "", "abc", [](int k) { return k == 'b' ? 0 : k; }, "abc", "ac"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        QString seen;
        const auto conn = QObject::connect(&grid, &AXGridBox::KeyPress, &grid, [&](int& k) {
            seen += QChar(k);
            k = c.change(k);
        });
        Open(c.cell);
        // Set after opening, so that the case's own start text replaces whatever the box held.
        grid.axText->setText(c.start);
        QTest::keyClicks(grid.axText, c.typed);
        // The handler refers to this round's locals; left connected, it would run again in the
        // next round after they are gone.
        QObject::disconnect(conn);
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(grid.axText->text(), c.text);
    }
}

} // namespace
