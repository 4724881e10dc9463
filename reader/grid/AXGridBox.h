#pragma once
// The grid field: cells laid out inside the control (twips, 15 to a pixel), one edit box laid over the
// cell being edited, the key rules of each column type, and the cell lists that the page text keeps.
// Every cell keeps its geometry and font size at 100 % besides what it shows, so that the page text
// is always written at 100 % whatever zoom is shown.
#include "reader/elements/FieldValues.h"

#include "common/page/Values.h"
#include "common/text/Text.h"

#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <string>
#include <vector>

namespace reader {

struct Session;

struct GridCell {
    QString Value, Tag, Tip, FieldName, DataType, FontName;
    double Left = 0, Top = 0, Width = 0, Height = 0, FontSize = 0; // as shown, twips and points
    double BaseLeft = 0, BaseTop = 0, BaseWidth = 0, BaseHeight = 0, BaseFontSize = 0; // at 100 %
    long long BackColor = 12910591;
    int Alignment = 0;
    bool Bold = false, Italic = false;
    Qt::CursorShape Pointer = Qt::ArrowCursor;
    int Row() const; // from the tag; throws std::invalid_argument when it holds no number
    int Column() const;
};

struct GridLists {
    std::string FontNames, FontSizes, FontBolds, FontItalics, Values, Mandatory, Alignments, FieldNames,
        BackColors, DataTypes, Excluded, Locked, Lefts, Widths, Heights, Tops, Tips, Tags, CharWidths;
};

// A count of the grid's values, read and set as a whole number.
class GridCount {
public:
    using Values = common::page::GridBoxValues;
    GridCount(const common::page::BoundValues<Values>& values, long long Values::*count)
        : values_(values), count_(count) {}
    GridCount(const GridCount&) = delete;
    operator int() const { return static_cast<int>((*values_).*count_); }
    GridCount& operator=(int n) {
        values_.Edit().*count_ = n;
        return *this;
    }

private:
    const common::page::BoundValues<Values>& values_;
    long long Values::*count_;
};

class AXGridBox : public QWidget, public FieldValues<common::page::GridBoxValues> {
    Q_OBJECT
public:
    // The control works in `session`: its zoom, lock, changed flags and status line.
    explicit AXGridBox(Session& session, QWidget* parent = nullptr);

    // The element's values that the grid shows, bound by Show: its name, references, tab place,
    // counts and visibility are read from them and a command changes them there. The cells are the
    // lists read into what the grid shows at the zoom (OpenGrid); whatever changes a cell's value
    // writes the values' CellValues again at once.
    QString GridName() const { return common::FromAnsi(values_->GridName); }
    QString GridSec508Refs() const { return common::FromAnsi(values_->GridSec508Refs); }
    GridCount GridNumOfCols{values_, &common::page::GridBoxValues::NumberOfColumns};
    GridCount GridNumOfRows{values_, &common::page::GridBoxValues::NumberOfRows};

    // Builds the cells from the page text's lists; throws std::invalid_argument when a list is short or an
    // entry does not convert (the cells made before it stay).
    void OpenGrid(const GridLists& lists);
    // The grid's name, cell lists and references, values at 100 %, as the page text holds them;
    // throws std::invalid_argument when a cell's tag gives no row or column.
    void SaveGrid(common::page::GridBoxValues& values) const;
    // The 25 lines of the cell block as the page text holds them.
    std::string SaveGrid() const;
    std::string GetArrayString(const std::string& attribute) const;
    // Binds the grid to `v` and shows everything but the cells, which OpenGrid builds.
    void Show(common::page::GridBoxValues& v, float zoom);
    // Whatever hides or shows the grid lands in the values' IsVisible.
    void setVisible(bool visible) override;

    void SetCellValue(const QString& reference, const QString& value);
    QString GetCellValueByFieldNameAndRow(const QString& fieldName, int row) const;
    void SetCellValueByFieldNameAndRow(const QString& fieldName, int row, const QString& value);
    void SetCellValueByTagData(const QString& tagData, const QString& value);
    void ClearAllFields();

