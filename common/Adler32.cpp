#include "common/Adler32.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace common {
namespace {

constexpr std::uint32_t kBase = 65521;
// The most bytes whose sums fit 32 bits before they are taken modulo kBase, as zlib counts them.
constexpr std::size_t kMost = 5552;

#if defined(__SSE2__)
std::uint64_t SumOfLanes(__m128i v) {
    alignas(16) std::uint32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), v);
    return std::uint64_t{lanes[0]} + lanes[1] + lanes[2] + lanes[3];
}
#endif

} // namespace

std::uint32_t Adler32(std::uint32_t adler, const unsigned char* data, std::size_t size) {
    std::uint64_t a = adler & 0xFFFF, b = adler >> 16;
#if defined(__SSE2__)
    // Over k blocks of sixteen bytes: a grows by their sum; b by 16k times a, by sixteen times the sums
    // of the blocks before each block, and by each block's bytes weighted 16 down to 1.
    const __m128i zero = _mm_setzero_si128();
    const __m128i firstWeights = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i lastWeights = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    while (size >= 16) {
        const std::size_t blocks = std::min(size, kMost) / 16;
        __m128i sums = zero, before = zero, weighted = zero;
        for (std::size_t k = 0; k < blocks; ++k, data += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
            before = _mm_add_epi32(before, sums);
            sums = _mm_add_epi32(sums, _mm_sad_epu8(bytes, zero));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(bytes, zero), firstWeights));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(bytes, zero), lastWeights));
        }
        size -= blocks * 16;
        b = (b + 16 * blocks * a + 16 * SumOfLanes(before) + SumOfLanes(weighted)) % kBase;
        a = (a + SumOfLanes(sums)) % kBase;
    }
#endif
    while (size > 0) {
        const std::size_t run = std::min(size, kMost);
        for (std::size_t i = 0; i < run; ++i) {
            a += data[i];
            b += a;
        }
        data += run;
        size -= run;
        a %= kBase;
        b %= kBase;
    }
    return static_cast<std::uint32_t>(b << 16 | a);
}

} // namespace common
