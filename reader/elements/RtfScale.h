#pragma once
// Font sizes inside RTF: the number after every "\fs" (half-points) times a factor, halves to even.
#include <string>
#include <string_view>

namespace reader {

std::string ScaleRtfFontSizes(std::string_view rtf, double factor);

} // namespace reader
