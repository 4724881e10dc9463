/*
 * Measures how far a point lies from a segment and whether it lies in a rectangle, without any
 * state.
 */
#include "designer/canvas/HitGeometry.h"

#include <cmath>

namespace designer {

float GetSegmentDistance(float px, float py, float x1, float y1, float x2, float y2) {
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    float ex = 0, ey = 0;
    // A segment of no length is treated as a point, which avoids dividing zero by zero below.
    if (dx == 0 && dy == 0) {
        ex = px - x1;
        ey = py - y1;
    } else {
        // Position of the perpendicular's foot along the segment, 0 at the first end and 1 at the
        // second. For (3, 4) and (0, 0)-(10, 0) it is 0.3, giving a distance of 4.
        const float t = static_cast<float>((double(py - y1) * dy + double(px - x1) * dx) /
                                           (double(dy) * dy + double(dx) * dx));
        if (t < 0) {
            ex = px - x1;
            ey = py - y1;
        } else if (t > 1) {
            ex = px - x2;
            ey = py - y2;
        } else {
            ex = static_cast<float>(px - (x1 + double(t) * dx));
            ey = static_cast<float>(py - (y1 + double(t) * dy));
        }
    }
    return static_cast<float>(std::sqrt(double(ey) * ey + double(ex) * ex));
}

bool IsPointInRect(float left, float top, float width, float height, float x, float y) {
    return left <= x && x <= left + width && top <= y && y <= top + height;
}

} // namespace designer
