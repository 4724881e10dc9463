#include "designer/canvas/TabOrder.h"

#include "designer/elements/TabNumbers.h"
#include "designer/elements/frmDesign.h"

#include <algorithm>

namespace designer {
namespace {

template <class Array> int HighestTab(const Array& array, int highest) {
    for (const auto& [index, control] : array.Members())
        highest = std::max(highest, TabOrderOf(*control));
    return highest;
}

template <class Array> int HighestRow(const Array& array, const std::string& table, int highest) {
    for (const auto& [index, control] : array.Members())
        if (index > 0 && control->TableName == table)
            highest = std::max(highest, static_cast<int>(control->RowNumber));
    return highest;
}

} // namespace

int GetNextTabOrder(frmDesign& surface) {
    int highest = 0;
    highest = HighestTab(surface.txt(), highest);
    highest = HighestTab(surface.cbo(), highest);
    highest = HighestTab(surface.grd(), highest);
    highest = HighestTab(surface.sgn(), highest);
    highest = HighestTab(surface.cmd(), highest);
    highest = HighestTab(surface.chk(), highest);
    return highest + 1;
}

int HighestRowNumber(frmDesign& surface, const std::string& tableName) {
    int highest = 0;
    highest = HighestRow(surface.cbo(), tableName, highest);
    highest = HighestRow(surface.txt(), tableName, highest);
    highest = HighestRow(surface.chk(), tableName, highest);
    return highest;
}

} // namespace designer
