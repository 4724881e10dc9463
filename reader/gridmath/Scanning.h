#pragma once
// Small questions the parser asks about bits of an expression text: is it a number, an angle in
// degree-minute-second form, a name; how many bars and arguments it holds.
#include <optional>
#include <string>
#include <string_view>

namespace reader::gridmath {

// Digits with an optional "." fraction, an optional exponent and an optional leading sign; never ",", never
// the letter "d", at most one "."; ".5" reads as 0.5. A value beyond the double range is no number.
bool IsPlainNumber(std::string_view text);
// The value of a text that passes IsPlainNumber.
double PlainNumberValue(std::string_view text);
// The longest leading part of the text that forms a number, read with "."; 0 when there is none.
double LeadingNumberValue(std::string_view text);

// Removes one leading "+" or "-" and gives the sign it stood for (1 or -1).
int SplitSign(std::string& text);

int CountBars(std::string_view text);

// Arguments of the call whose opening "(" is the text's first character: separators at depth 1, plus 1;
// 1 when the bracket is never closed. Only round brackets count.
int CountArguments(std::string_view text, char separator = ',');

// An angle written as degrees "d", minutes "m" and seconds "s" (lower-case markers).
struct DmsReading {
    bool found = false; // the text is meant as an angle
    double degrees = 0;
    int failure = 0; // 21 for a malformed angle; 22 when the text is no angle
};
DmsReading ParseDMS(std::string_view text);

bool IsValidName(std::string_view text);
bool IsNameStart(std::string_view text);

} // namespace reader::gridmath
