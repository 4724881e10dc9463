#pragma once
// The page surface's loaded controls (index above 0) in one fixed order, each with the geometry it
// shows. Windowed controls show their own pixels; shapes and lines keep 100 % values and show them
// times the zoom, so their shown values are read and written through the zoom here.
#include "reader/elements/frmDesign.h"

#include <QWidget>
#include <optional>
#include <string>
#include <vector>

namespace reader {

struct SurfaceItem {
    common::page::Kind Kind; // the kind of element the control shows
    int Index = 0;
    QWidget* Widget = nullptr;
    ShapeControl* Shape = nullptr;
    LineControl* Line = nullptr;
    float Zoom = 1.0f;

    double Top() const;
    double Left() const;
    double Width() const;
    double Height() const;
    void SetTop(double shown);
    // A label's caption as page-text bytes; empty for other controls.
    std::string Caption() const;
    // A push button kept in place by its element's FixedPosition.
    bool IsFixedButton() const;
};

// Order: text, drop-down, check, grid, audio-signature boxes, push buttons, rich texts, bitmaps, labels,
// shapes, straight lines, free-line segments.
std::vector<SurfaceItem> SurfaceItems(frmDesign& surface, float zoom);

// The first label (index above 0) whose caption is exactly `caption`; nullptr when none.
LabelControl* FindLabel(frmDesign& surface, const std::string& caption);

} // namespace reader

namespace reader {
// Whether one of the control's corners (for lines: one of its end points) lies within the bounds,
// all inclusive. Shown pixels.
bool IsInLoop(const SurfaceItem& item, double x1, double y1, double x2, double y2);
} // namespace reader
