#pragma once
// The grid element and its collection: Add loads a grid control, shows its rectangle at the zoom and
// hands it the cell lists; the element keeps its values, the cells' lists at 100 % among them.
#include "reader/elements/PageElements.h"
#include "reader/elements/frmDesign.h"
#include "reader/grid/AXGridBox.h"

namespace reader {

// The cell lists that a grid's values hold, as the grid opens them.
GridLists ListsOf(const common::page::GridBoxValues& v);

struct GridBox : Element {
    common::page::GridBoxValues values;
    AXGridBox* vbControl = nullptr;
};

class GridBoxes : public PageElements<GridBox> {
public:
    explicit GridBoxes(frmDesign& surface);
    Ptr Add(int index, const common::page::GridBoxValues& v, const std::string& key = {});

protected:
    void UnloadControl(GridBox& e) override { surface_.grd.Unload(e.vbIndex); }

private:
    frmDesign& surface_;
};

} // namespace reader
