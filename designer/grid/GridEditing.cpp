// The grid control under the author's mouse on the design page: the pointer zones of the cell
// borders, the adjustment bar and the border drag that sets a row's height or a column's width, the
// current cell, the click outline, and the even spreading of the cells when the control is resized.
#include "designer/grid/AXGridBox.h"

#include "common/text/Text.h"

#include <QLineEdit>
#include <algorithm>
#include <cmath>

namespace designer {

namespace {

using G = common::page::GridBoxValues;

constexpr float kBarThickness = 45;
constexpr long kSmallestCell = 15;

// Snaps a position down to the twips grid of 15, as the cells' labels stand on it.
float SnapDown(float v) {
    return v - static_cast<float>(common::RoundEven(v) % 15);
}

long Whole(float v) {
    return static_cast<long>(common::RoundEven(v));
}

} // namespace

int BorderZone(float width, float height, float x, float y) {
    if (width - 45 < x && x < width)
        return kWestEast;
    if (height - 60 < y && y < height)
        return kNorthSouth;
    return kIBeam;
}

int AXGridBox::CellAt(float x, float y) const {
    for (int i = CellCount(); i >= 1; --i) {
        const GridCell& c = cells_[static_cast<std::size_t>(i - 1)];
        if (c.visible && x >= c.left && x < c.left + c.width && y >= c.top && y < c.top + c.height)
            return i;
    }
    return 0;
}

int AXGridBox::PointerOf(int cell) const {
    (void)Cell(cell);
    const auto i = static_cast<std::size_t>(cell);
    return i < pointers_.size() ? pointers_[i] : kNoPointer;
}

void AXGridBox::SetPointer(int cell, int pointer) {
    const auto i = static_cast<std::size_t>(cell);
    if (pointers_.size() <= i)
        pointers_.resize(i + 1, kNoPointer);
    pointers_[i] = pointer;
    setCursor(pointer == kWestEast     ? Qt::SizeHorCursor
              : pointer == kNorthSouth ? Qt::SizeVerCursor
                                       : Qt::IBeamCursor);
}

void AXGridBox::SetTextBox(int cell) {
    SetCurrentCell(cell);
}

void AXGridBox::CloseDataWindow() {
    if (axText)
        axText->hide();
}

void AXGridBox::PlaceAdjustmentBar(float x, float y) {
    barRed_ = true;
    if (resizeMode_ == "horiz")
        bar_ = QRectF(0, y, Width() * common::TwipsPerPixel, kBarThickness);
    else if (resizeMode_ == "vert")
        bar_ = QRectF(x, 0, kBarThickness, Height() * common::TwipsPerPixel);
    update();
}

bool AXGridBox::CellMouseDown(int cell, int button, float x, float y) {
    const GridCell& c = Cell(cell);
    const int pointer = PointerOf(cell);
    if (pointer == kIBeam)
        SetTextBox(cell);
    pressedRow_ = GetRow(cell);
    pressedCol_ = GetCol(cell);
    pressedCell_ = cell;
    pressX_ = Whole(x);
    pressY_ = Whole(y);
    if (pointer == kNorthSouth || pointer == kWestEast) {
        resizeMode_ = pointer == kNorthSouth ? "horiz" : "vert";
        barVisible_ = true;
        // The bar takes the press at the border: a right-button press shows it where it was.
        if (button == 1) {
            if (pointer == kNorthSouth)
                PlaceAdjustmentBar(0, static_cast<float>(c.top + c.height));
            else
                PlaceAdjustmentBar(static_cast<float>(c.left + c.width), 0);
            CloseDataWindow();
        }
        update();
    }
    cellMouseIsDown_ = true;
    return resizeMode_.empty() && button == 1;
}

bool AXGridBox::CellMouseMove(int cell, int button, float x, float y) {
    const GridCell& c = Cell(cell);
    if (!cellMouseIsDown_)
        SetPointer(cell, BorderZone(static_cast<float>(c.width), static_cast<float>(c.height), x, y));
    if (button != 1)
        return false;
    if (resizeMode_ == "horiz") {
        bar_.moveTo(0, static_cast<float>(c.top + c.height) + (y - static_cast<float>(pressY_)));
        update();
        return false;
    }
    if (resizeMode_ == "vert") {
        bar_.moveTo(static_cast<float>(c.left + c.width) + (x - static_cast<float>(pressX_)), 0);
        update();
        return false;
    }
    return true;
}

bool AXGridBox::CellMouseUp(int, int button) {
    if (button == 1 && !resizeMode_.empty()) {
        const bool rows = resizeMode_ == "horiz";
        const int pressed = rows ? pressedRow_ : pressedCol_;
        const float edge = static_cast<float>(rows ? bar_.top() : bar_.left());
        float d = 0;
        for (int i = 1; i <= CellCount(); ++i) {
            GridCell& c = Cell(i);
            const int at = rows ? GetRow(i) : GetCol(i);
            long& start = rows ? c.top : c.left;
            long& size = rows ? c.height : c.width;
            if (at == pressed) {
                // A bar dragged past the cell's other edge leaves the smallest cell the page shows,
                // one pixel, and the later rows or columns move up to it.
                const float reach = std::max(static_cast<float>(kSmallestCell), edge - static_cast<float>(start));
                d = reach - static_cast<float>(size);
                size = Whole(reach);
            } else if (at > pressed) {
                start = Whole(SnapDown(static_cast<float>(start) + d));
            }
        }
        if (rows)
            Write({&G::CellTops, &G::CellHeights});
        else
            Write({&G::CellLefts, &G::CellWidths});
    }
    resizeMode_.clear();
    barVisible_ = false;
    cellMouseIsDown_ = false;
    clickBox_.reset();
    update();
    return button == 1;
}

void AXGridBox::CellClick(int cell) {
    const GridCell& c = Cell(cell);
    clickBox_ = QRectF(QPointF(c.left + 30, c.top + 30), QPointF(c.left + c.width - 45, c.top + c.height - 45));
    update();
}

void AXGridBox::LayoutFace(int widthTwips, int heightTwips) {
    // A move sizes the control again at the size it has: only a new size spreads the cells.
    if (widthTwips == arrangedWidth_ && heightTwips == arrangedHeight_)
        return;
    arrangedWidth_ = widthTwips;
    arrangedHeight_ = heightTwips;
    ArrangeCells();
}

void AXGridBox::ArrangeCells() {
    CloseDataWindow();
    const int rows = GridNumOfRows, cols = GridNumOfCols;
    if (rows <= 0 || cols <= 0)
        return;
    const float w = static_cast<float>(std::lround(Width() * common::TwipsPerPixel));
    const float h = static_cast<float>(std::lround(Height() * common::TwipsPerPixel));
    for (int j = 0; j < rows && j * cols < CellCount(); ++j)
        for (int k = 0; k < cols && j * cols + k < CellCount(); ++k) {
            GridCell& c = Cell(j * cols + k + 1);
            if (!ColWidthsSet) {
                const float width = w / static_cast<float>(cols);
                c.width = Whole(width + 15 - static_cast<float>(common::RoundEven(width) % 15));
            }
            if (!RowHeightsSet) {
                const float height = h / static_cast<float>(rows);
                c.height = Whole(height - static_cast<float>(common::RoundEven(height) % 15) + 15);
            }
            if (!ColLeftsSet)
                c.left = Whole(SnapDown(w * static_cast<float>(k) / static_cast<float>(cols)));
            if (!RowTopsSet)
                c.top = Whole(SnapDown(h * static_cast<float>(j) / static_cast<float>(rows)));
        }
    Write({&G::CellLefts, &G::CellTops, &G::CellWidths, &G::CellHeights});
    update();
}

} // namespace designer
