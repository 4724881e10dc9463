#pragma once
// Grids on a design page for the grid control's tests.
#include "tests/designer/elements/PagePopulate.h"

#include <functional>
#include <string>

namespace gridtest {

// A grid of rows x cols at (10, 10), w x h pixels, every cell 300 x 150 twips side by side.
inline designer::GridBoxValues Grid(int rows, int cols, float w, float h) {
    designer::GridBoxValues g;
    g.Left = 10, g.Top = 10, g.Width = w, g.Height = h;
    g.NumberOfRows = rows, g.NumberOfColumns = cols, g.GridName = "G";
    const auto list = [&](const std::function<std::string(int, int)>& entry) {
        std::string out;
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= cols; ++c)
                out += "|" + entry(r, c);
        return out;
    };
    const auto fixed = [&](const char* v) { return list([v](int, int) { return std::string(v); }); };
    g.GridFontNames = fixed("Arial"), g.GridFontSizes = fixed("8"), g.GridFontBolds = fixed("False");
    g.GridFontItalics = fixed("False"), g.CellFieldNames = fixed("F"), g.CellDataType = fixed("C");
    g.ColCharWidth = fixed("5"), g.CellValues = fixed(""), g.CellAlignments = fixed("0");
    g.CellsAreMandatory = fixed("0"), g.CellBackColors = fixed("0"), g.CellsAreLocked = fixed("0");
    g.CellsAreExcluded = fixed("0"), g.CellTip = fixed("");
    g.CellWidths = fixed("300"), g.CellHeights = fixed("150");
    g.CellLefts = list([](int, int c) { return std::to_string((c - 1) * 300); });
    g.CellTops = list([](int r, int) { return std::to_string((r - 1) * 150); });
    g.CellTag = list([](int r, int c) { return std::to_string(r) + "~" + std::to_string(c); });
    return g;
}

// A page that takes grids.
class GridPage : public pagetest::PageFixture {
protected:
    designer::AXGridBox& Add(const designer::GridBoxValues& v) {
        designer::GridBox* g = pc().GridBoxes().Add(0, v);
        EXPECT_NE(g, nullptr);
        return surface.grd()(g->vbIndex());
    }
};

} // namespace gridtest
