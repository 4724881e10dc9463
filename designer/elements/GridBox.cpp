#include "designer/elements/GridBox.h"

#include "designer/elements/KindSteps.h"
#include "designer/elements/TakeBackSteps.h"

#include "common/text/ValueRules.h"

#include <map>
#include <tuple>

namespace designer {
namespace {
using common::FirstCharInt16;
using common::StrictBoolean;
using common::StrictInt16;
using common::StrictInt32;
using common::StrictSingle;
int Flag(const std::string& v) {
    return StrictBoolean(v) ? -1 : 0;
}
int OrOne(int v) {
    return v == 0 ? 1 : v;
}
std::string Bool(bool v) {
    return v ? "True" : "False";
}
std::string YesNo(long long v) {
    return v != 0 ? "True" : "False";
}
} // namespace

GridBox& GridBoxes::ItemOrThrow(int position) const {
    GridBox* g = Item(position);
    if (!g)
        throw std::out_of_range("Invalid procedure call or argument");
    return *g;
}

GridBox& GridBoxes::ItemOrThrow(const std::string& key) const {
    GridBox* g = Item(key);
    if (!g)
        throw std::out_of_range("Invalid procedure call or argument");
    return *g;
}

GridBox::~GridBox() {
    LetGoOfControl(*this);
}

void Show(AXGridBox& c, const GridBoxValues& v, GridBox& e) {
    ShowBound(c, v, e);
}

void Made(AXGridBox& c, const GridBoxValues& v, GridBox& e) {
    Show(c, v, e);
    // A new control is placed before its cells are opened, whatever it held.
    c.SetBounds(v.Left, v.Top, v.Width, v.Height);
    c.OpenGrid(v.GridFontNames, v.GridFontSizes, v.GridFontBolds, v.GridFontItalics, v.CellValues,
               v.CellsAreMandatory, v.CellAlignments, v.CellFieldNames, std::to_string(v.NumberOfColumns),
               v.CellBackColors, v.CellDataType, v.CellsAreExcluded, v.CellsAreLocked, v.CellLefts,
               v.CellWidths, std::to_string(v.NumberOfRows), v.CellHeights, v.CellTops, v.CellTip, v.CellTag,
               v.ColCharWidth);
    TakeBack(e, c);
}

auto OwnRows(GridBox& e) {
    const AXGridBox& g = e.host().Surface().grd()(e.vbIndex());
    const int cell = OrOne(g.CellCurrent()), col = OrOne(g.ColCurrent());
    const std::string sameFont = "Font used in all grid cells",
                      sameSize = "Size of font used in all grid cells",
                      adjust = "Read Only. Adjust by clicking on the grid lines on the screen.";
    // The grid's font and headers and the current cell, column and row, which the page text keeps only
    // as lists over every cell: note and value of each.
    std::map<std::string, std::pair<std::string, std::string>, std::less<>> own = {
        {"GridFontName", {sameFont, g.GridFontName()}},
        {"GridFontSize", {sameSize, std::to_string(g.GridFontSize())}},
        {"GridFontBold", {sameFont, g.GridFontBold()}},
        {"GridFontItalic", {sameSize, g.GridFontItalic()}},
        {"GridTopHeader", {"Lock top row and exclude it from database", Bool(g.UseTopRowAsHeader())}},
        {"GridLeftHeader", {"Lock left column and exclude it from database", Bool(g.UseLeftColAsHeader())}},
        {"CellCurrentPos",
         {"Position of selected cell: number of cells from the top and from the left.", g.GetCellCurrentPos(cell)}},
        {"CellColor", {"Changes the color of a selected cell", std::to_string(g.CellGetColor(cell))}},
        {"CellFontName", {sameFont, g.CellGetFontName(cell)}},
        {"CellFontSize", {sameSize, std::to_string(g.CellGetFontSize(cell))}},
        {"CellFontBold", {sameFont, Bool(g.CellGetFontBold(cell))}},
        {"CellFontItalic", {sameSize, Bool(g.CellGetFontItalic(cell))}},
        {"CellIsMandatory",
         {"You will not be able to return this form until this cell is filled.", YesNo(g.CellGetMandatory(cell))}},
        {"CellValue", {"Default text for this cell", g.CellGetValue(cell)}},
        {"ColAlignment", {"Left, Right, or Center", std::to_string(g.Cell(cell).alignment)}},
        {"ColCharWidth",
         {"Maximum number of characters, used only in fields with a text data type.", g.Cell(cell).charLimit}},
        {"ColDataType", {"Format of the text for this column", g.ColGetDataType(col).substr(0, 1)}},
        {"ColLeftSide", {adjust, std::to_string(g.ColGetLeftSide(col))}},
        {"ColName", {"Name of this column", g.ColGetName(col)}},
        {"ColWidth", {adjust, g.ColGetWidth(col)}},
        {"RowHeight", {adjust, std::to_string(g.RowGetHeight(cell))}},
        {"RowTopSidePos", {adjust, std::to_string(g.RowGetTop(cell))}},
        {"RowColor", {"Change the row's color", std::to_string(g.RowGetColor(cell))}},
    };
    return [own = std::move(own)](common::page::Row& row) {
        if (const auto it = own.find(row.name); it != own.end())
            std::tie(row.note, row.value) = it->second;
    };
}

// The grid's font and headers and its current cell, column and row, which the page text keeps only
// as lists over every cell, act on its cells. Any other row the values take by the page model's rules,
// and the grid shows them at once; what it settles in showing them (a new size spreads the cells, a new
// name is their table's) stays in the lists that its cells write. A grid takes no blank value.
bool TakeOwnRow(GridBox& e, AXGridBox& g, const std::string& n, const std::string& v) {
    if (v.find_first_not_of(' ') == std::string::npos)
        return true;
    const int cell = OrOne(g.CellCurrent()), col = OrOne(g.ColCurrent()), row = OrOne(g.RowCurrent());
    if (n == "GridFontName")
        g.SetGridFontName(v);
    else if (n == "GridFontSize")
        g.SetGridFontSize(StrictInt16(v));
    else if (n == "GridFontBold")
        g.SetGridFontBold(v);
    else if (n == "GridFontItalic")
        g.SetGridFontItalic(v);
    else if (n == "GridTopHeader")
        g.SetUseTopRowAsHeader(StrictBoolean(v));
    else if (n == "GridLeftHeader")
        g.SetUseLeftColAsHeader(StrictBoolean(v));
    else if (n == "CellValue")
        g.CellSetValue(v, cell);
    else if (n == "CellColor")
        g.CellSetColor(StrictInt32(v), cell);
    else if (n == "CellFontName")
        g.CellSetFontName(v, cell);
    else if (n == "CellFontSize")
        g.CellSetFontSize(StrictInt16(v), cell);
    else if (n == "CellFontBold")
        g.CellSetFontBold(StrictBoolean(v), cell);
    else if (n == "CellFontItalic")
        g.CellSetFontItalic(StrictBoolean(v), cell);
    else if (n == "CellIsMandatory")
        g.CellSetMandatory(Flag(v), cell);
    else if (n == "ColAlignment")
        g.ColSetAlignment(std::to_string(FirstCharInt16(v)), col);
    else if (n == "ColCharWidth")
        g.ColSetCharLimit(v, col);
    else if (n == "ColDataType")
        g.ColSetDataType(v.substr(0, 1), col);
    else if (n == "ColName")
        g.ColSetName(v, col);
    else if (n == "ColColor")
        g.ColSetColor(StrictInt32(v), col);
    else if (n == "ColIsLocked")
        g.ColSetIsLocked(Flag(v), col);
    else if (n == "ColLeftSide")
        g.ColSetLeftSide(StrictInt32(v), col);
    else if (n == "ColWidth")
        g.ColSetWidth(v, col);
    else if (n == "RowColor")
        g.RowSetColor(StrictInt32(v), row);
    else if (n == "RowIsLocked")
        g.RowSetIsLocked(Flag(v), row);
    else if (n == "RowHeight")
        g.RowSetHeight(StrictSingle(v), cell);
    else if (n == "RowTopSidePos")
        g.RowSetTop(StrictSingle(v), cell);
    else if (common::page::Values edited = e.Values(); !common::page::ApplyRow(edited, n, v))
        Show(g, std::get<GridBoxValues>(edited), e);
    return true;
}

// Every grid value but the references ends up as a cell-list entry, where "|" separates entries.
bool CellEntry(const GridBox&, const std::string& n) {
    return n != "GridSec508Refs";
}

template class KindElement<GridBox, common::page::Kind::GridBox, AXGridBox>;

// --- What each control holds that its element takes back -----------------------------------------

// A grid's cells write their lists into its values as they change.
void TakeBack(GridBox& e, const AXGridBox& c) {
    TakePlace(e.Values(), c);
}

// --- The values a newly drawn element starts with ---------------------------------------------------

// The rest of a grid is its wizard's answers.
void Fresh(GridBoxValues& v, const DrawnDrag& d, const InsertionFacts& f) {
    FreshBox(v, DrawnRectangle(d));
    v.TabIndex = f.nextTabOrder;
}

} // namespace designer
