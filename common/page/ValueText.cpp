/*
 * Converts the text of a described value into a float, whole number, truth or string, and back
 * into text. Each TakeValue overload picks a parser by codec and assigns only from its finished
 * result, so a parser that throws leaves the old value standing. Unread returns before any
 * parsing. ValueText returns an owned string, while ValueChars writes numbers into its own buffer.
 */
#include "common/page/ValueText.h"

#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/text/ValueRules.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace common::page {
namespace {

double Number(std::string_view text, Codec codec) {
    switch (codec) {
    case Codec::Strict:
        return common::StrictNumber(text);
    case Codec::Rounded:
        return common::RoundedInt16(text);
    default:
        return common::Val(text);
    }
}

// NaN is replaced first because std::clamp would pass it through; an infinity ends at plus or
// minus kPageExtent.
float OnPage(double v) {
    const double limit = static_cast<double>(kPageExtent);
    return static_cast<float>(std::isnan(v) ? 0.0 : std::clamp(v, -limit, limit));
}

bool Blank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

} // namespace

void TakeValue(std::string& value, std::string_view text, Codec codec) {
    if (codec != Codec::Unread)
        value.assign(text);
}

void TakeValue(float& value, std::string_view text, Codec codec) {
    if (codec == Codec::Unread)
        return;
    if (codec == Codec::OnPage)
        value = OnPage(common::Val(text));
    else if (codec == Codec::StrictOnPage)
        value = OnPage(common::StrictNumber(text));
    else
        value = codec == Codec::Strict ? common::StrictSingle(text) : common::NearestSingle(Number(text, codec));
}

void TakeValue(long long& value, std::string_view text, Codec codec) {
    switch (codec) {
    case Codec::Unread:
        return;
    case Codec::Truth:
        value = common::StrictBoolean(text) ? -1 : 0;
        return;
    case Codec::Strict:
        value = common::StrictInt32(text);
        return;
    case Codec::Strict16:
        value = common::StrictInt16(text);
        return;
    // A rounded result outside 16 bits becomes 0, not the nearest limit: 40000 is stored as 0 here
    // but as 32767 under Clamped16.
    case Codec::Leading16: {
        const long long whole = common::RoundEven(common::Val(text));
        value = whole < -32768 || whole > 32767 ? 0 : whole;
        return;
    }
    case Codec::Clamped16:
        if (Blank(text))
            throw common::ValueError("Type mismatch");
        value = std::clamp<long long>(common::RoundEven(common::Val(text)), -32768, 32767);
        return;
    case Codec::Leading32:
        value = common::CLng(common::Val(text));
        return;
    case Codec::Nonzero:
        value = common::Val(text) != 0.0 ? -1 : 0;
        return;
    default:
        value = common::RoundEven(Number(text, codec));
    }
}

// Empty text is where the codecs differ: Shown gives true, TruthOrFalse gives false, and
// TruthIfAny keeps the value already there.
void TakeValue(bool& value, std::string_view text, Codec codec) {
    switch (codec) {
    case Codec::Unread:
        return;
    case Codec::Shown:
        value = text.empty() || common::ParseBoolean(text);
        return;
    case Codec::TruthIfAny:
        if (!text.empty())
            value = common::StrictBoolean(text);
        return;
    case Codec::TruthOrFalse:
        value = !text.empty() && common::StrictBoolean(text);
        return;
    default:
        value = common::StrictBoolean(text);
    }
}

std::string ValueText(const std::string& value) {
    return value;
}
std::string ValueText(float value) {
    return common::NumberText(value);
}
std::string ValueText(long long value) {
    return std::to_string(value);
}
std::string ValueText(bool value) {
    return common::BoolText(value);
}

// The writer's result is the length, and text_ views this object's own digits_, so a copied object
// would point into the other one's buffer.
ValueChars::ValueChars(float value) : text_(digits_, common::WriteNumberText(digits_, value)) {
    static_assert(sizeof digits_ >= common::kNumberTextLength);
}
// The longest 64-bit value takes 20 characters with its sign, so 32 always suffice and the error
// code needs no check.
ValueChars::ValueChars(long long value)
    : text_(digits_,
            static_cast<std::size_t>(std::to_chars(digits_, digits_ + sizeof digits_, value).ptr - digits_)) {
}

} // namespace common::page
