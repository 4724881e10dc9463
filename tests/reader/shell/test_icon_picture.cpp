// The busy icon's pictures read straight from their PNG bytes come out as Qt's icon reader gives them, an
// icon stored otherwise is still read by Qt, and bytes that are no icon or point past their end give no
// picture.
#include "reader/shell/IconPicture.h"

#include "tests/support/TempFolder.h"

#include <QFile>
#include <QImageReader>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Pads the number to two digits: 1 gives Moon01.ico.
QString Frame(int n) {
    return QStringLiteral(READER_DATA_DIR "/graphics/Moon%1.ico").arg(n, 2, 10, QChar('0'));
}

// The picture Qt's own icon reader gives for the file.
QImage ThroughQt(const QString& path) {
    QImageReader reader(path, "ico");
    return reader.read();
}

// Checks each frame twice: the PNG bytes decoded directly, then the whole path from file name to
// pixmap.
TEST(IconPicture, EveryBusyFrameReadsAsQtsIconReaderGivesIt) {
    for (int n = 1; n <= 7; ++n) {
        const QImage expected = ThroughQt(Frame(n));
        ASSERT_FALSE(expected.isNull()) << Frame(n).toStdString();
        QFile file(Frame(n));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(reader::FirstPngPictureOfIcon(file.readAll()), expected) << n;
        // The expected image also goes through a pixmap, so a change of pixel format on the way
        // cannot make equal pictures differ.
        EXPECT_EQ(reader::ReadIconPicture(Frame(n)).toImage(), QPixmap::fromImage(expected).toImage()) << n;
    }
}

TEST(IconPicture, AnIconNotStoredAsPngIsReadByQt) {
    testsupport::TempFolder folder;
    const QString path = folder.path() + "/plain.ico";
    QImage square(16, 16, QImage::Format_ARGB32);
    square.fill(qRgba(200, 10, 10, 255));
    ASSERT_TRUE(square.save(path, "ico"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Shows that Qt did not store this icon as PNG, so the picture read below has to come from the
    // other route.
    EXPECT_TRUE(reader::FirstPngPictureOfIcon(file.readAll()).isNull());
    const QPixmap read = reader::ReadIconPicture(path);
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read.toImage(), QPixmap(path).toImage());
    EXPECT_TRUE(reader::ReadIconPicture(folder.path() + "/missing.ico").isNull());
}

TEST(IconPicture, BytesThatAreNoIconOrRunPastTheirEndGiveNoPicture) {
    QFile file(Frame(1));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray icon = file.readAll();
    // The untouched icon must give a picture; otherwise every damaged copy below would pass
    // without proving anything.
    ASSERT_FALSE(reader::FirstPngPictureOfIcon(icon).isNull());
    const auto withWord = [&icon](qsizetype at, quint16 value) {
        QByteArray b = icon;
        // The value's type sets how many bytes are overwritten: two here, four in the helper
        // below. Icon files store both little-endian.
        qToLittleEndian(value, b.data() + at);
        return b;
    };
    const auto withDoubleWord = [&icon](qsizetype at, quint32 value) {
        QByteArray b = icon;
        qToLittleEndian(value, b.data() + at);
        return b;
    };
    // The 6-byte header holds the type at 2 (1 for an icon, 2 for a cursor) and the picture count
    // at 4. The first entry follows, with its data size at 6 + 8 and its data offset at 6 + 12.
    // The huge size also tests overflow: added to an offset of 22 in 32 bits, 0xFFFFFFF0 wraps
    // round to 6, which would look as if it were inside the file.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"only the header", icon.left(6)},
        {"cut inside the picture", icon.left(icon.size() - 20)},
        {"a cursor file", withWord(2, 2)},
        {"no pictures", withWord(4, 0)},
        {"a size past the end", withDoubleWord(6 + 8, 0xFFFFFFF0u)},
        {"an offset past the end", withDoubleWord(6 + 12, static_cast<quint32>(icon.size()) + 1)},
        {"an offset off the PNG", withDoubleWord(6 + 12, 23)},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(reader::FirstPngPictureOfIcon(c.bytes).isNull()) << c.what;
}

} // namespace
