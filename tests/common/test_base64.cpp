// The cipher texts' base64, against the cipher library's own codec on the same texts.
#include "common/Base64.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace common;
using Bytes = std::vector<unsigned char>;

constexpr int kVariant = sodium_base64_VARIANT_ORIGINAL;

std::string LibraryEncode(const Bytes& bytes) {
    std::string out(sodium_base64_ENCODED_LEN(bytes.size(), kVariant), '\0');
    sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(), kVariant);
    out.pop_back(); // its NUL
    return out;
}

// What the library makes of a run: the bytes, or nothing when it refuses it.
std::optional<Bytes> LibraryDecode(std::string_view run) {
    Bytes bytes(run.size() / 4 * 3 + 3);
    std::size_t length = 0;
    if (sodium_base642bin(bytes.data(), bytes.size(), run.data(), run.size(), nullptr, &length, nullptr,
                          kVariant) != 0)
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

std::string Encode(const Bytes& bytes) {
    std::string out(Base64Length(bytes.size()), '\0');
    EncodeBase64(bytes.data(), bytes.size(), out.data());
    return out;
}

std::optional<Bytes> Decode(std::string_view text) {
    const std::string_view run = Base64Run(text);
    const std::optional<std::size_t> length = Base64DecodedLength(run);
    if (!length)
        return std::nullopt;
    Bytes bytes(*length);
    if (!DecodeBase64(run, bytes.data()))
        return std::nullopt;
    return bytes;
}

Bytes RandomBytes(std::size_t size, std::mt19937& random) {
    Bytes bytes(size);
    for (auto& b : bytes)
        b = static_cast<unsigned char>(random());
    return bytes;
}

Bytes Of(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

TEST(Base64, WritesWhatTheLibraryWrites) {
    Bytes every;
    for (int b = 0; b < 256; ++b)
        every.push_back(static_cast<unsigned char>(b));
    const Bytes cases[] = {{}, Of("A"), Of("AB"), Of("ABC"), Of("ABCD"), {0, 0, 0, 0, 0}, {0xFF}, {0xFF, 0xFF},
                           {0xFB, 0xEF, 0xBE}, every};
    for (const Bytes& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        EXPECT_EQ(Encode(bytes), LibraryEncode(bytes));
    }
}

TEST(Base64, ReadsAndRefusesWhatTheLibraryReadsAndRefuses) {
    const struct {
        std::string text;
        std::optional<std::string> bytes; // nothing: refused
    } cases[] = {
        {"", ""},
        {"QQ==", "A"},
        {"QUI=", "AB"},
        {"QUJD", "ABC"},
        {"QUJDRA==", "ABCD"},
        {"QUJD\x07\x07", "ABC"},             // the trailer after the run
        {"QUI=\r\n", "AB"},                  // a line end
        {"QQ==QUJD", "A"},                   // the run ends at its padding
        {"QQ===", "A"},                      // a third "=" is not part of the run
        {"QUJD<PAGE_KEY>", "ABC"},           // a tag after the run
        {"QUJD-_QUJD", "ABC"},               // letters of the other alphabet end the run
        {"QUJD QUJD", "ABC"},                // so does a blank
        {std::string("QUJD\0QUJD", 9), "ABC"}, // and a NUL
        {"Q", std::nullopt},                 // cut inside a group
        {"QQ", std::nullopt},                // padding missing
        {"QUJ", std::nullopt},
        {"QUJDRE", std::nullopt},
        {"QUJDR", std::nullopt},             // 4k+1 letters
        {"QQ=", std::nullopt},               // padding cut short
        {"QQ=\x07\x07", std::nullopt},
        {"QUI==", std::nullopt},             // padding where none belongs
        {"QUJD=", std::nullopt},
        {"QUJD==", std::nullopt},
        {"QR==", std::nullopt},              // bits below the last byte set
        {"QUJ=", std::nullopt},
        {"=", std::nullopt},
        {"==", std::nullopt},
        {"-_-_", ""},                        // no run at all: nothing to read
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Bytes> library = LibraryDecode(Base64Run(c.text));
        const std::optional<Bytes> ours = Decode(c.text);
        EXPECT_EQ(ours.has_value(), library.has_value());
        EXPECT_EQ(ours, library);
        if (c.bytes)
            EXPECT_EQ(ours, Of(*c.bytes));
        else
            EXPECT_FALSE(ours);
    }
}

TEST(Base64, RefusesCharactersOutsideTheAlphabetInsideTheRun) {
    // Base64Run never hands these over, but a run given directly is checked all the same.
    for (const std::string run : {"QU=D", "Q=JD", "QUJD====", "QUJ\x80", "QUJDQU\xFF="}) {
        SCOPED_TRACE(run);
        const std::optional<std::size_t> length = Base64DecodedLength(run);
        Bytes bytes(length.value_or(0) + 3);
        EXPECT_FALSE(length && DecodeBase64(run, bytes.data()));
    }
}

TEST(Base64, RandomLengthsUpToAMegabyteRoundTrip) {
    std::mt19937 random(11);
    std::vector<std::size_t> sizes = {1'000'000, 999'999, 999'998, 1, 2, 3, 4};
    for (int i = 0; i < 20; ++i)
        sizes.push_back(random() % 1'000'000);
    for (const std::size_t size : sizes) {
        SCOPED_TRACE(size);
        const Bytes bytes = RandomBytes(size, random);
        const std::string text = Encode(bytes);
        ASSERT_EQ(text, LibraryEncode(bytes));

        // Written over its own bytes, as the cipher writes it.
        std::string inPlace(text.size(), '\0');
        std::copy(bytes.begin(), bytes.end(), inPlace.begin());
        EncodeBase64(reinterpret_cast<const unsigned char*>(inPlace.data()), size, inPlace.data());
        EXPECT_EQ(inPlace, text);

        EXPECT_EQ(Decode(text + "\x07\x07"), bytes);

        // Cut at a group boundary, the two pieces give the same bytes one after the other.
        const std::size_t cut = text.size() / 4 / 2 * 4;
        Bytes pieces(size);
        ASSERT_TRUE(DecodeBase64(std::string_view(text).substr(0, cut), pieces.data()));
        ASSERT_TRUE(DecodeBase64(std::string_view(text).substr(cut), pieces.data() + cut / 4 * 3));
        EXPECT_EQ(pieces, bytes);
    }
}

} // namespace
