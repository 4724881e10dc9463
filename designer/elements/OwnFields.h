#pragma once
// The elements that are each bound to one data field of their own, and the row numbers of a table's
// fields on the surface.
#include "common/page/Kinds.h"

#include <span>
#include <string>

namespace designer {

class frmDesign;

// A kind bound to one data field of its own: a grid binds each of its cells instead.
bool HoldsOneField(common::page::Kind kind);

// Of those, the kinds whose elements also hold a row number of their own, in writing order (drop-down,
// text and check boxes): a signature box is bound to a field but holds no row number, and the field
// lists and the highest row number leave it out.
std::span<const common::page::Kind> OwnFieldKinds();

// The largest RowNumber of the surface's loaded controls of those kinds whose TableName is `tableName`
// exactly (case and blanks count); 0 when there is none. A grid's cells and signature boxes do not count.
int HighestRowNumber(frmDesign& surface, const std::string& tableName);

} // namespace designer
