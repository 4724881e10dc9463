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

// The base64 run at the start of `text`: letters of the alphabet, then at most two "=". Whatever follows
// (the trailer's chr(7) chr(7), a line end) is not part of it.
std::string_view Base64Run(std::string_view text);

// The number of bytes that `run` holds, or nothing when its length and padding do not make whole
// groups: 4k+1 letters, or padding other than two "=" after 4k+2 letters and one after 4k+3.
std::optional<std::size_t> Base64DecodedLength(std::string_view run);

// Writes the Base64DecodedLength(run) bytes of `run` at `out`. False when the length or padding is
// wrong, a character lies outside the alphabet, or the last group carries bits that no encoder sets;
// `out` then holds nothing of use. A run cut at a multiple of four characters decodes piece by piece.
bool DecodeBase64(std::string_view run, unsigned char* out);

} // namespace common
