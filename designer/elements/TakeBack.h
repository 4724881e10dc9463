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

void TakeBack(Bitmap& e, const ImageControl& c);
void TakeBack(AudioSignBox& e, const AudioSign& c);
void TakeBack(DropDownBox& e, const AXCombo& c);
void TakeBack(TextBox& e, const AXTextBox& c);
void TakeBack(LabelBox& e, const AXLabel& c);
void TakeBack(PushButton& e, const AXButton& c);
void TakeBack(CheckBox& e, const AXCheckBox& c);
void TakeBack(RichTextBox& e, const RichTextControl& c);
void TakeBack(GridBox& e, const AXGridBox& c);
void TakeBack(ArtShape& e, const ShapeControl& c);
void TakeBack(StraightLine& e, const LineControl& c);

// The element that a control of the surface shows takes back what its control holds. Nothing for a set
// without values (fake boxes), for a free line's segment (its stroke is the line's own) or for a control that
// no element shows.
void TakeBack(PageControls& pc, const CanvasControl& control);
void TakeBack(PageControls& pc, common::page::Kind kind, int index);

} // namespace designer
