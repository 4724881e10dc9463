/*
 * Holds and paints a designer grid as a flat run of cells numbered from 1, and keeps its stored
 * form, lists with a bar before each cell's entry, up to date in the bound values. OpenGrid builds
 * the cells from such lists; the setters change one cell, or a row or column found by the
 * row~column text in the cells' tags. After a change, Write builds the touched lists again.
 * Exclude, lock, mandatory and data type entries live beside the cells in four kept lists.
 * SaveGrid and GridCellLines give the result as tag lines, and the Calc methods read the cell
 * texts.
 */
#include "designer/grid/AXGridBox.h"

#include "designer/grid/GridCalc.h"

#include "common/text/Names.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/text/ValueRules.h"

#include <QLineEdit>
#include <QPainter>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace designer {
namespace {

using common::SplitBars;

// Returns a reference into `parts`, so the split list must outlive its use. The index is the cell
// number, as piece 0 is the text before the first bar.
const std::string& Piece(const std::vector<std::string>& parts, std::size_t i, const char* list) {
    if (i >= parts.size())
        throw std::out_of_range(std::string("Subscript out of range: the list ") + list + " is short");
    return parts[i];
}

bool TrueFalse(const std::string& text) {
    return common::StrictBoolean(text);
}

using G = common::page::GridBoxValues;

// A grid that shows no element is hidden, as a new one is.
G HiddenGrid() {
    G v;
    v.IsVisible = false;
    return v;
}

// Ties a tag in the saved lines to the member that holds its list and to the word EntryFor knows
// it by. ListOf builds the lists without a word itself.
struct CellList {
    const char* tag;
    std::string G::*member;
    const char* word; // the GetArrayString word, or nullptr for the special lists
};
// GridCellLines writes its lines in this order. A word here must be one that EntryFor handles,
// since an unknown word gives empty entries.
const CellList kCellLists[] = {{"CellTableNames", &G::CellTableNames, nullptr},
                               {"CellFieldNames", &G::CellFieldNames, "FieldName"},
                               {"CellHeights", &G::CellHeights, "Height"},
                               {"CellWidths", &G::CellWidths, "Width"},
                               {"CellLefts", &G::CellLefts, "LeftSide"},
                               {"CellTops", &G::CellTops, "Top"},
                               {"CellValues", &G::CellValues, "Value"},
                               {"ColCharWidth", &G::ColCharWidth, "CharWidth"},
                               {"CellDataType", &G::CellDataType, nullptr},
                               {"CellAlignments", &G::CellAlignments, "Alignment"},
                               {"CellBackColors", &G::CellBackColors, "BackColor"},
                               {"GridFontSizes", &G::GridFontSizes, "FontSize"},
                               {"GridFontNames", &G::GridFontNames, "FontName"},
                               {"GridFontBolds", &G::GridFontBolds, "FontBold"},
                               {"GridFontItalics", &G::GridFontItalics, "FontItalic"},
                               {"CellsAreMandatory", &G::CellsAreMandatory, "IsMandatory"},
                               {"CellsAreLocked", &G::CellsAreLocked, "IsLocked"},
                               {"CellsAreExcluded", &G::CellsAreExcluded, "Exclude"},
                               {"CellRowNums", &G::CellRowNums, "RowNum"},
                               {"CellColNums", &G::CellColNums, "ColNum"},
                               {"CellTip", &G::CellTip, "Tip"},
                               {"CellTag", &G::CellTag, "Tag"}};

} // namespace

AXGridBox::AXGridBox(QWidget* parent) : DesignControl(parent), BoundControl(HiddenGrid()) {
    setAutoFillBackground(true);
    setMouseTracking(true); // the pointer follows the cell borders before any press
    axText = new QLineEdit(this);
    axText->setObjectName(QStringLiteral("axText"));
    axText->setStyleSheet(QStringLiteral("background-color: #FFFFC0"));
    axText->hide();
    // Entry 0 is unused in these lists, so that an entry has the same number as its cell; one
    // empty string takes that place.
    excludeFlags_ = lockFlags_ = dataTypes_ = mandatoryFlags_ = {std::string()};
}

void AXGridBox::Show(G& v) {
    Bind(v);
    // A grid spreads its cells again whenever it is sized, so only what changed is set.
    if (Left() != v.Left)
        SetLeft(v.Left);
    if (Top() != v.Top)
        SetTop(v.Top);
    if (Width() != v.Width)
        SetWidth(v.Width);
    if (Height() != v.Height)
        SetHeight(v.Height);
    // Table name entries repeat GridName, which may differ in the values just bound, so this list
    // is built again.
    Write({&G::CellTableNames});
}

