// The grid field: key rules by column type, committing and formatting, and its cell lists.
#include "reader/elements/FieldRules.h"
#include "reader/elements/Session.h"
#include "reader/grid/GridBoxes.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <limits>

using namespace reader;

namespace {

// Builds the lists of a grid with two rows of three cells. Every list starts with "|", so entry 1
// belongs to cell 1, and the cells run row by row: cell 4 is the first of row 2. Tips, tags and
// field names address the same cells in different ways, so the lists must keep the same length and
// order.
GridLists Lists() {
    GridLists l;
    l.FontNames = "|Arial|Arial|Arial|Arial|Arial|Arial";
    // Several entries are not in the form in which the grid writes them: 8.25, "true", "0" and
    // "-1" as flags, and 1502.5. Saving brings them back as 8, True, False, True and 1502, which
    // the round-trip test relies on.
    l.FontSizes = "|8.25|8.25|8.25|8.25|8.25|8.25";
    l.FontBolds = "|False|true|False|False|False|False";
    l.FontItalics = "|False|False|0|False|False|-1";
    l.Values = "|a||c|||";
    l.Mandatory = "|0|-1|0|0|0|0";
    l.Alignments = "|0|1|2|0|1|2";
    l.FieldNames = "|Name|Qty|Price|Name|Qty|Price";
    l.BackColors = "|12910591|12910591|255|12910591|12910591|255";
    // The type letter decides which keys a cell takes and how its value is formatted when it is
    // left. The key tests pick their cells by this row.
    l.DataTypes = "|L|I|C|L|D|X";
    l.Excluded = "|0|0|0|0|0|0";
    l.Locked = "|0|0|0|0|0|0";
    l.Lefts = "|0|1502.5|3000|0|1500|3000";
    l.Widths = "|1500|1500|1500|1500|1500|1500";
    l.Heights = "|300|300|300|300|300|300";
    l.Tops = "|0|0|0|300|300|300";
    l.Tips = "|Row1,Col1|Row1,Col2|Row1,Col3|Row2,Col1|Row2,Col2|Row2,Col3";
    // A tag is the row and the column joined by "~", and a cell's row and column numbers are read
    // from it.
    l.Tags = "|1~1|1~2|1~3|2~1|2~2|2~3";
    // The longest text a cell takes, in characters. The last entry is empty and counts as 0, so
    // cell 6 refuses its first letter.
    l.CharWidths = "|5|4|8|5|6|";
    return l;
}

// Grid values holding the cell lists.
common::page::GridBoxValues WithLists(common::page::GridBoxValues v, const GridLists& l) {
    v.GridFontNames = l.FontNames;
    v.GridFontSizes = l.FontSizes;
    v.GridFontBolds = l.FontBolds;
    v.GridFontItalics = l.FontItalics;
    v.CellValues = l.Values;
    v.CellsAreMandatory = l.Mandatory;
    v.CellAlignments = l.Alignments;
    v.CellFieldNames = l.FieldNames;
    v.CellBackColors = l.BackColors;
    v.CellDataType = l.DataTypes;
    v.CellsAreExcluded = l.Excluded;
    v.CellsAreLocked = l.Locked;
    v.CellLefts = l.Lefts;
    v.CellWidths = l.Widths;
    v.CellHeights = l.Heights;
    v.CellTops = l.Tops;
    v.CellTip = l.Tips;
    v.CellTag = l.Tags;
    v.ColCharWidth = l.CharWidths;
    return v;
}

// Sets up the six-cell grid through GridBoxes, the way a page adds its grids, and opens cells with
// the mouse. Tests reach the open cell's text through the grid's one edit box and read messages
// from the surface's session.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        common::page::GridBoxValues p;
        p.Width = 300;
        p.Height = 40;
        p.NumberOfColumns = 3;
        p.NumberOfRows = 2;
        p.GridName = "Items";
        grid = grids.Add(0, WithLists(p, Lists()))->vbControl;
        grid->show();
    }
    // Opens a cell by hovering over its middle and pressing there. Opening a cell also commits the
    // one open before, so tests call this to force a commit. Twips become pixels at 15 to one:
    // cell 2 starts at 1502 and is 1500 wide, so its middle is at 2252 / 15, pixel 150.
    void Open(int cell) {
        const auto& c = grid->Cell(cell);
        const QPoint mid(static_cast<int>((c.Left + c.Width / 2) / 15),
                         static_cast<int>((c.Top + c.Height / 2) / 15));
        QMouseEvent move(QEvent::MouseMove, mid, grid->mapToGlobal(mid), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // The move comes first because the grid decides from it whether the pointer is over a cell
        // that a press may open.
        QApplication::sendEvent(grid, &move);
        QTest::mousePress(grid, Qt::LeftButton, Qt::NoModifier, mid);
    }
    // Declared before the collection that takes a reference to it, as members are built in this
    // order and destroyed in reverse.
    frmDesign surface;
    GridBoxes grids{surface};
    AXGridBox* grid = nullptr;
};

