// The suite cipher, password hashes and the key settings.
#include "common/crypto/Crypto.h"
#include "common/crypto/CryptoKey.h"
#include "tests/support/RandomBytes.h"
#include "tests/support/TempFolder.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <regex>
#include <vector>

namespace {

using namespace common;
using Bytes = std::vector<unsigned char>;

// The tests' own keys, not the seed's.
const std::string kSuiteA = "Ab3$Cd5!Ef7&Gh9^Jk";
// Registered like the first suite key, so decrypting with it uses the same derivation and fails
// because of the key alone.
const std::string kSuiteB = "Zy2#Xw4@Vu6*Ts8!Rq1";
// Never registered, so texts under it take the slow Argon2id derivation and carry the longer
// header. The tests run it beside a suite key to cover both layouts.
const std::string kPassword = "correct horse";
// Differs from the password in its last letter, which shows that the whole password counts.
const std::string kOtherPassword = "correct horsf";

const std::string kDocument = "<QRN_DOCUMENT>x</QRN_DOCUMENT>";

// All 256 byte values in order, nul and line ends included. The counter is an int because an
// unsigned char would wrap from 255 to 0 and the loop would never end.
std::string AllBytes() {
    std::string text;
    for (int c = 0; c < 256; ++c)
        text += static_cast<char>(c);
    return text;
}

using testsupport::RandomBytes;

// The bytes under the prefix, decoded by Qt rather than by the code under test.
Bytes Payload(const std::string& cipher) {
    // These checks are EXPECT and not ASSERT because ASSERT returns without a value and can't be
    // used in a function that returns one. After a failure the helper goes on, and callers may get
    // bytes that make no sense.
    EXPECT_EQ(cipher.substr(0, 4), "VZ1:");
    // Without the abort option Qt skips characters outside the alphabet, and a malformed cipher
    // text would pass as a good one.
    const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(cipher.substr(4)),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    EXPECT_TRUE(decoded) << "not base64: " << cipher;
    return Bytes(decoded.decoded.begin(), decoded.decoded.end());
}

// The reverse of Payload: it turns changed bytes back into a well-formed cipher text, so that a
// refusal comes from the bytes and not from the encoding.
std::string Wrap(const Bytes& bytes) {
    return "VZ1:" + QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()))
                        .toBase64()
                        .toStdString();
}

// Lowest byte first, so 01 02 00 00 reads as 1 + 2 * 256 = 513. The top byte is widened to
// unsigned before its shift, since a byte of 128 or more shifted by 24 does not fit in a signed
// int.
std::uint32_t LittleEndian(const Bytes& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}

