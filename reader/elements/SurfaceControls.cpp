#include "reader/elements/SurfaceControls.h"

#include "reader/elements/RtfScale.h"
#include "reader/elements/Session.h"
#include "reader/elements/ShownFamily.h"
#include "reader/elements/ShownValues.h"

#include "common/richtext/Rtf.h"
#include "common/text/Text.h"

#include <QEvent>
#include <QMetaMethod>
#include <QPixmap>
#include <QScrollBar>
#include <QTextDocument>

namespace reader {

namespace {

using namespace common::page;

QFrame::Shape FrameFor(long long borderStyle) {
    return borderStyle ? QFrame::Box : QFrame::NoFrame;
}

} // namespace

// A control bound to no element shows the look a new control of its kind has.
LabelControl::LabelControl(QWidget* parent) : ShownWidget(parent, {.BackColor = 0xFFFFFF}) {}

void LabelControl::ApplyLook() {
    setAutoFillBackground(BackStyle() != 0);
    const QBrush back(common::ColorFromOle(BackColor())), fore(common::ColorFromOle(ForeColor()));
    // A kept label often shows the same look again: setting it anew would resolve it all the same.
    const QPalette& now = palette();
    auto holds = [&now](QPalette::ColorRole role, const QBrush& brush) {
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            if (now.brush(group, role) != brush)
                return false;
        return true;
    };
    if (!testAttribute(Qt::WA_SetPalette) || !holds(QPalette::Window, back) ||
        !holds(QPalette::WindowText, fore)) {
        QPalette p = now;
        p.setBrush(QPalette::Window, back);
        p.setBrush(QPalette::WindowText, fore);
        setPalette(p);
    }
    look_ = palette();
    setAlignment((Alignment() == 1   ? Qt::AlignRight
                  : Alignment() == 2 ? Qt::AlignHCenter
                                     : Qt::AlignLeft) |
                 Qt::AlignTop);
    if (frameShape() != FrameFor(BorderStyle()))
        setFrameShape(FrameFor(BorderStyle()));
    setWordWrap(true);
}

void LabelControl::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        fontAsked_.reset();
    ShownWidget::changeEvent(event);
}

const std::array<QMetaMethod, 2>& LabelControl::ListenedOnes() {
    static const std::array<QMetaMethod, 2> ones{QMetaMethod::fromSignal(&QLabel::linkActivated),
                                                 QMetaMethod::fromSignal(&QLabel::linkHovered)};
    return ones;
}

void LabelControl::connectNotify(const QMetaMethod& signal) {
    listened_.Connected(signal);
    ShownWidget::connectNotify(signal);
}

void LabelControl::Reset(KeptFor next) {
    Unbind();
    listened_.DropListeners(kLinkActivated,
                            [this] { disconnect(this, &QLabel::linkActivated, nullptr, nullptr); });
    listened_.DropListeners(kLinkHovered,
                            [this] { disconnect(this, &QLabel::linkHovered, nullptr, nullptr); });
    ForgetLastPage(*this, Qt::NoFocus, next);
    // The set-up gives a label its look anew from the palette it has: one changed since its last look
    // goes first.
    if (testAttribute(Qt::WA_SetPalette) && (next == KeptFor::Waiting || palette() != look_))
        setPalette(QPalette());
    if (next == KeptFor::SetUpAtOnce)
        return;
    clear();
    if (testAttribute(Qt::WA_SetFont))
        setFont(QFont());
    setAutoFillBackground(false);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setFrameShape(QFrame::NoFrame);
    setWordWrap(false);
    setGeometry(0, 0, 100, 30);
}

QString LabelControl::Text() const {
    return Displayed(Values().Text);
}

void LabelControl::SetText(const QString& text) {
    Values().Text = common::ToAnsi(text);
    setText(text);
}

void LabelControl::SetBorderStyle(int style) {
    Values().BorderStyle = style;
    ApplyLook();
}

