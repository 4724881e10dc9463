// The cipher text of a text handed over in pieces: byte for byte the cipher library's one-shot AEAD
// under the same key and nonce, whatever the pieces, and readable by DecryptString.
#include "common/crypto/CipherTextStream.h"
#include "common/crypto/Crypto.h"
#include "common/crypto/CryptoKey.h"
#include "tests/support/RandomBytes.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <sodium.h>

#include <random>
#include <stdexcept>
#include <vector>

namespace {

using namespace common;
using Bytes = std::vector<unsigned char>;

const std::string kSuiteKey = "Ab3$Cd5!Ef7&Gh9^Jk";
const std::string kPassword = "correct horse";

// The size of text the stream seals at a time, to cut pieces across its edges.
constexpr std::size_t kChunk = 49152;

using testsupport::RandomBytes;

std::string Streamed(const std::string& key, const std::vector<std::string>& pieces, std::size_t* sinkCalls) {
    CipherTextStream stream(key);
    std::string out;
    stream.Start([&](std::string_view characters) {
        out += characters;
        ++*sinkCalls;
    });
    for (const auto& piece : pieces)
        stream.Append(piece);
    stream.Finish();
    return out;
}

// The bytes under the prefix, decoded by Qt rather than by the code under test.
Bytes Payload(const std::string& cipher) {
    EXPECT_EQ(cipher.substr(0, 4), "VZ1:");
    const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(cipher.substr(4)),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    EXPECT_TRUE(decoded) << "not base64";
    return Bytes(decoded.decoded.begin(), decoded.decoded.end());
}

// The sealed bytes that the one-shot AEAD gives for `text` under the key and nonce of `payload`.
Bytes OneShot(const Bytes& payload, const std::string& key, const std::string& text) {
    const bool password = payload.at(0) == static_cast<unsigned char>(KeyDerivation::Password);
    const std::size_t header =
        1 + (password ? 8 : 0) + kSaltBytes + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
    const unsigned char* salt =
        &payload.at(header - crypto_aead_xchacha20poly1305_ietf_NPUBBYTES - kSaltBytes);
    CipherKey cipherKey;
    EXPECT_TRUE(DeriveCipherKey(password ? KeyDerivation::Password : KeyDerivation::SuiteKey, key, salt,
                                kPasswordOpsLimit, kPasswordMemLimit, cipherKey));
    Bytes sealed(text.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES);
    unsigned long long length = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        sealed.data(), &length, reinterpret_cast<const unsigned char*>(text.data()), text.size(), nullptr, 0,
        nullptr, salt + kSaltBytes, cipherKey.bytes);
    Bytes whole(payload.begin(), payload.begin() + static_cast<std::ptrdiff_t>(header));
    whole.insert(whole.end(), sealed.begin(), sealed.end());
    return whole;
}

class CipherStream : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterSuiteKey(kSuiteKey); }
};

TEST_F(CipherStream, SealsAsTheOneShotCipherWhateverThePieces) {
    const std::string big = RandomBytes(3 * kChunk + 1000, 11);
    const struct {
        const char* name;
        std::vector<std::string> pieces;
        bool alsoPassword; // the slow derivation is tried on a few cases only
    } cases[] = {
        {"nothing", {}, true},
        {"empty pieces only", {"", ""}, false},
        {"one byte", {"a"}, true},
        {"two bytes", {"ab"}, false},
        {"three bytes", {"abc"}, false},
        {"a document in small pieces",
         {"<QRN_DOCUMENT>\r\n", "\t<PAGE_1>", "\x01\x7f\xff", "</PAGE_1>\r\n", "", "</QRN_DOCUMENT>"},
         false},
        {"one block less one", {std::string(63, 'x')}, false},
        {"one chunk exactly", {big.substr(0, kChunk)}, false},
        {"one chunk and a byte", {big.substr(0, kChunk + 1)}, false},
        {"pieces across chunk edges",
         {big.substr(0, kChunk - 1), big.substr(kChunk - 1, 2), big.substr(kChunk + 1)},
         true},
        {"one piece over several chunks", {big}, false},
    };
    for (const auto& key : {kSuiteKey, kPassword}) {
        for (const auto& c : cases) {
            if (key == kPassword && !c.alsoPassword)
                continue;
            SCOPED_TRACE(std::string(key == kPassword ? "password: " : "suite key: ") + c.name);
            std::string text;
            for (const auto& piece : c.pieces)
                text += piece;
            std::size_t sinkCalls = 0;
            const std::string cipher = Streamed(key, c.pieces, &sinkCalls);
            EXPECT_EQ(cipher.size(), EncryptString(text, key).size());
            const Bytes payload = Payload(cipher);
            EXPECT_EQ(payload, OneShot(payload, key, text));
            EXPECT_EQ(DecryptString(cipher, key), text);
            // The characters go out a chunk at a time, never as one copy of the whole.
            EXPECT_LE(sinkCalls, text.size() / kChunk + 3);
            EXPECT_GE(sinkCalls, text.size() / (kChunk * 4 / 3 + 4));
        }
    }
}

TEST_F(CipherStream, TwoStreamsOfOneTextDifferInSaltAndNonce) {
    std::size_t calls = 0;
    const std::string a = Streamed(kSuiteKey, {"same text"}, &calls);
    const std::string b = Streamed(kSuiteKey, {"same text"}, &calls);
    EXPECT_NE(Payload(a), Payload(b));
    EXPECT_EQ(DecryptString(a, kSuiteKey), DecryptString(b, kSuiteKey));
}

// A nonce is never used for two texts, and a text outside Start and Finish is refused.
TEST_F(CipherStream, RefusesUseOutOfOrder) {
    CipherTextStream unstarted(kSuiteKey);
    EXPECT_THROW(unstarted.Append("x"), std::logic_error);
    EXPECT_THROW(unstarted.Finish(), std::logic_error);

    CipherTextStream stream(kSuiteKey);
    std::string out;
    stream.Start([&](std::string_view characters) { out += characters; });
    EXPECT_THROW(stream.Start([](std::string_view) {}), std::logic_error);
    stream.Append("text");
    stream.Finish();
    EXPECT_THROW(stream.Append("more"), std::logic_error);
    EXPECT_THROW(stream.Finish(), std::logic_error);
    EXPECT_EQ(DecryptString(out, kSuiteKey), "text");
}

// A reader told the length before the first piece must get exactly that many characters: the length
// depends on the key's kind (a password's header carries its cost) and on the text's size modulo three.
TEST_F(CipherStream, ForetellsTheLengthOfItsCipherText) {
    const std::vector<std::size_t> sizes = {0, 1, 2, 3, 4, kChunk - 1, kChunk, kChunk + 1, 3 * kChunk + 1000};
    // Each one-shot seal under a password derives its key again: a few sizes suffice there.
    const std::vector<std::size_t> passwordSizes = {0, 1, 2, kChunk + 1};
    for (const auto& key : {kSuiteKey, kPassword}) {
        SCOPED_TRACE(key == kPassword ? "password" : "suite key");
        CipherTextStream foretold(key);
        for (std::size_t size : key == kPassword ? passwordSizes : sizes)
            EXPECT_EQ(foretold.Length(size), EncryptString(std::string(size, 'x'), key).size()) << size;
        std::string out;
        foretold.Start([&](std::string_view characters) { out += characters; });
        const std::string text = RandomBytes(3 * kChunk + 1000, 5);
        foretold.Append(text);
        foretold.Finish();
        EXPECT_EQ(out.size(), foretold.Length(text.size()));
    }
}

} // namespace
