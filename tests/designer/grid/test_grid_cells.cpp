// The grid control's cells: the "|" lists it writes and builds from, and its cell, column and row access.
#include "tests/designer/elements/PagePopulate.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/TagText.h"

#include <limits>

using namespace pagetest;

using GridTest = PageFixture;

namespace {
// Reads the text of one tag out of a saved block, so a check on a list doesn't depend on where the
// block puts it.
std::string Line(const std::string& block, const char* tag) {
    return common::GetValue(tag, block);
}
} // namespace

// Saves a four-cell grid and compares the lists entry by entry. Cells run row by row, so cell 3 is
// row 2, column 1, and each list gives it its third entry.
TEST_F(GridTest, TwoByTwoGridWritesItsCellLists) {
    designer::GridBox* g = pc().GridBoxes().Add(0, TwoByTwoGrid("ORDERS"));
    ASSERT_NE(g, nullptr);
    const std::string block = surface.grd()(g->vbIndex()).SaveGrid();
    struct Case {
        const char* tag;
        const char* list;
    };
    for (const Case& c : std::vector<Case>{{"CellValues", "|a|b|c|d"},
                                           {"CellTag", "|1~1|1~2|2~1|2~2"},
                                           {"CellRowNums", "|1|1|2|2"},
                                           {"CellColNums", "|1|2|1|2"},
                                           {"CellTableNames", "|ORDERS|ORDERS|ORDERS|ORDERS"},
                                           {"CellDataType", "|I|D|I|C"},
                                           {"ColCharWidth", "|5|30|5|12"},
                                           {"CellBackColors", "|12910591|-2147483633|255|0"},
                                           {"GridFontSizes", "|8|10|8|12"},
                                           {"GridFontBolds", "|True|False|False|True"}})
        EXPECT_EQ(Line(block, c.tag), c.list) << c.tag;
    // The 23 characters are two tabs, 16 for the name element, the line end, and two tabs with the
    // next opening bracket. They pin the indentation and line ends, which reading single tags
    // would miss.
    EXPECT_EQ(block.substr(0, 23), "\t\t<Name>grd</Name>\r\n\t\t<");
    // The cells keep the data type as it was given, a word or a letter; SaveGrid writes the
    // one-letter form, so Currency is saved as C.
    EXPECT_EQ(surface.grd()(g->vbIndex()).GetArrayString("DataType"), "|Integer|D|I|Currency");
    // A name that GetArrayString doesn't know gives an empty string rather than an error, although
    // this grid does have values.
    EXPECT_EQ(surface.grd()(g->vbIndex()).GetArrayString("Values"), "");
    // The page text puts an empty line after the block.
    EXPECT_NE(page().PageText().find("</GridSec508Refs>\r\n\r\n\t</GridBox_1>\r\n"), std::string::npos);
}

TEST_F(GridTest, ShortOrBadListsGiveNoGrid) {
    struct Case {
        const char* what;
        std::function<void(designer::GridBoxValues&)> spoil;
    };
    // Each case spoils one list of an otherwise good grid: two tips for four cells, a width that
    // is no number, a bold entry that is neither True nor False.
    const std::vector<Case> cases = {
        {"short tips", [](auto& v) { v.CellTip = "|t1|t2"; }},
        {"width not a number", [](auto& v) { v.CellWidths = "|1500|wide|1500|1200"; }},
        {"bold not a flag", [](auto& v) { v.GridFontBolds = "|True|maybe|True|True"; }},
    };
    for (const Case& c : cases) {
        designer::GridBoxValues v = TwoByTwoGrid("G");
        c.spoil(v);
        EXPECT_EQ(pc().GridBoxes().Add(0, v), nullptr) << c.what;
    }
    // The count is still 1 after three refusals, so a refused Add leaves no control behind. The
    // page's collection stays empty too, hence the throw for item 1.
    EXPECT_EQ(surface.grd().Count(), 1);
    EXPECT_THROW(pc().GridBoxes().ItemOrThrow(1), std::out_of_range);

    // Kept lists from elsewhere may be short: the grid still saves every cell.
    designer::GridBoxValues v = TwoByTwoGrid("G");
    v.CellsAreLocked = "|0";
    // An entry starts at a bar, so the text before the first bar is dropped: "a|b" is one cell
    // holding "b". The lists left at four entries are longer than needed, which Add accepts,
    // unlike the short tips above.
    v.CellValues = "a|b"; // no leading bar: one cell
    v.CellTag = "|1~1";
    designer::GridBox* g = pc().GridBoxes().Add(0, v);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(surface.grd()(g->vbIndex()).CellCount(), 1);
    EXPECT_EQ(surface.grd()(g->vbIndex()).CellGetValue(1), "b");
    EXPECT_EQ(Line(surface.grd()(g->vbIndex()).SaveGrid(), "CellsAreLocked"), "|0");
}

