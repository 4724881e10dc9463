#pragma once
// A tag name of at most sixteen characters held in two words, zero past its end, so that names compare
// and hash without a loop over their characters.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace common::page {

struct PackedName {
    static constexpr std::size_t kMost = 16;

    PackedName() = default;
    // The name at `at`, `size` (at most kMost) characters long, in a text that ends at `end`.
    PackedName(const char* at, std::size_t size, const char* end) : size(size) {
        if (end - at >= static_cast<std::ptrdiff_t>(kMost)) {
            // Sixteen bytes are read where the text has them, and those past the name masked off.
            std::memcpy(words, at, kMost);
            words[0] &= kMasks[size][0];
            words[1] &= kMasks[size][1];
        } else {
            char bytes[kMost] = {};
            for (std::size_t i = 0; i < size; ++i)
                bytes[i] = at[i];
            std::memcpy(words, bytes, kMost);
        }
    }
    // Without a branch: whether a name is asked is a coin toss that no prediction learns.
    friend bool operator==(const PackedName& a, const PackedName& b) {
        return ((a.words[0] ^ b.words[0]) | (a.words[1] ^ b.words[1]) | (a.size ^ b.size)) == 0;
    }
    // 0 to 63. Each word has a factor of its own, so that names alike in one word still spread.
    std::size_t Key(std::uint64_t low, std::uint64_t high) const {
        return static_cast<std::size_t>(((words[0] * low) ^ (words[1] * high)) >> 58);
    }

    std::uint64_t words[2] = {0, 0};
    std::size_t size = kMost + 1; // the default equals no name

private:
    // For each size, the words that keep the first `size` bytes.
    static constexpr auto kMasks = [] {
        std::array<std::array<std::uint64_t, 2>, kMost + 1> masks{};
        for (std::size_t size = 0; size <= kMost; ++size)
            for (std::size_t i = 0; i < size; ++i) {
                const std::size_t shift = std::endian::native == std::endian::little ? i % 8 : 7 - i % 8;
                masks[size][i / 8] |= std::uint64_t{0xFF} << (8 * shift);
            }
        return masks;
    }();
};

} // namespace common::page
