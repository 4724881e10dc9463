#pragma once
// The design-time grid control: a block of cells inside one control, numbered row by row from the
// top-left cell, each standing for one database field of one row. Cell positions and sizes are twips
// from the control's top-left corner; the control itself sits on the surface in page pixels.
#include "common/page/Values.h"
#include "designer/controls/BoundControl.h"
#include "designer/controls/DesignControl.h"
#include "designer/grid/GridValue.h"

#include <QRectF>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;

namespace designer {

struct GridCell {
    long left = 0, top = 0, width = 0, height = 0; // twips
    std::string text, fieldName, charLimit, fontName = "Arial", tag, tip;
    long long backColor = static_cast<int>(0x80000005u);
    int alignment = 0, fontSize = 8;
    bool bold = false, italic = false, visible = false;
};

inline constexpr long long kButtonFaceColour = static_cast<int>(0x8000000Fu);

// The pointer a cell shows under the mouse: 0 before the first hover, then the I-beam inside, the
// north-south arrow on its bottom border and the west-east arrow on its right border.
enum GridPointer { kNoPointer = 0, kIBeam = 3, kNorthSouth = 7, kWestEast = 9 };
// The pointer for a point relative to a cell of the given size (twips): the right border's zone is
// 45 twips wide, the bottom border's 60 high, and the right border wins where both apply.
int BorderZone(float width, float height, float x, float y);

// Shows its grid's values (Show binds it to them): the grid-wide values are read and set there, and the
// cells, which are the control's own to paint and edit, write their lists there as they change, as the
// page text holds them.
class AXGridBox : public DesignControl, public BoundControl<common::page::GridBoxValues> {
public:
    explicit AXGridBox(QWidget* parent);
    // Binds the grid to `v` and places it; the cells take the grid's name as their table's. The cells
    // themselves come from OpenGrid.
    void Show(common::page::GridBoxValues& v);

    // --- Grid-wide values ---------------------------------------------------------------------------
    bool IsVisible() const { return Values().IsVisible; }
    GridText GridSec508Refs{*this, &common::page::GridBoxValues::GridSec508Refs};
    GridText GridName{*this, &common::page::GridBoxValues::GridName};
    GridNumber TabOrder{*this, &common::page::GridBoxValues::TabIndex};
    // Stored; cells are never added or removed for them.
    GridNumber GridNumOfRows{*this, &common::page::GridBoxValues::NumberOfRows};
    GridNumber GridNumOfCols{*this, &common::page::GridBoxValues::NumberOfColumns};
    int ColCurrent() const { return colCurrent_; }
    int RowCurrent() const { return rowCurrent_; }
    int CellCurrent() const { return cellCurrent_; }
    void SetCurrentCell(int cell); // the press on a cell (editing on the surface)

    std::string GridFontName() const { return templateCell_.fontName; }
    void SetGridFontName(const std::string& v);
    int GridFontSize() const { return templateCell_.fontSize; }
    void SetGridFontSize(int v);
    std::string GridFontBold() const;
    void SetGridFontBold(const std::string& v);
    std::string GridFontItalic() const;
    void SetGridFontItalic(const std::string& v);
    bool UseTopRowAsHeader() const;
    void SetUseTopRowAsHeader(bool on);
    bool UseLeftColAsHeader() const;
    void SetUseLeftColAsHeader(bool on);
    bool ColWidthsSet = false, ColLeftsSet = false, RowTopsSet = false, RowHeightsSet = false;

    // --- Cells (1 .. CellCount); a bad number throws std::out_of_range ----------------------------------
    int CellCount() const { return static_cast<int>(cells_.size()); }
    GridCell& Cell(int n); // a change made here reaches the values only when the setters write its list
    const GridCell& Cell(int n) const;
    int GetRow(int cell) const; // from the cell's position tag
    int GetCol(int cell) const;