TEST_F(GridTest, KeyRulesByColumnType) {
    const QString numbers = "Sorry, this field only accepts numbers.";
    struct Case {
        int cell;
        QString typed, expected, title;
    };
    // The length limits come from the character widths: cell 1 stops at 5. In "<a" the "<" itself
    // is kept and the letter after it is refused. Cell 5 takes "1.2.3" whole, because its type has
    // no number check while typing.
    const std::vector<Case> cases = {
        {1, "abcdef", "abcde", "Sorry, this field is only 5 characters long."},
        {1, "x|", "x", "The character, ''|'',  is reserved. Please substitute it with another one."},
        {1, "x^", "x", "The character, ''^'',  is reserved. Please substitute it with another one."},
        {1, "<a", "<", "The character, ''<'',  is reserved. Please substitute it with another one."},
        {2, "1.", "1", numbers},
        {2, "-", "", numbers},
        {5, "1.2.3", "1.2.3", kProductCaption},
        // A refusal goes at the next key the cell takes.
        {2, "x1", "1", kProductCaption},
        {3, "7.5x", "7.5", numbers},
        {6, "q", "", "Sorry, this field is only 0 characters long."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Open(c.cell);
        grid->axText->clear();
        // Cleared after the edit box, so the title read below comes from the typed keys. A refusal
        // puts its message there, and an accepted key puts the product caption back.
        surface.session().Title.clear();
        QTest::keyClicks(grid->axText, c.typed);
        EXPECT_EQ(grid->axText->text(), c.expected);
        EXPECT_EQ(surface.session().Title, c.title);
    }
}

// A locked document's cell keeps its value whatever is typed, deleted or pasted, and says why.
TEST_F(GridTest, ALockedDocumentsCellsTakeNoChangeAndSayWhy) {
    const QString locked = kLockedDocumentMessage;
    surface.session().IsLocked = true;
    // Gives Ctrl+V something to paste, so that the refusal and not an empty clipboard is what
    // keeps the cell unchanged.
    QApplication::clipboard()->setText("9");
    const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> edits = {
        {Qt::Key_X, Qt::NoModifier},      {Qt::Key_Backspace, Qt::NoModifier}, {Qt::Key_Delete, Qt::NoModifier},
        {Qt::Key_V, Qt::ControlModifier}, {Qt::Key_X, Qt::ControlModifier}};
    for (const auto& [key, modifiers] : edits) {
        SCOPED_TRACE(QKeySequence(key | modifiers).toString().toStdString());
        Open(1);
        // With the whole text selected, any of these keys would replace or remove "a" if it got
        // through.
        grid->axText->selectAll();
        surface.session().Title.clear();
        QTest::keyClick(grid->axText, key, modifiers);
        EXPECT_EQ(grid->axText->text(), "a");
        EXPECT_EQ(surface.session().Title, locked);
        // Leaving the cell commits the edit box, so this also checks that the stored value is
        // untouched, not just the shown text.
        Open(4);
        EXPECT_EQ(grid->Cell(1).Value, "a");
    }
}

TEST_F(GridTest, PressingAnotherCellCommitsWithTheColumnsFormat) {
    struct Case {
        int cell;
        QString typed, stored;
    };
    // The format is applied on leaving the cell: 7 becomes 7.00 in the price column and stays 7 in
    // cell 5.
    for (const Case& c :
         std::vector<Case>{{2, "12", "12"}, {3, "7", "7.00"}, {5, "7", "7"}, {1, "ab", "ab"}}) {
        Open(c.cell);
        grid->axText->clear();
        QTest::keyClicks(grid->axText, c.typed);
        // The value is stored when another cell opens, so the target has to differ from the cell
        // under test.
        Open(c.cell == 4 ? 1 : 4);
        EXPECT_EQ(grid->Cell(c.cell).Value, c.stored);
    }
    // Setting a value from code skips the key rules, so 13.5 gets into a column that refuses a
    // typed point. Opening and leaving the cell then rounds it to 14.
    grid->SetCellValue("Row1,Col2", "13.5");
    Open(2);
    Open(4);
    EXPECT_EQ(grid->Cell(2).Value, "14");
}

TEST_F(GridTest, ArrowKeysMoveBetweenCells) {
    Open(1);
    // The path is 1, down to 4, still 4 at the bottom row, right to 5, up to 2, left to 1, still 1
    // at the left edge. A move past the border keeps the cell open and does not wrap.
    for (const auto& [key, cell] : std::vector<std::pair<Qt::Key, int>>{{Qt::Key_Down, 4},
                                                                        {Qt::Key_Down, 4},
                                                                        {Qt::Key_Right, 5},
                                                                        {Qt::Key_Up, 2},
                                                                        {Qt::Key_Left, 1},
                                                                        {Qt::Key_Left, 1}}) {
        QTest::keyClick(grid->axText, key);
        EXPECT_EQ(grid->CellCurrent(), cell);
    }
}

// Tab walks the cells in cell order, across the end of a row, keeping what was typed; there is no cell
// after the last, and none to move from while no cell is open.
TEST_F(GridTest, TabOpensTheNextCellUntilTheLast) {
    EXPECT_FALSE(grid->TabToNextCell()) << "no cell is being edited";
    Open(3);
    grid->axText->clear();
    QTest::keyClicks(grid->axText, "7.5");
    // Tab stores the text as it stands, unlike a press on another cell, which would apply the
    // column's format as it turns 7 into 7.00.
    ASSERT_TRUE(grid->TabToNextCell());
    EXPECT_EQ(grid->CellCurrent(), 4) << "the first cell of the next row";
    EXPECT_EQ(grid->Cell(3).Value, "7.5") << "kept as typed, not formatted";
    EXPECT_EQ(grid->axText->text(), grid->Cell(4).Value);
    Open(6);
    // False tells the caller that the grid has no further cell, so the focus can go on to the next
    // field. The last cell stays open.
    EXPECT_FALSE(grid->TabToNextCell());
    EXPECT_EQ(grid->CellCurrent(), 6);
}

TEST_F(GridTest, CellListsRoundTripAndValueRoutines) {
    const std::string saved = grid->SaveGrid();
    // Cuts out the text between a tag's opening and closing marks. The 2 added to the tag's length
    // skips the angle brackets of the opening mark.
    auto line = [&](const std::string& tag) {
        const std::size_t a = saved.find("<" + tag + ">") + tag.size() + 2;
        return saved.substr(a, saved.find("</" + tag + ">") - a);
    };
    EXPECT_EQ(line("CellValues"), "|a||c|||");
    EXPECT_EQ(line("CellLefts"), "|0|1502|3000|0|1500|3000");
    EXPECT_EQ(line("GridFontSizes"), "|8|8|8|8|8|8");
    EXPECT_EQ(line("GridFontBolds"), "|False|True|False|False|False|False");
    EXPECT_EQ(line("GridFontItalics"), "|False|False|False|False|False|True");
    // Row and column numbers are not among the lists passed in; they are worked out from the cell
    // tags.
    EXPECT_EQ(line("CellRowNums"), "|1|1|1|2|2|2");
    EXPECT_EQ(line("CellColNums"), "|1|2|3|1|2|3");
    EXPECT_EQ(line("CellTableNames"), "|Items|Items|Items|Items|Items|Items");
    EXPECT_EQ(line("CellsAreMandatory"), "|0|-1|0|0|0|0");
    EXPECT_EQ(line("ColCharWidth"), "|5|4|8|5|6|");
    EXPECT_EQ(saved.substr(0, 20), "\t\t<Name>grd</Name>\r\n");
    // Every line of the saved text ends with a line feed, so this count changes as soon as a list
    // is added to or dropped from the output.
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 25);

    grid->SetCellValue("Row2,Col3", "x");
    // The tip is matched with case, so this finds no cell and changes nothing; cell 6 still holds
    // "x" below.
    grid->SetCellValue("row2,col3", "never");
    grid->SetCellValueByTagData("1~2", "9");
    // Field names are matched without regard to case or surrounding spaces, so this reaches "Qty"
    // in row 2, which is cell 5.
    grid->SetCellValueByFieldNameAndRow(" qty ", 2, "4");
    EXPECT_EQ(grid->GetCellValueByFieldNameAndRow("PRICE", 2), "x");
    EXPECT_EQ(grid->GetCellValueByFieldNameAndRow("Qty", 1), "9");
    EXPECT_EQ(grid->GetCellValueByFieldNameAndRow("Qty", 2), "4");
    EXPECT_EQ(grid->GetCellValueByFieldNameAndRow("Nothing", 1), "");
    // A name without the comma between row and column cannot be taken apart, and that is an error,
    // unlike a well-formed name that matches no cell.
    EXPECT_THROW(grid->SetCellValue("Row2Col3", "x"), std::invalid_argument);
    EXPECT_EQ(grid->GetArrayString("DataType"), "|L|I|C|L|D|X");
    // The property name is matched with case, and an unknown one gives an empty text rather than
    // an error.
    EXPECT_EQ(grid->GetArrayString("datatype"), "");
    // Clearing empties the values and leaves the layout lists, such as the field names, as they
    // were.
    grid->ClearAllFields();
    EXPECT_EQ(grid->GetArrayString("Value"), "||||||");
    EXPECT_EQ(grid->GetArrayString("FieldName"), "|Name|Qty|Price|Name|Qty|Price");
}