// The number is checked before anything is assigned, so a bad one throws and leaves the current
// cell, row and column as they were.
void AXGridBox::SetCurrentCell(int cell) {
    (void)Cell(cell);
    cellCurrent_ = cell;
    rowCurrent_ = GetRow(cell);
    colCurrent_ = GetCol(cell);
}

// Cells count from 1 while the vector starts at 0: cell 1 is cells_[0]. Numbers outside 1 to
// CellCount() throw, and other methods rely on this as their range check.
GridCell& AXGridBox::Cell(int n) {
    if (n < 1 || n > CellCount())
        throw std::out_of_range("Control array element '" + std::to_string(n) + "' doesn't exist");
    return cells_[static_cast<std::size_t>(n - 1)];
}

const GridCell& AXGridBox::Cell(int n) const {
    return const_cast<AXGridBox*>(this)->Cell(n);
}

// The row is the part of the tag before the tilde: 3 for "3~2". Without a tilde the whole tag is
// read as the row, because substr with npos takes all of the text.
int AXGridBox::GetRow(int cell) const {
    const std::string& tag = Cell(cell).tag;
    return common::ValInt(tag.substr(0, tag.find('~')));
}

// The column follows the tilde: 2 for "3~2", and 0 when there is no tilde.
int AXGridBox::GetCol(int cell) const {
    const std::string& tag = Cell(cell).tag;
    const auto tilde = tag.find('~');
    return tilde == std::string::npos ? 0 : common::ValInt(tag.substr(tilde + 1));
}

// --- Kept lists ----------------------------------------------------------------------------------

std::string& AXGridBox::Entry(std::vector<std::string>& list, int i) {
    (void)Cell(i);
    // Fills the gap up to entry i with empty entries: a list of one entry grows to four for i = 3.
    // A later call may move the list's storage, so use the returned reference at once.
    if (list.size() <= static_cast<std::size_t>(i))
        list.resize(static_cast<std::size_t>(i) + 1);
    return list[static_cast<std::size_t>(i)];
}

// A list from elsewhere may be shorter than the cells; its missing entries read as empty, so that the
// grid's lists survive the next save.
std::string AXGridBox::KeptEntry(const std::vector<std::string>& list, int i) const {
    return static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)] : std::string();
}

int AXGridBox::FlagOf(const std::vector<std::string>& list, int i) const {
    return common::ValInt(KeptEntry(list, i));
}

// --- Grid-wide -----------------------------------------------------------------------------------

void AXGridBox::SetGridFontName(const std::string& v) {
    for (auto& c : cells_)
        c.fontName = v;
    Write({&G::GridFontNames});
    update();
}
void AXGridBox::SetGridFontSize(int v) {
    for (auto& c : cells_)
        c.fontSize = v;
    Write({&G::GridFontSizes});
    update();
}
std::string AXGridBox::GridFontBold() const {
    return common::BoolText(templateCell_.bold);
}
void AXGridBox::SetGridFontBold(const std::string& v) {
    // Read before the loop, so text that StrictBoolean refuses by throwing leaves the cells
    // unchanged.
    const bool on = TrueFalse(v);
    for (auto& c : cells_)
        c.bold = on;
    Write({&G::GridFontBolds});
    update();
}
std::string AXGridBox::GridFontItalic() const {
    return common::BoolText(templateCell_.italic);
}
void AXGridBox::SetGridFontItalic(const std::string& v) {
    const bool on = TrueFalse(v);
    for (auto& c : cells_)
        c.italic = on;
    Write({&G::GridFontItalics});
    update();
}

bool AXGridBox::UseTopRowAsHeader() const {
    if (GridNumOfCols < 1 || GridNumOfCols > CellCount())
        return false;
    // With cells numbered row by row, this one ends the first row. In a grid of 3 rows and 4
    // columns it is cell 4, which, unlike cell 1, is not also coloured by a left header column.
    return Cell(GridNumOfCols).backColor == kButtonFaceColour;
}

