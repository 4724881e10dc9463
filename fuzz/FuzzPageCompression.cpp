/*
 * Inflates fuzzed data through the throwing, non-throwing and unsized calls, and requires the
 * first two to agree on success and text. Text that inflates must have the stated size and survive
 * being compressed and inflated again.
 */
#include "fuzz/Harnesses.h"

#include "common/crypto/PageCompression.h"

namespace fuzz {

int FuzzPageCompression(const std::uint8_t* data, std::size_t size) {
    QuietDialogs quiet;
    if (size < 4)
        return 0;
    // The size is little-endian: bytes 0, 1, 0, 0 give 256, and a top byte of 128 or more gives a
    // negative size.
    const std::int32_t stated = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8 |
        static_cast<std::uint32_t>(data[2]) << 16 | static_cast<std::uint32_t>(data[3]) << 24);
    const std::string compressed = Bytes(data + 4, size - 4);

    std::string text;
    bool inflated = true;
    try {
        text = common::DecompressPage(compressed, stated);
    } catch (const common::PageDataError&) {
        inflated = false;
    }
    std::string tried;
    if (common::TryDecompressPage(compressed, stated, tried) != inflated || (inflated && tried != text))
        throw HarnessFailure("the throwing and the non-throwing inflation disagree");
    if (inflated) {
        if (text.size() != static_cast<std::size_t>(stated))
            throw HarnessFailure("an inflated page is not the size the document states");
        if (common::DecompressPage(common::CompressPage(text), stated) != text)
            throw HarnessFailure("an inflated page does not survive compression and inflation");
    }

    // Only PageDataError is an accepted refusal; another exception leaves the harness.
    try {
        (void)common::DecompressPageUnsized(compressed, 1u << 20);
    } catch (const common::PageDataError&) {
    }
    return 0;
}

} // namespace fuzz
