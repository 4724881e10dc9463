// The cipher texts' base64, against the cipher library's own codec on the same texts.
#include "common/crypto/Base64.h"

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

// The run as the cipher text's reader has always taken it: letters of the alphabet, then at most two
// "=". The library is given exactly that.
std::string_view Run(std::string_view text) {
    const std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::size_t n = 0;
    while (n < text.size() && alphabet.find(text[n]) != std::string_view::npos)
        ++n;
    for (int pad = 0; pad < 2 && n < text.size() && text[n] == '='; ++pad)
        ++n;
    return text.substr(0, n);
}

// What the library makes of the run at the start of `text`: the bytes, or nothing when it refuses it.
std::optional<Bytes> LibraryDecode(std::string_view text) {
    const std::string_view run = Run(text);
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
    Bytes bytes(Base64DecodedBound(text.size()));
    const std::optional<std::size_t> length = DecodeBase64Run(text, bytes.data());
    if (!length)
        return std::nullopt;
    bytes.resize(*length);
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
    const Bytes cases[] = {{},     Of("A"),      Of("AB"),           Of("ABC"), Of("ABCD"), {0, 0, 0, 0, 0},
                           {0xFF}, {0xFF, 0xFF}, {0xFB, 0xEF, 0xBE}, every};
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
        {"QUJD\x07\x07", "ABC"},               // the trailer after the run
        {"QUI=\r\n", "AB"},                    // a line end
        {"QQ==QUJD", "A"},                     // the run ends at its padding
        {"QQ===", "A"},                        // a third "=" is not part of the run
        {"QUJD<PAGE_KEY>", "ABC"},             // a tag after the run
        {"QUJD-_QUJD", "ABC"},                 // letters of the other alphabet end the run
        {"QUJD QUJD", "ABC"},                  // so does a blank
        {std::string("QUJD\0QUJD", 9), "ABC"}, // and a NUL
        {"Q", std::nullopt},                   // cut inside a group
        {"QQ", std::nullopt},                  // padding missing
        {"QUJ", std::nullopt},
        {"QUJDRE", std::nullopt},
        {"QUJDR", std::nullopt}, // 4k+1 letters
        {"QQ=", std::nullopt},   // padding cut short
        {"QQ=\x07\x07", std::nullopt},
        {"QUI==", std::nullopt}, // padding where none belongs
        {"QUJD=", std::nullopt},
        {"QUJD==", std::nullopt},
        {"QR==", std::nullopt}, // bits below the last byte set
        {"QUJ=", std::nullopt},
        {"=", std::nullopt},
        {"==", std::nullopt},
        {"-_-_", ""}, // no run at all: nothing to read
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Bytes> library = LibraryDecode(c.text);
        const std::optional<Bytes> ours = Decode(c.text);
        EXPECT_EQ(ours.has_value(), library.has_value());
        EXPECT_EQ(ours, library);
        if (c.bytes)
            EXPECT_EQ(ours, Of(*c.bytes));
        else
            EXPECT_FALSE(ours);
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
        const std::string_view whole = text;
        const std::size_t cut = text.size() / 4 / 2 * 4;
        Bytes pieces(Base64DecodedBound(text.size()));
        const auto first = DecodeBase64Run(whole.substr(0, cut), pieces.data());
        ASSERT_EQ(first, cut / 4 * 3);
        const auto second = DecodeBase64Run(whole.substr(cut), pieces.data() + *first);
        ASSERT_TRUE(second);
        pieces.resize(*first + *second);
        EXPECT_EQ(pieces, bytes);
    }
}

} // namespace