TEST_F(GridTest, ZoomShowsScaledCellsButSavesFullSize) {
    const std::string before = grid->SaveGrid();
    grid->ApplyZoom(1.5f);
    EXPECT_EQ(grid->Cell(2).Left, 2253); // 1502 x 1.5
    // The stored font size 8 times 1.5.
    EXPECT_EQ(grid->Cell(2).FontSize, 12);
    EXPECT_EQ(grid->SaveGrid(), before);
    // Zooming in steps must not add up rounding errors: 1502 x 0.75 is 1126.5, and scaling back
    // from a rounded figure could miss 1502. The full sizes therefore have to be kept apart from
    // the shown ones.
    grid->ApplyZoom(0.75f);
    grid->ApplyZoom(1.0f);
    EXPECT_EQ(grid->SaveGrid(), before);
}

// Two rows of two empty text cells, 300 twips high, the cells `cellWidth` twips wide and the second
// column from `secondLeft` twips.
GridLists TwoByTwo(int cellWidth, int secondLeft) {
    const std::string w = std::to_string(cellWidth), l = std::to_string(secondLeft);
    // Repeats one entry for the four cells with the leading "|" that the lists need, so four("8")
    // gives "|8|8|8|8".
    auto four = [](const std::string& entry) { return "|" + entry + "|" + entry + "|" + entry + "|" + entry; };
    GridLists g;
    g.FontNames = four("Arial");
    g.FontSizes = four("8");
    g.FontBolds = g.FontItalics = four("False");
    g.Values = "||||";
    g.Mandatory = g.Excluded = g.Locked = g.Alignments = four("0");
    g.FieldNames = "|Qty|Item|Qty|Item";
    g.BackColors = four("12910591");
    g.DataTypes = four("L");
    g.Lefts = "|0|" + l + "|0|" + l;
    g.Widths = four(w);
    g.Heights = four("300");
    g.Tops = "|0|0|300|300";
    g.Tips = "|Row1,Col1|Row1,Col2|Row2,Col1|Row2,Col2";
    g.Tags = "|1~1|1~2|2~1|2~2";
    g.CharWidths = four("10");
    return g;
}

