#pragma once
// Conversions between document bytes (Windows-1252) and what a person sees, and the number and flag
// texts that documents and settings use. Numbers are always written and read with ".".
#include <QColor>
#include <QPalette>
#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace common {
// Stored bytes as the text a person sees. UTF-8 bytes (paths, the programs' texts): QString::fromStdString.
QString FromAnsi(std::string_view bytes);

// Spaces cut from both ends; tabs and line ends stay.
std::string Trim(std::string_view text);
// A-Z in lower case, every other byte as it is, whatever the locale.
std::string Lower(std::string_view text);
// a-z in upper case, every other byte as it is, whatever the locale.
std::string Upper(std::string_view text);
// Lower case with the first letter of every word (after a space) in upper case.
std::string ProperCase(std::string_view text);
// The pieces between "|" separators; a text without "|" is one piece.
std::vector<std::string> SplitBars(std::string_view text);
std::string ToAnsi(const QString& text); // characters outside Windows-1252 become "?"

// Reads the leading number of a text as Val does: blanks skipped, stops at the first character that
// cannot continue a number, 0 when there is none. "&H" hex and "&O" octal are read too.
double Val(std::string_view text);
// The number cut toward zero to a whole number, as a lenient reading takes one: a number past the
// type's range gives the nearest end of it, and no number (NaN) gives 0, never an undefined value.
int TruncatedInt(double value);
long long TruncatedInt64(double value);
// The number as a single-precision float the same way: past float's range the nearest end of it, NaN 0.
float NearestSingle(double value);
// Val of the text, so cut to an int.
inline int ValInt(std::string_view text) {
    return TruncatedInt(Val(text));
}
// Whole-number conversion of a double, ties to even (banker's rounding).
long long RoundEven(double value);
int CInt(double value);  // RoundEven with range check: throws std::overflow_error outside 16-bit range
long CLng(double value); // throws std::overflow_error outside 32-bit range

// "True"/"False".
std::string BoolText(bool value);
// "-1"/"0": the whole-number form of a Boolean that tables and some settings keep.
std::string FlagText(bool value);
// Reads "True"/"False" (any case), "-1"/"0"/"1" and numbers; anything non-zero or "true" is true.
bool ReadFlag(std::string_view text);
// Strict reading: "True"/"False" in any case, or a whole text that is a number (0 is false, any other
// number true). Anything else is no Boolean: std::nullopt.
std::optional<bool> ToBoolean(std::string_view text);

// The shortest decimal text with at most 7 significant digits, "." as the separator: 8.25, 10.5, 0.1, 1E+20.
// Other counts of digits are asked for by the callers that write doubles (15: 66.6666666666667).
std::string NumberText(double value, int significantDigits = 7);
// The longest text NumberText gives.
constexpr std::size_t kNumberTextLength = 32;
// The same text written into `out`, which holds kNumberTextLength characters; gives how many it wrote.
std::size_t WriteNumberText(char* out, double value, int significantDigits = 7);
// Decimal text of an integer.
std::string IntText(long long value);

// Twips: 15 to a pixel.
constexpr int TwipsPerPixel = 15;
inline int PixelsToTwips(double px) {
    return static_cast<int>(px * TwipsPerPixel);
}
inline double TwipsToPixels(double twips) {
    return twips / TwipsPerPixel;
}

// Colours are signed integers in BGR order (&HBBGGRR); negative values from 0x80000000 name system colours.
QColor ColorFromOle(long long value, const QPalette& palette = QPalette());
long long ColorToOle(const QColor& color);

} // namespace common
