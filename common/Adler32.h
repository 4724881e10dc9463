#pragma once
// The Adler-32 check value of zlib's format (RFC 1950), the value zlib's adler32() gives, summed sixteen
// bytes at a time where the processor allows: zlib sums byte by byte, which cost a page's reading nearly
// half as much as the inflating itself.
#include <cstddef>
#include <cstdint>

namespace common {

// The check value of `size` bytes at `data` following the value `adler` (1 for no bytes before).
std::uint32_t Adler32(std::uint32_t adler, const unsigned char* data, std::size_t size);

} // namespace common
