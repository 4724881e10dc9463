/*
 * Draws pages given in twips on a printer or into a picture, or records the calls as lines of
 * text. In PainterTarget the drawing methods go through Painter(), which starts the painter or a
 * pending page at the first drawing and sets the scale from twips to device units. Once a job has
 * failed or ended, Painter() returns null and drawing does nothing. Fonts and the text position
 * are kept outside the painter, so text can be measured before a page has begun. RecordingTarget
 * measures on an image whose unit is about one twip, so its numbers need no scaling.
 */
#include "reader/printing/Targets.h"

#include "common/text/Text.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPrinter>
#include <QSvgRenderer>
#include <QTextDocument>
#include <cmath>

namespace reader::printing {

namespace {

constexpr double kTwipsPerInch = 1440.0;

QColor Ole(long long ole) { return common::ColorFromOle(ole); } // system colours included

// Any paper number other than 1 and 5 keeps the previous size, and any orientation other than 2
// gives portrait.
QPageLayout LayoutFor(int paperSize, int orientation, const QPageLayout& previous) {
    QPageSize size = paperSize == 1   ? QPageSize(QPageSize::Letter)
                     : paperSize == 5 ? QPageSize(QPageSize::Legal)
                                      : previous.pageSize();
    return QPageLayout(size, orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Point);
}

} // namespace

PainterTarget::PainterTarget(QPrinter* printer)
    : printer_(printer), layout_(printer->pageLayout()) {
    layout_.setMargins(QMarginsF(0, 0, 0, 0)); // the whole sheet: page positions are paper positions
    // Resolution and full-page mode are set before painting begins. At 1440 dots per inch one
    // device unit is one twip; Scale() reads the resolution back, in case the device took another.
    printer_->setResolution(int(kTwipsPerInch));
    printer_->setFullPage(true);
    pagePending_ = true;
}

PainterTarget::PainterTarget(QPicture* picture) : picture_(picture) {}

PainterTarget::~PainterTarget() {
    if (painter_.isActive())
        painter_.end();
}

// At 1440 dots per inch the factor is 1; at 720 it is 0.5, so 1440 twips become 720 units, again
// one inch.
double PainterTarget::Scale() const {
    QPaintDevice* device = printer_ ? static_cast<QPaintDevice*>(printer_) : picture_;
    return device->logicalDpiX() / kTwipsPerInch;
}

// Each drawing asks here for the painter and must accept null. A failure to begin is remembered in
// failed_, so later drawings do not try again.
QPainter* PainterTarget::Painter() {
    if (failed_ || ended_)
        return nullptr;
    if (printer_ && pagePending_) {
        pagePending_ = false;
        // The layout has to be set before the page begins, because it applies to the sheet that is
        // started next.
        printer_->setPageLayout(layout_);
        bool ok = begun_ ? printer_->newPage() : painter_.begin(printer_);
        begun_ = true;
        if (!ok || !painter_.isActive()) {
            failed_ = true;
            return nullptr;
        }
        // SetFont() reaches only an active painter, so a font chosen earlier is handed over here.
        painter_.setFont(font_);
    } else if (picture_ && !begun_) {
        begun_ = painter_.begin(picture_);
        if (!begun_) {
            failed_ = true;
            return nullptr;
        }
    }
    // Starting from the identity keeps the scale from multiplying with each drawing.
    painter_.resetTransform();
    painter_.scale(Scale(), Scale());
    return &painter_;
}

bool PainterTarget::SetPaper(int paperSize, int orientation) {
    // Only stored here, and applied when the next page begins: a call after a page's first drawing
    // affects the following page.
    layout_ = LayoutFor(paperSize, orientation, layout_);
    return true;
}

void PainterTarget::Clear() {
    if (picture_) {
        // The painter must let go of the picture before it is replaced. With begun_ false, the
        // next drawing starts a new recording. A printer is left alone.
        if (painter_.isActive())
            painter_.end();
        *picture_ = QPicture();
        begun_ = false;
    }
}

void PainterTarget::Line(QPointF from, QPointF to, long long color) {
    if (QPainter* p = Painter()) {
        // A pen of width 0 is cosmetic in Qt: one device pixel wide whatever the scale.
        p->setPen(QPen(Ole(color), 0));
        p->drawLine(from, to);
    }
}

void PainterTarget::FilledBox(QRectF box, long long color) {
    // Normalizing lets the corners come in either order.
    if (QPainter* p = Painter())
        p->fillRect(box.normalized(), Ole(color));
}

void PainterTarget::Ellipse(QPointF centre, double radiusX, double radiusY, long long color) {
    if (QPainter* p = Painter()) {
        p->setPen(QPen(Ole(color), 0));
        p->setBrush(Qt::NoBrush);
        p->drawEllipse(centre, radiusX, radiusY);
    }
}

void PainterTarget::Picture(const QImage& image, QRectF place) {
    if (QPainter* p = Painter())
        p->drawImage(place, image);
}

void PainterTarget::Svg(const QByteArray& svg, QPointF at) {
    QSvgRenderer renderer(svg);
    // Tested before Painter() is called, so an invalid drawing does not start a page.
    if (!renderer.isValid())
        return;
    if (QPainter* p = Painter()) {
        // The drawing's own size, taken as screen pixels of 15 twips.
        QSizeF size = QSizeF(renderer.defaultSize()) * 15.0;
        renderer.render(p, QRectF(at, size));
    }
}

void PainterTarget::RichText(const QTextDocument& document, QRectF box) {
    QPainter* p = Painter();
    if (!p)
        return;
    // Setting the text width changes the layout, so it is done on a copy and the caller's document
    // stays as it is. A box 3000 twips wide gives lines of 200 pixels.
    std::unique_ptr<QTextDocument> copy(document.clone());
    // The document's pixel sizes are screen pixels; a screen pixel is 15 twips.
    copy->setTextWidth(box.width() / 15.0);
    p->save();
    // The clip is set while units are still twips, before the scaling by 15. The restore removes
    // it again, which the reset in Painter() would not do, as that touches only the transform.
    p->setClipRect(box);
    p->translate(box.topLeft());
    p->scale(15.0, 15.0);
    copy->drawContents(p);
    p->restore();
}

void PainterTarget::SetFont(const QFont& font, long long color) {
    // Metrics are rebuilt only for a changed font and belong to the output device, so that
    // measured widths fit what is drawn there.
    if (!metrics_ || font != font_) {
        font_ = font;
        QPaintDevice* device = printer_ ? static_cast<QPaintDevice*>(printer_) : picture_;
        metrics_.emplace(font_, device);
    }
    color_ = color;
    if (painter_.isActive())
        painter_.setFont(font_);
}

void PainterTarget::Print(const QString& text) {
    if (QPainter* p = Painter()) {
        p->setFont(font_);
        p->setPen(Ole(color_));
        p->save();
        // A font in points is already sized by the device's resolution, so the twip scale must not
        // enlarge it again. The position is therefore scaled by hand, and the ascent leads from
        // the top of the cell to the baseline that drawText expects.
        p->resetTransform();
        p->drawText(QPointF(CurrentX * Scale(), CurrentY * Scale() + Metrics().ascent()), text);
        p->restore();
    }
    // The position moves on even when nothing could be drawn.
    CurrentX = 0;
    CurrentY += LineHeight();
}

const QFontMetricsF& PainterTarget::Metrics() const {
    if (!metrics_) {
        QPaintDevice* device = printer_ ? static_cast<QPaintDevice*>(printer_) : picture_;
        metrics_.emplace(font_, device);
    }
    return *metrics_;
}

// Metrics are in device units, and dividing by the scale gives twips.
double PainterTarget::TextWidth(const QString& text) const { return Metrics().horizontalAdvance(text) / Scale(); }

double PainterTarget::LineHeight() const { return Metrics().height() / Scale(); }

bool PainterTarget::NewPage() {
    if (failed_)
        return false;
    if (!begun_ && printer_) // the first page is begun by its first drawing
        return true;
    // The page is only marked here; the printer's newPage() runs at the next drawing, so a
    // SetPaper() in between still applies to it.
    pagePending_ = printer_ != nullptr;
    return true;
}

bool PainterTarget::EndDoc() {
    if (failed_)
        return false;
    // A printed page that drew nothing is begun here, so that it still gives its sheet.
    if (printer_ && (!begun_ || pagePending_) && !Painter())
        return false;
    // Set after the call to Painter() above, which refuses once the job has ended.
    ended_ = true;
    return painter_.isActive() ? painter_.end() : true;
}

void PainterTarget::KillDoc() {
    // The printer is told to abort before the painter ends, as ending it normally would finish the
    // job.
    if (printer_)
        printer_->abort();
    if (painter_.isActive())
        painter_.end();
    ended_ = true;
}

// --- recording ---

RecordingTarget::RecordingTarget() : measure_(1, 1, QImage::Format_RGB32) {
    // Measuring at 1440 dots per inch makes a device unit a twip.
    measure_.setDotsPerMeterX(int(std::lround(kTwipsPerInch / 0.0254)));
    // 1440 / 0.0254 is about 56692.9, rounded to 56693 dots per metre.
    measure_.setDotsPerMeterY(int(std::lround(kTwipsPerInch / 0.0254)));
}

namespace {
// Rounding to whole twips keeps tiny floating-point differences out of the recorded lines.
QString N(double v) { return QString::number(std::lround(v)); }
QString Hex(long long c) { return QString::number(c, 16).toUpper(); }
} // namespace

bool RecordingTarget::SetPaper(int paperSize, int orientation) {
    calls.push_back(QString("Paper %1 %2").arg(paperSize).arg(orientation));
    return true;
}
void RecordingTarget::Line(QPointF a, QPointF b, long long color) {
    calls.push_back("Line " + N(a.x()) + "," + N(a.y()) + " " + N(b.x()) + "," + N(b.y()) + " " + Hex(color));
}
void RecordingTarget::FilledBox(QRectF r, long long color) {
    calls.push_back("Box " + N(r.left()) + "," + N(r.top()) + " " + N(r.right()) + "," + N(r.bottom()) + " " +
                    Hex(color));
}
void RecordingTarget::Ellipse(QPointF c, double rx, double ry, long long color) {
    calls.push_back("Ellipse " + N(c.x()) + "," + N(c.y()) + " " + N(rx) + "x" + N(ry) + " " + Hex(color));
}
// Gives the image's size in pixels, then place and size in twips, whereas FilledBox() records two
// corners.
void RecordingTarget::Picture(const QImage& image, QRectF r) {
    calls.push_back(QString("Picture %1x%2 at ").arg(image.width()).arg(image.height()) + N(r.left()) + "," +
                    N(r.top()) + " " + N(r.width()) + "x" + N(r.height()));
}
void RecordingTarget::Svg(const QByteArray& svg, QPointF at) {
    calls.push_back(QString("Svg %1 at ").arg(svg.contains("<svg") ? "valid" : "empty") + N(at.x()) + "," +
                    N(at.y()));
}
void RecordingTarget::RichText(const QTextDocument& document, QRectF r) {
    calls.push_back("Rich \"" + document.toPlainText() + "\" " + N(r.left()) + "," + N(r.top()) + " " +
                    N(r.right()) + "," + N(r.bottom()));
}
// Arial at 10 points, bold, in colour 255 is recorded as "Font Arial 10 bold FF"; styles that are
// off leave no gap.
void RecordingTarget::SetFont(const QFont& f, long long color) {
    font = f;
    calls.push_back(QString("Font %1 %2%3%4%5%6 %7")
                        .arg(f.family())
                        .arg(f.pointSizeF())
                        .arg(f.bold() ? " bold" : "")
                        .arg(f.italic() ? " italic" : "")
                        .arg(f.underline() ? " underline" : "")
                        .arg(f.strikeOut() ? " strike" : "")
                        .arg(Hex(color)));
}
// The position moves as in PainterTarget, so a caller that reads it back lays out its lines the
// same way.
void RecordingTarget::Print(const QString& text) {
    calls.push_back("Print \"" + text + "\" at " + N(CurrentX) + "," + N(CurrentY));
    CurrentX = 0;
    CurrentY += LineHeight();
}
double RecordingTarget::TextWidth(const QString& text) const {
    return QFontMetricsF(font, &measure_).horizontalAdvance(text);
}
double RecordingTarget::LineHeight() const { return QFontMetricsF(font, &measure_).height(); }
// The call is recorded even when the result is false.
bool RecordingTarget::NewPage() {
    calls.push_back("NewPage");
    return !Failed();
}
bool RecordingTarget::EndDoc() {
    calls.push_back("EndDoc");
    return !Failed();
}

} // namespace reader::printing
