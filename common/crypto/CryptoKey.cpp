/*
 * Turns a key string into the cipher key and writes the header from which a reader can derive that
 * key again. Sealing goes through WriteSealHeader, which draws a fresh salt and passes it to
 * DeriveCipherKey; decryption calls DeriveCipherKey with the salt and cost read from the stored
 * header. Both sides place the fields by SealHeaderBytes, so changing the layout or a derivation
 * makes existing texts unreadable.
 */
#include "common/crypto/CryptoKey.h"

#include <sodium.h>

#include <stdexcept>

namespace common {

bool CryptoReady() {
    // The result of the first call is kept for the life of the process, so a failed start is not
    // retried.
    static const bool ready = sodium_init() >= 0; // sodium_init gives 1 when already started
    return ready;
}

CipherKey::~CipherKey() {
    // Unlike a plain memset on a dying object, sodium_memzero is not optimised away.
    sodium_memzero(bytes, sizeof bytes);
}

// Both ends are inclusive; the upper ones come to 8 operations and 128 MiB.
bool PasswordCostAccepted(std::uint64_t opslimit, std::uint64_t memlimit) {
    return opslimit >= crypto_pwhash_OPSLIMIT_MIN && opslimit <= kMaxPasswordOpsLimit &&
           memlimit >= crypto_pwhash_MEMLIMIT_MIN && memlimit <= kMaxPasswordMemLimit;
}

bool DeriveCipherKey(KeyDerivation how, std::string_view keyString, const unsigned char* salt,
                     std::uint32_t opslimit, std::uint32_t memlimit, CipherKey& out) {
    static_assert(kSaltBytes >= crypto_generichash_KEYBYTES_MIN &&
                  kSaltBytes <= crypto_generichash_KEYBYTES_MAX);
    static_assert(kSaltBytes == crypto_pwhash_SALTBYTES);
    if (!CryptoReady())
        return false;
    const auto* message = reinterpret_cast<const unsigned char*>(keyString.data());
    switch (how) {
    case KeyDerivation::SuiteKey:
        // The salt goes in as the BLAKE2b key, hence the key length assertion above; the cost is
        // ignored.
        return crypto_generichash(out.bytes, sizeof out.bytes, message, keyString.size(), salt, kSaltBytes) ==
               0;
    case KeyDerivation::Password:
        if (!PasswordCostAccepted(opslimit, memlimit))
            return false;
        return crypto_pwhash(out.bytes, sizeof out.bytes, keyString.data(), keyString.size(), salt, opslimit,
                             memlimit, crypto_pwhash_ALG_ARGON2ID13) == 0;
    }
    return false;
}

std::size_t SealHeaderBytes(KeyDerivation how) {
    // 1 + 16 + 24 = 41 bytes for a suite key, 49 with the cost of a password.
    return 1 + (how == KeyDerivation::Password ? kSealCostBytes : 0) + kSaltBytes + kSealNonceBytes;
}

const unsigned char* WriteSealHeader(unsigned char* header, KeyDerivation how, std::string_view keyString,
                                     CipherKey& out) {
    static_assert(kSealNonceBytes == crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
    header[0] = static_cast<unsigned char>(how);
    if (how == KeyDerivation::Password) {
        for (int i = 0; i < 4; ++i) {
            // Little-endian, as GetLittleEndian reads it back: 32 MiB (0x02000000) is stored as 00
            // 00 00 02.
            header[1 + i] = static_cast<unsigned char>(kPasswordOpsLimit >> (8 * i));
            header[5 + i] = static_cast<unsigned char>(kPasswordMemLimit >> (8 * i));
        }
    }
    unsigned char* salt = header + SealHeaderBytes(how) - kSealNonceBytes - kSaltBytes;
    // Salt and nonce are adjacent, so one call fills both; it must come before the derivation,
    // which reads the salt.
    randombytes_buf(salt, kSaltBytes + kSealNonceBytes);
    if (!DeriveCipherKey(how, keyString, salt, kPasswordOpsLimit, kPasswordMemLimit, out))
        throw std::runtime_error("The encryption key could not be derived (out of memory).");
    return salt + kSaltBytes;
}

} // namespace common
