/*
 * Holds one picture and shows it at its own size from the widget's top left corner. A picture set
 * through SetImage is kept as 32-bit RGB, which lets the pixel loops read a row as an array of
 * QRgb. Each operation rewrites the held image and asks for a repaint, so successive edits build
 * on one another. Brightness and contrast share one table-driven pass, while the rectangles are
 * only stored until a cutting call uses them.
 */
#include "designer/properties/ImageBox.h"
#include "common/richtext/BitmapBytes.h"

#include "common/system/FileWrite.h"
#include "common/text/Text.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace designer {

namespace {
// Rounds half away from zero before limiting to 0..255: 137.5 gives 138, and -3.2 gives 0.
int Clamp(double v) {
    return std::clamp(static_cast<int>(v + (v < 0 ? -0.5 : 0.5)), 0, 255);
}
} // namespace

ImageBox::ImageBox(QWidget* parent) : QWidget(parent) {
    setObjectName("ImageBox1");
    // Every pixel is painted here, white where the picture does not reach: nothing behind needs painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageBox::SetImage(QImage image) {
    // The row loops cast to QRgb and rely on this format; other depths would be read as wrong
    // pixels.
    image_ = image.convertToFormat(QImage::Format_RGB32);
    update();
}

void ImageBox::Clear() {
    image_ = QImage();
    update();
}

// The file is decoded into a local image first, so a failed load leaves the present picture as it
// was.
void ImageBox::LoadFile(const std::string& path) {
    QImage image;
    if (!image.load(QString::fromStdString(path)))
        throw std::runtime_error("The picture cannot be read: " + path);
    SetImage(image);
}

void ImageBox::SaveFile(const std::string& path) const {
    if (image_.isNull())
        throw std::runtime_error("There is no picture to save");
    const std::string bytes = common::BitmapBytes(image_);
    if (bytes.empty())
        throw std::runtime_error("The picture cannot be written as a bitmap");
    common::WriteFileAtomically(path, bytes);
}

// Each switched-on channel goes through change and the others keep their value. A null image has
// no rows, so nothing is written.
void ImageBox::Channels(const std::function<int(int)>& change, bool red, bool green, bool blue) {
    // One table for the 256 values, then one pass over the rows.
    int table[256];
    for (int v = 0; v < 256; ++v)
        table[v] = change(v);
    for (int y = 0; y < image_.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
        for (int x = 0; x < image_.width(); ++x) {
            const QRgb p = row[x];
            row[x] = qRgb(red ? table[qRed(p)] : qRed(p), green ? table[qGreen(p)] : qGreen(p),
                          blue ? table[qBlue(p)] : qBlue(p));
        }
    }
    update();
}

void ImageBox::Brightness(int amount, bool red, bool green, bool blue) {
    // The shift runs from -255 at 0 to +255 at 100. At 75 it is 127.5, so a channel of 10 becomes
    // 138.
    const double shift = (amount - 50) * 255.0 / 50.0;
    Channels([shift](int v) { return Clamp(v + shift); }, red, green, blue);
}

void ImageBox::Contrast(int amount, bool red, bool green, bool blue) {
    // Values are spread about the mid level 128. At 75 the factor is 1.5 and a channel of 100
    // becomes 86; at 0 every value becomes 128.
    const double factor = amount / 50.0;
    Channels([factor](int v) { return Clamp((v - 128) * factor + 128); }, red, green, blue);
}

void ImageBox::Sharpen() {
    if (image_.isNull())
        return;
    // The copy shares its pixels until the first write to image_ detaches them, so each neighbour
    // is read unsharpened.
    const QImage source = image_;
    const int w = source.width(), h = source.height();
    for (int y = 0; y < h; ++y) {
        // Rows and columns beyond the edge are replaced by the edge itself, so border pixels need
        // no special case.
        const auto* up = reinterpret_cast<const QRgb*>(source.constScanLine(std::max(0, y - 1)));
        const auto* mid = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        const auto* down = reinterpret_cast<const QRgb*>(source.constScanLine(std::min(h - 1, y + 1)));
        auto* out = reinterpret_cast<QRgb*>(image_.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int l = std::max(0, x - 1), r = std::min(w - 1, x + 1);
            auto channel = [&](int (*part)(QRgb)) {
                // The weights add up to 1, so flat areas stay as they are: 5 * 100 - 4 * 100 =
                // 100.
                return Clamp(5.0 * part(mid[x]) - part(mid[l]) - part(mid[r]) - part(up[x]) - part(down[x]));
            };
            out[x] = qRgb(channel(qRed), channel(qGreen), channel(qBlue));
        }
    }
    update();
}

