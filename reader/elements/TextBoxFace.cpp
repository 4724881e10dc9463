// A text box shows its frame and text itself until a person comes to it; then it makes its edit box,
// which shows the same and takes the typing.
#include "reader/elements/TextBoxFace.h"

#include "reader/elements/PicturesByLook.h"
#include "reader/elements/ShownValues.h"

#include "common/text/Text.h"

#include <QFontMetricsF>
#include <QHashFunctions>
#include <QPainter>
#include <QPixmap>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

namespace reader {

namespace {

// An edit box lays its text out this far inside its page, and no nearer than kLeastMargin to its top and
// foot where a box is too low for its line and the full margin.
constexpr int kDocumentMargin = 4, kLeastMargin = 1;

constexpr char16_t kBeginningOfFrame = 0xFDD0, kEndOfFrame = 0xFDD1;

// A new edit box's document wraps at word boundaries, or anywhere in a word too long for a line.
QTextOption StartOption() {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

// An edit box's box frame: a sunken line one pixel wide, which the styles draw as a dark rectangle
// short of the right and bottom edges, with light lines inside its top and left sides and along the
// right and bottom edges. The box is filled light, the dark rectangle and the light inside over it, and
// the page over those: four fills cost far less than the style's strokes, or than a fill for each of
// the frame's eight lines, and a page draws hundreds of these frames.
void DrawSunkenFrame(QPainter& painter, const QRect& r, const QPalette& palette) {
    const int x1 = r.left(), y1 = r.top(), w = r.width(), h = r.height();
    const QColor dark = palette.dark().color(), light = palette.light().color();
    painter.fillRect(r, light);
    painter.fillRect(QRect(x1, y1, w - 1, h - 1), dark);
    painter.fillRect(QRect(x1 + 1, y1 + 1, w - 3, h - 3), light);
}

// All a face shows: two faces alike in these show the same pixels.
struct FaceLook {
    QString raw;
    QFont font;
    QTextOption option;
    QSize size;
    QFrame::Shape frame;
    long long back, fore;
    QRgb dark, light;
    qreal ratio;
    int dpiX, dpiY;
    bool operator==(const FaceLook& o) const {
        return raw == o.raw && font == o.font && SameOption(option, o.option) && size == o.size &&
               frame == o.frame && back == o.back && fore == o.fore && dark == o.dark && light == o.light &&
               ratio == o.ratio && dpiX == o.dpiX && dpiY == o.dpiY;
    }
};

struct FaceLookHash {
    std::size_t operator()(const FaceLook& look) const {
        return qHashMulti(qHash(look.raw), look.font, look.size.width(), look.size.height(), look.back, look.fore,
                          static_cast<int>(look.frame));
    }
};

// The faces drawn lately, shared by every box: up to 16 MB of their pictures.
PicturesByLook<FaceLook, FaceLookHash>& Faces() {
    static PicturesByLook<FaceLook, FaceLookHash> faces(4096, std::size_t{16} << 20);
    return faces;
}

} // namespace

QString DocumentTextOf(const QString& text) {
    // Most texts hold no break: they stand as they are.
    const auto breaks = [](QChar c) {
        const char16_t u = c.unicode();
        return u == u'\n' || u == u'\r' || u == QChar::ParagraphSeparator || u == kBeginningOfFrame ||
               u == kEndOfFrame;
    };
    if (std::none_of(text.cbegin(), text.cend(), breaks))
        return text;
    QString raw;
    raw.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue; // CR LF is one break, written at its LF
        if (breaks(text[i]))
            raw += QChar(QChar::ParagraphSeparator);
        else
            raw += text[i];
    }
    return raw;
}

QString PlainOf(const QString& raw) {
    const auto plainOf = [](QChar c) -> QChar {
        switch (c.unicode()) {
        case kBeginningOfFrame:
        case kEndOfFrame:
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
            return u'\n';
        case QChar::Nbsp:
            return u' ';
        default:
            return c;
        }
    };
    // Most texts are plain already: they stand as they are, shared rather than copied.
    if (std::all_of(raw.cbegin(), raw.cend(), [&](QChar c) { return plainOf(c) == c; }))
        return raw;
    QString plain = raw;
    for (QChar& c : plain)
        c = plainOf(c);
    return plain;
}

void SetColours(QWidget* w, long long back, long long fore) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, common::ColorFromOle(back));
    p.setColor(QPalette::Window, common::ColorFromOle(back));
    p.setColor(QPalette::Text, common::ColorFromOle(fore));
    p.setColor(QPalette::WindowText, common::ColorFromOle(fore));
    w->setPalette(p);
}

