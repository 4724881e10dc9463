#include "designer/elements/SurfaceControls.h"
#include "common/richtext/BitmapBytes.h"

#include "common/richtext/Rtf.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace designer {

// --- ImageControl ---------------------------------------------------------------------------------

ImageControl::ImageControl(QWidget* parent) : DesignControl(parent), BoundControl({.IsVisible = false}) {}

void ImageControl::Show(common::page::BitmapValues& v) {
    Bind(v);
    SetBounds(v.Left, v.Top, v.Width, v.Height);
    update();
}

bool ImageControl::LoadPicture(const std::string& bytes) {
    QImage image;
    const bool ok =
        image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
    picture_ = ok ? image : QImage();
    update();
    return ok;
}

void ImageControl::ClearPicture() {
    picture_ = QImage();
    update();
}

std::string ImageControl::PictureData() const {
    return common::BitmapBytes(picture_);
}

void ImageControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!picture_.isNull())
        p.drawImage(rect(), picture_);
    if (BorderStyle() == 1)
        p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// --- RichTextControl ------------------------------------------------------------------------------

// A box that shows no element has the look of a new one.
RichTextControl::RichTextControl(QWidget* parent)
    : DesignControl(parent), BoundControl({.BorderStyle = 1, .BackColor = 0x00FFFFFF, .IsVisible = false}),
      editor(new QTextEdit(this)) {
    editor->setObjectName("rtfText");
    editor->setAcceptRichText(true);
    QObject::connect(editor->document(), &QTextDocument::contentsChanged, editor, [this] {
        if (!loading_)
            pristine_ = false;
        if (!setting_ && onEdited)
            onEdited();
    });
    ShowLook();
}

void RichTextControl::Show(common::page::RichTextBoxValues& v) {
    Bind(v);
    SetBounds(v.Left, v.Top, v.Width, v.Height);
    ShowLook();
}

void RichTextControl::ShowLook() {
    QPalette p = editor->palette();
    p.setColor(QPalette::Base, common::ColorFromOle(BackColor()));
    // Text without a colour of its own is black on the box, whatever the window around it uses.
    p.setColor(QPalette::Text, Qt::black);
    editor->setPalette(p);
    editor->setFrameStyle(BorderStyle() == 1 ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
}

std::string RichTextControl::Text() const {
    std::string text = common::ToAnsi(common::ShownText(*editor->document()));
    // The box keeps paragraphs apart with CR LF, as page text carries them.
    std::string out;
    out.reserve(text.size() + 16);
    for (char c : text) {
        if (c == '\n')
            out += "\r\n";
        else
            out += c;
    }
    return out;
}

void RichTextControl::SetText(const std::string& plain) {
    std::string lf;
    lf.reserve(plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i)
        if (!(plain[i] == '\r' && i + 1 < plain.size() && plain[i + 1] == '\n'))
            lf += plain[i];
    setting_ = true;
    editor->setPlainText(common::FromAnsi(lf));
    setting_ = false;
    pristine_ = false;
}

std::string RichTextControl::TextRTF() const {
    if (pristine_)
        return originalRtf_;
    return common::DocumentToRtf(*editor->document());
}

void RichTextControl::SetTextRTF(const std::string& rtf) {
    // Read into a document of its own first, so that a reading that fails leaves the box as it was.
    QTextDocument parsed;
    common::RtfToDocument(rtf, parsed);
    loading_ = setting_ = true;
    common::RtfToDocument(rtf, *editor->document());
    // The reading leaves the box's cursor after the text it put in: a box opens at its first line.
    editor->moveCursor(QTextCursor::Start);
    loading_ = setting_ = false;
    originalRtf_ = rtf;
    pristine_ = true;
}

void RichTextControl::SetBackColor(long long v) {
    Values().BackColor = v;
    ShowLook();
}

void RichTextControl::SetBorderStyle(int v) {
    Values().BorderStyle = v;
    ShowLook();
}

void RichTextControl::LayoutFace(int, int) {
    editor->setGeometry(rect());
}

// --- Shapes and lines -----------------------------------------------------------------------------

ShapeControl::ShapeControl() : BoundControl({.BackColor = 0x00FFFFFF}) {}

LineControl::LineControl() = default;

} // namespace designer
