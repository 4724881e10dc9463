// The grid: its facts, its properties as the page text and the Properties window hold them, the lines
// the reader writes of it, and the orders in which the programs list its properties.
#include "common/page/kinds/KindSource.h"

namespace common::page {
namespace {

using G = GridBoxValues;
// The box is written out instead of using BOX because its window names carry the prefix Grid, its
// order is Left, Width, Top, Height, and each row has its own hint. The column and row counts have
// E::None and a Read Only hint, so the Properties window offers no editor for them. Name is a row
// of its own here, through NameLine, unlike in the other boxes. The rows from CellTableNames to
// CellTag give just a tag and a member: they have no window name, and the window shows cells,
// columns and rows through the names in ownRows instead.
const std::array kDescription = {
    Property<G>{"Left", &G::Left, C::Leading, W::Both, "GridLeft", E::Number, "Left  border of control"},
    Property<G>{"Width", &G::Width, C::Leading, W::Both, "GridWidth", E::Number, "Control width"},
    Property<G>{"Top", &G::Top, C::Leading, W::Both, "GridTop", E::Number, "Top border of control"},
    Property<G>{"Height", &G::Height, C::Leading, W::Both, "GridHeight", E::Number, "Control height"},
    Property<G>{"NumberOfColumns", &G::NumberOfColumns, C::Rounded, W::Both, "Grid#Columns", E::None,
                "Read Only. Number of columns in the grid"},
    Property<G>{"NumberOfRows", &G::NumberOfRows, C::Rounded, W::Both, "Grid#Rows", E::None,
                "Read Only. Number of rows in the grid"},
    Property<G>{"TabIndex", &G::TabIndex, C::Rounded, W::Both, "TabIndex", E::Number},
    VISIBLE(G),
    Property<G>{"Name", NameLine{}, C::Text, W::Both},
    Property<G>{"GridName", &G::GridName, C::Text, W::Both, "GridName", E::Text,
                "Name of the grid, which will also be the name of the database table."},
    Property<G>{"CellTableNames", &G::CellTableNames},
    Property<G>{"CellFieldNames", &G::CellFieldNames},
    Property<G>{"CellHeights", &G::CellHeights},
    Property<G>{"CellWidths", &G::CellWidths},
    Property<G>{"CellLefts", &G::CellLefts},
    Property<G>{"CellTops", &G::CellTops},
    Property<G>{"CellValues", &G::CellValues},
    Property<G>{"ColCharWidth", &G::ColCharWidth},
    Property<G>{"CellDataType", &G::CellDataType},
    Property<G>{"CellAlignments", &G::CellAlignments},
    Property<G>{"CellBackColors", &G::CellBackColors},
    Property<G>{"GridFontSizes", &G::GridFontSizes},
    Property<G>{"GridFontNames", &G::GridFontNames},
    Property<G>{"GridFontBolds", &G::GridFontBolds},
    Property<G>{"GridFontItalics", &G::GridFontItalics},
    Property<G>{"CellsAreMandatory", &G::CellsAreMandatory},
    Property<G>{"CellsAreLocked", &G::CellsAreLocked},
    Property<G>{"CellsAreExcluded", &G::CellsAreExcluded},
    Property<G>{"CellRowNums", &G::CellRowNums},
    Property<G>{"CellColNums", &G::CellColNums},
    Property<G>{"CellTip", &G::CellTip},
    Property<G>{"CellTag", &G::CellTag},
    Property<G>{"GridSec508Refs", &G::GridSec508Refs, C::Text, W::Both, "GridSec508Refs", E::Text, kSec508},
    GROUP(G),
};

// The cell lists that the grid builds from others (table names, row and column numbers) are not read.
constexpr std::array kReaderLines = {
    R{"Left", C::OnPage},
    R{"Width", C::OnPage},
    R{"Top", C::OnPage},
    R{"Height", C::OnPage},
    R{"NumberOfColumns"},
    R{"NumberOfRows"},
    R{"TabIndex"},
    BLOCK_LINES,
    R{"IsVisible"},
    R{"Name"},
    R{"GridName"},
    R{"CellTableNames", {}, false},
    R{"CellFieldNames"},
    R{"CellHeights"},
    R{"CellWidths"},
    R{"CellLefts"},
    R{"CellTops"},
    R{"CellValues"},
    R{"ColCharWidth"},
    R{"CellDataType"},
    R{"CellAlignments"},
    R{"CellBackColors"},
    R{"GridFontSizes"},
    R{"GridFontNames"},
    R{"GridFontBolds"},
    R{"GridFontItalics"},
    R{"CellsAreMandatory"},
    R{"CellsAreLocked"},
    R{"CellsAreExcluded"},
    R{"CellRowNums", {}, false},
    R{"CellColNums", {}, false},
    R{"CellTip"},
    R{"CellTag"},
    R{"GridSec508Refs"},
};

// An entry in the window order comes either from a window name in kDescription or from ownRows. Of
// its 33 entries, 10 are described properties, such as GridTop for Top, and 23 are in ownRows. The
// last eight names of ownRows, from ColNum to RowTop, serve the multi order alone. ColCharWidth
// shows why the two sources must be kept apart: it is a tag in kDescription, but without a window
// name, so its window row depends on ownRows. The field tags name the lists that hold an entry for
// the cells, such as CellFieldNames, where the other kinds name a single value.
constexpr KindTables kTables = {
    .facts = {Kind::GridBox, "GridBox", "grd", true, 4, Placing::Box, 60},
    .orders = {.window = "GridName|GridTop|GridLeft|GridWidth|GridHeight|Grid#Columns|Grid#Rows|GridFontName|GridFontSize|GridFontBold|GridFontItalic|IsVisible|GridTopHeader|GridLeftHeader|GridSec508Refs|CellCurrentPos|CellColor|CellFontName|CellFontSize|CellFontBold|CellFontItalic|CellIsMandatory|CellValue|ColAlignment|ColCharWidth|ColDataType|ColLeftSide|ColName|ColWidth|RowHeight|RowTopSidePos|RowColor|TabIndex",
               .multi = "GridName|GridTop|GridLeft|GridWidth|GridHeight|IsVisible|NumberOfColumns|NumberOfRows|GridFontName|GridFontSize|CellValue|ColNum|ColExclude|ColIsLocked|ColColor|ColLeftSide|ColName|ColWidth|RowNum|RowColor|RowExclude|RowIsLocked|RowHeight|RowTop",
               .copy = "|Left|Width|Top|Height|NumberOfColumns|NumberOfRows|TabIndex|GridCells|IsVisible"},
    // Its current cell, its columns and its rows.
    .ownRows = "GridFontName|GridFontSize|GridFontBold|GridFontItalic|GridTopHeader|GridLeftHeader|CellCurrentPos|CellColor|"
               "CellFontName|CellFontSize|CellFontBold|CellFontItalic|CellIsMandatory|CellValue|ColAlignment|ColCharWidth|"
               "ColDataType|ColLeftSide|ColName|ColWidth|RowHeight|RowTopSidePos|RowColor|ColNum|ColExclude|ColIsLocked|"
               "ColColor|RowNum|RowExclude|RowIsLocked|RowTop",
    .fieldTags = {"CellFieldNames", "CellTableNames", "CellRowNums", "CellDataType", "CellValues", {}},
};

} // namespace

// This must follow the tables, since the specialisations return them by name. The Describe span
// covers 35 properties and the ReaderLines span 35 lines, equal because Name is a described
// property here.
KIND_SOURCE(GridBoxValues)

} // namespace common::page
