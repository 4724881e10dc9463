#pragma once
// How the values of a page text's element blocks are read. The strict forms throw
// std::invalid_argument (with the tag's name) so that an element with a bad value is left out.
// Numbers use "." whatever the locale.
#include <string>
#include <string_view>

namespace reader::convert {

// Positions and lengths on a page (pixels) are limited to this many either way, so that a damaged
// page cannot carry a coordinate past what the surface's integer geometry holds at any zoom.
inline constexpr long kPageExtent = 1000000;

double Number(std::string_view content); // leading number, 0 when none; never fails
float Single(std::string_view content);  // a page position or length: limited to kPageExtent
int Whole(std::string_view content, std::string_view tag); // 16-bit, halves to even
long Long(std::string_view content, std::string_view tag); // 32-bit
std::string NumberAsText(std::string_view content);        // shortest decimal form
int StrictWhole(std::string_view content, std::string_view tag);
float StrictSingle(std::string_view content, std::string_view tag); // limited like Single
bool Flag(std::string_view content); // false only for "false", "f", "0"

} // namespace reader::convert
