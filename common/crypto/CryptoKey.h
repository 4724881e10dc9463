#pragma once
// Turning a key string into the 32-byte cipher key, and the cost of the slow (password) derivation.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace common {

// How a cipher key was derived; the first byte of every cipher text.
enum class KeyDerivation : unsigned char {
    SuiteKey = 1, // BLAKE2b keyed with the salt: the suite keys are known to every installation anyway
    Password = 2, // Argon2id: a person's password must be slow to guess
};

inline constexpr std::size_t kCipherKeyBytes = 32;
inline constexpr std::size_t kSaltBytes = 16;

// Argon2id cost of new password derivations and password hashes: about 20-30 ms on our machines.
inline constexpr std::uint32_t kPasswordOpsLimit = 2;
inline constexpr std::uint32_t kPasswordMemLimit = 32u * 1024u * 1024u;

// The dearest cost a stored text may ask for. The cost is read from the text itself, so without a bound
// a damaged or hostile document could make us spend gigabytes or hours on it.
inline constexpr std::uint32_t kMaxPasswordOpsLimit = 4 * kPasswordOpsLimit;
inline constexpr std::uint32_t kMaxPasswordMemLimit = 4 * kPasswordMemLimit;
bool PasswordCostAccepted(std::uint64_t opslimit, std::uint64_t memlimit);

// Starts the cipher library once (safe from any thread); false when it cannot start.
bool CryptoReady();

// A cipher key that wipes itself.
struct CipherKey {
    unsigned char bytes[kCipherKeyBytes] = {};
    CipherKey() = default;
    CipherKey(const CipherKey&) = delete;
    CipherKey& operator=(const CipherKey&) = delete;
    ~CipherKey();
};

// Derives the cipher key from the key string and a kSaltBytes salt. opslimit and memlimit count only for
// KeyDerivation::Password. False when the library fails (memory) or the cost is not accepted.
bool DeriveCipherKey(KeyDerivation how, std::string_view keyString, const unsigned char* salt,
                     std::uint32_t opslimit, std::uint32_t memlimit, CipherKey& out);

// The header in front of every sealed text: how its key is derived, the cost (passwords only), the salt
// and the nonce.
inline constexpr std::size_t kSealNonceBytes = 24;
inline constexpr std::size_t kSealCostBytes = 8;
inline constexpr std::size_t kMaxSealHeaderBytes = 1 + kSealCostBytes + kSaltBytes + kSealNonceBytes;
std::size_t SealHeaderBytes(KeyDerivation how);

// Writes a new header (SealHeaderBytes(how) bytes, a fresh salt and nonce) at `header` and derives its
// cipher key; gives the nonce's place in the header. Throws std::runtime_error when the key cannot be
// derived.
const unsigned char* WriteSealHeader(unsigned char* header, KeyDerivation how, std::string_view keyString,
                                     CipherKey& out);

} // namespace common