    void CellSetFontName(const std::string& v, int i);
    std::string CellGetFontName(int i) const { return Cell(i).fontName; }
    void CellSetFontSize(double v, int i);
    int CellGetFontSize(int i) const { return Cell(i).fontSize; }
    void CellSetFontBold(bool v, int i);
    bool CellGetFontBold(int i) const { return Cell(i).bold; }
    void CellSetFontItalic(bool v, int i);
    bool CellGetFontItalic(int i) const { return Cell(i).italic; }
    void CellSetColor(long long v, int i);
    long long CellGetColor(int i) const { return Cell(i).backColor; }
    void CellSetValue(const std::string& v, int i);
    std::string CellGetValue(int i) const { return Cell(i).text; }
    void CellSetExclude(int flag, int i);
    int CellGetExclude(int i) const { return FlagOf(excludeFlags_, i); }
    void CellSetLock(int flag, int i);
    int CellGetLock(int i) const { return FlagOf(lockFlags_, i); }
    void CellSetMandatory(int flag, int i);
    int CellGetMandatory(int i) const { return FlagOf(mandatoryFlags_, i); }
    std::string GetCellCurrentPos(int i) const { return Cell(i).tip; }

    // --- Columns (every cell whose column is intCol; the get reads cell number intCol) ------------------
    void ColSetName(const std::string& name, int intCol);
    std::string ColGetName(int intCol) const { return Cell(intCol).fieldName; }
    void ColSetDataType(const std::string& type, int intCol);
    std::string ColGetDataType(int intCol) const { return KeptEntry(dataTypes_, intCol); }
    void ColSetColor(long long colour, int intCol);
    long long ColGetColor(int intCol) const { return Cell(intCol).backColor; }
    void ColSetCharLimit(const std::string& limit, int intCol);
    std::string ColGetCharLimit(int intCol) const { return Cell(intCol).charLimit; }
    void ColSetValue(const std::string& v, int intCol);
    std::string ColGetValue(int intCol) const { return Cell(intCol).text; }
    void ColSetLeftSide(long twips, int intCol);
    long ColGetLeftSide(int intCol) const { return Cell(intCol).left; }
    void ColSetWidth(const std::string& twips, int intCol);
    std::string ColGetWidth(int intCol) const;
    void ColSetAlignment(const std::string& v, int intCol);
    std::string ColGetAlignment(int intCol) const { return std::to_string(Cell(intCol).alignment); }
    void ColSetExclude(int flag, int intCol);
    int ColGetExclude(int intCol) const { return FlagOf(excludeFlags_, intCol); }
    void ColSetIsLocked(int flag, int intCol);
    int ColGetIsLocked(int intCol) const { return FlagOf(lockFlags_, intCol); }

    // --- Rows -------------------------------------------------------------------------------------------
    void RowSetIsLocked(int flag, int intRow);
    int RowGetIsLocked(int intIndex) const { return FlagOf(lockFlags_, intIndex); }
    void RowSetExclude(int flag, int intRow);
    int RowGetExclude(int intIndex) const { return FlagOf(excludeFlags_, intIndex); }
    void RowSetColor(long long colour, int intRow);
    long long RowGetColor(int intIndex) const { return Cell(intIndex).backColor; }
    void RowSetTop(float twips, int intIndex);
    long RowGetTop(int intIndex) const { return Cell(intIndex).top; }
    void RowSetHeight(float twips, int intIndex);
    long RowGetHeight(int intIndex) const { return Cell(intIndex).height; }

    // --- Cell lists (page text) ---------------------------------------------------------------------------
    // Builds the cells from the "|" lists and writes them into the values as the page text holds them;
    // throws when a list read per cell is short or an entry does not convert, keeping the cells built so
    // far and leaving the values as they were.
    void OpenGrid(const std::string& sFontName, const std::string& sFontSize, const std::string& sFontBold,
                  const std::string& sFontItalic, const std::string& sValue, const std::string& sIsMandatory,
                  const std::string& sAlignment, const std::string& sFieldName, const std::string& sColNum,
                  const std::string& sBackColor, const std::string& sDataType, const std::string& sExcludes,
                  const std::string& sIsLocked, const std::string& sLeftSide, const std::string& sWidth,
                  const std::string& sRowNum, const std::string& sHeight, const std::string& strTop,
                  const std::string& sTip, const std::string& sTag, const std::string& sCharWidth);
    // Puts the grid's name, its cell lists (one "|"-led entry per cell) and its reader references into
    // the values its page-text entry is written from.
    void SaveGrid(common::page::GridBoxValues& v) const;
    // Those lines as a copy of the grid holds them (GridCellLines).
    std::string SaveGrid() const;
    // One list over all cells; the empty text for a word it does not know.
    std::string GetArrayString(const std::string& sProperty) const;

