// Document passwords: Argon2id hash strings, and constant-time comparison of secrets.
#include "common/crypto/Crypto.h"

#include "common/crypto/CryptoKey.h"

#include <sodium.h>

#include <charconv>
#include <stdexcept>

namespace common {

namespace {

// The number after "<name>=" in the parameter run "$m=...,t=...,p=...$" of a hash string.
bool HashParameter(std::string_view hash, std::string_view name, std::uint64_t& value) {
    const std::string_view key = name == "m" ? "$m=" : ",t=";
    const auto at = hash.find(key);
    if (at == std::string_view::npos)
        return false;
    const char* first = hash.data() + at + key.size();
    const auto [end, error] = std::from_chars(first, hash.data() + hash.size(), value);
    return error == std::errc() && end != first;
}

// The hash string carries its own cost; one from a document is refused when it asks for more than we
// would ever have written, before any memory is given to it.
bool HashCostAccepted(std::string_view hash) {
    std::uint64_t memoryKiB = 0, passes = 0;
    return hash.substr(0, 10) == "$argon2id$" && HashParameter(hash, "m", memoryKiB) &&
           HashParameter(hash, "t", passes) && memoryKiB <= kMaxPasswordMemLimit / 1024 &&
           PasswordCostAccepted(passes, memoryKiB * 1024);
}

} // namespace

std::string HashPassword(std::string_view password) {
    if (!CryptoReady())
        throw std::runtime_error("The encryption library could not be started.");
    char hash[crypto_pwhash_STRBYTES] = {};
    if (crypto_pwhash_str(hash, password.data(), password.size(), kPasswordOpsLimit, kPasswordMemLimit) != 0)
        throw std::runtime_error("The password could not be hashed (out of memory).");
    return hash;
}

bool VerifyPassword(std::string_view hash, std::string_view password) {
    if (!CryptoReady() || hash.size() >= crypto_pwhash_STRBYTES ||
        hash.find('\0') != std::string_view::npos || !HashCostAccepted(hash))
        return false;
    char stored[crypto_pwhash_STRBYTES] = {};
    hash.copy(stored, hash.size());
    return crypto_pwhash_str_verify(stored, password.data(), password.size()) == 0;
}

bool SecretsEqual(std::string_view a, std::string_view b) {
    if (!CryptoReady())
        throw std::runtime_error("The encryption library could not be started.");
    // Comparing digests keeps the time independent of where, and of whether the lengths, differ.
    unsigned char da[crypto_generichash_BYTES], db[crypto_generichash_BYTES];
    crypto_generichash(da, sizeof da, reinterpret_cast<const unsigned char*>(a.data()), a.size(), nullptr, 0);
    crypto_generichash(db, sizeof db, reinterpret_cast<const unsigned char*>(b.data()), b.size(), nullptr, 0);
    const bool equal = sodium_memcmp(da, db, sizeof da) == 0;
    sodium_memzero(da, sizeof da);
    sodium_memzero(db, sizeof db);
    return equal;
}

} // namespace common