bool SameOption(const QTextOption& a, const QTextOption& b) {
    return a.alignment() == b.alignment() && a.wrapMode() == b.wrapMode() && a.flags() == b.flags() &&
           a.textDirection() == b.textDirection() && a.tabStopDistance() == b.tabStopDistance() &&
           a.tabs() == b.tabs() && a.useDesignMetrics() == b.useDesignMetrics();
}

QPlainTextEdit* AXTextBox::axText() {
    if (!editor_)
        MakeEditor();
    return editor_;
}

const QFont& AXTextBox::InnerFont() const {
    return editor_ ? editor_->font() : face_.shown;
}

void AXTextBox::SetInnerFont(const QFont& f) {
    fontAsked_.reset();
    face_.font = f;
    face_.fontSet = true;
    if (editor_)
        editor_->setFont(f);
    ResolveFaceFont();
    FitMargins();
    update();
}

// The edit box's font is its own over the box's, as a child widget's font is resolved.
void AXTextBox::ResolveFaceFont() {
    face_.shown = face_.fontSet ? face_.font.resolve(font()) : font();
}

void AXTextBox::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        fontAsked_.reset();
        ResolveFaceFont();
        FitMargins();
    }
    QWidget::changeEvent(event);
}

void AXTextBox::SetOption(const QTextOption& option) {
    face_.option = option;
    // Every new option lays the whole document out again.
    if (editor_ && !SameOption(editor_->document()->defaultTextOption(), option))
        editor_->document()->setDefaultTextOption(option);
    update();
}

void AXTextBox::SetFrame(QFrame::Shape shape) {
    face_.frame = shape;
    if (editor_ && editor_->frameShape() != shape)
        editor_->setFrameShape(shape);
    FitMargins();
    update();
}

void AXTextBox::ShowFace(bool shown) {
    face_.hidden = !shown;
    if (editor_)
        editor_->setVisible(shown);
    update();
}

void AXTextBox::MakeEditor(std::optional<Qt::FocusReason> focus) {
    auto* edit = new InnerEdit(this);
    SetColours(edit, backColor_, foreColor_);
    if (face_.fontSet)
        edit->setFont(face_.font);
    if (face_.option && !SameOption(edit->document()->defaultTextOption(), *face_.option))
        edit->document()->setDefaultTextOption(*face_.option);
    if (face_.frame != QFrame::NoFrame)
        edit->setFrameShape(face_.frame);
    edit->setReadOnly(face_.readOnly);
    edit->setGeometry(FaceRect());
    edit->installEventFilter(this);
    editor_ = edit;
    ShowPlain(std::exchange(face_.raw, QString()));
    FitMargins();
    edit->setVisible(FaceShown());
    // The edit box takes the focus for the reason the box had it before it stands in for the box, and
    // before the surface watches it, which has heard the box take the focus already.
    if (focus)
        edit->setFocus(*focus);
    if (!Concealed())
        setFocusProxy(edit);
    emit InnerWidgetMade(edit);
    emit InnerWidgetMade(edit->viewport());
    update();
}

// The edit box may be in the middle of handling an event of its own (a key that ends the page), so it
// goes when the event loop next runs; until then it is hidden and hears nothing.
void AXTextBox::RetireEditor() {
    if (!editor_)
        return;
    InnerEdit* edit = std::exchange(editor_, nullptr);
    edit->removeEventFilter(this);
    if (QObject* watcher = parent()) {
        edit->removeEventFilter(watcher);
        edit->viewport()->removeEventFilter(watcher);
    }
    if (focusProxy() == edit)
        setFocusProxy(nullptr);
    edit->setObjectName(QString());
    edit->hide();
    edit->deleteLater();
}

// Where the edit box's page stands inside its frame: a sunken line is two pixels deep.
QRect AXTextBox::TextPage() const {
    const QRect face = FaceRect();
    return face_.frame == QFrame::Box ? face.adjusted(2, 2, -2, -2) : face;
}

