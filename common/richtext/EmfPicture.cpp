/*
 * Checks raw metafile bytes, converts them to SVG and paints that with Qt. LoadPicture chooses the
 * path: bytes with a metafile header go through EmfSize and EmfImage, others to Qt's own image
 * loading. EmfImage draws through DrawEmf, which gets its SVG from EmfToSvg, where CheckedLength
 * walks the records before the converter sees them. No SVG is kept, so a repeated draw checks and
 * converts again.
 */
#include "common/richtext/EmfPicture.h"

#include "common/richtext/Metafile.h"

#include <QPainter>
#include <QSvgRenderer>
#include <cstdint>
#include <string>

namespace common {

namespace {

constexpr std::uint32_t kHeaderRecord = 1, kEndRecord = 14;
constexpr std::uint32_t kSignature = 0x464D4520; // " EMF"
constexpr std::size_t kHeaderSize = 88;
constexpr long kLargestSide = 1 << 15;

// Reads little-endian on any machine by starting at the highest byte: 20 45 4D 46 gives
// 0x464D4520. The caller makes sure that four bytes exist at `at`.
std::uint32_t U32(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}
std::int32_t I32(std::string_view b, std::size_t at) {
    return static_cast<std::int32_t>(U32(b, at));
}

// The metafile's own length when its records chain from the header to the end record inside the
// bytes, each of a sound size; 0 otherwise. The converter reads records by their sizes, so nothing
// that a damaged document holds may reach it unchecked.
std::size_t CheckedLength(std::string_view b) {
    if (b.size() < kHeaderSize || U32(b, 0) != kHeaderRecord || U32(b, 40) != kSignature)
        return 0;
    const std::size_t length = U32(b, 48);
    if (length < kHeaderSize || length > b.size())
        return 0;
    std::size_t at = 0;
    while (at + 8 <= length) {
        const std::uint32_t type = U32(b, at), size = U32(b, at + 4);
        // A size of at least 8 keeps the walk moving forward, and comparing with length - at
        // avoids a sum that could overflow.
        if (size < 8 || size % 4 != 0 || size > length - at || (at == 0 && size < kHeaderSize))
            return 0;
        // The end record must finish exactly at the stated length: a header of 88 bytes and an end
        // record of 20 need a length of 108.
        if (type == kEndRecord)
            return at + size == length ? length : 0;
        at += size;
    }
    return 0;
}

} // namespace

bool IsEmf(std::string_view bytes) {
    return bytes.size() >= kHeaderSize && U32(bytes, 0) == kHeaderRecord && U32(bytes, 40) == kSignature;
}

std::optional<QSizeF> EmfSize(std::string_view bytes) {
    if (!CheckedLength(bytes))
        return std::nullopt;
    // The bounds include both edges, hence the 1: left 0 and right 99 make a width of 100.
    const long width = long(I32(bytes, 16)) - I32(bytes, 8) + 1, height = long(I32(bytes, 20)) - I32(bytes, 12) + 1;
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide)
        return std::nullopt;
    return QSizeF(double(width), double(height));
}

QByteArray EmfToSvg(std::string_view bytes) {
    const std::size_t length = CheckedLength(bytes);
    if (!length || !EmfSize(bytes))
        return {};
    // Cuts off whatever follows the metafile's stated length, and copies because the converter
    // takes a writable buffer.
    return ConvertMetafile(std::string(bytes.substr(0, length)));
}

bool DrawEmf(QPainter& painter, const QRectF& target, std::string_view bytes) {
    const QByteArray svg = EmfToSvg(bytes);
    if (svg.isEmpty())
        return false;
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return false;
    renderer.render(&painter, target);
    return true;
}

QImage EmfImage(std::string_view bytes, const QSize& size) {
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    if (!DrawEmf(painter, QRectF(QPointF(0, 0), QSizeF(size)), bytes))
        return {};
    return image;
}

QImage LoadPicture(std::string_view bytes) {
    if (IsEmf(bytes)) {
        const auto size = EmfSize(bytes);
        return size ? EmfImage(bytes, size->toSize()) : QImage();
    }
    QImage image;
    image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
    return image;
}

} // namespace common
