#include "common/text/Text.h"

#include "common/text/DecimalText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace common {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80-0x9F. The five bytes it leaves undefined map to
// the C1 control of the same value, so every byte survives a round trip.
constexpr std::array<char16_t, 32> kHighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char AnsiByteFor(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    for (std::size_t i = 0; i < kHighTable.size(); ++i)
        if (kHighTable[i] == cp)
            return static_cast<char>(0x80 + i);
    return '?';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// "&H"/"&O" numbers read like the 16- and 32-bit integers they name: &HFFFF is -1, &H8000000F is
// the negative system-colour value.
double RadixValue(const std::string& digits, int base) {
    if (digits.empty())
        return 0;
    std::uint64_t v = 0;
    for (char c : digits) {
        int d = (c >= '0' && c <= '9') ? c - '0' : (c | 0x20) - 'a' + 10;
        v = v * base + d;
        if (v > 0xFFFFFFFFull)
            return static_cast<double>(v); // too wide for either integer type: keep the plain value
    }
    if (v <= 0xFFFF)
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

std::string_view TrimBlanks(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
        t.remove_suffix(1);
    return t;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

// The whole text (blanks around it aside) is one decimal number.
std::optional<double> WholeNumber(std::string_view text) {
    text = TrimBlanks(text);
    if (text.empty())
        return std::nullopt;
    if (text.front() == '+')
        text.remove_prefix(1);
    double v = 0;
    if (!ReadDecimal(text, v))
        return std::nullopt;
    return v;
}

} // namespace

QString FromAnsi(std::string_view bytes) {
    // Outside 0x80-0x9F Windows-1252 is Latin-1, so the rest of the bytes are their own code points.
    QString out = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t b = out.at(i).unicode();
        if (b >= 0x80 && b <= 0x9F)
            out[i] = QChar(kHighTable[b - 0x80]);
    }
    return out;
}

std::string Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string ProperCase(std::string_view text) {
    std::string out = Lower(text);
    bool start = true;
    for (char& c : out) {
        if (start && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        start = c == ' ';
    }
    return out;
}

std::string ToAnsi(const QString& text) {
    // Read unit by unit: a pair of surrogates is one character beyond the code page, as is a lone one.
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    const QChar* at = text.constData();
    const QChar* const end = at + text.size();
    for (; at < end; ++at) {
        const char16_t unit = at->unicode();
        if (unit < 0x80) {
            out.push_back(static_cast<char>(unit));
            continue;
        }
        if (at->isHighSurrogate() && at + 1 < end && at[1].isLowSurrogate())
            ++at;
        out.push_back(AnsiByteFor(unit));
    }
    return out;
}

double Val(std::string_view text) {
    std::size_t i = 0;
    auto skip = [&] {
        while (i < text.size() && IsBlank(text[i]))
            ++i;
    };
    skip();
    if (i + 1 < text.size() && text[i] == '&') {
        char r = static_cast<char>(text[i + 1] | 0x20);
        if (r == 'h' || r == 'o') {
            i += 2;
            std::string digits;
            for (;; ++i) {
                skip();
                if (i >= text.size())
                    break;
                char c = text[i];
                bool ok =
                    r == 'h' ? std::isxdigit(static_cast<unsigned char>(c)) != 0 : (c >= '0' && c <= '7');
                if (!ok)
                    break;
                digits.push_back(c);
            }
            return RadixValue(digits, r == 'h' ? 16 : 8);
        }
    }
    // Mostly the number is a few digits that end the text or stand before a character that cannot go on
    // with it: those are read as they stand. Blanks within a number or an exponent take the long way.
    {
        std::size_t j = i < text.size() && (text[i] == '-' || text[i] == '+') ? i + 1 : i;
        const std::size_t first = j;
        while (j < text.size() && IsDigit(text[j]))
            ++j;
        const char stop = j < text.size() ? static_cast<char>(text[j] | 0x20) : '\0';
        if (j > first &&
            (j == text.size() || (!IsBlank(text[j]) && stop != '.' && stop != 'e' && stop != 'd'))) {
            double v = 0;
            if (ReadShortWhole(text.substr(first, j - first), v))
                return text[i] == '-' ? -v : v;
        }
    }
    // Collect sign, digits, one point and an exponent, dropping blanks as they come.
    std::string number;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        if (text[i] == '-')
            number.push_back('-');
        ++i;
    }
    bool digits = false, point = false;
    for (;; ++i) {
        skip();
        if (i >= text.size())
            break;
        char c = text[i];
        if (IsDigit(c)) {
            number.push_back(c);
            digits = true;
        } else if (c == '.' && !point) {
            number.push_back(c);
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0;
    if (i < text.size()) {
        char e = static_cast<char>(text[i] | 0x20);
        if (e == 'e' || e == 'd') {
            std::size_t j = i + 1;
            std::string exponent = "e";
            while (j < text.size() && IsBlank(text[j]))
                ++j;
            if (j < text.size() && (text[j] == '-' || text[j] == '+'))
                exponent.push_back(text[j++]);
            bool expDigits = false;
            for (; j < text.size(); ++j) {
                if (IsBlank(text[j]))
                    continue;
                if (!IsDigit(text[j]))
                    break;
                exponent.push_back(text[j]);
                expDigits = true;
            }
            if (expDigits)
                number += exponent;
        }
    }
    // The magnitude is read alone so that an overflow can be given its sign.
    const bool negative = number.front() == '-';
    const char* first = number.data() + (negative ? 1 : 0);
    double v = 0;
    const std::errc ec = std::from_chars(first, number.data() + number.size(), v).ec;
    if (ec == std::errc::result_out_of_range)
        v = number.find("e-") != std::string::npos ? 0.0 : std::numeric_limits<double>::infinity();
    else if (ec != std::errc())
        return 0;
    return negative ? -v : v;
}

namespace {
template <class T> T Truncated(double value) {
    if (std::isnan(value))
        return 0;
    // Both ends are powers of two, so the doubles compared against are exact.
    constexpr double kLow = static_cast<double>(std::numeric_limits<T>::min());
    if (value < kLow)
        return std::numeric_limits<T>::min();
    if (value >= -kLow)
        return std::numeric_limits<T>::max();
    return static_cast<T>(value);
}
} // namespace

int TruncatedInt(double value) {
    return Truncated<int>(value);
}

long long TruncatedInt64(double value) {
    return Truncated<long long>(value);
}

float NearestSingle(double value) {
    constexpr double kMax = std::numeric_limits<float>::max();
    return std::isnan(value) ? 0.0f : static_cast<float>(std::clamp(value, -kMax, kMax));
}

long long RoundEven(double value) {
    if (std::isnan(value))
        return 0;
    constexpr double kMax = 9.2233720368547748e18; // first double past the long long range
    if (value >= kMax)
        return std::numeric_limits<long long>::max();
    if (value <= -kMax)
        return std::numeric_limits<long long>::min();
    double lower = std::floor(value);
    double diff = value - lower;
    double result = lower;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(lower, 2.0) != 0.0))
        result = lower + 1;
    return static_cast<long long>(result);
}

int CInt(double value) {
    if (std::isnan(value))
        throw std::overflow_error("Overflow");
    long long r = RoundEven(value);
    if (r < std::numeric_limits<std::int16_t>::min() || r > std::numeric_limits<std::int16_t>::max())
        throw std::overflow_error("Overflow");
    return static_cast<int>(r);
}

long CLng(double value) {
    if (std::isnan(value))
        throw std::overflow_error("Overflow");
    long long r = RoundEven(value);
    if (r < std::numeric_limits<std::int32_t>::min() || r > std::numeric_limits<std::int32_t>::max())
        throw std::overflow_error("Overflow");
    return static_cast<long>(r);
}

std::string BoolText(bool value) {
    return value ? "True" : "False";
}

std::string FlagText(bool value) {
    return value ? "-1" : "0";
}

bool ReadFlag(std::string_view text) {
    std::string_view t = TrimBlanks(text);
    if (EqualsNoCase(t, "true"))
        return true;
    if (EqualsNoCase(t, "false"))
        return false;
    return Val(t) != 0;
}

std::optional<bool> ToBoolean(std::string_view text) {
    std::string_view t = TrimBlanks(text);
    if (EqualsNoCase(t, "true"))
        return true;
    if (EqualsNoCase(t, "false"))
        return false;
    if (auto v = WholeNumber(t))
        return *v != 0;
    return std::nullopt;
}

std::string NumberText(double value, int significantDigits) {
    char text[kNumberTextLength];
    return std::string(text, WriteNumberText(text, value, significantDigits));
}

std::size_t WriteNumberText(char* out, double value, int significantDigits) {
    const auto written = [out](std::string_view text) {
        text.copy(out, text.size());
        return text.size();
    };
    const int precision = significantDigits < 1 ? 1 : (significantDigits > 17 ? 17 : significantDigits);
    if (std::isnan(value))
        return written("NaN");
    if (std::isinf(value))
        return written(value < 0 ? "-Infinity" : "Infinity");
    if (value == 0)
        return written("0");
    // A whole number of no more digits than asked for is written as it stands: most numbers a page
    // writes are whole pixels, places and flags.
    static constexpr double kPowersOfTen[] = {1e0, 1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,
                                              1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17};
    if (std::fabs(value) < kPowersOfTen[precision] && std::trunc(value) == value) {
        const auto [wholeEnd, wholeError] =
            std::to_chars(out, out + kNumberTextLength, static_cast<long long>(value));
        (void)wholeError;
        return static_cast<std::size_t>(wholeEnd - out);
    }
    // The significant digits in scientific form, then laid out by hand so that no locale reaches it;
    // in buffers of their own, as this runs for every number a page or a report writes.
    char sci[40];
    const auto [end, ec] =
        std::to_chars(sci, sci + sizeof sci, std::fabs(value), std::chars_format::scientific, precision - 1);
    if (ec != std::errc())
        return written("0");
    const std::string_view text(sci, static_cast<std::size_t>(end - sci)); // d.dddddde[+-]xx
    const std::size_t e = text.find('e');
    int exponent = 0;
    {
        const char* at = sci + e + 1;
        const bool negative = at < end && *at == '-';
        if (at < end && (*at == '-' || *at == '+'))
            ++at;
        for (; at < end; ++at)
            exponent = exponent * 10 + (*at - '0');
        if (negative)
            exponent = -exponent;
    }
    // The first digit and those after the point, without the trailing zeros.
    char digits[40];
    std::size_t count = 0;
    digits[count++] = sci[0];
    // One significant digit has no point after it.
    const std::string_view rest = e > 2 ? text.substr(2, e - 2) : std::string_view();
    rest.copy(digits + count, rest.size());
    count += rest.size();
    while (count > 1 && digits[count - 1] == '0')
        --count;

    // At most a sign, 17 digits, a point and an exponent of four places: within kNumberTextLength.
    std::size_t n = 0;
    auto put = [&](std::string_view part) {
        part.copy(out + n, part.size());
        n += part.size();
    };
    const std::string_view all(digits, count);
    if (value < 0)
        out[n++] = '-';
    if (exponent >= precision || exponent < -4) {
        put(all.substr(0, 1));
        if (count > 1) {
            out[n++] = '.';
            put(all.substr(1));
        }
        put(exponent < 0 ? "E-" : "E+");
        const int magnitude = std::abs(exponent);
        if (magnitude < 10)
            out[n++] = '0';
        const auto [exponentEnd, exponentError] = std::to_chars(out + n, out + kNumberTextLength, magnitude);
        (void)exponentError;
        n = static_cast<std::size_t>(exponentEnd - out);
    } else if (exponent < 0) {
        put("0.");
        for (int i = 0; i < -exponent - 1; ++i)
            out[n++] = '0';
        put(all);
    } else {
        const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
        if (count <= whole) {
            put(all);
            for (std::size_t i = count; i < whole; ++i)
                out[n++] = '0';
        } else {
            put(all.substr(0, whole));
            out[n++] = '.';
            put(all.substr(whole));
        }
    }
    return n;
}

std::string IntText(long long value) {
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

namespace {

// Windows system colour indices, in order, with the palette role that plays the same part here.
struct SystemColour {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};
constexpr std::array<SystemColour, 31> kSystemColours = {{
    {QPalette::Active, QPalette::Button},            // 0 scroll bar
    {QPalette::Active, QPalette::Window},            // 1 desktop background
    {QPalette::Active, QPalette::Highlight},         // 2 active caption
    {QPalette::Inactive, QPalette::Highlight},       // 3 inactive caption
    {QPalette::Active, QPalette::Window},            // 4 menu
    {QPalette::Active, QPalette::Base},              // 5 window
    {QPalette::Active, QPalette::Shadow},            // 6 window frame
    {QPalette::Active, QPalette::WindowText},        // 7 menu text
    {QPalette::Active, QPalette::Text},              // 8 window text
    {QPalette::Active, QPalette::HighlightedText},   // 9 caption text
    {QPalette::Active, QPalette::Window},            // 10 active border
    {QPalette::Inactive, QPalette::Window},          // 11 inactive border
    {QPalette::Active, QPalette::Dark},              // 12 application workspace
    {QPalette::Active, QPalette::Highlight},         // 13 highlight
    {QPalette::Active, QPalette::HighlightedText},   // 14 highlight text
    {QPalette::Active, QPalette::Button},            // 15 button face
    {QPalette::Active, QPalette::Dark},              // 16 button shadow
    {QPalette::Disabled, QPalette::Text},            // 17 grey text
    {QPalette::Active, QPalette::ButtonText},        // 18 button text
    {QPalette::Inactive, QPalette::HighlightedText}, // 19 inactive caption text
    {QPalette::Active, QPalette::Light},             // 20 button highlight
    {QPalette::Active, QPalette::Shadow},            // 21 3D dark shadow
    {QPalette::Active, QPalette::Midlight},          // 22 3D light
    {QPalette::Active, QPalette::ToolTipText},       // 23 info text
    {QPalette::Active, QPalette::ToolTipBase},       // 24 info background
    {QPalette::Active, QPalette::Window},            // 25 (unused)
    {QPalette::Active, QPalette::Link},              // 26 hot light
    {QPalette::Active, QPalette::Highlight},         // 27 gradient active caption
    {QPalette::Inactive, QPalette::Highlight},       // 28 gradient inactive caption
    {QPalette::Active, QPalette::Highlight},         // 29 menu highlight
    {QPalette::Active, QPalette::Window},            // 30 menu bar
}};

} // namespace

QColor ColorFromOle(long long value, const QPalette& palette) {
    // Both the signed form (-2147483633) and the unsigned one (&H8000000F read wide) name a system colour.
    auto bits = static_cast<std::uint32_t>(value);
    if (bits & 0x80000000u) {
        std::uint32_t index = bits & 0x7FFFFFFFu;
        // An index the table does not know is shown as the window background rather than black.
        const SystemColour& sc = index < kSystemColours.size() ? kSystemColours[index] : kSystemColours[1];
        return palette.color(sc.group, sc.role);
    }
    return QColor(static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
                  static_cast<int>((bits >> 16) & 0xFF));
}

long long ColorToOle(const QColor& color) {
    if (!color.isValid())
        return 0;
    return color.red() + 256LL * color.green() + 65536LL * color.blue();
}

std::vector<std::string> SplitBars(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = text.find('|', start);
        parts.emplace_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos)
            break;
        start = bar + 1;
    }
    return parts;
}

} // namespace common
