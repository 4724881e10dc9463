// The cipher text: "VZ1:" and base64 (with "=" padding) of
//   derivation byte | [opslimit, memlimit: 4 bytes little-endian each, Argon2id only] | salt | nonce | sealed
// where sealed is XChaCha20-Poly1305 (no additional data) of the text, tag included.
#include "common/crypto/Crypto.h"

#include "common/crypto/Base64.h"
#include "common/crypto/CryptoKey.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

namespace common {

namespace {

constexpr std::string_view kPrefix = "VZ1:";
constexpr std::size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;

std::uint32_t GetLittleEndian(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

KeyDerivation DerivationFor(std::string_view key) {
    if (!CryptoReady())
        throw std::runtime_error("The encryption library could not be started.");
    return IsSuiteKey(key) ? KeyDerivation::SuiteKey : KeyDerivation::Password;
}

// Lays out the header at `bytes`, seals the text into the bytes after it (the text may already lie
// there: it is encrypted where it lies) and encodes everything as base64 over itself, so a large text
// needs no buffer besides the one it is written in.
void SealAt(unsigned char* bytes, KeyDerivation how, const unsigned char* text, std::size_t textSize,
            std::string_view key) {
    const std::size_t header = SealHeaderBytes(how);
    CipherKey cipherKey;
    const unsigned char* nonce = WriteSealHeader(bytes, how, key, cipherKey);
    crypto_aead_xchacha20poly1305_ietf_encrypt_detached(bytes + header, bytes + header + textSize, nullptr, text,
                                                        textSize, nullptr, 0, nullptr, nonce, cipherKey.bytes);
    EncodeBase64(bytes, header + textSize + kTagBytes, reinterpret_cast<char*>(bytes));
}

void AppendEncrypted(std::string& out, std::string_view text, std::string_view key) {
    const auto how = DerivationFor(key);
    const std::size_t size = SealHeaderBytes(how) + text.size() + kTagBytes;
    const std::size_t at = out.size();
    out.resize(at + kPrefix.size() + Base64Length(size));
    std::copy(kPrefix.begin(), kPrefix.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
    SealAt(reinterpret_cast<unsigned char*>(out.data() + at + kPrefix.size()), how,
           reinterpret_cast<const unsigned char*>(text.data()), text.size(), key);
}

std::string Encrypt(std::string_view text, std::string_view key) {
    std::string out;
    AppendEncrypted(out, text, key);
    return out;
}

} // namespace

std::string EncryptString(std::string_view text, std::string_view key) {
    return Encrypt(text, key);
}

std::string EncryptString(std::string_view text, std::string_view key, int /*flag*/) {
    return Encrypt(text, key);
}

void AppendEncryptedString(std::string& out, std::string_view text, std::string_view key) {
    AppendEncrypted(out, text, key);
}

std::size_t EncryptedLengthBound(std::size_t textBytes) {
    return kPrefix.size() + Base64Length(kMaxSealHeaderBytes + textBytes + kTagBytes);
}

void EncryptInPlace(std::string& out, std::size_t from, std::string_view key) {
    const auto how = DerivationFor(key);
    const std::size_t header = SealHeaderBytes(how);
    const std::size_t textSize = out.size() - from;
    out.resize(from + kPrefix.size() + Base64Length(header + textSize + kTagBytes));
    // The text moves up by the prefix and the header, then is sealed and encoded where it stands.
    char* start = out.data() + from;
    std::memmove(start + kPrefix.size() + header, start, textSize);
    std::copy(kPrefix.begin(), kPrefix.end(), start);
    auto* bytes = reinterpret_cast<unsigned char*>(start + kPrefix.size());
    SealAt(bytes, how, bytes + header, textSize, key);
}

namespace {

// The header at the front of the decoded bytes: how the key is derived, at what cost, its salt and the
// nonce; `size` is how many bytes were decoded. Nothing when the bytes cannot hold one.
struct SealHeader {
    KeyDerivation how;
    std::size_t bytes;
    std::uint32_t opslimit = 0, memlimit = 0;
    const unsigned char* salt;
    const unsigned char* nonce;
};

std::optional<SealHeader> ReadSealHeader(const unsigned char* head, std::size_t size) {
    if (size == 0)
        return {};
    const auto how = static_cast<KeyDerivation>(head[0]);
    if (how != KeyDerivation::SuiteKey && how != KeyDerivation::Password)
        return {};
    SealHeader h{how, SealHeaderBytes(how), 0, 0, nullptr, nullptr};
    if (size < h.bytes)
        return {};
    if (how == KeyDerivation::Password) {
        h.opslimit = GetLittleEndian(head + 1);
        h.memlimit = GetLittleEndian(head + 5);
    }
    h.salt = head + h.bytes - kSealNonceBytes - kSaltBytes;
    h.nonce = h.salt + kSaltBytes;
    return h;
}

// The sealed bytes are decoded straight into the string that is given back and decrypted where they
// lie; only the header (derivation, cost, salt, nonce) goes elsewhere.
std::string Decrypt(std::string_view text, std::string_view key) {
    if (text.substr(0, kPrefix.size()) != kPrefix || !CryptoReady())
        return {};
    const std::string_view encoded = text.substr(kPrefix.size());

    // The whole groups that cover the longest header. When they are not all letters, the run ends
    // within them (or two characters on) and is decoded here entirely.
    constexpr std::size_t kHeadCharacters = (kMaxSealHeaderBytes + 2) / 3 * 4;
    constexpr std::size_t kHeadBytes = kHeadCharacters / 4 * 3;
    unsigned char head[Base64DecodedBound(kHeadCharacters + 2)];
    std::optional<std::size_t> headBytes = DecodeBase64Run(encoded.substr(0, kHeadCharacters), head);
    const bool runGoesOn = headBytes == kHeadBytes;
    if (!runGoesOn)
        headBytes = DecodeBase64Run(encoded, head);
    if (!headBytes)
        return {};
    const std::optional<SealHeader> h = ReadSealHeader(head, *headBytes);
    if (!h)
        return {};
    const std::size_t header = h->bytes;

    const std::string_view tail = runGoesOn ? encoded.substr(kHeadCharacters) : std::string_view();
    std::string sealed(*headBytes - header + (runGoesOn ? Base64DecodedBound(tail.size()) : 0), '\0');
    auto* bytes = reinterpret_cast<unsigned char*>(sealed.data());
    std::copy(head + header, head + *headBytes, bytes);
    std::size_t length = *headBytes - header;
    if (runGoesOn) {
        const std::optional<std::size_t> tailBytes = DecodeBase64Run(tail, bytes + length);
        if (!tailBytes)
            return {};
        length += *tailBytes;
    }
    if (length < kTagBytes)
        return {};

    CipherKey cipherKey;
    if (!DeriveCipherKey(h->how, key, h->salt, h->opslimit, h->memlimit, cipherKey))
        return {};
    unsigned long long plainLength = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(bytes, &plainLength, nullptr, bytes, length, nullptr, 0,
                                                   h->nonce, cipherKey.bytes) != 0)
        return {};
    sealed.resize(plainLength);
    return sealed;
}

// Decodes and decrypts the cipher text in text[0, length) over itself; the decrypted bytes lie behind
// the header that the decoding leaves in front of them. Nothing where DecryptString gives nothing.
std::optional<std::string_view> DecryptOverItself(char* text, std::size_t length, std::string_view key) {
    const std::string_view whole(text, length);
    if (whole.substr(0, kPrefix.size()) != kPrefix || !CryptoReady())
        return {};
    // Each group of four characters is read before its three bytes are written, and they land behind
    // it, so the run decodes over itself.
    auto* bytes = reinterpret_cast<unsigned char*>(text);
    const std::optional<std::size_t> decoded = DecodeBase64Run(whole.substr(kPrefix.size()), bytes);
    if (!decoded)
        return {};
    const std::optional<SealHeader> h = ReadSealHeader(bytes, *decoded);
    if (!h || *decoded - h->bytes < kTagBytes)
        return {};
    const std::size_t header = h->bytes;

    CipherKey cipherKey;
    if (!DeriveCipherKey(h->how, key, h->salt, h->opslimit, h->memlimit, cipherKey))
        return {};
    unsigned char* sealed = bytes + header;
    unsigned long long plainLength = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(sealed, &plainLength, nullptr, sealed, *decoded - header,
                                                   nullptr, 0, h->nonce, cipherKey.bytes) != 0)
        return {};
    return std::string_view(text + header, static_cast<std::size_t>(plainLength));
}

} // namespace

std::string DecryptStringInPlace(std::string text, std::size_t from, std::size_t length,
                                 std::string_view key) {
    if (from > text.size())
        return {};
    try {
        const std::optional<std::string_view> plain =
            DecryptOverItself(text.data() + from, std::min(length, text.size() - from), key);
        if (!plain)
            return {};
        // The decrypted bytes move to the front of the buffer, which is given back holding only them.
        const auto at = static_cast<std::size_t>(plain->data() - text.data());
        const std::size_t size = plain->size();
        text.erase(0, at);
        text.resize(size);
        return text;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

std::string_view DecryptStringInPlace(char* text, std::size_t length, std::string_view key) {
    try {
        return DecryptOverItself(text, length, key).value_or(std::string_view());
    } catch (const std::bad_alloc&) {
        return {};
    }
}

std::string DecryptString(std::string_view text, std::string_view key, int /*flag*/) {
    try {
        return Decrypt(text, key);
    } catch (const std::bad_alloc&) {
        return {}; // a text too large to hold decrypts to nothing, as any unreadable text does
    }
}

} // namespace common