// A header row is row 1 with three marks: locked, excluded and the button-face colour. Turning it
// off paints the row white, whatever its colour was. UseTopRowAsHeader reads the colour back, so
// both must use the same constant.
void AXGridBox::SetUseTopRowAsHeader(bool on) {
    const int flag = on ? -1 : 0;
    RowSetIsLocked(flag, 1);
    RowSetExclude(flag, 1);
    RowSetColor(on ? kButtonFaceColour : 0xFFFFFF, 1);
    topHeader_ = on;
}

bool AXGridBox::UseLeftColAsHeader() const {
    const int total = GridNumOfRows * GridNumOfCols;
    if (total == 0)
        return false;
    // The first cell of the last row: 3 rows of 4 columns give 12 - 4 + 1 = 9. With more than one
    // row, a top header does not colour it.
    const int first = total - GridNumOfCols + 1;
    if (first < 1 || first > CellCount())
        return false;
    return Cell(first).backColor == kButtonFaceColour;
}

void AXGridBox::SetUseLeftColAsHeader(bool on) {
    const int flag = on ? -1 : 0;
    ColSetExclude(flag, 1);
    ColSetIsLocked(flag, 1);
    ColSetColor(on ? kButtonFaceColour : 0xFFFFFF, 1);
    leftHeader_ = on;
}

// --- Cells ---------------------------------------------------------------------------------------

void AXGridBox::CellSetFontName(const std::string& v, int i) {
    Cell(i).fontName = v;
    Write({&G::GridFontNames});
    update();
}

void AXGridBox::CellSetFontSize(double v, int i) {
    Cell(i).fontSize = static_cast<int>(common::RoundEven(v));
    Write({&G::GridFontSizes});
    update();
}

void AXGridBox::CellSetFontBold(bool v, int i) {
    Cell(i).bold = v;
    Write({&G::GridFontBolds});
    update();
}

void AXGridBox::CellSetFontItalic(bool v, int i) {
    Cell(i).italic = v;
    Write({&G::GridFontItalics});
    update();
}

void AXGridBox::CellSetColor(long long v, int i) {
    Cell(i).backColor = v;
    Write({&G::CellBackColors});
    update();
}

void AXGridBox::CellSetValue(const std::string& v, int i) {
    Cell(i).text = v;
    Write({&G::CellValues});
    update();
}

// The flag sits in a kept list and not in the cell, and paintEvent draws nothing from it, so no
// repaint is asked for.
void AXGridBox::CellSetExclude(int flag, int i) {
    Entry(excludeFlags_, i) = std::to_string(flag);
    Write({&G::CellsAreExcluded});
}

void AXGridBox::CellSetLock(int flag, int i) {
    Entry(lockFlags_, i) = std::to_string(flag);
    Write({&G::CellsAreLocked});
}

void AXGridBox::CellSetMandatory(int flag, int i) {
    Entry(mandatoryFlags_, i) = std::to_string(flag);
    Write({&G::CellsAreMandatory});
}

// --- Columns -------------------------------------------------------------------------------------

void AXGridBox::ChangeLine(int (AXGridBox::*lineOf)(int) const, int line, std::string G::*list,
                           const std::function<void(GridCell&, int)>& change) {
    for (int i = 1; i <= CellCount(); ++i)
        if ((this->*lineOf)(i) == line)
            change(Cell(i), i);
    Write({list});
    update();
}

void AXGridBox::ColSetName(const std::string& name, int intCol) {
    ChangeLine(&AXGridBox::GetCol, intCol, &G::CellFieldNames, [&](GridCell& c, int) {
        // Each cell gets a fresh copy, so whatever CleanFieldName does to its argument cannot
        // carry over to the next cell.
        std::string copy = name;
        c.fieldName = common::CleanFieldName(copy, true);
    });
}

// The whole type text is kept, and GetArrayString returns it whole, but ListOf puts just its first
// character into the CellDataType list.
void AXGridBox::ColSetDataType(const std::string& type, int intCol) {
    ChangeLine(&AXGridBox::GetCol, intCol, &G::CellDataType, [&](GridCell&, int i) { Entry(dataTypes_, i) = type; });
}

void AXGridBox::ColSetColor(long long colour, int intCol) {
    ChangeLine(&AXGridBox::GetCol, intCol, &G::CellBackColors, [&](GridCell& c, int) { c.backColor = colour; });
}

void AXGridBox::ColSetCharLimit(const std::string& limit, int intCol) {
    ChangeLine(&AXGridBox::GetCol, intCol, &G::ColCharWidth, [&](GridCell& c, int) { c.charLimit = limit; });
}

