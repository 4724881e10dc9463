#include "designer/canvas/TabOrder.h"

#include "designer/elements/TabNumber.h"
#include "designer/elements/frmDesign.h"

#include <algorithm>

namespace designer {
namespace {

template <class Array> int HighestTab(const Array& array, int highest) {
    for (const auto& [index, control] : array.Members())
        highest = std::max(highest, TabNumberOf(*control));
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

} // namespace designer