void ImageBox::MarkRectangle(int left, int top, int right, int bottom) {
    // QRect built from two points includes both, hence the -1: 10 to 110 marks 100 columns, 10
    // through 109.
    marked_ = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void ImageBox::CutToRectangle() {
    if (!rectangleOn_ || image_.isNull())
        return;
    // A rectangle that holds none of the picture (or none marked) leaves it whole, not empty.
    const QRect keep = marked_.intersected(image_.rect());
    if (keep.isEmpty())
        return;
    image_ = image_.copy(keep);
    update();
}

void ImageBox::PageRectangle(int left, int top, int right, int bottom) {
    page_ = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void ImageBox::ClosingCall() {
    if (image_.isNull())
        return;
    // QImage::copy takes a null rectangle as the whole image, so when nothing overlaps, or no page
    // rectangle was set, the picture stays whole.
    QRect keep = image_.rect().intersected(page_);
    if (rectangleOn_)
        keep = keep.intersected(marked_);
    image_ = image_.copy(keep);
    update();
}

void ImageBox::Flip(int direction) {
    // A direction other than 0 and 1 mirrors neither way.
    image_ = image_.mirrored(direction == 0, direction == 1);
    update();
}

void ImageBox::Invert() {
    image_.invertPixels();
    update();
}

void ImageBox::Resize(int width, int height) {
    // The proportions are not kept; a width or height of zero or less gives a null image.
    image_ = image_.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    update();
}

void ImageBox::Rotate(float degrees) {
    // The remainder is 0 for 0, 90, -90, 180 and so on; these need no blending of neighbouring
    // pixels.
    const bool rightAngle = std::fmod(std::abs(degrees), 90.0f) == 0.0f;
    QImage turned =
        image_.transformed(QTransform().rotate(degrees), rightAngle ? Qt::FastTransformation : Qt::SmoothTransformation);
    // A right angle turns the pixels alone and leaves no corner uncovered.
    if (rightAngle && turned.format() == QImage::Format_RGB32) {
        image_ = std::move(turned);
        update();
        return;
    }
    // What the turn uncovers is white, as the page behind the picture.
    QImage filled(turned.size(), QImage::Format_RGB32);
    filled.fill(Qt::white);
    QPainter(&filled).drawImage(0, 0, turned);
    image_ = filled;
    update();
}

void ImageBox::DrawImageFile(const std::string& path) {
    QImage over;
    if (!over.load(QString::fromStdString(path)))
        throw std::runtime_error("The picture cannot be read: " + path);
    QPainter painter(&image_);
    // The painter clips to image_, so parts of the overlay beyond its edges are dropped.
    painter.drawImage(overlayLeft_, overlayTop_, over);
    update();
}

long ImageBox::WidthTwips() const {
    return static_cast<long>(width()) * common::TwipsPerPixel;
}

long ImageBox::HeightTwips() const {
    return static_cast<long>(height()) * common::TwipsPerPixel;
}

void ImageBox::mousePressEvent(QMouseEvent*) {
    if (onClick)
        onClick();
}

void ImageBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Picture and widget share one coordinate origin, so the same rectangle serves as source and
    // target. Without a picture this rectangle is empty and the whole exposed area turns white.
    const QRect picture = image_.rect();
    // Only what the picture leaves uncovered is whitened, and only what needs painting is drawn.
    for (const QRect& bare : QRegion(event->rect()).subtracted(picture))
        painter.fillRect(bare, Qt::white);
    const QRect shown = event->rect().intersected(picture);
    if (!shown.isEmpty())
        painter.drawImage(shown.topLeft(), image_, shown);
}

} // namespace designer
