#pragma once
// An element's values as the page text holds them, taken from the control that shows it: what the page
// text writes and what the Properties window shows come from one place.
#include "designer/elements/PageControls.h"

#include "common/page/Values.h"

namespace designer {

common::page::Values ValuesOf(const Bitmap& e, const ImageControl& c);
common::page::Values ValuesOf(const AudioSignBox& e, const AudioSign& c);
common::page::Values ValuesOf(const DropDownBox& e, const AXCombo& c);
common::page::Values ValuesOf(const TextBox& e, const AXTextBox& c);
common::page::Values ValuesOf(const LabelBox& e, const AXLabel& c);
common::page::Values ValuesOf(const PushButton& e, const AXButton& c);
common::page::Values ValuesOf(const CheckBox& e, const AXCheckBox& c);
common::page::Values ValuesOf(const RichTextBox& e, const RichTextControl& c);
common::page::Values ValuesOf(const GridBox& e, const AXGridBox& c);
common::page::Values ValuesOf(const ArtShape& e, const ShapeControl& c);
common::page::Values ValuesOf(const StraightLine& e, const LineControl& c);
// One segment of a free line.
void TakeLineValues(common::page::SegmentValues& v, const LineControl& c);

} // namespace designer