// The grid is seen whole: its right border lies on the element's last pixel column, also when the
// designer made the cells a pixel wider than their share or the columns run past the element. An open edit box fills its cell inside the
// cell's border, so the borders and the divider between the columns stay drawn while it is open.
TEST(GridOnThePage, ShowsWholeAtItsElementWidthAndTheEditBoxStaysInsideItsCell) {
    // How many pixels of `area` are dark: the black borders on the cells' pale yellow.
    auto dark = [](const QImage& image, const QRect& area) {
        // Black has a gray value of 0, so 96 leaves room for slight blending while the pale cell
        // colour stays well above it.
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += qGray(image.pixel(x, y)) < 96 ? 1 : 0;
        return n;
    };
    struct Case {
        int width, cellWidth, secondLeft;
        float zoom;
    };
    // The grid wizard's cells for 380 and 301 pixels, cells that tile 200 exactly, a zoomed grid, and
    // columns of 200 pixels each in an element of 300.
    for (const Case& c : std::vector<Case>{{380, 2865, 2850, 1.0f},
                                           {301, 2265, 2250, 1.0f},
                                           {200, 1500, 1500, 1.0f},
                                           {380, 2865, 2850, 1.5f},
                                           {300, 3000, 3000, 1.0f}}) {
        SCOPED_TRACE(std::to_string(c.width) + " px at " + std::to_string(c.zoom));
        frmDesign surface;
        // Set before the grid is added, since the grid takes its scale from the session when it is
        // opened.
        surface.session().SizeFactor = c.zoom;
        GridBoxes grids(surface);
        common::page::GridBoxValues p;
        p.Width = static_cast<float>(c.width);
        p.Height = 40;
        p.NumberOfColumns = p.NumberOfRows = 2;
        p.GridName = "Items";
        AXGridBox* grid = grids.Add(0, WithLists(p, TwoByTwo(c.cellWidth, c.secondLeft)))->vbControl;
        surface.show();
        ASSERT_EQ(grid->CellCount(), 4);
        // At a zoom of 1.5 an element of 380 pixels shows 570 wide.
        const int shownWidth = static_cast<int>(std::lround(c.width * c.zoom));
        ASSERT_EQ(grid->width(), shownWidth);
        // Taken before an edit box opens, so it shows the borders as drawn. Later checks compare
        // the box's place with this picture, because an open box could hide a border lying under
        // it.
        const QImage closed = grid->grab().toImage();
        EXPECT_EQ(dark(closed, QRect(shownWidth - 1, 0, 1, grid->height())), grid->height()) << "no right border";

        for (int cell = 1; cell <= 4; ++cell) {
            SCOPED_TRACE(cell);
            grid->SetTextBox(cell);
            // The edit box is a child of the grid, so its geometry can be used directly as
            // coordinates in the grabbed pictures.
            const QRect e = grid->axText->geometry();
            ASSERT_FALSE(e.isEmpty());
            // The cell's border, as drawn with the box closed, runs right round the box and not under it.
            const QRect left(e.left() - 1, e.top(), 1, e.height()), right(e.right() + 1, e.top(), 1, e.height());
            // QRect::right() and bottom() name the last pixel inside, so adding 1 gives the first
            // one outside, where the border has to be. A dark count equal to the side's length
            // means there is no gap.
            EXPECT_EQ(dark(closed, left), e.height());
            EXPECT_EQ(dark(closed, right), e.height());
            EXPECT_EQ(dark(closed, QRect(e.left(), e.top() - 1, e.width(), 1)), e.width());
            EXPECT_EQ(dark(closed, QRect(e.left(), e.bottom() + 1, e.width(), 1)), e.width());
            EXPECT_EQ(dark(closed, e), 0) << "a border lies under the box";
            // Even cells are in the second column, whose right border has to coincide with the
            // last pixel column of the element.
            if (cell % 2 == 0)
                EXPECT_EQ(e.right() + 1, shownWidth - 1) << "the last column reaches the element's edge";
            // The 3 pixels allow for borders. For 300 pixels with columns of 200 each, both boxes
            // must still be at least 147 wide, so neither column may be cut down to make the other
            // fit.
            EXPECT_GE(e.width(), shownWidth / 2 - 3) << "each column is seen in its share of the element";
            // Grabbed again with the box open, to see that its own painting leaves both side
            // borders standing.
            const QImage open = grid->grab().toImage();
            EXPECT_EQ(dark(open, left), e.height());
            EXPECT_EQ(dark(open, right), e.height()) << "the divider vanished";
        }
    }
}

