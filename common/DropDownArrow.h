#pragma once
// The picture at the right end of a drop-down box, the same in every program that shows one.
#include <QPixmap>

namespace common {

// A grey 15 x 15 button face with a black triangle pointing down.
QPixmap DropDownArrowPicture();

} // namespace common
