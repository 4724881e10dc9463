#pragma once
// The image a picture's bytes hold, made ready for the JPEG encoder.
#include <QImage>
#include <string_view>

namespace console::webfront {

// A plain 24-bit bitmap (the form's own picture format) is read straight into the red-green-blue rows
// the encoder takes, one pass over its pixels; any other bitmap or format is read by QImage. A null
// image when the bytes hold no readable picture, an uncompressed bitmap cut short before its last row,
// or a run-length bitmap whose codes do not paint every pixel.
// Either way the encoder gets the same pixels, and so
// writes the same file.
QImage PictureImage(std::string_view bytes);

} // namespace console::webfront
