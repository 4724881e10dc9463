/*
 * Turns a key string and a salt into the bytes of a CipherKey, by a keyed hash or by Argon2id,
 * once libsodium has started.
 */
#include "common/CryptoKey.h"

#include <sodium.h>

namespace common {

bool CryptoReady() {
    // A failed start is remembered too: later calls return false without trying again.
    static const bool ready = sodium_init() >= 0; // sodium_init gives 1 when already started
    return ready;
}

CipherKey::~CipherKey() {
    // A plain memset just before the object ends could be optimised away; this call is not.
    sodium_memzero(bytes, sizeof bytes);
}

bool PasswordCostAccepted(std::uint64_t opslimit, std::uint64_t memlimit) {
    return opslimit >= crypto_pwhash_OPSLIMIT_MIN && opslimit <= kMaxPasswordOpsLimit &&
           memlimit >= crypto_pwhash_MEMLIMIT_MIN && memlimit <= kMaxPasswordMemLimit;
}

bool DeriveCipherKey(KeyDerivation how, std::string_view keyString, const unsigned char* salt,
                     std::uint32_t opslimit, std::uint32_t memlimit, CipherKey& out) {
    // The salt is the hash's key in one branch and Argon2id's salt in the other, so its length
    // must suit both.
    static_assert(kSaltBytes >= crypto_generichash_KEYBYTES_MIN &&
                  kSaltBytes <= crypto_generichash_KEYBYTES_MAX);
    static_assert(kSaltBytes == crypto_pwhash_SALTBYTES);
    if (!CryptoReady())
        return false;
    const auto* message = reinterpret_cast<const unsigned char*>(keyString.data());
    switch (how) {
    case KeyDerivation::SuiteKey:
        return crypto_generichash(out.bytes, sizeof out.bytes, message, keyString.size(), salt, kSaltBytes) ==
               0;
    case KeyDerivation::Password:
        // Checked before hashing, because these limits set the memory and time spent.
        if (!PasswordCostAccepted(opslimit, memlimit))
            return false;
        return crypto_pwhash(out.bytes, sizeof out.bytes, keyString.data(), keyString.size(), salt, opslimit,
                             memlimit, crypto_pwhash_ALG_ARGON2ID13) == 0;
    }
    return false;
}

} // namespace common
