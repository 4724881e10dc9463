#pragma once
// The grid element and its collection: Add loads a grid control, shows its rectangle at the zoom and
// hands it the cell lists; the element keeps the rectangle and the cells' geometry lists at 100 %.
#include "reader/elements/ElementCollection.h"
#include "reader/elements/frmDesign.h"
#include "reader/grid/AXGridBox.h"

namespace reader {

struct GridBoxProps {
    float Left = 0, Top = 0, Width = 0, Height = 0;
    int NumberOfColumns = 0, NumberOfRows = 0;
    std::string GridName;
    int TabIndex = 0;
    GridLists cells;
    std::string GridSec508Refs;
    bool IsVisible = true;
    std::string BlockName;
    double BlockNum = 0;
};

struct GridBox : Element {
    std::string CellLefts, CellWidths, CellHeights, FontSizes; // the stored lists, 100 %
    AXGridBox* vbControl = nullptr;
};

class GridBoxes : public ElementCollection<GridBox> {
public:
    explicit GridBoxes(frmDesign& surface);
    Ptr Add(int index, const GridBoxProps& p, const std::string& key = {});

protected:
    void UnloadControl(GridBox& e) override { surface_.grd.Unload(e.vbIndex); }

private:
    frmDesign& surface_;
};

} // namespace reader
