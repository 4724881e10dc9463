#pragma once
// The page's element collections walked by kind: the number of elements of a kind and the control
// index (vbIndex) of the element at each position. The selection commands take the kinds in the
// order SelectionOrder (KindTraits) gives.
#include "common/page/Kinds.h"
#include "designer/elements/KindTraits.h"
#include "designer/elements/OwnFields.h"

#include <vector>

namespace designer {

class PageControls;

// The controls that show an element: its one control, or a free line's run of segments (empty when
// last < first).
struct ShownRun {
    int first = 0, last = 0;
};

// The number of elements of a kind, and the control index of the element at a position (from 1; a
// free line: its first segment) or all its controls, which throw std::out_of_range for a position that
// holds none.
int KindCount(PageControls& pc, common::page::Kind kind);
int KindVbIndex(PageControls& pc, common::page::Kind kind, int position);
ShownRun KindRun(PageControls& pc, common::page::Kind kind, int position);
// The position of the first element whose control index is `vbIndex`; 0 when none.
int KindPosition(PageControls& pc, common::page::Kind kind, int vbIndex);

} // namespace designer
