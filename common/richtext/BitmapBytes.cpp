/*
 * Encodes a picture as BMP through an in-memory buffer, then copies the bytes into a string that
 * outlives that buffer.
 */
#include "common/richtext/BitmapBytes.h"

#include <QBuffer>
#include <QByteArray>

namespace common {

std::string BitmapBytes(const QImage& image) {
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "BMP"))
        return {};
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace common
