#include "common/Base64.h"

#include <array>
#include <cstdint>

namespace common {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr unsigned char kNotALetter = 0xFF;

// The value of every character: 0..63 for a letter of the alphabet, kNotALetter for anything else.
constexpr std::array<unsigned char, 256> kValues = [] {
    std::array<unsigned char, 256> values{};
    values.fill(kNotALetter);
    for (unsigned char v = 0; v < 64; ++v)
        values[static_cast<unsigned char>(kAlphabet[v])] = v;
    return values;
}();

// Every pair of characters that twelve bits give, so that a group of three bytes is two lookups.
constexpr std::array<std::array<char, 2>, 4096> kPairs = [] {
    std::array<std::array<char, 2>, 4096> pairs{};
    for (std::size_t i = 0; i < pairs.size(); ++i)
        pairs[i] = {kAlphabet[i >> 6], kAlphabet[i & 63]};
    return pairs;
}();

void PutGroup(std::uint32_t bits, char* out) {
    const auto& high = kPairs[bits >> 12];
    const auto& low = kPairs[bits & 0xFFF];
    out[0] = high[0];
    out[1] = high[1];
    out[2] = low[0];
    out[3] = low[1];
}

unsigned char Value(char c) {
    return kValues[static_cast<unsigned char>(c)];
}

} // namespace

void EncodeBase64(const unsigned char* bytes, std::size_t size, char* out) {
    const std::size_t whole = size / 3;
    // The last, partial group first: when `out` is `bytes`, its characters land beyond every byte
    // that is still to be read.
    if (const std::size_t rest = size % 3; rest != 0) {
        const unsigned char* in = bytes + whole * 3;
        char* group = out + whole * 4;
        const std::uint32_t bits = std::uint32_t(in[0]) << 16 | (rest == 2 ? std::uint32_t(in[1]) << 8 : 0u);
        PutGroup(bits, group);
        group[3] = '=';
        if (rest == 1)
            group[2] = '=';
    }
    for (std::size_t g = whole; g-- > 0;) {
        const unsigned char* in = bytes + g * 3;
        PutGroup(std::uint32_t(in[0]) << 16 | std::uint32_t(in[1]) << 8 | in[2], out + g * 4);
    }
}

std::string_view Base64Run(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && Value(text[n]) != kNotALetter)
        ++n;
    for (int pad = 0; pad < 2 && n < text.size() && text[n] == '='; ++pad)
        ++n;
    return text.substr(0, n);
}

std::optional<std::size_t> Base64DecodedLength(std::string_view run) {
    std::size_t padding = 0;
    while (padding < 2 && padding < run.size() && run[run.size() - 1 - padding] == '=')
        ++padding;
    const std::size_t letters = run.size() - padding;
    const std::size_t tail = letters % 4;
    // Two letters carry one byte and want "==", three carry two and want "=".
    const std::size_t wanted = tail == 0 ? 0 : 4 - tail;
    if (tail == 1 || padding != wanted)
        return std::nullopt;
    return letters / 4 * 3 + (tail == 0 ? 0 : tail - 1);
}

bool DecodeBase64(std::string_view run, unsigned char* out) {
    const std::optional<std::size_t> length = Base64DecodedLength(run);
    if (!length)
        return false;
    const std::size_t whole = *length / 3;
    const char* in = run.data();
    unsigned bad = 0; // gathers every value, so that one test at the end finds a character not a letter
    for (std::size_t g = 0; g < whole; ++g, in += 4, out += 3) {
        const unsigned a = Value(in[0]), b = Value(in[1]), c = Value(in[2]), d = Value(in[3]);
        bad |= a | b | c | d;
        const std::uint32_t bits = a << 18 | b << 12 | c << 6 | d;
        out[0] = static_cast<unsigned char>(bits >> 16);
        out[1] = static_cast<unsigned char>(bits >> 8);
        out[2] = static_cast<unsigned char>(bits);
    }
    if (const std::size_t rest = *length % 3; rest != 0) {
        const unsigned a = Value(in[0]), b = Value(in[1]), c = rest == 2 ? Value(in[2]) : 0u;
        bad |= a | b | c;
        const std::uint32_t bits = a << 18 | b << 12 | c << 6;
        // An encoder leaves the bits below the last byte clear; text that sets them was not written by one.
        if ((bits & (rest == 1 ? 0xFFFFu : 0xFFu)) != 0)
            return false;
        out[0] = static_cast<unsigned char>(bits >> 16);
        if (rest == 2)
            out[1] = static_cast<unsigned char>(bits >> 8);
    }
    return (bad & 0x80) == 0;
}

} // namespace common
