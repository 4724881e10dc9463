#pragma once
// Numbers read from the surface's controls when an element is created or pasted.
#include <string>

namespace designer {

class frmDesign;

// One more than the largest TabOrder of the surface's text boxes, drop-down boxes, grids, signature
// boxes, push buttons and check boxes; 1 when none is above 0.
int GetNextTabOrder(frmDesign& surface);

// The largest RowNumber of the drop-down boxes, text boxes and check boxes whose TableName is
// `tableName` exactly (case counts); 0 when none.
int HighestRowNumber(frmDesign& surface, const std::string& tableName);

} // namespace designer
