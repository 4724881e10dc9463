// The cipher text: "VZ1:" and base64 (with "=" padding) of
//   derivation byte | [opslimit, memlimit: 4 bytes little-endian each, Argon2id only] | salt | nonce | sealed
// where sealed is XChaCha20-Poly1305 (no additional data) of the text, tag included.
#include "common/Crypto.h"

#include "common/CryptoKey.h"

#include <sodium.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace common {

namespace {

constexpr std::string_view kPrefix = "VZ1:";
constexpr std::size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
// Both directions use this one variant: the writer pads with "=", and the reader refuses a text
// whose padding is missing.
constexpr int kBase64 = sodium_base64_VARIANT_ORIGINAL;

void PutLittleEndian(std::vector<unsigned char>& out, std::uint32_t value) {
    // Lowest byte first whatever the machine's own order: 0x01020304 goes out as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

std::uint32_t GetLittleEndian(const unsigned char* p) {
    // Each byte is widened to unsigned before its shift; as a plain int, a byte of 0x80 or more
    // shifted by 24 would run into the sign bit.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

bool IsBase64Letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// The base64 run at the start of `text`: letters, then at most two "=". Whatever follows (the trailer's
// chr(7) chr(7), a line end) is not ours.
std::string_view Base64Run(std::string_view text) {
    std::size_t n = 0;
    // The decoder in FromBase64 fails on any character left over, so the run has to end exactly
    // where the base64 does.
    while (n < text.size() && IsBase64Letter(text[n]))
        ++n;
    for (int pad = 0; pad < 2 && n < text.size() && text[n] == '='; ++pad)
        ++n;
    return text.substr(0, n);
}

std::string ToBase64(const std::vector<unsigned char>& bytes) {
    // The encoded length counts the NUL that sodium writes: 16 bytes give 24 characters and a
    // buffer of 25, cut back to 24 below.
    std::string out(sodium_base64_ENCODED_LEN(bytes.size(), kBase64), '\0');
    sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(), kBase64);
    out.resize(out.size() - 1); // the terminating NUL
    return out;
}

bool FromBase64(std::string_view run, std::vector<unsigned char>& bytes) {
    // An upper bound, set right once the decoder has told the true length: 8 characters carry at
    // most 6 bytes and get room for 9.
    bytes.resize(run.size() / 4 * 3 + 3);
    std::size_t length = 0;
    // The first null lets no character be skipped, and the last one, in place of an end pointer,
    // turns unread characters into a failure.
    if (sodium_base642bin(bytes.data(), bytes.size(), run.data(), run.size(), nullptr, &length, nullptr,
                          kBase64) != 0)
        return false;
    bytes.resize(length);
    return true;
}

std::string Encrypt(std::string_view text, std::string_view key) {
    if (!CryptoReady())
        throw std::runtime_error("The encryption library could not be started.");
    // The key alone picks the derivation; the choice is written as the first byte, and Decrypt
    // follows that byte instead of testing the key again.
    const auto how = IsSuiteKey(key) ? KeyDerivation::SuiteKey : KeyDerivation::Password;

    std::vector<unsigned char> bytes;
    bytes.push_back(static_cast<unsigned char>(how));
    if (how == KeyDerivation::Password) {
        // The limits travel with the text, so a text sealed under other values than today's
        // constants can still be opened.
        PutLittleEndian(bytes, kPasswordOpsLimit);
        PutLittleEndian(bytes, kPasswordMemLimit);
    }
    // The salt starts at 1 for a suite key and at 9 for a password, after its two limits.
    const std::size_t saltAt = bytes.size();
    const std::size_t sealedAt = saltAt + kSaltBytes + kNonceBytes;
    // Sized in full before the pointers below are taken, as growing the vector later would leave
    // them dangling.
    bytes.resize(sealedAt + text.size() + kTagBytes);
    unsigned char* salt = bytes.data() + saltAt;
    unsigned char* nonce = salt + kSaltBytes;
    // One call fills both, since the nonce lies right behind the salt. They are drawn anew for
    // each text, so sealing the same text twice gives different results; a nonce must not repeat
    // under one key.
    randombytes_buf(salt, kSaltBytes + kNonceBytes);

    CipherKey cipherKey;
    if (!DeriveCipherKey(how, key, salt, kPasswordOpsLimit, kPasswordMemLimit, cipherKey))
        throw std::runtime_error("The encryption key could not be derived (out of memory).");
    unsigned long long sealedLength = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(bytes.data() + sealedAt, &sealedLength,
                                               reinterpret_cast<const unsigned char*>(text.data()),
                                               text.size(), nullptr, 0, nullptr, nonce, cipherKey.bytes);
    return std::string(kPrefix) + ToBase64(bytes);
}

} // namespace

std::string EncryptString(std::string_view text, std::string_view key) {
    return Encrypt(text, key);
}

std::string EncryptString(std::string_view text, std::string_view key, int /*flag*/) {
    return Encrypt(text, key);
}

namespace {

std::string Decrypt(std::string_view text, std::string_view key) {
    // Every refusal in here gives an empty string, which is also what a sealed empty text gives,
    // so a caller cannot tell the two apart.
    if (text.substr(0, kPrefix.size()) != kPrefix || !CryptoReady())
        return {};
    std::vector<unsigned char> bytes;
    if (!FromBase64(Base64Run(text.substr(kPrefix.size())), bytes) || bytes.empty())
        return {};

    const auto how = static_cast<KeyDerivation>(bytes[0]);
    std::size_t at = 1;
    std::uint32_t opslimit = 0, memlimit = 0;
    if (how == KeyDerivation::Password) {
        if (bytes.size() < at + 8)
            return {};
        opslimit = GetLittleEndian(&bytes[at]);
        memlimit = GetLittleEndian(&bytes[at + 4]);
        at += 8;
    } else if (how != KeyDerivation::SuiteKey) {
        return {};
    }
    // Also keeps the subtraction of the tag's size further down from wrapping below zero; a sealed
    // part of just the tag is an empty text.
    if (bytes.size() < at + kSaltBytes + kNonceBytes + kTagBytes)
        return {};
    const unsigned char* salt = &bytes[at];
    const unsigned char* nonce = salt + kSaltBytes;
    const unsigned char* sealed = nonce + kNonceBytes;
    const std::size_t sealedLength = bytes.size() - (at + kSaltBytes + kNonceBytes);

    CipherKey cipherKey;
    if (!DeriveCipherKey(how, key, salt, opslimit, memlimit, cipherKey))
        return {};
    std::string plain(sealedLength - kTagBytes, '\0');
    unsigned long long plainLength = 0;
    // A wrong key or a changed byte in the sealed part fails the tag check, and nothing of the
    // text is then handed out.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(plain.data()),
                                                   &plainLength, nullptr, sealed, sealedLength, nullptr, 0,
                                                   nonce, cipherKey.bytes) != 0)
        return {};
    plain.resize(plainLength);
    return plain;
}

} // namespace

std::string DecryptString(std::string_view text, std::string_view key, int /*flag*/) {
    try {
        return Decrypt(text, key);
    } catch (const std::bad_alloc&) {
        return {}; // a text too large to hold decrypts to nothing, as any unreadable text does
    }
}

} // namespace common
