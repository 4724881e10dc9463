#pragma once
// Strict conversions of typed and stored values, and the rule that keeps typed values from breaking
// the tag text that every reader parses. Conversions throw ValueError: "Type mismatch" for a text that
// is no number, "Overflow" for a number outside the target's range.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace common {

class ValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole text, blanks around it allowed, must be a number ("." as the decimal point).
double StrictNumber(std::string_view text);
// The same reading without the throw, for a reader that takes a text that is no number as "nothing".
std::optional<double> StrictNumberOrNothing(std::string_view text);
float StrictSingle(std::string_view text);
int StrictInt16(std::string_view text);  // rounded, ties to even
long StrictInt32(std::string_view text); // rounded, ties to even
// "True"/"False" in any case or a number; anything else throws.
bool StrictBoolean(std::string_view text);
// The first character of the text as a 16-bit number ("1 - Inset" gives 1).
int FirstCharInt16(std::string_view text);
// Val of the text rounded to a 16-bit whole number (ties to even); throws Overflow outside the range.
int RoundedInt16(std::string_view text);

// True when the text holds a "<" directly followed by a letter, "/" or "@": the start of a tag or of a
// control-group marker. "a < b" and "x<5" do not.
bool BreaksTagText(std::string_view text);

// The message that refuses a reserved character.
std::string ReservedCharacterMessage(char c);
// Shows the refusal when `value` would break the tag text, or, with `cellEntry`, holds the list
// separator "|"; true when the value was refused.
bool RefuseReservedValue(std::string_view value, bool cellEntry = false);

} // namespace common
