#pragma once
// The elements that are each bound to one data field of their own, and the row numbers of a table's
// fields on the surface.
#include "common/page/Kinds.h"

#include <span>
#include <string>

namespace designer {

class frmDesign;

// The kinds whose elements are each bound to one field of their own, in writing order (drop-down, text
// and check boxes): every kind that holds a field but the grid, whose cells name the fields, and the
// signature box, which the field lists and the row numbering leave out.
std::span<const common::page::Kind> OwnFieldKinds();

// The largest RowNumber of the surface's loaded controls of those kinds whose TableName is `tableName`
// exactly (case and blanks count); 0 when there is none. A grid's cells and signature boxes do not count.
int HighestRowNumber(frmDesign& surface, const std::string& tableName);

} // namespace designer
