#pragma once
// The helpers read and move a control of the design surface whatever its kind: boxes by Left, Top,
// Width and Height, line controls by their end points.
#include "designer/elements/CanvasControl.h"

#include <string>

namespace designer {

class frmDesign;
class DesignControl;
class ShapeControl;
class LineControl;
class SelectionSurface;

// The word the selection records for a control's kind ("TextBox", ..., "FakeBox"); empty for the page
// or nothing.
std::string KindWordOf(const CanvasControl& c);

// A box's place: Left, Top, Width, Height in page pixels.
struct ControlBox {
    float Left = 0, Top = 0, Width = 0, Height = 0;
};

// Resolves a reference on the surface. Each returns nullptr when the member is not loaded or the
// control is of another sort (a line has no box, a box no ends).
DesignControl* WindowedControl(frmDesign& surface, SelectionSurface& canvas, const CanvasControl& c);
ShapeControl* ShapeOf(frmDesign& surface, const CanvasControl& c);
LineControl* LineOf(frmDesign& surface, const CanvasControl& c);

// The box of a windowed control or shape; throws std::out_of_range for a line or a control that is
// not loaded, as reading a property that a control lacks fails.
ControlBox BoxOf(frmDesign& surface, SelectionSurface& canvas, const CanvasControl& c);
void SetBox(frmDesign& surface, SelectionSurface& canvas, const CanvasControl& c, const ControlBox& box);
// Sets one edge and leaves the rest; throws as BoxOf does.
void SetLeft(frmDesign& surface, SelectionSurface& canvas, const CanvasControl& c, float left);
void SetTop(frmDesign& surface, SelectionSurface& canvas, const CanvasControl& c, float top);
// Moves a box to a new top-left corner, touching only the edges that change (a widget lays itself out
// again for each); throws as BoxOf does.
void MoveTo(frmDesign& surface, SelectionSurface& canvas, const CanvasControl& c, float left, float top);
void MoveBy(frmDesign& surface, SelectionSurface& canvas, const CanvasControl& c, float dx, float dy);
// Brings a control to the front of the surface's stacking order; nothing for one not loaded.
void BringToFront(frmDesign& surface, SelectionSurface& canvas, const CanvasControl& c);

} // namespace designer