void AXGridBox::ColSetValue(const std::string& v, int intCol) {
    ChangeLine(&AXGridBox::GetCol, intCol, &G::CellValues, [&](GridCell& c, int) { c.text = v; });
}

void AXGridBox::ColSetLeftSide(long twips, int intCol) {
    ChangeLine(&AXGridBox::GetCol, intCol, &G::CellLefts, [&](GridCell& c, int) { c.left = twips; });
    ColLeftsSet = true;
}

void AXGridBox::ColSetWidth(const std::string& twips, int intCol) {
    // Parsed first, so a text that StrictInt32 rejects by throwing changes no cell and does not
    // raise ColWidthsSet.
    const long w = common::StrictInt32(twips);
    ChangeLine(&AXGridBox::GetCol, intCol, &G::CellWidths, [&](GridCell& c, int) { c.width = w; });
    ColWidthsSet = true;
}

// Uses the column number as a cell number. With cells numbered row by row, cell n of the first row
// stands in column n, so intCol must lie within the columns.
std::string AXGridBox::ColGetWidth(int intCol) const {
    return std::to_string(Cell(intCol).width);
}

// paintEvent reads 1 as right, 2 as centre and other numbers as left.
void AXGridBox::ColSetAlignment(const std::string& v, int intCol) {
    const int a = common::StrictInt16(v);
    ChangeLine(&AXGridBox::GetCol, intCol, &G::CellAlignments, [&](GridCell& c, int) { c.alignment = a; });
}

void AXGridBox::ColSetExclude(int flag, int intCol) {
    ChangeLine(&AXGridBox::GetCol, intCol, &G::CellsAreExcluded,
               [&](GridCell&, int i) { Entry(excludeFlags_, i) = std::to_string(flag); });
}

void AXGridBox::ColSetIsLocked(int flag, int intCol) {
    ChangeLine(&AXGridBox::GetCol, intCol, &G::CellsAreLocked,
               [&](GridCell&, int i) { Entry(lockFlags_, i) = std::to_string(flag); });
}

// --- Rows ----------------------------------------------------------------------------------------

void AXGridBox::RowSetIsLocked(int flag, int intRow) {
    ChangeLine(&AXGridBox::GetRow, intRow, &G::CellsAreLocked,
               [&](GridCell&, int i) { Entry(lockFlags_, i) = std::to_string(flag); });
}

void AXGridBox::RowSetExclude(int flag, int intRow) {
    ChangeLine(&AXGridBox::GetRow, intRow, &G::CellsAreExcluded,
               [&](GridCell&, int i) { Entry(excludeFlags_, i) = std::to_string(flag); });
}

void AXGridBox::RowSetColor(long long colour, int intRow) {
    ChangeLine(&AXGridBox::GetRow, intRow, &G::CellBackColors, [&](GridCell& c, int) { c.backColor = colour; });
}

// intIndex is a cell number, not a row number as in RowSetColor: for the cell tagged 2~1, all
// cells of row 2 get the new top.
void AXGridBox::RowSetTop(float twips, int intIndex) {
    const int row = GetRow(intIndex);
    const long top = static_cast<long>(common::RoundEven(twips));
    ChangeLine(&AXGridBox::GetRow, row, &G::CellTops, [&](GridCell& c, int) { c.top = top; });
    RowTopsSet = true;
}

// Like RowSetTop, goes from a cell to its row. The tops of the rows below are not moved here.
void AXGridBox::RowSetHeight(float twips, int intIndex) {
    const int row = GetRow(intIndex);
    const long height = static_cast<long>(common::RoundEven(twips));
    ChangeLine(&AXGridBox::GetRow, row, &G::CellHeights, [&](GridCell& c, int) { c.height = height; });
    RowHeightsSet = true;
}

// --- Cell lists ----------------------------------------------------------------------------------

