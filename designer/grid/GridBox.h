#pragma once
// The grid element and its collection. The element holds the grid's values; its grid control shows
// them and keeps the cells that a person edits on it, which the values take back.
#include "designer/elements/ControlCollection.h"
#include "designer/grid/AXGridBox.h"

#include <string>

namespace designer {

class GridBox : public ControlElement<AXGridBox, GridBoxValues> {
public:
    using ControlElement::ControlElement;
    int RowNumber = 0; // stored only
    std::string objName() const override { return "GridBox"; }
    void MakePropWindow() override;
    void MakePropSetting(int intIndex, const std::string& sPropName, const std::string& vPropVal) override;
};

class GridBoxes : public ControlCollection<GridBox, AXGridBox> {
public:
    using ControlCollection::ControlCollection;
    GridBox* Add(int iArray, const GridBoxValues& v, const std::string& sKey = {});
    GridBox* ReAdd(int iArray, const std::string& sKey = {}) { return &ReAddControl(iArray, sKey); }
    void Remove(int position) { RemoveControl(position); }
    // Unlike the other collections, a position or key that is not there is an error.
    GridBox& ItemOrThrow(int position) const;
    GridBox& ItemOrThrow(const std::string& key) const;

protected:
    ControlArray<AXGridBox>& Array() const override;
};

} // namespace designer
