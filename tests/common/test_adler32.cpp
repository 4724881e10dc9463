// The check value summed in blocks against zlib's own, over lengths on either side of a block and of
// the runs after which the sums are taken modulo, bytes at their largest, and values carried on.
#include "common/Adler32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

namespace {

std::uint32_t Zlib(std::uint32_t adler, const std::vector<unsigned char>& bytes, std::size_t from, std::size_t size) {
    return static_cast<std::uint32_t>(adler32(adler, bytes.data() + from, static_cast<uInt>(size)));
}

} // namespace

TEST(Adler32, GivesZlibsValue) {
    std::vector<unsigned char> random(70000), full(3 * 5552 + 40, 0xFF);
    std::mt19937 gen(5);
    for (unsigned char& c : random)
        c = static_cast<unsigned char>(gen());
    std::vector<std::size_t> sizes;
    for (std::size_t n = 0; n <= 70; ++n)
        sizes.push_back(n);
    for (std::size_t n : {5551u, 5552u, 5553u, 5568u, 11104u, 11120u, 16656u, 16673u, 70000u})
        sizes.push_back(n);
    for (const std::vector<unsigned char>* bytes : {&random, &full})
        for (const std::size_t n : sizes) {
            if (n > bytes->size())
                continue;
            SCOPED_TRACE(n);
            EXPECT_EQ(common::Adler32(1, bytes->data(), n), Zlib(1, *bytes, 0, n));
            // Carried on from the value of the bytes before, not from a byte that starts a block.
            const std::uint32_t before = Zlib(1, *bytes, 0, 3);
            if (n >= 3)
                EXPECT_EQ(common::Adler32(before, bytes->data() + 3, n - 3), Zlib(1, *bytes, 0, n));
        }
}
