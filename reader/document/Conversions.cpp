/*
 * Turns element values held as text into numbers and flags. The lenient forms take what
 * common::Val makes of the text, while the strict ones go through StrictNumber, which refuses text
 * that is not a number as a whole. Both share the same limits: whole numbers out of range throw,
 * page positions are pulled back to the limit.
 */
#include "reader/document/Conversions.h"

#include "common/text/TagText.h"
#include "common/text/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace reader::convert {

namespace {

std::string Trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n'))
        --e;
    return std::string(s.substr(b, e - b));
}

std::invalid_argument Bad(std::string_view tag, std::string_view content) {
    return std::invalid_argument("Type mismatch: " + std::string(tag) + " holds \"" +
                                 std::string(content.substr(0, 40)) + "\"");
}

double StrictNumber(std::string_view content, std::string_view tag) {
    std::string t = Trim(content);
    // std::from_chars accepts a minus sign but no plus, so a leading "+" is dropped first.
    if (!t.empty() && t[0] == '+')
        t.erase(0, 1);
    double v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The end check refuses trailing text, as in "12px"; isfinite refuses "inf" and "nan", which
    // from_chars reads without an error.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v))
        throw Bad(tag, content);
    return v;
}

float OnPage(double v) {
    const double limit = static_cast<double>(kPageExtent);
    // std::clamp would let a NaN through, as comparisons with it are false, so it becomes 0 here.
    return static_cast<float>(std::isnan(v) ? 0.0 : std::clamp(v, -limit, limit));
}

} // namespace

double Number(std::string_view content) {
    return common::Val(content);
}

float Single(std::string_view content) {
    return OnPage(common::Val(content));
}

int Whole(std::string_view content, std::string_view tag) {
    // Rounding comes before the range check: 2.5 gives 2 and 3.5 gives 4, but 32767.5 becomes
    // 32768 and throws.
    long long v = common::RoundEven(common::Val(content));
    if (v < -32768 || v > 32767)
        throw std::invalid_argument("Overflow: " + std::string(tag));
    return static_cast<int>(v);
}

long Long(std::string_view content, std::string_view tag) {
    long long v = common::RoundEven(common::Val(content));
    // The bounds are spelled out because long is 64 bits wide on some platforms.
    if (v < -2147483648LL || v > 2147483647LL)
        throw std::invalid_argument("Overflow: " + std::string(tag));
    return static_cast<long>(v);
}

std::string NumberAsText(std::string_view content) {
    return common::NumberText(common::Val(content));
}

int StrictWhole(std::string_view content, std::string_view tag) {
    long long v = common::RoundEven(StrictNumber(content, tag));
    if (v < -32768 || v > 32767)
        throw std::invalid_argument("Overflow: " + std::string(tag));
    return static_cast<int>(v);
}

float StrictSingle(std::string_view content, std::string_view tag) {
    return OnPage(StrictNumber(content, tag));
}

bool Flag(std::string_view content) {
    return common::ParseBoolean(content);
}

} // namespace reader::convert
