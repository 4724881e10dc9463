/*
 * Paints a raised button face, then the triangle over it row by row.
 */
#include "common/DropDownArrow.h"

#include <QPainter>

namespace common {

QPixmap DropDownArrowPicture() {
    const QColor face(0xC0, 0xC0, 0xC0), shadow(0x80, 0x80, 0x80);
    QPixmap pm(15, 15);
    pm.fill(face);
    QPainter p(&pm);
    p.setPen(Qt::white);
    p.drawLine(0, 0, 14, 0);
    p.drawLine(0, 0, 0, 14);
    p.setPen(shadow);
    p.drawLine(0, 14, 14, 14);
    p.drawLine(14, 0, 14, 14);
    for (int row = 0; row < 4; ++row) {
        // Row 0 runs from x 4 to 10 at y 5; row 3 is the single point x 7 at y 8.
        const int half = 3 - row;
        p.setPen(Qt::black);
        p.drawLine(7 - half, 5 + row, 7 + half, 5 + row);
        p.setPen(shadow);
        p.drawPoint(7 - half - 1, 5 + row);
        p.drawPoint(7 + half + 1, 5 + row);
    }
    // The pen is still the shadow one.
    p.drawPoint(7, 9);
    return pm;
}

} // namespace common
