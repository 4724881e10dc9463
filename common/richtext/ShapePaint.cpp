/*
 * Turns numeric shape settings into Qt drawing: a pen built from colour, width and line style, and
 * an outline drawn with the pen and brush the painter already holds, so callers set those first.
 */
#include "common/richtext/ShapePaint.h"

#include "common/text/Text.h"

#include <QPainter>

namespace common {

namespace {

Qt::PenStyle PenStyleFor(int borderStyle) {
    switch (borderStyle) {
    case 0:
        return Qt::NoPen;
    case 2:
        return Qt::DashLine;
    case 3:
        return Qt::DotLine;
    case 4:
        return Qt::DashDotLine;
    case 5:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

} // namespace

QPen BorderPen(long long oleColor, qreal width, int borderStyle) {
    QPen pen(ColorFromOle(oleColor));
    // Width 0 still gives a visible one-pixel line in Qt; border style 0 is what hides the border.
    pen.setWidthF(width);
    pen.setStyle(PenStyleFor(borderStyle));
    return pen;
}

void DrawShapeOutline(QPainter& painter, int shape, const QRectF& box, qreal cornerRadius) {
    if (shape == 2 || shape == 3)
        painter.drawEllipse(box);
    else if (shape == 4 || shape == 5)
        painter.drawRoundedRect(box, cornerRadius, cornerRadius);
    else
        painter.drawRect(box);
}

} // namespace common
