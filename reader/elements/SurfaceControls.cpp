#include "reader/elements/SurfaceControls.h"

#include "common/Text.h"

namespace reader {

void LabelControl::ApplyLook() {
    setAutoFillBackground(BackStyle != 0);
    QPalette p = palette();
    p.setColor(QPalette::Window, common::ColorFromOle(BackColor));
    p.setColor(QPalette::WindowText, common::ColorFromOle(ForeColor));
    setPalette(p);
    setAlignment((Alignment == 1 ? Qt::AlignRight : Alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    setFrameShape(BorderStyle ? QFrame::Box : QFrame::NoFrame);
    setWordWrap(true);
}

RichTextControl::RichTextControl(QWidget* parent) : QTextEdit(parent) { setAcceptRichText(false); }

} // namespace reader
