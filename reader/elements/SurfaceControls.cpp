#include "reader/elements/SurfaceControls.h"

#include "reader/elements/RtfScale.h"
#include "reader/elements/Session.h"
#include "reader/elements/ShownValues.h"

#include "common/Rtf.h"
#include "common/Text.h"

#include <QPixmap>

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

void LabelControl::Show(const common::page::LabelBoxValues& v, float zoom) {
    setGeometry(ScaledBox(v, zoom));
    BorderStyle = static_cast<int>(v.BorderStyle);
    BackColor = v.BackColor;
    Alignment = static_cast<int>(v.Alignment);
    BackStyle = static_cast<int>(v.Appearance);
    setFont(ShownFont(v, zoom));
    setText(Displayed(v.Text));
    ForeColor = v.FontColor;
    ApplyLook();
    setVisible(v.IsVisible);
    if (!v.AnchorPos.empty())
        DataField = QString::fromStdString(common::NumberText(common::Val(v.AnchorPos)));
}

void ButtonControl::Show(const common::page::PushButtonValues& v, float zoom) {
    setGeometry(ScaledBox(v, zoom));
    BackColor = v.BackColor;
    Appearance = static_cast<int>(v.Appearance);
    setFont(ShownFont(v, zoom));
    setText(Displayed(v.Text));
    FixedPosition = static_cast<int>(v.FixedPosition);
    // ShouldHide 1 or -1 keeps a button hidden whatever IsVisible says.
    setVisible(v.IsVisible && v.ShouldHide != 1 && v.ShouldHide != -1);
}

void ImageControl::Show(const common::page::BitmapValues& v, float zoom) {
    setGeometry(ScaledBox(v, zoom));
    Appearance = static_cast<int>(v.Appearance);
    BorderStyle = static_cast<int>(v.BorderStyle);
    setFrameShape(BorderStyle ? QFrame::Box : QFrame::NoFrame);
    QPixmap pm;
    if (!common::Trim(v.Data).empty() &&
        pm.loadFromData(reinterpret_cast<const uchar*>(v.Data.data()), static_cast<uint>(v.Data.size())))
        setPixmap(pm);
    setToolTip(Displayed(v.Caption));
    setVisible(v.IsVisible);
}

void ShapeControl::Show(const common::page::ArtShapeValues& v) {
    Left = v.Left;
    Top = v.Top;
    Width = v.Width;
    Height = v.Height;
    BackColor = v.BackColor;
    BackStyle = static_cast<int>(v.BackStyle);
    BorderColor = v.BorderColor;
    BorderStyle = static_cast<int>(v.BorderStyle);
    BorderWidth = static_cast<int>(v.BorderWidth);
    FillColor = v.FillColor;
    FillStyle = static_cast<int>(v.FillStyle);
    Visible = v.IsVisible;
    Shape = static_cast<int>(v.Shape);
}

void LineControl::Show(const common::page::StraightLineValues& v) {
    X1 = v.X1;
    X2 = v.X2;
    Y1 = v.Y1;
    Y2 = v.Y2;
    BorderWidth = static_cast<int>(v.BorderWidth);
    BorderStyle = static_cast<int>(v.BorderStyle);
    BorderColor = v.BorderColor;
    Visible = v.IsVisible;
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

void RichTextControl::Show(const common::page::RichTextBoxValues& v, float zoom) {
    setGeometry(ScaledBox(v, zoom));
    BackColor = v.BackColor;
    BorderStyle = static_cast<int>(v.BorderStyle);
    setFrameShape(BorderStyle ? QFrame::Box : QFrame::NoFrame);
    ShowPlainText(Displayed(v.PlainText));
    ShowRtf(ScaleRtfFontSizes(v.TextRTF, zoom), zoom);
    setVisible(v.IsVisible);
}

std::string RichTextControl::TextRTF() const {
    return edited_ ? common::DocumentToRtf(*document()) : shown_;
}

} // namespace reader