// Writes the order that LittleEndian reads, so 513 is stored as 01 02 00 00. The four bytes must
// already be there, as nothing is appended.
void SetLittleEndian(Bytes& b, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

// Uses the steady clock, which is not moved by changes to the system time, so a clock adjustment
// during the run can't spoil a limit.
double SecondsFor(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class Crypto : public ::testing::Test {
protected:
    // Runs once before the first test of this fixture. Without it both keys would count as
    // passwords, and the tests that expect the short header would fail. Tests outside the fixture
    // can't rely on it.
    static void SetUpTestSuite() {
        RegisterSuiteKey(kSuiteA);
        RegisterSuiteKey(kSuiteB);
    }
};

TEST_F(Crypto, RoundTripsAnyBytesWithTheFileTrailerOrLineEndAfterIt) {
    // One text ends in the same two 0x07 bytes that may follow a cipher text. They belong to the
    // text and must come back, while those after the cipher text must not.
    const std::string texts[] = {"",
                                 "a",
                                 "ab",
                                 AllBytes(),
                                 AllBytes() + "\x07\x07",
                                 "<QRN_DOCUMENT>\r\n\t<PAGE_1>\x01\t\r\n</QRN_DOCUMENT>",
                                 RandomBytes(100'000, 1)};
    for (const auto& key : {kSuiteA, kPassword}) {
        for (const auto& text : texts) {
            const auto cipher = EncryptString(text, key);
            // Decryption has to stop where the base64 run stops. The last tail contains letters
            // that are base64 characters themselves, but they come after a 0x07 byte and so no
            // longer belong to the run.
            for (const std::string trailer : {"", "\x07\x07", "\r\n", "\x07\x07 trailer text\r\n"}) {
                SCOPED_TRACE("key " + std::string(key == kPassword ? "password" : "suite") +
                             ", text length " + std::to_string(text.size()) + ", trailer length " +
                             std::to_string(trailer.size()));
                EXPECT_EQ(DecryptString(cipher + trailer, key, 0), text);
            }
        }
    }
}

// A text sealed where it was written, after other bytes of the same buffer: those stay, the cipher text
// is the one EncryptString gives (but for salt and nonce) and nothing is reallocated within the bound.
TEST_F(Crypto, EncryptsInPlaceAfterWhatComesBefore) {
    const std::string texts[] = {"", "a", "ab", "abc", AllBytes(), RandomBytes(100'000, 3)};
    for (const auto& key : {kSuiteA, kPassword}) {
        for (const auto& text : texts) {
            for (const std::string before : {"", "front marker\x01\x02"}) {
                SCOPED_TRACE("key " + std::string(key == kPassword ? "password" : "suite") + ", text length " +
                             std::to_string(text.size()) + ", bytes before " + std::to_string(before.size()));
                std::string out;
                // The room for the bytes in front and the bound for the text are reserved first,
                // and the address is noted before anything is written. An unchanged address at the
                // end proves that the bound covers prefix, header, tag and padding.
                out.reserve(before.size() + EncryptedLengthBound(text.size()));
                const char* buffer = out.data();
                out += before;
                out += text;
                // The second argument is the offset at which the text starts. Everything from
                // there to the end of the string is replaced by its cipher text.
                EncryptInPlace(out, before.size(), key);
                EXPECT_EQ(out.data(), buffer);
                EXPECT_EQ(out.substr(0, before.size()), before);
                const std::string cipher = out.substr(before.size());
                // Two sealings never share salt and nonce, so lengths are compared here and the
                // content is checked by decrypting it.
                EXPECT_EQ(cipher.size(), EncryptString(text, key).size());
                EXPECT_EQ(Payload(cipher).size(), Payload(EncryptString(text, key)).size());
                EXPECT_EQ(DecryptString(cipher, key), text);
            }
        }
    }
}

// A file's text decrypted in its own memory gives what decrypting the cut-out cipher text gives: the
// body for a whole cipher text under the right key, nothing for anything else, whatever lies around it.
TEST_F(Crypto, DecryptsInPlaceAsACopyDecrypts) {
    // As long as a real marker and made of a byte outside the base64 alphabet, so a reader that
    // starts at the wrong place finds no cipher text in it.
    const std::string marker(150, '\x01');
    const std::string trailer = std::string(3, '\x07') + std::string(45, '\x01') + "\r\n";
    // Under a password every case is an Argon2id derivation: two texts cover its longer header.
    const std::vector<std::string> suiteTexts = {"", "a", "ab", "abc", AllBytes(), RandomBytes(100'000, 5)};
    const std::vector<std::string> passwordTexts = {"abc", RandomBytes(100'000, 6)};
    for (const auto& key : {kSuiteA, kPassword}) {
        for (const auto& text : key == kPassword ? passwordTexts : suiteTexts) {
            const std::string cipher = EncryptString(text, key);
            const std::string file = marker + cipher + trailer;
            std::string flipped = file;
            // Flipping the lowest bit gives either another base64 character or one outside the
            // alphabet. In both cases nothing may come back, from the changed bytes or from the
            // shortened run.
            flipped[marker.size() + cipher.size() / 2] ^= 0x01;
            // The length of the cipher text plus 2 is how a file is usually read, with two bytes
            // of the trailer behind the run. The cuts end within the run, one character late loses
            // the "V" of the prefix, and the start beyond the end must give an empty text without
            // an exception.
            const struct {
                const char* what;
                std::string text;
                std::size_t from, length;
                std::string key;
            } cases[] = {
                {"the file", file, marker.size(), cipher.size() + 2, key},
                {"the cipher text alone", cipher, 0, cipher.size(), key},
                {"to the end", file, marker.size(), std::string::npos, key},
                {"the wrong key", file, marker.size(), cipher.size() + 2, kSuiteB},
                {"cut inside the run", file, marker.size(), cipher.size() - 5, key},
                {"the last group cut", file, marker.size(), cipher.size() - 1, key},
                {"one character late", file, marker.size() + 1, cipher.size(), key},
                {"from the marker", file, 0, file.size(), key},
                {"from beyond the text", file, file.size() + 1, 10, key},
                {"a character changed", flipped, marker.size(), cipher.size() + 2, key},
            };
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(c.what) + ", key " + (key == kPassword ? "password" : "suite") +
                             ", text length " + std::to_string(text.size()));
                // string_view::substr throws when the start lies past the end, so the expected
                // empty text is given directly for that case. A start exactly at the end is
                // allowed and needs no special treatment.
                const std::string copied =
                    c.from > c.text.size()
                        ? std::string()
                        : DecryptString(std::string_view(c.text).substr(c.from, c.length), c.key);
                EXPECT_EQ(DecryptStringInPlace(c.text, c.from, c.length, c.key), copied);
                // Over memory of the caller's: the same text, lying inside that memory.
                if (c.from <= c.text.size()) {
                    std::string memory = c.text;
                    // The overload that takes a pointer has no way to know where the memory ends,
                    // so a length of npos has to be cut to what is left after the start.
                    const std::size_t length = std::min(c.length, memory.size() - c.from);
                    const std::string_view plain = DecryptStringInPlace(memory.data() + c.from, length, c.key);
                    EXPECT_EQ(plain, copied);
                    // An empty view may point anywhere, so its address is left unchecked. For
                    // other results both ends must lie inside the range that was passed in: the
                    // view refers to the caller's memory and is valid no longer than that memory.
                    if (!plain.empty()) {
                        EXPECT_GE(plain.data(), memory.data() + c.from);
                        EXPECT_LE(plain.data() + plain.size(), memory.data() + c.from + length);
                    }
                }
            }
            // The body is given back in the file's own buffer.
            std::string moved = file;
            const char* buffer = moved.data();
            const std::string body =
                DecryptStringInPlace(std::move(moved), marker.size(), cipher.size() + 2, key);
            EXPECT_EQ(body, text);
            EXPECT_EQ(body.data(), buffer);
        }
    }
}

// The third argument of both functions is accepted and ignored. Text written with 1 opens with 0,
// and text written with the default opens with 1.
TEST_F(Crypto, FlagHasNoEffect) {
    for (const auto& key : {kSuiteA, kPassword}) {
        EXPECT_EQ(DecryptString(EncryptString(kDocument, key, 1), key, 0), kDocument);
        EXPECT_EQ(DecryptString(EncryptString(kDocument, key), key, 1), kDocument);
    }
}

TEST_F(Crypto, WrongKeyGivesEmptyText) {
    // Failure is reported as an empty text, which can't be told from an encrypted empty text; the
    // document used here is therefore not empty. The pairs cross the two derivations, add a space
    // at the end of a key and change the case of a letter.
    const struct {
        std::string encryptKey, decryptKey;
    } cases[] = {
        {kSuiteA, kSuiteB},          {kSuiteA, ""},        {kSuiteA, kSuiteA + " "}, {kSuiteA, kPassword},
        {kPassword, kOtherPassword}, {kPassword, kSuiteA}, {kPassword, ""},          {"x", "X"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encryptKey + " -> " + c.decryptKey);
        EXPECT_EQ(DecryptString(EncryptString(kDocument, c.encryptKey) + "\x07\x07", c.decryptKey), "");
    }
}

TEST_F(Crypto, DamagedTextGivesEmptyText) {
    for (const auto& key : {kSuiteA, kPassword}) {
        // 32 bytes of text leave the base64 run ending in padding under either derivation.
        const auto good = EncryptString("<QRN_DOCUMENT>xyz</QRN_DOCUMENT>", key);
        // The padding cases below mean nothing without padding. The payload is 1 + 16 + 24 + 32 +
        // 16 = 89 bytes under a suite key and 8 more under a password, and neither 89 nor 97 can
        // be divided by three.
        ASSERT_EQ(good.back(), '=');
        const std::string body = good.substr(4);
        const std::size_t middle = body.size() / 2;
        std::string flipped = good;
        // Picks a character that surely differs from the one there and is still base64, so the
        // text decodes and it is the tag that has to catch the change.
        flipped[4 + middle] = flipped[4 + middle] == 'A' ? 'B' : 'A';
        // The damage ranges over the prefix (missing, in lower case, another digit, after a
        // space), the end of the run and its middle. The last text is valid base64 of zero bytes
        // alone, so its first byte names neither of the two derivations.
        const std::string texts[] = {
            "",
            "VZ1:",
            "vz1:" + body,
            "VZ2:" + body,
            body,
            " " + good,
            good.substr(0, good.size() - 4),
            good.substr(0, good.size() - 1), // padding cut short
            flipped,
            good.substr(0, 4 + middle) + "<" + body.substr(middle), // the run ends early
            "VZ1:" + std::string(body.size(), 'A'),
        };
        for (const auto& text : texts) {
            SCOPED_TRACE(text);
            EXPECT_EQ(DecryptString(text, key), "");
        }
        if (key == kSuiteA) // each cut that decodes would be an Argon2id derivation under a password
            for (std::size_t cut = 0; cut < good.size(); ++cut)
                for (const std::string padding : {"", "=", "==", "\x07\x07"}) {
                    const std::string text = good.substr(0, cut) + padding;
                    // Cutting off just the padding and putting it back rebuilds the good text,
                    // which of course decrypts, so that one combination is skipped.
                    if (text == good)
                        continue;
                    SCOPED_TRACE(std::to_string(cut) + " characters and \"" + padding + "\"");
                    EXPECT_EQ(DecryptString(text, key), "");
                }

        const Bytes bytes = Payload(good);
        // The offset of the salt. A suite key has one byte in front of it; a password has that
        // byte and two costs of four bytes each, which makes 9.
        const std::size_t header = bytes[0] == 2 ? 9 : 1;
        // From the header offset on there are 16 bytes of salt, 24 of nonce and then, at 40, the
        // sealed text with its 16 byte tag at the end. A resize to 40 + 15 leaves one byte less
        // than a tag, where a length computed by subtraction would wrap around if it were not
        // checked first.
        const std::function<void(Bytes&)> damages[] = {
            [](Bytes& b) { b[0] = 3; },
            [](Bytes& b) { b[0] = b[0] == 1 ? 2 : 1; },
            [&](Bytes& b) { b[header] ^= 1; },         // salt
            [&](Bytes& b) { b[header + 16] ^= 1; },    // nonce
            [&](Bytes& b) { b[header + 40] ^= 0x80; }, // sealed text
            [](Bytes& b) { b.back() ^= 1; },           // tag
            [](Bytes& b) { b.push_back(0); },
            [](Bytes& b) { b.pop_back(); },
            [&](Bytes& b) { b.resize(header + 40 + 15); }, // shorter than a tag
            [](Bytes& b) { b.resize(1); },
        };
        for (std::size_t i = 0; i < std::size(damages); ++i) {
            SCOPED_TRACE("byte damage " + std::to_string(i));
            // Each damage starts from a fresh copy, so the changes do not add up and the index in
            // the trace names the one that got through.
            Bytes damaged = bytes;
            damages[i](damaged);
            EXPECT_EQ(DecryptString(Wrap(damaged), key), "");
        }
    }
}

TEST_F(Crypto, CostAskedForByTheTextIsBounded) {
    const Bytes bytes = Payload(EncryptString(kDocument, kPassword));
    // The costs are at offsets 1 and 5 in a password text alone. With the other layout the writes
    // below would hit the salt and the test would prove nothing, so it stops here.
    ASSERT_EQ(bytes[0], 2);
    // One cost is out of range at a time and the other keeps its usual value, so a bound missing
    // on either one shows. The values include zero and one pass above the maximum.
    const struct {
        std::uint32_t ops, mem;
    } costs[] = {{0xFFFFFFFF, kPasswordMemLimit},
                 {kPasswordOpsLimit, 0xFFFFFFFF},
                 {0, kPasswordMemLimit},
                 {kPasswordOpsLimit, 0},
                 {kMaxPasswordOpsLimit + 1, kPasswordMemLimit}};
    for (const auto& cost : costs) {
        SCOPED_TRACE(std::to_string(cost.ops) + " passes, " + std::to_string(cost.mem) + " bytes");
        Bytes hostile = bytes;
        SetLittleEndian(hostile, 1, cost.ops);
        SetLittleEndian(hostile, 5, cost.mem);
        std::string plain = "unset";
        // The time limit shows that the cost is refused before the derivation starts: billions of
        // passes or about 4 GiB of memory would take far longer. The text is preset to "unset" so
        // that the empty result must come from the call.
        EXPECT_LT(SecondsFor([&] { plain = DecryptString(Wrap(hostile), kPassword); }), 1.0);
        EXPECT_EQ(plain, "");
    }
}

TEST_F(Crypto, CipherTextIsPrintableBase64WithoutTags) {
    // Cipher text is placed between tags, as in the PAGE_KEY element of a document, so an angle
    // bracket in it would break the document. Bracket characters and closing tags as input would
    // show up if any plain text leaked through.
    const std::string texts[] = {"", AllBytes(), std::string(3000, '<') + std::string(3000, '>'),
                                 [] {
                                     std::string s;
                                     for (int i = 0; i < 200; ++i)
                                         s += "</PAGE_KEY>";
                                     return s;
                                 }(),
                                 RandomBytes(20'000, 2)};
    for (const auto& key : {kSuiteA, kPassword}) {
        for (const auto& text : texts) {
            const auto cipher = EncryptString(text, key);
            ASSERT_EQ(cipher.substr(0, 4), "VZ1:");
            const auto body = cipher.substr(4);
            // The run consists of whole groups of four, padded at the end, as strict base64
            // decoders require.
            EXPECT_EQ(body.size() % 4, 0u);
            EXPECT_EQ(
                body.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                std::string::npos);
            EXPECT_EQ(cipher.find_first_of("<>"), std::string::npos);
        }
    }
}

TEST_F(Crypto, EveryEncryptionIsFreshlySalted) {
    for (const auto& key : {kSuiteA, kPassword}) {
        const Bytes first = Payload(EncryptString(kDocument, key));
        const Bytes second = Payload(EncryptString(kDocument, key));
        const std::size_t header = first[0] == 2 ? 9 : 1;
        // std::equal below takes the length of its second range from the first, so the sizes must
        // be known to agree before it runs.
        ASSERT_EQ(first.size(), second.size());
        // Salt and nonce are compared separately: bytes 0 to 15 after the header, then 16 to 39.
        // Comparing them in one piece would pass even if one of the two were the same each time.
        EXPECT_FALSE(
            std::equal(first.begin() + header, first.begin() + header + 16, second.begin() + header));
        EXPECT_FALSE(std::equal(first.begin() + header + 16, first.begin() + header + 40,
                                second.begin() + header + 16));
    }
}

// Opens a cipher text with the library alone, from the byte layout, so that another reader of the format
// can do the same.
std::string OpenByLayout(const Bytes& b, const std::string& key) {
    unsigned char derived[32];
    std::size_t at = 1;
    // Under a suite key the 32 byte cipher key is a BLAKE2b hash of the key text, with the 16 byte
    // salt passed as the hash's own key. This is fast, as suite keys are long and not chosen by
    // users to be remembered.
    if (b[0] == 1) {
        EXPECT_EQ(crypto_generichash(derived, 32, reinterpret_cast<const unsigned char*>(key.data()),
                                     key.size(), &b[at], 16),
                  0);
    } else {
        // Under a password the key comes from Argon2id, with passes and memory taken from the
        // text's own header and not from constants. That is why texts written at an earlier cost
        // still open after the default changes.
        EXPECT_EQ(crypto_pwhash(derived, 32, key.data(), key.size(), &b[9], LittleEndian(b, 1),
                                LittleEndian(b, 5), crypto_pwhash_ALG_ARGON2ID13),
                  0);
        at = 9;
    }
    // What is left after the header, salt and nonce (40 bytes) and tag (16 bytes) is the text's
    // length. The sizes are unsigned, so a payload shorter than that would wrap around; the
    // callers pass complete ones.
    std::string plain(b.size() - at - 40 - 16, '\0');
    unsigned long long length = 0;
    // The library returns nonzero when the tag does not match. The bracketed words then stand for
    // failure, since an empty result would look like a correctly opened empty text.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(plain.data()), &length,
                                                   nullptr, &b[at + 40], b.size() - at - 40, nullptr, 0,
                                                   &b[at + 16], derived) != 0)
        return "(does not open)";
    return plain.substr(0, length);
}

TEST_F(Crypto, LayoutNamesTheDerivationAndOpensByItself) {
    const std::string text = AllBytes();
    const Bytes suite = Payload(EncryptString(text, kSuiteA));
    EXPECT_EQ(suite[0], 1);
    // With 256 bytes of text this is 313 bytes, and 321 for the password layout below. There is no
    // room for any field beyond those that OpenByLayout reads.
    EXPECT_EQ(suite.size(), 1 + 16 + 24 + text.size() + 16);
    EXPECT_EQ(OpenByLayout(suite, kSuiteA), text);

    const Bytes password = Payload(EncryptString(text, kPassword));
    EXPECT_EQ(password[0], 2);
    EXPECT_EQ(password.size(), 1 + 8 + 16 + 24 + text.size() + 16);
    EXPECT_GE(LittleEndian(password, 5), 8u * 1024u * 1024u); // memory in bytes, not KiB
    EXPECT_EQ(OpenByLayout(password, kPassword), text);
}

TEST_F(Crypto, RegisteringAKeyTurnsItIntoASuiteKey) {
    // This key is used in no other test, because the first check needs it unregistered and the
    // registration below changes how it is treated.
    const std::string key = "Rg5!Qe7@Wt9#Yu1$Io";
    EXPECT_FALSE(IsSuiteKey(key));
    const std::string before = EncryptString(kDocument, key);
    EXPECT_EQ(Payload(before)[0], 2);
    RegisterSuiteKey(key);
    EXPECT_TRUE(IsSuiteKey(key));
    // The whole key is compared: the same text without its first character remains a password.
    EXPECT_FALSE(IsSuiteKey(key.substr(1)));
    EXPECT_EQ(Payload(EncryptString(kDocument, key))[0], 1);
    EXPECT_EQ(DecryptString(before, key), kDocument); // what was written earlier still reads

    // Registering an empty key has no effect. A setting left blank therefore can't turn the empty
    // string into a suite key.
    RegisterSuiteKey("");
    EXPECT_FALSE(IsSuiteKey(""));
}

// Written by an earlier release: every length of padding, under each derivation. Stored files hold such
// texts, so they must open in every later release.
TEST_F(Crypto, CipherTextsOfEarlierReleasesOpen) {
    const std::string page("<QRN_DOCUMENT>\r\n\t<PAGE_1>x\x01\x7f\xff</PAGE_1>\r\n</QRN_DOCUMENT>");
    // A suite payload is 57 bytes plus the text, so texts of 0, 1 and 2 bytes end in no, two and
    // one padding characters. Under a password it is 65 plus the text, and the same three texts
    // cover the same endings in another order. These strings are fixed samples; making them anew
    // would remove the point of the test.
    const struct {
        std::string key, text, cipher;
    } cases[] = {
        {kSuiteA, "", "VZ1:AdwhHPTjJerZq4rAah+PC6Rr2cSdpQ8ELdtCi9WSTgOP6i0ys/pWYQOdSVAVG4VH24t82kzalEhh"},
        {kSuiteA, "a",
         "VZ1:Af1RxuDolnjMrsA1f+UN0+inO6bXRVofanuPx+BrRHSlOMv/cwgC71gzMvyfNR0Kcwsb/wTJO1liQg=="},
        {kSuiteA, "ab",
         "VZ1:AZU32lxuyhQ5c7q65M1JWr3x6LmCypU9c2TpDnHurRuutWXFFAGmUoxD++3OqX8etx6Motawm52DtjM="},
        {kSuiteA, "abc",
         "VZ1:AetiUNVwTKrqu1l2HYYlnYf4x4kRvpYd0tXhloo5Qe/wdTyMb6RmedooGYRPYjAXwDc2ZKAbEpjp89Ni"},
        {kSuiteA, page,
         "VZ1:AYPQDOEzkbGu5v427uSH/9eB7L1cqOHvkKEHAwqQYntRmgr4iF46sHQMJ8/J3K1eQYiEXgcX8bGF38smgVzIX3J7LedA6Y"
         "bgycf7c0X8QJE6QTNr+6R4+WCFg2qFvZW7iPRte7FSfauIRy7uYlwGAA=="},
        {kPassword, "",
         "VZ1:AgIAAAAAAAAC9Y8lxcIoJNxjG3gTIVoJhz8s4RLgzGkidEs9jkBIBHnMfiQCJoGsMZNdy+PybpJFZvyK24Krgog="},
        {kPassword, "a",
         "VZ1:AgIAAAAAAAACSxb4PXZS8nvvWzE9fuQsXOcewxlsHkyxX+h+5jLT9GYA4HPACvCDNAB59CWKp1/fl+P6dKed7vd1"},
        {kPassword, "ab",
         "VZ1:AgIAAAAAAAAC0jwJgUrCLbRSwOe3smkWAa64fR/Zti482LqqYxQ2V0mcyUhqehSsAlNMG/fC5qdTivCtrQcfctRH2A=="},
        {kPassword, "abc",
         "VZ1:AgIAAAAAAAACtFr0Nap6J2gz9GNpWQA0138dSk06rlluv5Yhjdk/6R+FlV+ohOrujGGr+HtKwnzQEJTmcZVcW3bAE9Y="},
        {kPassword, page,
         "VZ1:AgIAAAAAAAACWaSoDjiuDcHVPwMyF85HZAUSIl/0XAdk5Ea66YVJ6Kd8hbPJBgomgm9Hz9qmGxLm4b6pqOwZNqvBPY4Yx2"
         "wILlyM0CZyWCrIoYLgarWG0EIY42QruWLwP0aA4Wa3auaTN3IGpvYcMjvTZgyVCObF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cipher);
        EXPECT_EQ(DecryptString(c.cipher + "\x07\x07", c.key), c.text);
        // What this release writes has the layout and length of what the earlier one wrote.
        const std::string fresh = EncryptString(c.text, c.key);
        EXPECT_EQ(fresh.size(), c.cipher.size());
        EXPECT_EQ(Payload(fresh).size(), Payload(c.cipher).size());
        EXPECT_EQ(Payload(fresh)[0], Payload(c.cipher)[0]);
        // Opening the new text with the library alone shows that both directions did not change
        // together. A round trip through DecryptString would not notice that.
        EXPECT_EQ(OpenByLayout(Payload(fresh), c.key), c.text);
    }
}

TEST(PasswordHashes, VerifyOnlyTheRightPassword) {
    // The text with a nul is given its length of 10, as the literal would otherwise end after
    // "nul". Code that stopped at the nul would take a longer password for the same one, and the
    // check with an added "x" would catch it.
    const std::string passwords[] = {"secret", "", std::string("nul\0inside", 10), AllBytes()};
    for (const auto& password : passwords) {
        SCOPED_TRACE(password.size());
        const auto hash = HashPassword(password);
        // The hash is a text that begins with the name of its algorithm and carries its own salt
        // and cost, so VerifyPassword needs nothing but the hash and the password.
        EXPECT_EQ(hash.substr(0, 10), "$argon2id$");
        EXPECT_EQ(hash.find_first_of("<>"), std::string::npos);
        EXPECT_TRUE(VerifyPassword(hash, password));
        EXPECT_FALSE(VerifyPassword(hash, password + "x"));
        // The empty password has no shorter form, and its size minus one would wrap around to a
        // huge number.
        if (!password.empty()) {
            EXPECT_FALSE(VerifyPassword(hash, password.substr(0, password.size() - 1)));
        }
        // A new salt goes into each hash, so two hashes of one password differ. Stored hashes have
        // to be checked with VerifyPassword and can't be compared or looked up as text.
        EXPECT_NE(HashPassword(password), hash);
    }
}

TEST(PasswordHashes, MalformedOrDearHashesAreRefused) {
    const auto hash = HashPassword("secret");
    auto withCost = [&](const char* pattern, const char* replacement) {
        const auto h = std::regex_replace(hash, std::regex(pattern), replacement);
        // A pattern that matched nothing would return the good hash unchanged, and the case would
        // test the wrong thing; this check makes that visible.
        EXPECT_NE(h, hash);
        return h;
    };
    // Besides plain garbage there are a hash of another Argon2 variant, one cut short, one with
    // bytes after a nul, which a C string reader would take for the good hash, and one longer than
    // libsodium's hash texts. Memory is stated in KiB, so 4194304 means 4 GiB, and the last value
    // does not fit in 64 bits.
    const std::string hashes[] = {
        "",
        "secret",
        "$argon2i$" + hash.substr(10),
        hash.substr(0, hash.size() - 2),
        hash + std::string(1, '\0') + "x",
        hash + std::string(200, 'A'),
        withCost("m=[0-9]+", "m=4194304"),
        withCost("t=[0-9]+", "t=4000000"),
        withCost("m=[0-9]+", "m=99999999999999999999"),
    };
    for (const auto& h : hashes) {
        SCOPED_TRACE(h);
        // Starts as true so that the refusal has to come from the call. The time limit shows that
        // the stated cost is turned down without being spent.
        bool verified = true;
        EXPECT_LT(SecondsFor([&] { verified = VerifyPassword(h, "secret"); }), 1.0);
        EXPECT_FALSE(verified);
    }
}

// The last pair differs after a nul, where a C string comparison would have stopped and called
// them equal. Each pair is compared both ways round, so a comparison that went by the length of
// one side alone would be caught on "abc" and "abcd".
TEST(PasswordHashes, SecretsCompareWhole) {
    const struct {
        std::string a, b;
        bool equal;
    } cases[] = {
        {"abc", "abc", true},   {"", "", true},   {"abc", "abd", false},
        {"abc", "abcd", false}, {"", "a", false}, {std::string("a\0b", 3), std::string("a\0c", 3), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a + " / " + c.b);
        EXPECT_EQ(SecretsEqual(c.a, c.b), c.equal);
        EXPECT_EQ(SecretsEqual(c.b, c.a), c.equal);
    }
}

// The order is that of the members of SuiteKeys and of the values in WriteConfig, which are
// matched by index. A missing configuration is reported under the first name.
const char* const kKeyNames[] = {"FormDocumentKey", "PageSizeKey", "DesignFileKey", "PasswordListKey"};

// Writes a whole configuration with the four keys in the middle, except that the key named in skip
// is left out or written without a value. An empty skip matches no name and gives a complete file.
// An existing file is overwritten.
void WriteConfig(const std::string& path, const std::string& skip, bool emptyInstead) {
    // Binary mode, because the line ends are written out as \r\n and text mode on Windows would
    // add a second \r.
    std::ofstream out(path, std::ios::binary);
    out << "[GENERAL]\r\nWorkingDirectory=\r\n[Keys]\r\n";
    const char* values[] = {"Lk1!Mn2@Op3#Qr4$St5%Uv", "Wx6^Yz7&Ab8*Cd9!Ef", "Gh1@Ij2#Kl3$Mn4%Op",
                            "Qr5^St6&Uv7*Wx8!Yz9"};
    for (int i = 0; i < 4; ++i) {
        if (kKeyNames[i] != skip)
            out << kKeyNames[i] << "=" << values[i] << "\r\n";
        else if (emptyInstead)
            out << kKeyNames[i] << "=\r\n";
    }
    out << "[Current]\r\nInterval=5\r\n";
}

TEST(SuiteKeySettings, LoadAllFourAndRegisterThem) {
    testsupport::TempFolder folder;
    const auto ini = folder.str() + "/config.ini";
    WriteConfig(ini, "", false);
    SuiteKeys keys;
    std::string missing = "unset";
    ASSERT_TRUE(LoadSuiteKeys(ini, keys, &missing));
    EXPECT_EQ(keys.FormDocumentKey, "Lk1!Mn2@Op3#Qr4$St5%Uv");
    EXPECT_EQ(keys.PageSizeKey, "Wx6^Yz7&Ab8*Cd9!Ef");
    EXPECT_EQ(keys.DesignFileKey, "Gh1@Ij2#Kl3$Mn4%Op");
    EXPECT_EQ(keys.PasswordListKey, "Qr5^St6&Uv7*Wx8!Yz9");
    // Loading does two things: it fills the caller's structure and makes the same keys the ones
    // that Keys() returns.
    EXPECT_EQ(Keys().DesignFileKey, keys.DesignFileKey);
    for (const auto* key :
         {&keys.FormDocumentKey, &keys.PageSizeKey, &keys.DesignFileKey, &keys.PasswordListKey}) {
        EXPECT_TRUE(IsSuiteKey(*key)) << *key;
        // The first payload byte is 1, so a loaded key is used with the fast derivation at once
        // and needs no separate registration.
        EXPECT_EQ(Payload(EncryptString(kDocument, *key))[0], 1);
    }
}

TEST(SuiteKeySettings, AMissingKeyIsNamedAndChangesNothing) {
    testsupport::TempFolder folder;
    const auto ini = folder.str() + "/config.ini";
    // Taken before the loop because an earlier test in the same run may already have loaded keys.
    // The test compares with whatever was set and expects no particular value.
    const SuiteKeys before = Keys();
    for (const std::string name : kKeyNames) {
        for (bool emptyInstead : {false, true}) {
            SCOPED_TRACE(name + (emptyInstead ? " empty" : " absent"));
            WriteConfig(ini, name, emptyInstead);
            // Four different letters, so that a partial load shows: joined they must still read
            // "abcd" after a failure, which proves that none of the fields was overwritten before
            // all four were found.
            SuiteKeys keys{"a", "b", "c", "d"};
            std::string missing;
            EXPECT_FALSE(LoadSuiteKeys(ini, keys, &missing));
            EXPECT_EQ(missing, name);
            EXPECT_EQ(keys.FormDocumentKey + keys.PageSizeKey + keys.DesignFileKey + keys.PasswordListKey,
                      "abcd");
            EXPECT_EQ(Keys().FormDocumentKey, before.FormDocumentKey);
        }
    }
    SuiteKeys keys;
    std::string missing;
    // A file that does not exist is treated like one without keys: the load returns false and
    // names the first key it looked for. The caller can't tell the two situations apart from the
    // name alone.
    EXPECT_FALSE(LoadSuiteKeys(folder.str() + "/no such config.ini", keys, &missing));
    EXPECT_EQ(missing, "FormDocumentKey");
}

// Documents written under the seed keys must stay readable in every later release.
TEST(SuiteKeySettings, SeedFileHoldsTheFixedKeys) {
    // The folder comes from a macro set by the build, so the test reads the seed file itself and
    // not a copy made for the test.
    const auto seed = std::filesystem::path(COMMON_SEED_DATA) / "keys.ini";
    ASSERT_TRUE(std::filesystem::exists(seed)) << seed;
    SuiteKeys keys;
    std::string missing;
    ASSERT_TRUE(LoadSuiteKeys(seed.string(), keys, &missing)) << missing;
    // The values are written out here on purpose, the same four that UseSuiteKeys sets in the
    // container tests. A changed seed key would leave existing documents unreadable, so a failure
    // here calls for restoring the seed file and not for adjusting the expected text.
    EXPECT_EQ(keys.FormDocumentKey, "Tp6@wQ2!mZ8&cN5^yL7*eR");
    EXPECT_EQ(keys.PageSizeKey, "Qm4&Zr2#Lw7$Kp9!xd");
    EXPECT_EQ(keys.DesignFileKey, "Hv3#Nd8!Wq5&Ts1^Bk");
    EXPECT_EQ(keys.PasswordListKey, "Jx7$Fm2@Rc9*Gu4!Pz6");
}

} // namespace
