#pragma once
// What the canvas asks of the selection set: the record keeping of the element tests, the moves of
// its gestures, the rubber band, deleting, and the handle drag. SelectionContextLink carries these to
// the designer's selection context; tests of the canvas alone put a recording stand-in here.
#include "designer/selection/ControlGeometry.h"

#include <string>

namespace designer {

class SelectionContext;

// A selection record's offsets, as a drag of one windowless element reads them.
struct SelectionOffsets {
    CanvasControl control;
    float DiffX1 = 0, DiffY1 = 0, DiffX2 = 0, DiffY2 = 0;
    long FirstSegment = 0, LastSegment = 0;
};

class SelectionLink {
public:
    virtual ~SelectionLink() = default;

    // --- The set ---------------------------------------------------------------------------------------
    virtual bool IsAlreadyAdded(const CanvasControl& control) = 0;
    virtual void Add(int collectionIndex, const CanvasControl& control, long firstSegment,
                     long lastSegment) = 0;
    virtual void Remove(const CanvasControl& control) = 0;
    // Reading it makes an empty set when none exists.
    virtual bool MultiSelectMode() = 0;
    virtual int Count() = 0;
    // The first record (position 1); only called while Count() > 0.
    virtual SelectionOffsets First() = 0;
    // Clears the selection (the set's release); the next use makes an empty set.
    virtual void Release() = 0;
    virtual void SetShouldHide(bool hide) = 0;

    // --- Moving ----------------------------------------------------------------------------------------
    virtual void SetDiffs(float x, float y, int group) = 0;
    // x and y in twips inside the pressed control; the set may rewrite them.
    virtual void SingleMouseDown(const CanvasControl& control, int index, int button, int shift, float& x,
                                 float& y) = 0;
    virtual void MouseMoveEventForHeavyObjects(const CanvasControl& control, int index, int button, int shift,
                                               float x, float y) = 0;
    virtual void MultiMoveFromLightObject(float x, float y) = 0;

    // --- Commands --------------------------------------------------------------------------------------
    virtual void MultiSelect(float left, float top, float right, float bottom) = 0;
    virtual void DeleteSelection() = 0;
    // One step of a handle drag: the label's index in `lbl`, buttons, shift, pointer in twips.
    virtual void HandleMouseMove(int index, int button, int shift, float x, float y) = 0;
};

} // namespace designer
