#pragma once
// The first picture of an icon file (.ico).
#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace reader {

// The first picture of the icon file's bytes when it is stored as PNG, read by Qt's own PNG reader; a
// null image for any other icon or bytes that are no icon. Read through the icon format, such a picture
// is handed to whichever image format plugin claims it first, which loads and asks every plugin there is.
QImage FirstPngPictureOfIcon(const QByteArray& bytes);

// The first picture of the icon file at `path`, as QPixmap reads it: a PNG picture straight from the
// bytes, any other through Qt's icon reader. Null when the file cannot be read.
QPixmap ReadIconPicture(const QString& path);

} // namespace reader
