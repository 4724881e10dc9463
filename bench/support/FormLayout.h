#pragma once
// Where the elements of the bench form's pages lie, for the form and for the plain windows that stand
// beside it as its floor.
#include <QRect>
#include <QSize>

#include <algorithm>

namespace benchform {

// Where the elements of a page of `count` lie: a grid of cells, each holding one element whole, wide
// enough that the page stays about square and at least the usual sheet, so that every element lies on
// the sheet and a shown page paints them all.
struct Layout {
    static constexpr int kCellWidth = 108, kCellHeight = 20, kMargin = 10;
    int columns = 7, rows = 1;
    explicit Layout(int count) {
        while (columns * columns * kCellWidth < count * kCellHeight)
            ++columns;
        rows = (count + columns - 1) / columns;
    }
    int Width() const { return std::max(768, 2 * kMargin + columns * kCellWidth); }
    int Height() const { return std::max(1024, 2 * kMargin + rows * kCellHeight); }
    // Element `n` (0-based over the page, text boxes first, then check boxes, then labels), in `width`
    // by `height`.
    QRect Cell(int n, int width, int height) const {
        return {kMargin + (n % columns) * kCellWidth, kMargin + (n / columns) * kCellHeight, width, height};
    }
};

// The elements' kinds in their order on a page of `count`: half text boxes, a third check boxes, the
// rest labels, and the size of each kind.
inline int TextBoxes(int count) {
    return count / 2;
}
inline int CheckBoxes(int count) {
    return count / 3;
}
inline QSize TextBoxSize() {
    return {100, 18};
}
inline QSize CheckBoxSize() {
    return {16, 16};
}
inline QSize LabelSize() {
    return {100, 16};
}

} // namespace benchform
