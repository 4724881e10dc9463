#pragma once
// Enhanced-metafile pictures (a page background may be one): the bytes are kept as they came and are
// drawn through SVG, so the designer's surface, the reader's page and printing show them alike.
#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <optional>
#include <string_view>

class QPainter;

namespace common {

// True when the bytes start like a metafile: a header record with the metafile signature.
bool IsEmf(std::string_view bytes);
// The picture's own size in pixels (its header's bounds); std::nullopt for bytes that are no whole,
// well-formed metafile.
std::optional<QSizeF> EmfSize(std::string_view bytes);
// The picture as SVG text; empty for bytes that are no whole, well-formed metafile.
QByteArray EmfToSvg(std::string_view bytes);
// Draws the picture scaled into `target`; false, with nothing drawn, when it cannot be read.
bool DrawEmf(QPainter& painter, const QRectF& target, std::string_view bytes);
// The picture drawn on a white image of the given size; a null image when it cannot be read.
QImage EmfImage(std::string_view bytes, const QSize& size);
// A picture of any kind the suite shows (bitmaps, JPEG, PNG, GIF, metafiles) at its own size; a null
// image for bytes that are none. Bytes after a metafile's end are ignored.
QImage LoadPicture(std::string_view bytes);

} // namespace common