void AXGridBox::OpenGrid(const std::string& sFontName, const std::string& sFontSize,
                         const std::string& sFontBold, const std::string& sFontItalic,
                         const std::string& sValue, const std::string& sIsMandatory,
                         const std::string& sAlignment, const std::string& sFieldName,
                         const std::string& /*sColNum*/, const std::string& sBackColor,
                         const std::string& sDataType, const std::string& sExcludes,
                         const std::string& sIsLocked, const std::string& sLeftSide,
                         const std::string& sWidth, const std::string& /*sRowNum*/,
                         const std::string& sHeight, const std::string& strTop, const std::string& sTip,
                         const std::string& sTag, const std::string& sCharWidth) {
    // All lists are split into copies first, so the arguments may even be the strings of the bound
    // values, which Write replaces at the end. The row and column number lists are not read, as
    // the tags hold both.
    const auto fontName = SplitBars(sFontName), fontSize = SplitBars(sFontSize), bold = SplitBars(sFontBold),
               italic = SplitBars(sFontItalic), value = SplitBars(sValue), alignment = SplitBars(sAlignment),
               fieldName = SplitBars(sFieldName), backColor = SplitBars(sBackColor), left = SplitBars(sLeftSide),
               width = SplitBars(sWidth), height = SplitBars(sHeight), top = SplitBars(strTop), tip = SplitBars(sTip),
               tag = SplitBars(sTag), charWidth = SplitBars(sCharWidth);
    auto excludes = SplitBars(sExcludes), locks = SplitBars(sIsLocked), dataTypes = SplitBars(sDataType),
         mandatory = SplitBars(sIsMandatory);
    // The value list sets the number of cells. Its piece 0 lies before the leading bar and is not
    // counted: "|a|b" makes two cells. The lists read through Piece may be longer than this one
    // but not shorter.
    const std::size_t n = value.size() - 1;
    cells_.clear();
    cells_.reserve(n);
    for (std::size_t i = 1; i <= n; ++i) {
        GridCell cell = templateCell_;
        cell.left = common::StrictInt32(Piece(left, i, "CellLefts"));
        cell.width = common::StrictInt32(Piece(width, i, "CellWidths"));
        cell.top = common::StrictInt32(Piece(top, i, "CellTops"));
        cell.height = common::StrictInt32(Piece(height, i, "CellHeights"));
        cell.text = value[i];
        cell.fieldName = Piece(fieldName, i, "CellFieldNames");
        cell.backColor = common::StrictInt32(Piece(backColor, i, "CellBackColors"));
        cell.alignment = common::StrictInt16(Piece(alignment, i, "CellAlignments"));
        cell.fontName = Piece(fontName, i, "GridFontNames");
        cell.fontSize = common::StrictInt16(Piece(fontSize, i, "GridFontSizes"));
        cell.bold = TrueFalse(Piece(bold, i, "GridFontBolds"));
        cell.italic = TrueFalse(Piece(italic, i, "GridFontItalics"));
        cell.tag = Piece(tag, i, "CellTag");
        cell.tip = Piece(tip, i, "CellTip");
        cell.visible = true;
        const std::string& limit = Piece(charWidth, i, "ColCharWidth");
        // A cell without a limit gets 30, and the list written below then carries that number.
        cell.charLimit = limit.empty() ? "30" : limit;
        cells_.push_back(std::move(cell));
    }
    // The kept lists are replaced once all cells are read, and may be short: KeptEntry gives an
    // empty text for an entry that is absent.
    excludeFlags_ = std::move(excludes);
    lockFlags_ = std::move(locks);
    dataTypes_ = std::move(dataTypes);
    mandatoryFlags_ = std::move(mandatory);
    // Builds all the lists again from the cells, which can change what was read: data types shrink
    // to one character, and row and column numbers follow the tags.
    for (const CellList& line : kCellLists)
        Write({line.member});
    update();
}

// Gives one cell's entry for a property word as text. Row and column numbers come from the tag,
// and four words read the kept lists. An unknown word gives an empty text; a cell number out of
// range throws.
std::string AXGridBox::EntryFor(const std::string& word, int i) const {
    const GridCell& c = Cell(i);
    if (word == "Alignment")
        return std::to_string(c.alignment);
    if (word == "BackColor")
        return std::to_string(c.backColor);
    if (word == "CharWidth")
        return c.charLimit;
    if (word == "ColNum")
        return std::to_string(GetCol(i));
    if (word == "DataType")
        return KeptEntry(dataTypes_, i);
    if (word == "Exclude")
        return KeptEntry(excludeFlags_, i);
    if (word == "FieldName")
        return c.fieldName;
    if (word == "FontName")
        return c.fontName;
    if (word == "FontSize")
        return std::to_string(c.fontSize);
    if (word == "FontBold")
        return common::BoolText(c.bold);
    if (word == "FontItalic")
        return common::BoolText(c.italic);
    if (word == "Height")
        return std::to_string(c.height);
    if (word == "IsMandatory")
        return KeptEntry(mandatoryFlags_, i);
    if (word == "IsLocked")
        return KeptEntry(lockFlags_, i);
    if (word == "LeftSide")
        return std::to_string(c.left);
    if (word == "RowNum")
        return std::to_string(GetRow(i));
    if (word == "Tip")
        return c.tip;
    if (word == "Top")
        return std::to_string(c.top);
    if (word == "Tag")
        return c.tag;
    if (word == "Value")
        return c.text;
    if (word == "Width")
        return std::to_string(c.width);
    return {};
}

