#include "PictureImage.h"

#include <QImageReader>
#include <cstdint>
#include <cstring>

namespace console::webfront {

namespace {

constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kInfoHeader = 40;

std::uint32_t U16(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}

std::uint32_t U32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::int32_t I32(const unsigned char* p) {
    return static_cast<std::int32_t>(U32(p));
}

// A bitmap of one file header and one info header, 24 bits a pixel, uncompressed, no colour table,
// bottom row first, its pixels right after the headers and all there; null for anything else.
QImage PlainBitmap(std::string_view bytes) {
    if (bytes.size() < kFileHeader + kInfoHeader || bytes.substr(0, 2) != "BM")
        return {};
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* info = p + kFileHeader;
    const std::int32_t width = I32(info + 4), height = I32(info + 8);
    if (U32(p + 10) != kFileHeader + kInfoHeader || U32(info) != kInfoHeader || U16(info + 12) != 1 ||
        U16(info + 14) != 24 || U32(info + 16) != 0 || U32(info + 32) != 0 || width <= 0 || height <= 0)
        return {};
    // Pictures beyond a quarter of the reader's allocation limit go to the reader, which knows where
    // it draws its line.
    const std::uint64_t limit = static_cast<std::uint64_t>(QImageReader::allocationLimit()) << 20;
    const std::uint64_t pixels = std::uint64_t(width) * std::uint64_t(height);
    if (limit == 0 || pixels * 4 > limit / 4)
        return {};
    const std::size_t stride = (std::size_t(width) * 3 + 3) & ~std::size_t(3);
    if ((bytes.size() - kFileHeader - kInfoHeader) / stride < std::size_t(height))
        return {};
    QImage image(width, height, QImage::Format_RGB888);
    if (image.isNull())
        return {};
    image.setDotsPerMeterX(I32(info + 24));
    image.setDotsPerMeterY(I32(info + 28));
    const unsigned char* pixelsStart = p + kFileHeader + kInfoHeader;
    const std::size_t rowBytes = std::size_t(width) * 3;
    for (int y = 0; y < height; ++y) {
        // The rows declared apart and indexed from their start: the compiler need not fear that they
        // overlap, and the swap runs about twice as fast.
        const unsigned char* __restrict from = pixelsStart + stride * std::size_t(height - 1 - y);
        unsigned char* __restrict to = image.scanLine(y);
        for (std::size_t x = 0; x < rowBytes; x += 3) {
            to[x] = from[x + 2];
            to[x + 1] = from[x + 1];
            to[x + 2] = from[x];
        }
    }
    return image;
}

// Whether an uncompressed bitmap stops before the last of the pixel rows its headers declare. The image
// reader hands such a bitmap back with the missing rows as whatever memory held, which would then be
// encoded into a published picture.
bool CutShortBitmap(std::string_view bytes) {
    if (bytes.size() < kFileHeader + kInfoHeader || bytes.substr(0, 2) != "BM")
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* info = p + kFileHeader;
    const std::uint32_t compression = U32(info + 16);
    if (U32(info) < kInfoHeader || (compression != 0 && compression != 3))
        return false;
    const std::int64_t width = I32(info + 4);
    std::int64_t height = I32(info + 8);
    if (height < 0)
        height = -height;
    const std::uint64_t bits = U16(info + 14);
    if (width <= 0 || height == 0 || bits == 0)
        return false;
    const std::uint64_t stride = (std::uint64_t(width) * bits + 31) / 32 * 4;
    return U32(p + 10) + stride * std::uint64_t(height) > bytes.size();
}

// Whether a run-length bitmap (8 or 4 bits a pixel) leaves a pixel unpainted: its codes end, skip ahead
// (a delta, a line or the bitmap ended early) or run past a row's end before every row is painted
// whole. The image reader leaves such pixels as whatever memory held, as it does the missing rows of
// a bitmap cut short.
bool UnpaintedRunLengthBitmap(std::string_view bytes) {
    if (bytes.size() < kFileHeader + kInfoHeader || bytes.substr(0, 2) != "BM")
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* info = p + kFileHeader;
    const std::uint32_t compression = U32(info + 16);
    if (U32(info) < kInfoHeader || (compression != 1 && compression != 2))
        return false;
    const std::int64_t width = I32(info + 4), height = I32(info + 8);
    const bool eightBits = compression == 1;
    if (width <= 0 || height <= 0 || U16(info + 14) != (eightBits ? 8 : 4))
        return true;
    std::size_t at = U32(p + 10);
    std::int64_t x = 0, y = 0;
    while (y < height) {
        if (at + 2 > bytes.size())
            return true;
        const unsigned count = p[at], code = p[at + 1];
        at += 2;
        if (count > 0) {
            if (x + count > width)
                return true;
            x += count;
        } else if (code == 0) { // the end of a line
            if (x != width)
                return true;
            x = 0;
            ++y;
            continue;
        } else if (code == 1 || code == 2) { // the end of the bitmap, or a jump ahead
            return true;
        } else { // `code` pixels given one by one, their bytes padded to an even count
            if (x + code > width)
                return true;
            x += code;
            const std::size_t given = eightBits ? code : (code + 1) / 2;
            at += (given + 1) & ~std::size_t(1);
            if (at > bytes.size())
                return true;
        }
        if (y == height - 1 && x == width)
            return false;
    }
    return false;
}

} // namespace

QImage PictureImage(std::string_view bytes) {
    if (CutShortBitmap(bytes) || UnpaintedRunLengthBitmap(bytes))
        return {};
    QImage image = PlainBitmap(bytes);
    if (image.isNull())
        image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
    return image;
}

} // namespace console::webfront
