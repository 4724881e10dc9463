#pragma once
// The design surface's control arrays are the suite's control arrays.
#include "common/ControlArray.h"

namespace designer {

using common::ControlAlreadyLoaded;
using common::ControlArray;
using common::kMaxControlIndex;

} // namespace designer
