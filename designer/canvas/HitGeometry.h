#pragma once
// The geometry of the hit tests of windowless drawings, in canvas pixels.
namespace designer {

// A line or segment is hit when the point lies nearer than this (exactly this far is a miss).
inline constexpr float kHitDistance = 2;

// The distance of (px, py) from the segment (x1, y1)-(x2, y2): to the foot of the perpendicular when
// it falls on the segment, else to the nearer end. Products and sums are formed in double precision.
float GetSegmentDistance(float px, float py, float x1, float y1, float x2, float y2);

// True when (x, y) lies in the rectangle, edges included.
bool IsPointInRect(float left, float top, float width, float height, float x, float y);

} // namespace designer
