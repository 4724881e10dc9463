#pragma once
// The page's element collections walked by kind: for each kind its canvas set, its kind word, and
// the control index (vbIndex) of the element at each position. The selection commands take kinds in
// their own orders from this one list.
#include <functional>
#include <string>
#include <vector>

namespace designer {

class PageControls;

struct PageKind {
    const char* array; // "pic", "shp", ...
    const char* kind;  // "Bitmap", "ArtShape", ...
};

// Every kind but the free line, in the order of the rubber band and of Select All.
const std::vector<PageKind>& BoxAndLineKinds();

// The number of elements of a kind, and the control index of the element at a position (from 1).
int KindCount(PageControls& pc, const std::string& kind);
int KindVbIndex(PageControls& pc, const std::string& kind, int position);
// The position of the element whose control index is `vbIndex`; 0 when none.
int KindPosition(PageControls& pc, const std::string& kind, int vbIndex);

} // namespace designer