std::string AXGridBox::GetArrayString(const std::string& sProperty) const {
    // These are the words EntryFor handles, so a new word belongs in both places. Without this
    // check an unknown word would give bare bars, "||" for two cells, in place of an empty text.
    static const char* const kWords[] = {
        "Alignment", "BackColor", "CharWidth", "ColNum",     "DataType", "Exclude",     "FieldName",
        "FontName",  "FontSize",  "FontBold",  "FontItalic", "Height",   "IsMandatory", "IsLocked",
        "LeftSide",  "RowNum",    "Tip",       "Top",        "Tag",      "Value",       "Width"};
    bool known = false;
    for (const char* w : kWords)
        known = known || sProperty == w;
    if (!known)
        return {};
    std::string list;
    // The bar comes before each entry, so widths 900 and 600 give "|900|600", the shape OpenGrid
    // reads.
    for (int i = 1; i <= CellCount(); ++i)
        list += "|" + EntryFor(sProperty, i);
    return list;
}

// --- Calculations --------------------------------------------------------------------------------

std::string AXGridBox::CalcHorizontal(const std::string& sOperation, int intRow, int intColFrom, int intColTo,
                                      const std::string& sOutputFormat) const {
    // Along a row, the line is the row and the range counts columns; CalcVertical has it the other
    // way round.
    return CalcRun(sOperation, true, intRow, intColFrom, intColTo, sOutputFormat);
}

std::string AXGridBox::CalcVertical(const std::string& sOperation, int intCol, int intRowFrom, int intRowTo,
                                    const std::string& sOutputFormat) const {
    return CalcRun(sOperation, false, intCol, intRowFrom, intRowTo, sOutputFormat);
}

std::string AXGridBox::CalcRun(const std::string& operation, bool alongRow, int line, int from, int to,
                               const std::string& format) const {
    // A range given backwards is turned round: 4 to 2 covers 2 to 4, and the texts are handed on
    // in rising order.
    if (from > to)
        std::swap(from, to);
    // Each cell stands at one position: a longer range lacks cells, and is refused before any room is
    // given to it.
    const long length = static_cast<long>(to) - from + 1;
    if (length > CellCount())
        throw std::out_of_range("Subscript out of range: " + std::string(alongRow ? "columns " : "rows ") +
                                std::to_string(from) + " to " + std::to_string(to) + " of " +
                                (alongRow ? "row " : "column ") + std::to_string(line) +
                                " are more cells than the grid holds");
    // The cells are found by their position tags, which say where each one stands.
    std::vector<int> cellAt(static_cast<std::size_t>(length), 0);
    // 0 marks a position with no cell yet, which works because cells count from 1. If two tags
    // name the same position, the cell with the lower number stays.
    for (int i = 1; i <= CellCount(); ++i) {
        const int row = GetRow(i), col = GetCol(i);
        const int position = alongRow ? col : row;
        if ((alongRow ? row : col) == line && position >= from && position <= to &&
            cellAt[static_cast<std::size_t>(position - from)] == 0)
            cellAt[static_cast<std::size_t>(position - from)] = i;
    }
    std::vector<std::string> texts, names;
    for (std::size_t k = 0; k < cellAt.size(); ++k) {
        const long position = from + static_cast<long>(k);
        // Names are row~column in both directions: position 3 is "2~3" along row 2 and "3~2" down
        // column 2.
        const std::string name = alongRow ? std::to_string(line) + "~" + std::to_string(position)
                                          : std::to_string(position) + "~" + std::to_string(line);
        // A hole in the range is an error and not an empty value, so a result stands for the whole
        // range.
        if (cellAt[k] == 0)
            throw std::out_of_range("Subscript out of range: the grid has no cell " + name + " (row~column)");
        texts.push_back(Cell(cellAt[k]).text);
        names.push_back(name);
    }
    return FormatCellNumber(CalculateCells(operation, texts, names), format);
}