void LabelControl::SetBackColor(long long ole) {
    Values().BackColor = ole;
    ApplyLook();
}

void LabelControl::SetForeColor(long long ole) {
    Values().FontColor = ole;
    ApplyLook();
}

QString LabelControl::DataField() const {
    return Displayed(Values().AnchorPos);
}

void LabelControl::SetDataField(const QString& moved) {
    Values().AnchorPos = common::ToAnsi(moved);
}

void LabelControl::Show(LabelBoxValues& v, float zoom) {
    Bind(v);
    // A label's anchor is a number of pixels, kept as the number the text begins with.
    if (!v.AnchorPos.empty())
        v.AnchorPos = common::NumberText(common::Val(v.AnchorPos));
    setGeometry(ScaledBox(v, zoom));
    FontAsked asked{Displayed(v.FontName),
                    FontPoints(v) * static_cast<double>(zoom),
                    static_cast<bool>(v.FontBold),
                    static_cast<bool>(v.FontItalic),
                    static_cast<bool>(v.FontUnderline),
                    static_cast<bool>(v.FontStrikethrough)};
    if (fontAsked_ != asked) {
        setFont(ShownFont(v, zoom));
        fontAsked_ = std::move(asked);
    }
    KeepShownFamily(v, font());
    setText(Displayed(v.Text));
    ApplyLook();
    setVisible(v.IsVisible);
}

ButtonControl::ButtonControl(QWidget* parent)
    : ShownWidget(parent, {.BackColor = 0xC0C0C0, .Appearance = 1}) {}

QString ButtonControl::Text() const {
    return Displayed(Values().Text);
}

void ButtonControl::SetText(const QString& text) {
    Values().Text = common::ToAnsi(text);
    setText(text);
}

void ButtonControl::Show(PushButtonValues& v, float zoom) {
    Bind(v);
    setGeometry(ScaledBox(v, zoom));
    setFont(ShownFont(v, zoom));
    KeepShownFamily(v, font());
    setText(Displayed(v.Text));
    // ShouldHide 1 or -1 keeps a button hidden whatever IsVisible says, and the page keeps it so.
    setVisible(v.IsVisible && v.ShouldHide != 1 && v.ShouldHide != -1);
}

ImageControl::ImageControl(QWidget* parent) : ShownWidget(parent) {
    setScaledContents(true);
}

void ImageControl::SetBorderStyle(int style) {
    Values().BorderStyle = style;
    setFrameShape(FrameFor(style));
}

void ImageControl::Show(BitmapValues& v, float zoom) {
    Bind(v);
    setGeometry(ScaledBox(v, zoom));
    setFrameShape(FrameFor(v.BorderStyle));
    QPixmap pm;
    if (!common::Trim(v.Data).empty() &&
        pm.loadFromData(reinterpret_cast<const uchar*>(v.Data.data()), static_cast<uint>(v.Data.size())))
        setPixmap(pm);
    setToolTip(Displayed(v.Caption));
    setVisible(v.IsVisible);
}

ShapeControl::ShapeControl() : ShownElement({.BackColor = 0xFFFFFF, .BackStyle = 0, .IsVisible = false}) {}

LineControl::LineControl() : ShownElement({.IsVisible = false}) {}

RichTextControl::RichTextControl(Session& session, QWidget* parent)
    : ShownWidget(parent, {.BackColor = 0xFFFFFF, .Appearance = 1}), session_(session) {
    setAcceptRichText(false);
    // An edit marks the page changed, or it would be lost at the next page switch.
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (loading_)
            return;
        edited_ = true;
        session_.PageDirty();
    });
}

