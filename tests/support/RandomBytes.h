#pragma once
// Bytes of every value, the same for the same seed, for texts that a cipher or a codec must carry whole.
#include <cstddef>
#include <random>
#include <string>

namespace testsupport {

inline std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string text(size, '\0');
    for (auto& c : text)
        c = static_cast<char>(random() & 0xFF);
    return text;
}

} // namespace testsupport