// A position tag past what a row number holds (found by fuzzing) reads as the highest row.
TEST_F(GridTest, ATagsRowPastItsRangeReadsAsTheHighestRow) {
    designer::GridBoxValues v = TwoByTwoGrid("G");
    // A tag is row~column. The row in cell 2 is too big for an int and the column in cell 4 too
    // small, so each is held at the nearest limit instead of wrapping or failing.
    v.CellTag = "|1~1|144444444444~1|2~1|2~-99999999999";
    designer::GridBox* g = pc().GridBoxes().Add(0, v);
    ASSERT_NE(g, nullptr);
    const designer::AXGridBox& grid = surface.grd()(g->vbIndex());
    EXPECT_EQ(grid.GetRow(2), std::numeric_limits<int>::max());
    EXPECT_EQ(grid.GetCol(4), std::numeric_limits<int>::min());
    // The saved row list carries the limited number, not the digits of the tag.
    EXPECT_EQ(Line(grid.SaveGrid(), "CellRowNums"), "|1|2147483647|2|2");
}

// Uses 3 rows of 4 columns, so that a mix-up of rows and columns shows. Cell n is (row - 1) * 4 +
// column: column 2 is cells 2, 6 and 10, row 2 is cells 5 to 8.
TEST_F(GridTest, ColumnAndRowOperationsReachTheirCellsOnly) {
    designer::GridBoxValues v;
    std::string values, tags, zeros, names, sizes, flags, tips;
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 4; ++c) {
            values += "|v";
            tags += "|" + std::to_string(r) + "~" + std::to_string(c);
            zeros += "|0";
            names += "|Arial";
            sizes += "|8";
            flags += "|False";
            tips += "|t";
        }
    // The loops gave each list 12 entries, one for each of the 3 x 4 cells. Keep the sizes and the
    // loops in step, because Add can refuse a grid with a short list.
    v.NumberOfColumns = 4;
    v.NumberOfRows = 3;
    v.CellValues = values;
    v.CellTag = tags;
    v.CellLefts = zeros;
    v.CellTops = zeros;
    v.CellWidths = zeros;
    v.CellHeights = zeros;
    v.CellBackColors = zeros;
    v.CellAlignments = zeros;
    v.CellFieldNames = values;
    v.GridFontNames = names;
    v.GridFontSizes = sizes;
    v.GridFontBolds = flags;
    v.GridFontItalics = flags;
    v.CellTip = tips;
    v.ColCharWidth = zeros;
    v.CellsAreLocked = zeros;
    v.CellsAreExcluded = zeros;
    v.CellsAreMandatory = zeros;
    v.CellDataType = values;
    designer::GridBox* g = pc().GridBoxes().Add(0, v);
    ASSERT_NE(g, nullptr);
    designer::AXGridBox& grid = surface.grd()(g->vbIndex());
    grid.ColSetColor(255, 2);
    EXPECT_EQ(grid.GetArrayString("BackColor"), "|0|255|0|0|0|255|0|0|0|255|0|0");
    // The second argument is a cell, not a row: cell 6 lies in row 2, so cells 5 to 8 get the
    // height. Setting it this way also raises RowHeightsSet, which a border drag doesn't do.
    grid.RowSetHeight(500, 6);
    EXPECT_EQ(grid.GetArrayString("Height"), "|0|0|0|0|500|500|500|500|0|0|0|0");
    EXPECT_TRUE(grid.RowHeightsSet);
    grid.ColSetDataType("I", 3);
    EXPECT_EQ(grid.ColGetDataType(3), "I");
    // The name is stored in capitals with an underscore for the space. Cell 9 is row 3, column 1,
    // so the change went down the whole column.
    grid.ColSetName("first name", 1);
    EXPECT_EQ(grid.Cell(9).fieldName, "FIRST_NAME");
    grid.SetUseTopRowAsHeader(true);
    EXPECT_TRUE(grid.UseTopRowAsHeader());
    // Making the top row a header locks its four cells, and -1 is how a locked cell is written.
    EXPECT_EQ(grid.GetArrayString("IsLocked"), "|-1|-1|-1|-1|0|0|0|0|0|0|0|0");
    // Cell 4 is the last cell of the top row; a new colour on this one cell is enough to end the
    // header state.
    grid.CellSetColor(0, 4);
    EXPECT_FALSE(grid.UseTopRowAsHeader()); // read from the cells, not from the last setting
    grid.SetGridFontName("Courier New");
    EXPECT_EQ(grid.Cell(7).fontName, "Courier New");
    EXPECT_NE(grid.GridFontName(), "Courier New"); // the template cell's font
}

