/*
 * Reads text as numbers and Booleans under strict rules that throw ValueError, and refuses values
 * holding characters reserved for tag text. The strict number readers all go through
 * StrictNumberOrNothing, which wants the whole text to be one number; RoundedInt16 takes Val's
 * lenient reading and fails on range alone.
 */
#include "common/text/ValueRules.h"

#include "common/text/DecimalText.h"
#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace common {

// Blanks and tabs around the number are dropped, then one leading "+"; empty or blank text gives
// nothing.
std::optional<double> StrictNumberOrNothing(std::string_view text) {
    std::size_t a = text.find_first_not_of(" \t");
    if (a == std::string_view::npos)
        return std::nullopt;
    std::size_t b = text.find_last_not_of(" \t");
    std::string_view t = text.substr(a, b - a + 1);
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    double value = 0;
    if (t.empty() || !common::ReadDecimal(t, value))
        return std::nullopt;
    return value;
}

double StrictNumber(std::string_view text) {
    const std::optional<double> value = StrictNumberOrNothing(text);
    if (!value)
        throw ValueError("Type mismatch");
    return *value;
}

float StrictSingle(std::string_view text) {
    const double v = StrictNumber(text);
    // Tested before the cast, since converting a double beyond float's range is undefined.
    if (std::fabs(v) > 3.402823e38)
        throw ValueError("Overflow");
    return static_cast<float>(v);
}

int StrictInt16(std::string_view text) {
    // Rounding comes before the range test, ties going to even: "2.5" gives 2, while "32767.5"
    // becomes 32768 and overflows.
    const long long v = RoundEven(StrictNumber(text));
    if (v < -32768 || v > 32767)
        throw ValueError("Overflow");
    return static_cast<int>(v);
}

long StrictInt32(std::string_view text) {
    const long long v = RoundEven(StrictNumber(text));
    if (v < -2147483648LL || v > 2147483647LL)
        throw ValueError("Overflow");
    return static_cast<long>(v);
}

bool StrictBoolean(std::string_view text) {
    const std::optional<bool> b = ToBoolean(text);
    if (!b)
        throw ValueError("Type mismatch");
    return *b;
}

// "42" gives 4; a leading blank is a type mismatch, as the one character read is then blank.
int FirstCharInt16(std::string_view text) {
    if (text.empty())
        throw ValueError("Type mismatch");
    return StrictInt16(text.substr(0, 1));
}

// "12abc" gives 12 and empty text 0.
int RoundedInt16(std::string_view text) {
    const long long v = RoundEven(Val(text));
    if (v < -32768 || v > 32767)
        throw ValueError("Overflow");
    return static_cast<int>(v);
}

// "a<b" breaks it, but "a < b" and a "<" at the very end do not.
bool BreaksTagText(std::string_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '<')
            continue;
        // Tag names are ASCII; std::isalpha would answer by the locale for bytes above 127.
        const unsigned char next = static_cast<unsigned char>(text[i + 1]);
        if ((next >= 'A' && next <= 'Z') || (next >= 'a' && next <= 'z') || next == '/' || next == '@')
            return true;
    }
    return false;
}

std::string ReservedCharacterMessage(char c) {
    return std::string("The character, ''") + c + "'',  is reserved. Please substitute it with another one.";
}

// True means refused, with the user already told. In a cell entry "|" is looked for first, so it
// is the one named when both are present.
bool RefuseReservedValue(std::string_view value, bool cellEntry) {
    char reserved = 0;
    if (cellEntry && value.find('|') != std::string_view::npos)
        reserved = '|';
    else if (BreaksTagText(value))
        reserved = '<';
    if (!reserved)
        return false;
    MsgBox(FromAnsi(ReservedCharacterMessage(reserved)), MsgButtons::OK, MsgIcon::Information,
           "Reserved Character.");
    return true;
}

} // namespace common
