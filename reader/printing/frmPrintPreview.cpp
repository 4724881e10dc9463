/*
 * Shows a recorded picture on a white widget that takes the page surface's place and size once, at
 * construction; each paint replays Drawing.
 */
#include "reader/printing/frmPrintPreview.h"

#include <QPainter>

namespace reader::printing {

frmPrintPreview::frmPrintPreview(QWidget* parent, const QWidget& pageSurface) : QWidget(parent) {
    setObjectName("frmPrintPreview");
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    // mapTo answers in window coordinates, but setGeometry wants the parent's, so a parent below
    // the window needs the second mapping.
    QPoint at = parent ? pageSurface.mapTo(parent->window(), QPoint(0, 0)) : pageSurface.pos();
    if (parent && parent != parent->window())
        at = parent->mapFrom(parent->window(), at);
    setGeometry(QRect(at, pageSurface.size()));
}

void frmPrintPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The picture holds screen pixels already: its target drew twips at 1/15.
    painter.drawPicture(0, 0, Drawing);
}

} // namespace reader::printing
