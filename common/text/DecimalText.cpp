/*
 * Reads short whole numbers by hand and leaves every other text to std::from_chars; `value` is
 * written only on success.
 */
#include "common/text/DecimalText.h"

#include <charconv>

namespace common {

bool ReadShortWhole(std::string_view text, double& value) {
    const bool negative = !text.empty() && text.front() == '-';
    const std::size_t digits = text.size() - (negative ? 1 : 0);
    // Fifteen digits stay below 2^53, so the conversion to double is exact.
    if (digits == 0 || digits > 15)
        return false;
    long long whole = 0;
    for (std::size_t i = negative ? 1 : 0; i < text.size(); ++i) {
        // Characters below '0' wrap to huge values, so one comparison rejects both sides.
        const unsigned digit = static_cast<unsigned char>(text[i]) - static_cast<unsigned>('0');
        if (digit > 9)
            return false;
        whole = whole * 10 + static_cast<long long>(digit);
    }
    // Negated as a double, so that "-0" keeps its sign.
    value = negative ? -static_cast<double>(whole) : static_cast<double>(whole);
    return true;
}

bool ReadDecimal(std::string_view text, double& value) {
    if (ReadShortWhole(text, value))
        return true;
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size())
        return false;
    value = v;
    return true;
}

} // namespace common