    // Shows the cells at a zoom factor from their 100 % values.
    void ApplyZoom(float factor);

    int CellCount() const { return static_cast<int>(cells_.size()); }
    const GridCell& Cell(int number) const { return cells_.at(static_cast<std::size_t>(number - 1)); }
    int CellCurrent() const { return currentCell_; }
    int ColCurrent() const { return currentCol_; }
    int RowCurrent() const { return currentRow_; }
    int CellAt(QPoint pixel) const; // 0 when none
    void SetTextBox(int cell);      // opens the edit box on a cell
    // Tab in the edit box: keeps what was typed and opens the edit box on the next cell, with the
    // focus; false (nothing done) when no cell is being edited or the edited cell is the last.
    bool TabToNextCell();
    // A press on a cell; x and y in twips inside the cell.
    void PressCell(int cell, Qt::MouseButton button = Qt::LeftButton, int shift = 0, int x = 0, int y = 0);
    QString ColGetName(int cell) const { return Cell(cell).FieldName; }

    // Per-cell reads by cell number (not by row or column), of what the cell shows; an unknown cell
    // number throws std::out_of_range.
    int GetRow(int cell) const; // throws std::invalid_argument when the tag's part is no number
    int GetCol(int cell) const;
    int ColGetLeftSide(int cell) const;
    QString ColGetWidth(int cell) const;
    QString ColGetAlignment(int cell) const;
    float RowGetTop(int cell) const;
    float RowGetHeight(int cell) const;
    QString CellGetValue(int cell) const { return Cell(cell).Value; }
    long long CellGetColor(int cell) const { return Cell(cell).BackColor; }
    QString CellGetFontName(int cell) const { return Cell(cell).FontName; }
    float CellGetFontSize(int cell) const { return static_cast<float>(Cell(cell).FontSize); }
    bool CellGetFontBold(int cell) const { return Cell(cell).Bold; }
    bool CellGetFontItalic(int cell) const { return Cell(cell).Italic; }

    // The zoom's writes: already scaled sizes for what the cells show; the 100 % values stay as they
    // are, so the page text never takes the zoomed ones. The width and left go by column number.
    void GridFontSize(int points);
    void ColSetWidth(float width, int column);
    void ColSetLeftSide(int left, int column);
    // Once set, the cells' widths or lefts are kept when the grid lays its cells out again.
    bool WidthsSet() const { return widthsSet_; }
    bool LeftsSet() const { return leftsSet_; }

    QLineEdit* axText;

signals:
    // Button and Shift are masks (left 1, right 2, middle 4; Shift 1, Ctrl 2, Alt 4); X and Y are twips
    // inside the cell, the edit box or the background that the mouse acted on.
    void Click();
    void DblClick();
    // A typed character that passed the reserved-character and length tests, before the column's type
    // test; a receiver may change it, and 0 drops it.
    void KeyPress(int& keyAscii);
    void MouseDown(int button, int shift, int x, int y);
    void MouseMove(int button, int shift, int x, int y);
    void MouseUp(int button, int shift, int x, int y);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Session& session_;
    void SetValue(GridCell& cell, const QString& value);
    std::string ValueList() const;
    void Commit();
    void CommitFormatted();
    bool TypeCharacter(QChar& c);
    void Navigate(int key);
    std::vector<QRect> ShownRects() const;
    QRect CellRect(int number) const; // as shown

    std::vector<GridCell> cells_;
    QStringList excluded_, locked_, charWidths_, dataTypes_, mandatory_; // entry i for cell i
    int editedCell_ = 0, currentCell_ = 0, currentRow_ = 0, currentCol_ = 0;
    bool widthsSet_ = false, leftsSet_ = false;
    int pressedCell_ = 0; // the cell a press began on, until the press ends (0: none)
};

// The grid control of grd(index).
AXGridBox* GridControl(class frmDesign& surface, int index);

} // namespace reader
