/*
 * Paints the raised button face first and the triangle over it, row by row, with the outline
 * choosing the triangle's height and its grey pixels.
 */
#include "common/dialogs/DropDownArrow.h"

#include <QPainter>

namespace common {

QPixmap DropDownArrowPicture(ArrowOutline outline) {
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
    const int top = outline == ArrowOutline::Rim ? 5 : 6;
    // Row 0 spans x 4 to 10 and row 3 is the single pixel x 7; Rim covers y 5 to 8, Cap y 6 to 9.
    for (int row = 0; row < 4; ++row) {
        const int half = 3 - row, y = top + row;
        p.setPen(outline == ArrowOutline::Cap && row == 0 ? shadow : QColor(Qt::black));
        p.drawLine(7 - half, y, 7 + half, y);
        if (outline == ArrowOutline::Rim) {
            p.setPen(shadow);
            p.drawPoint(7 - half - 1, y);
            p.drawPoint(7 + half + 1, y);
        }
    }
    // The pen is still grey from the last row's end pixels.
    if (outline == ArrowOutline::Rim)
        p.drawPoint(7, top + 4);
    return pm;
}

} // namespace common
