#include "reader/shell/IconPicture.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

namespace reader {

namespace {

// An icon file opens with a six-byte header (0, type 1, the count of pictures) and a directory of
// sixteen-byte entries, each with its picture's size in bytes at 8 and its offset in the file at 12.
constexpr qsizetype kHeaderBytes = 6;
constexpr qsizetype kEntryBytes = 16;

quint16 Word(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 DoubleWord(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

} // namespace

QImage FirstPngPictureOfIcon(const QByteArray& bytes) {
    if (bytes.size() < kHeaderBytes + kEntryBytes || Word(bytes, 0) != 0 || Word(bytes, 2) != 1 ||
        Word(bytes, 4) == 0)
        return {};
    const quint32 size = DoubleWord(bytes, kHeaderBytes + 8);
    const quint32 offset = DoubleWord(bytes, kHeaderBytes + 12);
    if (offset > static_cast<quint64>(bytes.size()) || size > static_cast<quint64>(bytes.size()) - offset)
        return {};
    QByteArray picture = bytes.mid(offset, size);
    static constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";
    if (!picture.startsWith(QByteArrayView(kPngSignature, 8)))
        return {};
    QBuffer device(&picture);
    device.open(QIODevice::ReadOnly);
    // Named and not guessed, the format goes to the built-in PNG reader and to no plugin.
    QImageReader reader(&device, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QPixmap ReadIconPicture(const QString& path) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QImage picture = FirstPngPictureOfIcon(file.readAll());
        if (!picture.isNull())
            return QPixmap::fromImage(picture);
    }
    return QPixmap(path);
}

} // namespace reader
