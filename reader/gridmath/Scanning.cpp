#include "reader/gridmath/Scanning.h"

#include <charconv>

namespace reader::gridmath {

namespace {

bool IsDigitChar(char c) {
    return c >= '0' && c <= '9';
}
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// from_chars reports underflow and overflow alike; a text that is small in magnitude underflows to 0.
bool ReadDouble(std::string_view t, double& value, size_t& used) {
    const char* first = t.data();
    const char* last = t.data() + t.size();
    bool negative = false;
    if (first != last && (*first == '+' || *first == '-')) {
        negative = *first == '-';
        ++first;
    }
    auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ptr == first)
        return false;
    used = static_cast<size_t>(ptr - t.data());
    if (ec == std::errc::result_out_of_range) {
        const std::string_view body(first, static_cast<size_t>(ptr - first));
        const auto e = body.find_first_of("eE");
        const bool tiny = (e != std::string_view::npos && e + 1 < body.size() && body[e + 1] == '-') ||
                          body.starts_with("0.") || body.starts_with(".");
        if (!tiny)
            return false;
        value = 0;
    }
    if (negative)
        value = -value;
    return true;
}

// The grammar of a plain number without the separator rules: [sign] digits [. digits] [e [sign] digits].
bool MatchesNumber(std::string_view t) {
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < t.size() && IsDigitChar(t[i]))
        ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && IsDigitChar(t[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        size_t exp = 0;
        while (i < t.size() && IsDigitChar(t[i]))
            ++i, ++exp;
        if (exp == 0)
            return false;
    }
    return i == t.size();
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

} // namespace

bool IsPlainNumber(std::string_view text) {
    if (text.empty())
        return false;
    if (text.find(',') != std::string_view::npos)
        return false;
    if (text.find_first_of("dD") != std::string_view::npos)
        return false;
    const auto dot = text.find('.');
    if (dot != std::string_view::npos && text.find('.', dot + 1) != std::string_view::npos)
        return false;
    if (!MatchesNumber(text))
        return false;
    double v = 0;
    size_t used = 0;
    return ReadDouble(text, v, used) && used == text.size();
}

double PlainNumberValue(std::string_view text) {
    double v = 0;
    size_t used = 0;
    return ReadDouble(text, v, used) ? v : 0;
}

double LeadingNumberValue(std::string_view text) {
    double v = 0;
    size_t used = 0;
    return ReadDouble(text, v, used) ? v : 0;
}

int SplitSign(std::string& text) {
    if (text.empty())
        return 1;
    if (text.front() == '-') {
        text.erase(0, 1);
        return -1;
    }
    if (text.front() == '+')
        text.erase(0, 1);
    return 1;
}

int CountBars(std::string_view text) {
    int n = 0;
    for (char c : text)
        if (c == '|')
            ++n;
    return n;
}

int CountArguments(std::string_view text, char separator) {
    int depth = 0;
    int separators = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i++];
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        else if (c == separator && depth == 1)
            ++separators;
        if (depth <= 0)
            break;
    }
    if (depth > 0)
        return 1;
    return separators + 1;
}

DmsReading ParseDMS(std::string_view text) {
    DmsReading r;
    const std::string_view s = Trim(text);
    // Positions are 1-based; 0 means absent.
    auto pos = [&](char c) -> size_t {
        const auto p = s.find(c);
        return p == std::string_view::npos ? 0 : p + 1;
    };
    const size_t pd = pos('d');
    size_t pm = pos('m');
    const size_t ps = pos('s');
    if (pd == 0) {
        r.failure = 22;
        return r;
    }
    if (pm == 0)
        pm = pd;
    std::string_view degrees = s.substr(0, pd - 1);
    std::string_view minutes = pm > pd ? s.substr(pd, pm - pd - 1) : std::string_view();
    std::string_view seconds = ps > pm ? s.substr(pm, ps - pm - 1) : std::string_view();
    if (seconds.empty() && pm == s.size())
        seconds = "0";

    const int bad = !IsPlainNumber(degrees) + !IsPlainNumber(minutes) + !IsPlainNumber(seconds);
    if (bad >= 2) {
        r.failure = 22;
        return r;
    }
    r.found = true;
    if (bad == 1 || (ps > 0 && ps < s.size())) {
        r.failure = 21;
        return r;
    }
    const double d = PlainNumberValue(degrees);
    const double m = PlainNumberValue(minutes);
    const double sec = PlainNumberValue(seconds);
    if (m <= 60 && sec <= 60) {
        r.degrees = (sec / 60 + m) / 60 + d;
        return r;
    }
    r.failure = 21;
    return r;
}

bool IsValidName(std::string_view text) {
    if (!IsNameStart(text))
        return false;
    for (char c : text)
        if (!IsAsciiLetter(c) && !IsDigitChar(c) && c != '_')
            return false;
    return true;
}

bool IsNameStart(std::string_view text) {
    return !text.empty() && (text.front() == '_' || IsAsciiLetter(text.front()));
}

} // namespace reader::gridmath
