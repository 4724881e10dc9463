#pragma once
// Numbers read from the surface's controls when an element is created or pasted; the highest row
// number of a table is the page elements' (OwnFields.h).
#include "designer/elements/OwnFields.h"

#include <string>

namespace designer {

class frmDesign;

// One more than the largest TabOrder of the surface's text boxes, drop-down boxes, grids, signature
// boxes, push buttons and check boxes; 1 when none is above 0.
int GetNextTabOrder(frmDesign& surface);

} // namespace designer
