#include "reader/elements/SurfaceControls.h"

#include "reader/elements/Session.h"

#include "common/Rtf.h"
#include "common/Text.h"

namespace reader {

void LabelControl::ApplyLook() {
    setAutoFillBackground(BackStyle != 0);
    QPalette p = palette();
    p.setColor(QPalette::Window, common::ColorFromOle(BackColor));
    p.setColor(QPalette::WindowText, common::ColorFromOle(ForeColor));
    setPalette(p);
    setAlignment((Alignment == 1   ? Qt::AlignRight
                  : Alignment == 2 ? Qt::AlignHCenter
                                   : Qt::AlignLeft) |
                 Qt::AlignTop);
    setFrameShape(BorderStyle ? QFrame::Box : QFrame::NoFrame);
    setWordWrap(true);
}

RichTextControl::RichTextControl(Session& session, QWidget* parent) : QTextEdit(parent), session_(session) {
    setAcceptRichText(false);
    // An edit marks the page changed, or it would be lost at the next page switch.
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (loading_)
            return;
        edited_ = true;
        session_.PageDirty();
    });
}

void RichTextControl::ShowPlainText(const QString& text) {
    loading_ = true;
    setPlainText(text);
    loading_ = false;
}

void RichTextControl::ShowRtf(const std::string& rtf, float factor) {
    loading_ = true;
    if (!rtf.empty())
        common::RtfToDocument(rtf, *document());
    loading_ = false;
    shown_ = rtf;
    factor_ = factor;
    edited_ = false;
}

std::string RichTextControl::TextRTF() const {
    return edited_ ? common::DocumentToRtf(*document()) : shown_;
}

} // namespace reader
