#pragma once
// The grid field: cells laid out inside the control (twips, 15 to a pixel), one edit box laid over the
// cell being edited, the key rules of each column type, and the cell lists that the page text keeps.
// Every cell keeps its geometry and font size at 100 % besides what it shows, so that the page text
// is always written at 100 % whatever zoom is shown.
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <string>
#include <vector>

namespace reader {

struct GridCell {
    QString Value, Tag, Tip, FieldName, DataType, FontName;
    double Left = 0, Top = 0, Width = 0, Height = 0, FontSize = 0; // as shown, twips and points
    double BaseLeft = 0, BaseTop = 0, BaseWidth = 0, BaseHeight = 0, BaseFontSize = 0; // at 100 %
    long long BackColor = 12910591;
    int Alignment = 0;
    bool Bold = false, Italic = false;
    Qt::CursorShape Pointer = Qt::ArrowCursor;
    bool Hovered = false;
    int Row() const;    // from the tag; throws std::invalid_argument when it holds no number
    int Column() const;
};

struct GridLists {
    std::string FontNames, FontSizes, FontBolds, FontItalics, Values, Mandatory, Alignments, FieldNames,
        BackColors, DataTypes, Excluded, Locked, Lefts, Widths, Heights, Tops, Tips, Tags, CharWidths;
};

class AXGridBox : public QWidget {
    Q_OBJECT
public:
    explicit AXGridBox(QWidget* parent = nullptr);

    QString GridName, GridSec508Refs;
    int GridNumOfCols = 0, GridNumOfRows = 0, TabOrder = 0;

    // Builds the cells from the page text's lists; throws std::invalid_argument when a list is short or an
    // entry does not convert (the cells made before it stay).
    void OpenGrid(const GridLists& lists);
    // The 25 lines of the cell block, values at 100 %.
    std::string SaveGrid() const;
    std::string GetArrayString(const std::string& attribute) const;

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
    int CellAt(QPoint pixel) const; // 0 when none
    void SetTextBox(int cell);      // opens the edit box on a cell
    void PressCell(int cell, Qt::MouseButton button = Qt::LeftButton);
    QString ColGetName(int cell) const { return Cell(cell).FieldName; }

    QLineEdit* axText;

signals:
    void MouseDown(int button, int shift);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Commit();
    void CommitFormatted();
    bool TypeCharacter(QChar c);
    void Navigate(int key);
    QRect CellRect(const GridCell& c) const;

    std::vector<GridCell> cells_;
    QStringList excluded_, locked_, charWidths_, dataTypes_, mandatory_; // entry i for cell i
    int editedCell_ = 0, currentCell_ = 0, currentRow_ = 0, currentCol_ = 0;
};

// The grid control of grd(index).
AXGridBox* GridControl(class frmDesign& surface, int index);

} // namespace reader
