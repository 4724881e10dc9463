#pragma once
// The base64 of cipher texts: the standard alphabet with "=" padding, read and written a whole group of
// four characters at a time through tables. A cipher text stands in a file for anyone to read, so it
// needs no guard against timing; secrets that are not cipher text keep the cipher library's
// constant-time codec.
#include <cstddef>
#include <optional>
#include <string_view>

namespace common {

// The characters that `bytes` bytes take: four for every three begun.
constexpr std::size_t Base64Length(std::size_t bytes) {
    return (bytes + 2) / 3 * 4;
}

// Writes the Base64Length(size) characters of `bytes` at `out`. `out` may be `bytes` itself (the
// groups are written from the last one back, so each is read before anything lands on it); otherwise
// the two must not overlap.
void EncodeBase64(const unsigned char* bytes, std::size_t size, char* out);

// Room enough for the bytes of any base64 run within `characters` characters.
constexpr std::size_t Base64DecodedBound(std::size_t characters) {
    return characters / 4 * 3 + 2;
}

// Decodes the base64 run at the start of `text`: letters of the alphabet, then at most two "=";
// whatever follows (the trailer's chr(7) chr(7), a line end) is not read. Writes the bytes at `out`,
// which has room for Base64DecodedBound(text.size()), and gives their number; nothing when the run is
// not whole base64: 4k+1 letters, padding other than "==" after 4k+2 letters and "=" after 4k+3, or bits
// below the last byte that no encoder sets. `out` then holds nothing of use.
std::optional<std::size_t> DecodeBase64Run(std::string_view text, unsigned char* out);

} // namespace common
