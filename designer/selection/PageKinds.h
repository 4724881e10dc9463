#pragma once
// The page's element collections walked by kind: the number of elements of a kind and the control
// index (vbIndex) of the element at each position. The selection commands take kinds in their own
// orders from this one list.
#include "common/page/Kinds.h"

#include <vector>

namespace designer {

class PageControls;

// Every kind but the free line, in the order of the rubber band and of Select All.
const std::vector<common::page::Kind>& BoxAndLineKinds();

// A kind bound to one data field of its own: a grid binds each of its cells instead.
bool HoldsOneField(common::page::Kind kind);

// The number of elements of a kind, and the control index of the element at a position (from 1; a
// free line: its first segment), which throws std::out_of_range for a position that holds none.
int KindCount(PageControls& pc, common::page::Kind kind);
int KindVbIndex(PageControls& pc, common::page::Kind kind, int position);
// The position of the first element whose control index is `vbIndex`; 0 when none.
int KindPosition(PageControls& pc, common::page::Kind kind, int vbIndex);

} // namespace designer
