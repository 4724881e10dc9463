#pragma once
// The still picture that stands in for a rich text box while it is part of a group or being pressed:
// a picture box `pct` showing what the box looked like when captured, reporting its mouse events as
// the control's own.
#include "designer/controls/DesignControl.h"

#include <QImage>

class QLabel;

namespace designer {

class AXFakeBox : public DesignControl {
    Q_OBJECT
public:
    explicit AXFakeBox(QWidget* parent);
    QLabel* pct;

    // Makes the picture a capture of `box` as it shows now.
    void CaptureBox(QWidget& box);
    const QImage& Picture() const { return picture_; }

protected:
    // The picture box starts one pixel left of and above the control and ends at its right and bottom.
    void LayoutFace(int widthTwips, int heightTwips) override;

private:
    QImage picture_;
};

} // namespace designer
