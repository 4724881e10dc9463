#pragma once
// How the designer's import of a converted page lays out the text boxes it writes for the page to
// load: the order, the tags and the run-on last lines those entries have always had, and the font
// styles written 0. Their values and the texts of the values are the page model's.
#include "common/page/EntryLayout.h"

namespace common::page {

// A box above a rule closes with its tip; one above a field line's underline has none.
EntryLayout ImportedTextBoxLayout(bool withTip);

} // namespace common::page