TEST(GridOpen, AnEmptyValueListMakesNoCells) {
    Session session;
    AXGridBox grid(session);
    // No values means no cells, whatever else is missing, and saving still writes the empty
    // element instead of leaving it out.
    grid.OpenGrid(GridLists{});
    EXPECT_EQ(grid.CellCount(), 0);
    EXPECT_EQ(grid.GetArrayString("Value"), "");
    const std::string saved = grid.SaveGrid();
    EXPECT_NE(saved.find("<CellValues></CellValues>"), std::string::npos);
}

TEST(GridOpen, ACellTagWithoutRowAndColumnEndsTheCellsAndTheGridStillSaves) {
    // The second cell's tag is "12", without the "~", or empty. In both cases cell 1 is already
    // made when the fault is met.
    for (const char* tags : {"|1~1|12|1~3|2~1|2~2|2~3", "|1~1||1~3|2~1|2~2|2~3"}) {
        Session session;
        AXGridBox grid(session);
        GridLists l = Lists();
        l.Tags = tags;
        EXPECT_THROW(grid.OpenGrid(l), std::invalid_argument) << tags;
        EXPECT_EQ(grid.CellCount(), 1) << tags;
        std::string saved;
        // The exception must leave the grid consistent: it keeps the one finished cell, and the
        // saved lists cover just that cell.
        EXPECT_NO_THROW(saved = grid.SaveGrid()) << tags;
        EXPECT_NE(saved.find("<CellTag>|1~1</CellTag>"), std::string::npos) << saved;
    }
}

