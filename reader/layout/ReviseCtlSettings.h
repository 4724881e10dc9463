#pragma once
// Brings the shown page's element objects back in step with what their controls show after a layout
// change on the surface, at 100 % zoom.
namespace reader {

class ActiveDocument;

// Copies position, size and (for text, drop-down, signature, label and push-button elements) font size
// of every element's control back into the element, divided by the zoom. A value whose control still
// shows exactly what the zoom laid out from it is kept, so untouched elements never drift. Grids and
// free lines are saved from their controls and are not touched. Ends by dropping the selection and
// making the page's first field current. An error shows "Error in ReviseCtlSettings Procedure" and
// stops the walk.
void ReviseCtlSettings(ActiveDocument& document);

// The 100 % value to keep for `stored` when its control shows `shown` at zoom `z`.
int WrittenBack(int stored, int shown, float z);
// The same for a font size, whose shown value is a point size that is not rounded.
int WrittenBackFont(int stored, double shown, float z);

} // namespace reader
