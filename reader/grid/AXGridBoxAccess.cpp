// The grid's per-cell reads for printing, the command interpreter and the import, and the zoom's
// writes of shown sizes.
#include "reader/grid/AXGridBox.h"

#include "common/text/Text.h"

#include <QLocale>
#include <stdexcept>

namespace reader {

namespace {

// One side of a "row~column" tag as a 16-bit whole number; text that is no number is refused rather
// than read as 0, so a damaged tag never passes for row or column 0.
int TagPart(const QString& tag, bool row) {
    const int p = static_cast<int>(tag.indexOf('~'));
    if (p < 0)
        throw std::invalid_argument("The cell tag \"" + common::ToAnsi(tag) + "\" holds no row and column");
    const QString part = (row ? tag.left(p) : tag.mid(p + 1)).trimmed();
    bool ok = false;
    const double v = QLocale::c().toDouble(part, &ok);
    if (!ok)
        throw std::invalid_argument("The cell tag \"" + common::ToAnsi(tag) + "\" holds no " +
                                    (row ? "row" : "column") + " number");
    return common::CInt(v);
}

} // namespace

int AXGridBox::GetRow(int cell) const {
    return TagPart(Cell(cell).Tag, true);
}

int AXGridBox::GetCol(int cell) const {
    return TagPart(Cell(cell).Tag, false);
}

int AXGridBox::ColGetLeftSide(int cell) const {
    return static_cast<int>(common::CLng(Cell(cell).Left));
}

QString AXGridBox::ColGetWidth(int cell) const {
    return QString::fromLatin1(common::NumberText(static_cast<float>(Cell(cell).Width)));
}

QString AXGridBox::ColGetAlignment(int cell) const {
    return QString::number(Cell(cell).Alignment);
}

float AXGridBox::RowGetTop(int cell) const {
    return static_cast<float>(Cell(cell).Top);
}

float AXGridBox::RowGetHeight(int cell) const {
    return static_cast<float>(Cell(cell).Height);
}

void AXGridBox::GridFontSize(int points) {
    for (GridCell& c : cells_)
        c.FontSize = points;
    update();
}

void AXGridBox::ColSetWidth(float width, int column) {
    for (GridCell& c : cells_)
        if (c.Column() == column)
            c.Width = width;
    widthsSet_ = true;
    update();
}

void AXGridBox::ColSetLeftSide(int left, int column) {
    for (GridCell& c : cells_)
        if (c.Column() == column)
            c.Left = left;
    leftsSet_ = true;
    update();
}

} // namespace reader
