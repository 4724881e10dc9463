// A label's caption is laid out and drawn anew at every paint, word by word, which costs a page of
// labels more than the rest of its paint. A label that shows again what it showed before (a page shown
// again) is shown as one picture of it instead, drawn once by a label of its own that looks the same.
#include "reader/elements/PicturesByLook.h"
#include "reader/elements/SurfaceControls.h"

#include <QApplication>
#include <QHash>
#include <QHashFunctions>
#include <QImage>
#include <QPicture>
#include <QPointer>
#include <QTextDocument>

namespace reader {

namespace {

// All a plain caption's paint depends on: two labels alike in these draw the same pixels.
struct LabelLook {
    QString text;
    QFont font;
    QPalette palette;
    QPalette::ColorGroup group;
    QPalette::ColorRole back, fore;
    Qt::Alignment alignment;
    bool wordWrap, fill, enabled;
    int frame, lineWidth, midLineWidth, margin, indent;
    QMargins contents;
    Qt::LayoutDirection direction;
    QSize size;
    qreal ratio;
    int dpiX, dpiY;
    bool operator==(const LabelLook& o) const {
        return text == o.text && font == o.font && palette == o.palette && group == o.group &&
               back == o.back && fore == o.fore && alignment == o.alignment && wordWrap == o.wordWrap &&
               fill == o.fill && enabled == o.enabled && frame == o.frame && lineWidth == o.lineWidth &&
               midLineWidth == o.midLineWidth && margin == o.margin && indent == o.indent &&
               contents == o.contents && direction == o.direction && size == o.size && ratio == o.ratio &&
               dpiX == o.dpiX && dpiY == o.dpiY;
    }
};

struct LabelLookHash {
    std::size_t operator()(const LabelLook& look) const {
        return qHashMulti(qHash(look.text), look.font, look.size.width(), look.size.height(),
                          look.palette.color(look.group, look.fore).rgba(), look.alignment.toInt());
    }
};

// The captions drawn lately, shared by every label: up to 8 MB of their pictures.
PicturesByLook<LabelLook, LabelLookHash>& Captions() {
    static PicturesByLook<LabelLook, LabelLookHash> captions(4096, std::size_t{8} << 20);
    return captions;
}

// The label that draws the pictures: never shown, and gone with the application.
QPointer<QLabel> drawer;

QLabel& Drawer() {
    if (!drawer) {
        drawer = new QLabel;
        drawer->setAttribute(Qt::WA_DontShowOnScreen);
        qAddPostRoutine([] { delete drawer.data(); });
    }
    return *drawer;
}

// Gives the drawing label every setting of `look`.
void Dress(QLabel& drawer, const LabelLook& look) {
    drawer.setTextFormat(Qt::PlainText);
    drawer.setText(look.text);
    // Whatever the label took from its parent is the drawer's own, not the application's.
    QFont font = look.font;
    font.setResolveMask(QFont::AllPropertiesResolved);
    drawer.setFont(font);
    QPalette palette = look.palette;
    palette.setResolveMask(~QPalette::ResolveMask(0));
    palette.setCurrentColorGroup(look.group);
    drawer.setPalette(palette);
    drawer.setBackgroundRole(look.back);
    drawer.setForegroundRole(look.fore);
    drawer.setAlignment(look.alignment);
    drawer.setWordWrap(look.wordWrap);
    drawer.setAutoFillBackground(look.fill);
    drawer.setEnabled(look.enabled);
    drawer.setFrameStyle(look.frame);
    drawer.setLineWidth(look.lineWidth);
    drawer.setMidLineWidth(look.midLineWidth);
    drawer.setMargin(look.margin);
    drawer.setIndent(look.indent);
    drawer.setContentsMargins(look.contents);
    drawer.setLayoutDirection(look.direction);
    drawer.resize(look.size);
}

// The drawing label drawn onto `image` over what it holds.
void DrawOnto(QLabel& drawer, QPaintDevice& image, bool fill) {
    drawer.render(&image, QPoint(), QRegion(), fill ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
}

// Whether a caption drawn on a clear ground shows over white and over black the very pixels drawn
// straight onto those grounds: not so where text is blended through the screen's subpixels, or with a
// gamma of its own. That is a matter of the font, the colours and the screen, not of the text, so it is
// found out once for each such ink.
QHash<QString, bool>& Verdicts() {
    static QHash<QString, bool> verdicts;
    return verdicts;
}

QString InkOf(const LabelLook& look) {
    return look.font.key() + '|' + QString::number(look.palette.color(look.group, look.fore).rgba()) + '|' +
           QString::number(look.palette.color(look.group, look.back).rgba()) + '|' +
           QString::number(look.fill) + QString::number(look.enabled) + '|' + QString::number(look.ratio) +
           '|' + QString::number(look.dpiX) + 'x' + QString::number(look.dpiY);
}

bool ShowsAsDrawn(QLabel& drawer, const LabelLook& look, const QImage& picture) {
    for (const QColor ground : {QColor(Qt::white), QColor(Qt::black)}) {
        QImage straight(picture.size(), QImage::Format_RGB32), shown(picture.size(), QImage::Format_RGB32);
        straight.setDevicePixelRatio(look.ratio);
        shown.setDevicePixelRatio(look.ratio);
        straight.fill(ground);
        shown.fill(ground);
        DrawOnto(drawer, straight, look.fill);
        QPainter(&shown).drawImage(QPoint(), picture);
        if (straight != shown)
            return false;
    }
    return true;
}

// The picture of a caption, drawn on a clear ground; none where such a picture would not show the
// pixels the label draws.
std::optional<QPixmap> Picture(const LabelLook& look, QSize pixels) {
    QLabel& drawer = Drawer();
    if (drawer.logicalDpiX() != look.dpiX || drawer.logicalDpiY() != look.dpiY)
        return std::nullopt;
    const QString ink = InkOf(look);
    const auto known = Verdicts().constFind(ink);
    if (known != Verdicts().cend() && !*known)
        return std::nullopt;
    Dress(drawer, look);
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(look.ratio);
    picture.fill(Qt::transparent);
    DrawOnto(drawer, picture, look.fill);
    if (known == Verdicts().cend()) {
        if (Verdicts().size() >= 1024)
            Verdicts().clear();
        const bool shows = ShowsAsDrawn(drawer, look, picture);
        Verdicts().insert(ink, shows);
        if (!shows)
            return std::nullopt;
    }
    return QPixmap::fromImage(std::move(picture));
}

} // namespace

// A caption of plain text is shown by its look; anything else a label may show (rich text with its
// links, text a person may select, a picture, a style sheet's look) is drawn as the label draws it.
void LabelControl::paintEvent(QPaintEvent* event) {
    const bool plain =
        textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(text()));
    const bool selectable = textInteractionFlags() &
                            (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable);
    if (!plain || selectable || text().isEmpty() || !pixmap().isNull() || movie() || !picture().isNull() ||
        style() != Drawer().style()) {
        QLabel::paintEvent(event);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    LabelLook look{text(),
                   font(),
                   palette(),
                   palette().currentColorGroup(),
                   backgroundRole(),
                   foregroundRole(),
                   alignment(),
                   wordWrap(),
                   autoFillBackground(),
                   isEnabled(),
                   frameStyle(),
                   lineWidth(),
                   midLineWidth(),
                   margin(),
                   indent(),
                   contentsMargins(),
                   layoutDirection(),
                   size(),
                   ratio,
                   logicalDpiX(),
                   logicalDpiY()};
    const auto seen = static_cast<std::size_t>(look.text.size()) * 2 + sizeof(LabelLook);
    const QSize pixels = size() * ratio;
    Captions().Paint(
        *this, look, QPoint(), pixels, seen, [&] { QLabel::paintEvent(event); },
        [&] { return Picture(look, pixels); });
}

void LabelControl::ForgetPictures() {
    Captions().Clear();
    Verdicts().clear();
}

} // namespace reader
