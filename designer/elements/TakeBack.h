#pragma once
// What a control holds that the element's values must take back: its place, which a person drags and
// sizes on the canvas; the text typed into it; the tab and row numbers, field name and references that
// the selection's commands give it; and what the control settles itself (a cleaned field name, a
// rounded font size, a rich text box's content). Everything else the element's values hold already,
// and the control only shows it. The canvas, the selection and the page call it at the end of each
// gesture or command that changes a control.
#include "designer/elements/PageControls.h"

#include "common/page/Values.h"

#include <string>

namespace designer {

// Each kind's TakeBack(element, control) is declared beside its element.

// The element that a control of the surface shows takes back what its control holds. Nothing for a set
// without values (fake boxes), for a free line's segment (its stroke is the line's own) or for a control that
// no element shows.
void TakeBack(PageControls& pc, const CanvasControl& control);
void TakeBack(PageControls& pc, common::page::Kind kind, int index);

} // namespace designer