TEST_F(GridTest, PropertyEditsReachTheCurrentCellAndRefuseTheListSeparator) {
    designer::GridBox* g = pc().GridBoxes().Add(0, TwoByTwoGrid("ORDERS"));
    designer::AXGridBox& grid = surface.grd()(g->vbIndex());
    g->MakePropSetting(g->vbIndex(), "CellValue", "new"); // no cell chosen yet: cell 1
    EXPECT_EQ(grid.CellGetValue(1), "new");
    // The column edits below take their column from the current cell: cell 4 is in column 2, so
    // cells 2 and 4 change.
    grid.SetCurrentCell(4);
    g->MakePropSetting(g->vbIndex(), "ColAlignment", "2 - Center");
    EXPECT_EQ(grid.GetArrayString("Alignment"), "|0|2|2|2");
    g->MakePropSetting(g->vbIndex(), "ColDataType", "Integer");
    EXPECT_EQ(grid.GetArrayString("DataType"), "|Integer|I|I|I");
    for (const char* name : {"CellValue", "ColName", "GridName"}) {
        // A new script for each name, so that asked() holds just the message this edit raised.
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        g->MakePropSetting(g->vbIndex(), name, "x|y");
        ASSERT_EQ(script.asked().size(), 1u) << name;
        EXPECT_EQ(script.asked()[0].text,
                  "The character, ''|'',  is reserved. Please substitute it with another one.");
    }
    // The refused texts left the old value and name in place. A bar let into a cell value would
    // split it into two entries when the list is read back.
    EXPECT_EQ(grid.CellGetValue(4), "d");
    EXPECT_EQ(grid.GridName, "ORDERS");
    // This property is itself a list with bars, so the check for the reserved character must not
    // cover it.
    g->MakePropSetting(g->vbIndex(), "GridSec508Refs", "LabelBox(1)|Bitmap(2)");
    EXPECT_EQ(grid.GridSec508Refs, "LabelBox(1)|Bitmap(2)");
    g->MakePropWindow();
    ASSERT_EQ(rows.rows.size(), 33u);
    // The rows describe the current cell, still cell 4 here, so the column's type shows as the
    // stored letter.
    EXPECT_EQ(rows.Find("CellCurrentPos")->value, "Row2,Col2");
    EXPECT_EQ(rows.Find("ColDataType")->value, "I");
}