const std::array<QMetaMethod, RichTextControl::kListenedCount>& RichTextControl::ListenedOnes() {
    static const std::array<QMetaMethod, kListenedCount> ones{
        QMetaMethod::fromSignal(&QTextEdit::textChanged),
        QMetaMethod::fromSignal(&QTextEdit::undoAvailable),
        QMetaMethod::fromSignal(&QTextEdit::redoAvailable),
        QMetaMethod::fromSignal(&QTextEdit::currentCharFormatChanged),
        QMetaMethod::fromSignal(&QTextEdit::copyAvailable),
        QMetaMethod::fromSignal(&QTextEdit::selectionChanged),
        QMetaMethod::fromSignal(&QTextEdit::cursorPositionChanged)};
    return ones;
}

void RichTextControl::connectNotify(const QMetaMethod& signal) {
    listened_.Connected(signal);
    ShownWidget::connectNotify(signal);
}

void RichTextControl::showEvent(QShowEvent* event) {
    // A new box lays its text out for its width when its first size comes, as it is first shown; a
    // kept one shown at the size it had gets no new size, and is laid out for it here.
    if (document()->pageSize().isNull())
        setLineWrapColumnOrWidth(lineWrapColumnOrWidth());
    ShownWidget::showEvent(event);
    if (showCursorOnShow_) {
        showCursorOnShow_ = false;
        ensureCursorVisible();
    }
}

void RichTextControl::Reset(KeptFor next) {
    Unbind();
    for (std::size_t i = 0; i < kListenedCount; ++i)
        listened_.DropListeners(i, [this, i] { disconnect(this, ListenedOnes()[i], nullptr, QMetaMethod()); });
    ForgetLastPage(*this, Qt::StrongFocus, next);
    // The surface watches the box's inner widgets with the box, and its wiring gives the box no
    // pointer of its own.
    if (next == KeptFor::Waiting) {
        if (QObject* watcher = parent())
            for (QWidget* inner : findChildren<QWidget*>())
                inner->removeEventFilter(watcher);
    } else if (testAttribute(Qt::WA_SetCursor)) {
        unsetCursor();
    }
    if (textInteractionFlags() != Qt::TextEditorInteraction)
        setReadOnly(false);
    if (overwriteMode())
        setOverwriteMode(false);
    if (testAttribute(Qt::WA_SetPalette))
        setPalette(QPalette());
    if (testAttribute(Qt::WA_SetFont))
        setFont(QFont());
    // Clearing the document takes its text, formats and undo steps, and puts every cursor on it at
    // the start with no format of its own, as a new document has them.
    loading_ = true;
    document()->clear();
    if (!document()->isUndoRedoEnabled())
        document()->setUndoRedoEnabled(true);
    loading_ = false;
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    shown_.clear();
    factor_ = 1.0f;
    edited_ = false;
    showCursorOnShow_ = true;
    if (next == KeptFor::Waiting) {
        setFrameShape(QFrame::StyledPanel);
        setGeometry(0, 0, 100, 30);
    }
    // Like a new document it has no width until the box is shown: laid out for its last one, it
    // would lay the next page's text out again after every piece of it the rich text reader adds.
    document()->setPageSize(QSizeF(0, 0));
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
    // The reading leaves the box's cursor after the text it put in: a box opens at its first line.
    moveCursor(QTextCursor::Start);
    loading_ = false;
    shown_ = rtf;
    factor_ = factor;
    edited_ = false;
}

void RichTextControl::Show(RichTextBoxValues& v, float zoom) {
    Bind(v);
    // The box is always shown sunken, whatever the page said, and goes back to the page so.
    v.Appearance = 1;
    setGeometry(ScaledBox(v, zoom));
    setFrameShape(FrameFor(v.BorderStyle));
    // Rich text replaces the whole document: the plain text is shown only when there is none.
    if (v.TextRTF.empty())
        ShowPlainText(Displayed(v.PlainText));
    ShowRtf(ScaleRtfFontSizes(v.TextRTF, zoom), zoom);
    setVisible(v.IsVisible);
}

std::string RichTextControl::TextRTF() const {
    return edited_ ? common::DocumentToRtf(*document()) : shown_;
}

} // namespace reader