// A box low enough that its first line and the full margin above and below it overflow the page keeps its
// line whole inside the frame: the margin shrinks to what is left, shared between top and foot.
int AXTextBox::VerticalMargin() const {
    const int line = static_cast<int>(std::ceil(QFontMetricsF(InnerFont()).lineSpacing()));
    return std::clamp((TextPage().height() - line) / 2, kLeastMargin, kDocumentMargin);
}

void AXTextBox::FitMargins() {
    if (editor_)
        editor_->SetMargins(VerticalMargin(), kDocumentMargin);
}

// Lays the text out block by block as the edit box does, inside the document margin of `page`, the
// first line at the top, and hands each block to `take` with its top and whether it is the last;
// `take` says whether to go on.
void AXTextBox::LayBlocks(const QRect& page,
                          const std::function<bool(const QTextLayout&, qreal, bool)>& take) const {
    const QFont shown = InnerFont();
    const QTextOption option = face_.option.value_or(StartOption());
    const qreal lineWidth = page.width() > 0 ? page.width() - 2 * kDocumentMargin : qreal(INT_MAX);
    qreal top = page.top() + VerticalMargin();
    const QStringList blocks = face_.raw.split(QChar::ParagraphSeparator);
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        QTextLayout layout(blocks[i], shown, this);
        // The glyphs shaped for the lines are kept for the draw, which would otherwise shape the
        // text a second time.
        layout.setCacheEnabled(true);
        layout.setTextOption(option);
        layout.beginLayout();
        qreal height = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(lineWidth);
            line.setPosition(QPointF(kDocumentMargin, height));
            height += line.height();
            if (line.leading() < 0)
                height += std::ceil(line.leading());
        }
        layout.endLayout();
        if (!take(layout, top, i + 1 == blocks.size()))
            return;
        top += height;
    }
}

// Whether the edit box would scroll the text: its blocks, each as many whole pixels high as it reaches
// and the last with the margin below it, stand higher than the page less the margin and a pixel.
bool AXTextBox::FaceOverflows() const {
    const QRect page = TextPage();
    const int margin = VerticalMargin();
    int height = 0;
    LayBlocks(page, [&](const QTextLayout& layout, qreal, bool last) {
        height += static_cast<int>(layout.boundingRect().bottom() + (last ? margin : 0));
        return true;
    });
    return height > page.height() - margin - 1;
}

// The face is drawn as the edit box draws itself, or shown as the picture of a face that looked the
// same; a face is opaque over its whole rectangle (its frame or its background fills it).
void AXTextBox::paintEvent(QPaintEvent*) {
    if (editor_ || !FaceShown() || Concealed())
        return;
    const QRect face = FaceRect();
    if (face.isEmpty())
        return;
    const qreal ratio = devicePixelRatioF();
    FaceLook look{face_.raw,
                  InnerFont(),
                  face_.option.value_or(StartOption()),
                  face.size(),
                  face_.frame,
                  backColor_,
                  foreColor_,
                  palette().dark().color().rgba(),
                  palette().light().color().rgba(),
                  ratio,
                  logicalDpiX(),
                  logicalDpiY()};
    const auto seen = static_cast<std::size_t>(look.raw.size()) * 2 + sizeof(FaceLook);
    const QSize pixels = face.size() * ratio;
    Faces().Paint(
        *this, std::move(look), face.topLeft(), pixels, seen,
        [&] {
            QPainter painter(this);
            DrawFace(painter);
        },
        [&] {
            QPixmap drawn(pixels);
            drawn.setDevicePixelRatio(ratio);
            {
                QPainter painter(&drawn);
                painter.translate(-face.topLeft());
                DrawFace(painter);
            }
            return std::optional<QPixmap>(std::move(drawn));
        });
}

// Its background, its frame, and the text.
void AXTextBox::DrawFace(QPainter& painter) const {
    if (face_.frame == QFrame::Box)
        DrawSunkenFrame(painter, FaceRect(), palette());
    const QRect page = TextPage();
    painter.fillRect(page, common::ColorFromOle(backColor_));
    if (face_.raw.isEmpty())
        return;
    painter.setClipRect(page);
    painter.setPen(common::ColorFromOle(foreColor_));
    LayBlocks(page, [&](const QTextLayout& layout, qreal top, bool) {
        layout.draw(&painter, QPointF(page.left(), top));
        return top + layout.boundingRect().height() <= page.bottom();
    });
}

void AXTextBox::ForgetFaces() {
    Faces().Clear();
}

} // namespace reader