    // --- Calculations (GridCalc) -----------------------------------------------------------------------
    // The operation over the cells of row intRow from column intColFrom to intColTo, or of column intCol
    // from row intRowFrom to intRowTo (a range given backwards is read forwards), as text in the number
    // pattern sOutputFormat; no cell changes. Throws std::out_of_range for a position of the range that
    // holds no cell, and what CalculateCells and FormatCellNumber throw.
    std::string CalcHorizontal(const std::string& sOperation, int intRow, int intColFrom, int intColTo,
                               const std::string& sOutputFormat) const;
    std::string CalcVertical(const std::string& sOperation, int intCol, int intRowFrom, int intRowTo,
                             const std::string& sOutputFormat) const;

    // --- Editing on the design page ------------------------------------------------------------------
    // Mouse positions are twips; a cell's events take them relative to the cell. Each cell routine
    // returns whether the cell raises the same event to the page.
    int CellAt(float x, float y) const; // the topmost cell holding the point of the control; 0 for none
    int PointerOf(int cell) const;
    void SetTextBox(int cell); // makes the cell the current cell
    bool CellMouseDown(int cell, int button, float x, float y);
    bool CellMouseMove(int cell, int button, float x, float y);
    bool CellMouseUp(int cell, int button);
    void CellClick(int cell);
    // The cell edit box is never shown on the design page; the active control record closes it when it
    // lets go of the grid.
    void CloseDataWindow();
    // Spreads the cells evenly over the control, in each dimension whose layout flag is not set.
    void ArrangeCells();

    const std::string& ResizeMode() const { return resizeMode_; }
    bool CellMouseIsDown() const { return cellMouseIsDown_; }
    int PressedCell() const { return pressedCell_; }
    // The adjustment bar while it shows, and whether it is the red bar of a border drag.
    std::optional<QRectF> AdjustmentBar() const { return barVisible_ ? std::optional<QRectF>(bar_) : std::nullopt; }
    bool AdjustmentBarIsRed() const { return barRed_; }
    // The outline the last click drew on the control, until the next release repaints it.
    std::optional<QRectF> ClickBox() const { return clickBox_; }
    QLineEdit* axText = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void LayoutFace(int widthTwips, int heightTwips) override;

private:
    std::string& Entry(std::vector<std::string>& list, int i);
    std::string KeptEntry(const std::vector<std::string>& list, int i) const;
    int FlagOf(const std::vector<std::string>& list, int i) const;
    // Every list entry for cell i, by the property word of GetArrayString.
    std::string EntryFor(const std::string& word, int i) const;
    // One cell list as the page text holds it.
    std::string ListOf(std::string common::page::GridBoxValues::*list) const;
    // Writes the cell lists named into the values the grid shows, after a change to their cells.
    void Write(std::initializer_list<std::string common::page::GridBoxValues::*> lists);
    // The calculation over the cells of one row (alongRow) or column `line`, positions from..to.
    std::string CalcRun(const std::string& operation, bool alongRow, int line, int from, int to,
                        const std::string& format) const;
    // Changes every cell whose row or column (`lineOf`) is `line`, then writes `list`, which holds what
    // changed.
    void ChangeLine(int (AXGridBox::*lineOf)(int) const, int line, std::string common::page::GridBoxValues::*list,
                    const std::function<void(GridCell&, int)>& change);

    GridCell templateCell_;
    std::vector<GridCell> cells_;
    // Entry 0 of each kept list belongs to no cell.
    std::vector<std::string> excludeFlags_, lockFlags_, dataTypes_, mandatoryFlags_;
    int cellCurrent_ = 0, colCurrent_ = 0, rowCurrent_ = 0;
    bool topHeader_ = false, leftHeader_ = false;

    void PlaceAdjustmentBar(float x, float y);
    void SetPointer(int cell, int pointer);
    std::vector<int> pointers_; // per cell, from 1
    std::string resizeMode_;
    bool cellMouseIsDown_ = false;
    int pressedCell_ = 0, pressedRow_ = 0, pressedCol_ = 0;
    long pressX_ = 0, pressY_ = 0;
    QRectF bar_{0, 0, 15, 15};
    bool barVisible_ = false, barRed_ = false;
    std::optional<QRectF> clickBox_;
    int arrangedWidth_ = -1, arrangedHeight_ = -1; // the size the cells were last laid out for
};

// A grid's name, cell lists and reader references as a copy of the grid holds them: 25 lines, each
// two TABs, a tag, its value, CR LF.
std::string GridCellLines(const common::page::GridBoxValues& v);

} // namespace designer
