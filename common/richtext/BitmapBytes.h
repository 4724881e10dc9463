#pragma once
// A picture as the bytes of a Windows bitmap file, the form pages and backgrounds keep pictures in.
#include <QImage>
#include <string>

namespace common {

// Empty for a null picture or one that cannot be written.
std::string BitmapBytes(const QImage& image);

} // namespace common
