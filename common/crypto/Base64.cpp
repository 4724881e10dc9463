#include "common/crypto/Base64.h"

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

// The values again, each shifted to its place in a group of four, so that a group's 24 bits are four
// lookups joined; a character that is no letter sets kNoGroup.
constexpr std::uint32_t kNoGroup = 0x80000000u;
using GroupTable = std::array<std::uint32_t, 256>;
constexpr GroupTable Shifted(int shift) {
    GroupTable table{};
    for (std::size_t c = 0; c < 256; ++c)
        table[c] = kValues[c] == kNotALetter ? kNoGroup : std::uint32_t(kValues[c]) << shift;
    return table;
}
constexpr GroupTable kFirst = Shifted(18), kSecond = Shifted(12), kThird = Shifted(6), kFourth = Shifted(0);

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

std::optional<std::size_t> DecodeBase64Run(std::string_view text, unsigned char* out) {
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    unsigned char* const start = out;
    std::size_t at = 0;
    // Whole groups of four letters, until a group holds something else or the text ends.
    for (; at + 4 <= size; at += 4, out += 3) {
        const std::uint32_t bits =
            kFirst[in[at]] | kSecond[in[at + 1]] | kThird[in[at + 2]] | kFourth[in[at + 3]];
        if (bits & kNoGroup)
            break;
        out[0] = static_cast<unsigned char>(bits >> 16);
        out[1] = static_cast<unsigned char>(bits >> 8);
        out[2] = static_cast<unsigned char>(bits);
    }
    // The run ends here: up to three more letters, then the padding they call for.
    std::size_t letters = 0;
    while (letters < 3 && at + letters < size && kValues[in[at + letters]] != kNotALetter)
        ++letters;
    std::size_t padding = 0;
    while (padding < 2 && at + letters + padding < size && in[at + letters + padding] == '=')
        ++padding;
    // Two letters carry one byte and want "==", three carry two and want "=".
    if (letters == 1 || padding != (letters == 0 ? 0 : 4 - letters))
        return std::nullopt;
    if (letters > 0) {
        const std::uint32_t bits =
            kFirst[in[at]] | kSecond[in[at + 1]] | (letters == 3 ? kThird[in[at + 2]] : 0u);
        // An encoder leaves the bits below the last byte clear; text that sets them was not written by one.
        if ((bits & (letters == 2 ? 0xFFFFu : 0xFFu)) != 0)
            return std::nullopt;
        *out++ = static_cast<unsigned char>(bits >> 16);
        if (letters == 3)
            *out++ = static_cast<unsigned char>(bits >> 8);
    }
    return static_cast<std::size_t>(out - start);
}

} // namespace common
