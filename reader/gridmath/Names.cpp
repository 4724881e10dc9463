/*
 * Turns the words of an expression into codes and values by linear search of fixed tables:
 * operator symbols and function names become codes, operands that name a constant or carry a unit
 * become numbers. FunctionCode and IsInList ignore case, but the constant and unit tables are
 * compared exactly, because case tells their entries apart. The two operand readers answer a
 * mismatch by leaving found false, so that the parser can try its next reading.
 */
#include "reader/gridmath/Names.h"

#include "reader/gridmath/Calendar.h"
#include "reader/gridmath/Scanning.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

namespace reader::gridmath {

namespace {

// Changes only the ASCII letters and ignores the locale, so other bytes pass through as they are.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Lengths are compared first, so "atan" does not match the beginning of "atanh".
bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

struct NamedCode {
    std::string_view name; // lower case
    int code;
};

// Names may share a code: "atn" and "atan" are both 8, "!" and "fact" both 30. Functions of three
// or more arguments and list functions must stay above kFirstMultiCode, the others below it. A new
// function also needs its name in one of the word lists of Names.h, or the parser refuses it
// before a bracket.
constexpr NamedCode kCodes[] = {
    {"+", 0},
    {"-", 1},
    {"*", 2},
    {"/", 3},
    {"%", 4},
    {"\\", 5},
    {"^", 6},
    {"!", 30},
    {">", 36},
    {">=", 37},
    {"=>", 37},
    {"<", 38},
    {"<=", 39},
    {"=<", 39},
    {"=", 40},
    {"<>", 41},
    {"@right", -2},
    {"abs", 7},
    {"atn", 8},
    {"atan", 8},
    {"cos", 9},
    {"exp", 12},
    {"fix", 13},
    {"int", 14},
    {"ln", 15},
    {"log", 16},
    {"rnd", 17},
    {"sgn", 18},
    {"sin", 11},
    {"sqr", 19},
    {"cbr", 65},
    {"tan", 20},
    {"acos", 21},
    {"asin", 22},
    {"cosh", 23},
    {"sinh", 24},
    {"tanh", 25},
    {"acosh", 26},
    {"asinh", 27},
    {"atanh", 28},
    {"fact", 30},
    {"not", 44},
    {"erf", 46},
    {"gamma", 47},
    {"gammaln", 48},
    {"digamma", 49},
    {"zeta", 51},
    {"ei", 52},
    {"airya", 99},
    {"airyb", 100},
    {"csc", 53},
    {"sec", 54},
    {"cot", 55},
    {"acsc", 56},
    {"asec", 57},
    {"acot", 58},
    {"csch", 59},
    {"sech", 60},
    {"coth", 61},
    {"acsch", 62},
    {"asech", 63},
    {"acoth", 64},
    {"dec", 67},
    {"rad", 68},
    {"deg", 69},
    {"grad", 71},
    {"neg", 75},
    {"si", 81},
    {"ci", 82},
    {"fresnels", 83},
    {"fresnelc", 84},
    {"j0", 89},
    {"y0", 90},
    {"i0", 92},
    {"k0", 91},
    {"psi", 49},
    {"year", 150},
    {"month", 151},
    {"day", 152},
    {"hour", 153},
    {"minute", 154},
    {"second", 155},
    {"comb", 31},
    {"mod", 29},
    {"and", 42},
    {"or", 43},
    {"xor", 45},
    {"beta", 50},
    {"root", 66},
    {"round", 70},
    {"nand", 72},
    {"nor", 73},
    {"nxor", 74},
    {"perm", 76},
    {"logn", 77},
    {"dpoisson", 78},
    {"cpoisson", 79},
    {"ein", 80},
    {"besseli", 87},
    {"besselj", 85},
    {"besselk", 88},
    {"bessely", 86},
    {"gammai", 94},
    {"polyle", 95},
    {"polyhe", 97},
    {"polych", 98},
    {"polyla", 96},
    {"elli1", 101},
    {"elli2", 102},
    {"wtri", 103},
    {"wsqr", 104},
    {"wsaw", 105},
    {"wraise", 106},
    {"wparab", 107},
    {"step", 108},
    {"dnorm", 201},
    {"cnorm", 202},
    {"dbinom", 203},
    {"cbinom", 204},
    {"betai", 206},
    {"clip", 207},
    {"wrect", 208},
    {"wtrapez", 209},
    {"wlin", 210},
    {"wpulse", 211},
    {"wsteps", 212},
    {"wexp", 213},
    {"wexpb", 214},
    {"wpulsef", 215},
    {"wripple", 216},
    {"dateserial", 220},
    {"timeserial", 221},
    {"hypgeom", 205},
    {"wring", 217},
    {"wam", 218},
    {"wfm", 219},
    {"max", 302},
    {"min", 301},
    {"sum", 303},
    {"mean", 304},
    {"meanq", 305},
    {"meang", 306},
    {"var", 307},
    {"varp", 308},
    {"stdev", 309},
    {"stdevp", 310},
    {"mcm", 312},
    {"mcd", 311},
    {"lcm", 312},
    {"gcd", 311},
};

struct Constant {
    std::string_view name;
    double mantissa;
    int exponent; // the value is mantissa times 10 to this power
};

// The search is exact: "g" (9.80665) and "G" (6.672e-11) are two different constants.
constexpr Constant kConstants[] = {
    {"pi", kPi, 0},
    {"PI", kPi, 0},
    {"pi2", kPi / 2, 0},
    {"pi3", kPi / 3, 0},
    {"pi4", kPi / 4, 0},
    {"e", 2.71828182845905, 0},
    {"eu", 0.577215664901533, 0},
    {"phi", 1.61803398874989, 0},
    {"g", 9.80665, 0},
    {"G", 6.672, -11},
    {"R", 8.31451, 0},
    {"eps", 8.854187817, -12},
    {"mu", 12.566370614, -7},
    {"c", 2.99792458, 8},
    {"q", 1.60217733, -19},
    {"me", 9.1093897, -31},
    {"mp", 1.6726231, -27},
    {"mn", 1.6749286, -27},
    {"K", 1.380658, -23},
    {"h", 6.6260755, -34},
    {"A", 6.0221367, 23},
};

// ReadUnitNumber strips a prefix letter from symbols of two or more characters before it searches
// here, so a longer symbol that begins with such a letter would not be found whole.
constexpr std::string_view kUnitSymbols[] = {"s", "Hz", "m", "g",   "rad", "Rad", "RAD", "S",  "V",
                                             "A", "W",  "F", "bar", "Pa",  "Nm",  "Ohm", "ohm"};

constexpr char kMicroSign = '\xB5'; // the micro sign of the single-byte document text

// Exponent of a decimal prefix, or nothing.
bool PrefixExponent(char c, int& exponent) {
    switch (c) {
    case 'p':
        exponent = -12;
        return true;
    case 'n':
        exponent = -9;
        return true;
    case 'u':
    case kMicroSign:
        exponent = -6;
        return true;
    case 'm':
        exponent = -3;
        return true;
    case 'c':
        exponent = -2;
        return true;
    case 'k':
        exponent = 3;
        return true;
    case 'M':
        exponent = 6;
        return true;
    case 'G':
        exponent = 9;
        return true;
    case 'T':
        exponent = 12;
        return true;
    default:
        // exponent keeps its old value, so the caller has to supply the one for no prefix.
        return false;
    }
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigitChar(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

// The first match in table order wins. An empty name matches nothing and gets kUnknownCode.
int FunctionCode(std::string_view name) {
    for (const NamedCode& n : kCodes)
        if (EqualNoCase(n.name, name))
            return n.code;
    return kUnknownCode;
}

bool IsInList(std::string_view word, std::string_view list) {
    // A word never matches part of a list word: compare whole blank-separated words.
    size_t i = 0;
    while (i < list.size()) {
        while (i < list.size() && list[i] == ' ')
            ++i;
        size_t j = i;
        while (j < list.size() && list[j] != ' ')
            ++j;
        // After trailing blanks j equals i, and the empty rest is not taken for a word.
        if (j > i && EqualNoCase(list.substr(i, j - i), word))
            return !word.empty();
        i = j;
    }
    return false;
}

// Parser and plan recognise comparisons by this test of the name, so both spellings, "<=" and
// "=<", have to be listed.
bool IsComparisonName(std::string_view name) {
    return name == ">" || name == "<" || name == "=" || name == "<=" || name == ">=" || name == "<>" ||
           name == "=<" || name == "=>";
}

ConstantReading ReadConstant(std::string_view text) {
    ConstantReading r;
    std::string_view name;
    // Only pi may stand without "#"; other text without it is left to the caller's later readings.
    if (EqualNoCase(text, "pi"))
        name = text;
    else if (!text.empty() && text.back() == '#')
        name = text.substr(0, text.size() - 1);
    else
        return r;
    // Set before the search: text ending in "#" counts as a constant even when its name is not
    // known, and the caller then reports that name instead of making a variable of it.
    r.found = true;
    for (const Constant& c : kConstants) {
        if (c.name == name) {
            r.value = c.exponent == 0 ? c.mantissa : c.mantissa * std::pow(10.0, c.exponent);
            return r;
        }
    }
    std::string upper(name);
    std::transform(upper.begin(), upper.end(), upper.begin(), Upper);
    // Unlike the table names, these three are accepted in any case. The clock is read now, and the
    // parser stores the result in the operand as an ordinary number.
    if (upper == "DATE") {
        r.value = CurrentDateNumber();
        return r;
    }
    if (upper == "TIME") {
        r.value = CurrentTimeNumber();
        return r;
    }
    if (upper == "NOW") {
        r.value = CurrentDateNumber() + CurrentTimeNumber();
        return r;
    }
    r.unknown = true;
    return r;
}

// Splits the text at the first character that cannot belong to the number. "12.5km" gives 12.5 and
// "km"; the prefix k means 10 to the power 3 and "m" is in the unit table, so the value is 12500.
UnitReading ReadUnitNumber(std::string_view text) {
    UnitReading r;
    size_t unitStart = std::string_view::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigitChar(c) || c == '+' || c == '-' || c == '.')
            continue;
        // An E before a digit or sign belongs to the number, so "2E3m" splits into "2E3" and "m";
        // any other E starts the unit.
        if (c == 'E' || c == 'e') {
            const char next = i + 1 < text.size() ? text[i + 1] : '\0';
            if (next == '+' || next == '-' || IsDigitChar(next))
                continue;
            unitStart = i;
            break;
        }
        if (IsAsciiLetter(c) || c == '_' || c == kMicroSign) {
            unitStart = i;
            break;
        }
        return r;
    }
    // Without a unit the text is no unit number, and with a leading letter it can only be a name.
    if (unitStart == std::string_view::npos || unitStart == 0)
        return r;

    const double number = LeadingNumberValue(text.substr(0, unitStart));
    std::string_view symbol = text.substr(unitStart);
    int exponent = 0;
    // The size test keeps a single letter as the unit itself: "5m" gives 5, while "5mm" gives
    // 0.005.
    if (symbol.size() >= 2 && PrefixExponent(symbol.front(), exponent))
        symbol.remove_prefix(1);
    else
        exponent = 0;
    if (std::find(std::begin(kUnitSymbols), std::end(kUnitSymbols), symbol) == std::end(kUnitSymbols))
        return r;
    const double scale = std::pow(10.0, exponent);
    r.found = true;
    // Grams are converted to kilograms: "5g" gives 0.005 and "5kg" gives 1000 * 0.005 = 5.
    r.value = symbol == "g" ? scale * (number * 0.001) : scale * number;
    return r;
}

} // namespace reader::gridmath
