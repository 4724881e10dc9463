#pragma once
// The picture at the right end of a drop-down box: a grey 15 x 15 button face with a black triangle pointing down.
#include <QPixmap>

namespace common {

// Where the dark grey outlines the triangle. The designer rims it: a pixel at each end of its rows and one under
// its tip. The reader caps it: its widest row is dark grey, one row lower, with the black narrowing below.
enum class ArrowOutline { Rim, Cap };

QPixmap DropDownArrowPicture(ArrowOutline outline);

} // namespace common
