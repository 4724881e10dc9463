#pragma once
// Drawing a page's windowless shapes and lines the same way on every surface: the pen their border
// settings give and the outline their shape number gives.
#include <QPen>

class QPainter;
class QRectF;

namespace common {

// The pen of a border: its colour (an OLE colour), width in pixels and border style (0 none, 1 solid,
// 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot; anything else solid).
QPen BorderPen(long long oleColor, qreal width, int borderStyle);

// Draws a shape's outline with the painter's pen and brush: 2 and 3 an ellipse, 4 and 5 a rounded
// rectangle with corners of `cornerRadius`, anything else a rectangle.
void DrawShapeOutline(QPainter& painter, int shape, const QRectF& box, qreal cornerRadius);

} // namespace common
