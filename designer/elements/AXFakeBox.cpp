/*
 * Grabs how another widget looks at the moment into an image and shows it in a framed label that
 * is resized together with the control.
 */
#include "designer/elements/AXFakeBox.h"

#include "common/text/Text.h"

#include <QLabel>
#include <QPixmap>
#include <cmath>

namespace designer {

AXFakeBox::AXFakeBox(QWidget* parent) : DesignControl(parent), pct(new QLabel(this)) {
    pct->setObjectName("pct");
    pct->setFrameShape(QFrame::Box);
    pct->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ForwardMouse(pct, false);
}

void AXFakeBox::CaptureBox(QWidget& box) {
    try {
        picture_ = box.grab().toImage();
        pct->setPixmap(QPixmap::fromImage(picture_));
    } catch (...) {
        // A box that cannot be pictured leaves the previous picture.
    }
}

void AXFakeBox::LayoutFace(int w, int h) {
    const auto px = [](int twips) { return static_cast<int>(std::lround(twips / common::TwipsPerPixel)); };
    // The extra 15 twips make up for the start at -1, so the label's right and bottom edges still
    // meet the control's.
    pct->setGeometry(-1, -1, px(w + 15), px(h + 15));
}

} // namespace designer