// Builds one list afresh from the cells; no cells give an empty text. The member must be one in
// kCellLists: for another the word stays null, and the last branch would fill the list with data
// types.
std::string AXGridBox::ListOf(std::string G::*member) const {
    const char* word = nullptr;
    for (const CellList& line : kCellLists)
        if (line.member == member)
            word = line.word;
    std::string list;
    for (int i = 1; i <= CellCount(); ++i) {
        list += '|';
        // Table names repeat the grid's own name for each cell. Data types are cut to their first
        // character, and an empty entry stays empty.
        if (word)
            list += EntryFor(word, i);
        else if (member == &G::CellTableNames)
            list += Values().GridName;
        else
            list += KeptEntry(dataTypes_, i).substr(0, 1);
    }
    return list;
}

// A caller must name each list its change affects; one left out keeps its old text in the bound
// values.
void AXGridBox::Write(std::initializer_list<std::string G::*> lists) {
    for (std::string G::*member : lists)
        Values().*member = ListOf(member);
}

// The lists are built from the cells and not copied from the bound values, so a cell changed
// without a Write is saved as well. Other members of `v`, such as Left and Width, stay as the
// caller gave them.
void AXGridBox::SaveGrid(G& v) const {
    v.GridName = Values().GridName;
    for (const CellList& line : kCellLists)
        v.*line.member = ListOf(line.member);
    v.GridSec508Refs = Values().GridSec508Refs;
}

std::string AXGridBox::SaveGrid() const {
    G v;
    SaveGrid(v);
    return GridCellLines(v);
}

// Needs just the values, not a grid widget. The lists stand between the GridName and
// GridSec508Refs lines, in the order of kCellLists.
std::string GridCellLines(const G& v) {
    std::string out = "\t\t<Name>grd</Name>\r\n";
    common::AppendTagLine(out, "GridName", v.GridName, 2);
    for (const CellList& line : kCellLists)
        common::AppendTagLine(out, line.tag, v.*line.member, 2);
    common::AppendTagLine(out, "GridSec508Refs", v.GridSec508Refs, 2);
    return out;
}

void AXGridBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Neighbouring cells share their border pixel, so the last column and the last row reach one pixel
    // past the control: each border is drawn on the pixels inside the control, half a pixel in from
    // the cell's edge, which also keeps the outer border whole in print, where the control's own edge
    // would cut a line on it in half.
    const QRectF inside(rect());
    for (const GridCell& c : cells_) {
        if (!c.visible)
            continue;
        // Cells are measured in twips, 15 to a pixel: a width of 1500 is 100 pixels. Dividing in
        // floating point keeps fractions of a pixel.
        const QRectF r(c.left / 15.0, c.top / 15.0, c.width / 15.0, c.height / 15.0);
        p.fillRect(r, common::ColorFromOle(c.backColor));
        p.setPen(Qt::black);
        // In a control 100 pixels wide, a cell reaching to 101 is first cut to 100, and its right
        // border is then drawn at 99.5, the centre of the last pixel.
        p.drawRect(r.intersected(inside).adjusted(0.5, 0.5, -0.5, -0.5));
        QFont f(common::FromAnsi(c.fontName));
        // Qt takes point sizes above 0; otherwise the font keeps its default size.
        if (c.fontSize > 0)
            f.setPointSize(c.fontSize);
        f.setBold(c.bold);
        f.setItalic(c.italic);
        p.setFont(f);
        const Qt::Alignment a = c.alignment == 1   ? Qt::AlignRight
                                : c.alignment == 2 ? Qt::AlignHCenter
                                                   : Qt::AlignLeft;
        p.drawText(r, a | Qt::AlignVCenter, common::FromAnsi(c.text));
    }
    const auto pixels = [](const QRectF& twips) {
        return QRectF(twips.left() / 15.0, twips.top() / 15.0, twips.width() / 15.0, twips.height() / 15.0);
    };
    // The box and the bar come after the cells, so that no cell's fill covers them. Both are held
    // in twips and converted like the cells.
    if (clickBox_) {
        p.setPen(Qt::red);
        p.setBrush(Qt::NoBrush);
        p.drawRect(pixels(*clickBox_));
    }
    if (barVisible_)
        p.fillRect(pixels(bar_), barRed_ ? QColor(Qt::red) : palette().color(QPalette::Base));
}

} // namespace designer
