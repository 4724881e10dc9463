#pragma once
// Decimal numbers read as std::from_chars reads them, the few digits that most values hold by hand.
#include <string_view>

namespace common {

// A "-" and at most 15 digits, or the digits alone: a whole number that a double holds exactly, read
// by hand with what std::from_chars gives. False for any other text.
bool ReadShortWhole(std::string_view text, double& value);
// The whole text read as one decimal number, as std::from_chars reads it: false where it reads none or
// stops short of the end.
bool ReadDecimal(std::string_view text, double& value);

} // namespace common