// Numbers past what a cell holds (found by fuzzing) open as the nearest number it can hold.
TEST(GridOpen, NumbersPastACellsRangeOpenAsTheNearestItHolds) {
    Session session;
    AXGridBox grid(session);
    GridLists l = Lists();
    l.Alignments = "|5555555555|1|2|0|1|2";
    l.BackColors = "|1e300|12910591|255|12910591|12910591|255";
    l.Tags = "|144444444444~1|1~2|1~3|2~1|2~2|2~3";
    // 5555555555 and 144444444444 are beyond 2147483647, the largest int, so they are held at that
    // limit. The column after the "~" in the same tag is read as usual.
    ASSERT_NO_THROW(grid.OpenGrid(l));
    EXPECT_EQ(grid.Cell(1).Row(), std::numeric_limits<int>::max());
    EXPECT_EQ(grid.Cell(1).Column(), 1);
    EXPECT_NE(grid.SaveGrid().find("<CellAlignments>|2147483647|1|2|0|1|2</CellAlignments>"), std::string::npos)
        << grid.SaveGrid();
}

// A grid whose lists do not fit is still added with its frame and the cells before the fault; the
// fault goes to the session log rather than vanishing.
TEST(GridOpen, AGridWhoseListsDoNotFitIsAddedAndItsFaultLogged) {
    std::vector<std::string> log;
    frmDesign surface;
    // The log has to be connected before the grid is added, since the fault occurs within Add.
    surface.session().writeLog = [&log](const std::string& line) { log.push_back(line); };
    GridBoxes grids(surface);
    common::page::GridBoxValues p;
    p.GridName = "Items";
    GridLists l = Lists();
    l.Tags = "|1~1|12|1~3|2~1|2~2|2~3";
    // The same bad tag makes OpenGrid throw when called directly. Add instead takes the exception,
    // writes one log line and returns the grid with its first cell, so one bad grid does not stop
    // the rest of a page.
    const auto added = grids.Add(0, WithLists(p, l));
    EXPECT_EQ(grids.Count(), 1);
    EXPECT_EQ(added->vbControl->CellCount(), 1);
    ASSERT_EQ(log.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests that the line
    // begins with the grid's name.
    EXPECT_EQ(log[0].rfind("GridBox Items: ", 0), 0u) << log[0];
}

} // namespace
