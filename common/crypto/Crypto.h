#pragma once
// The suite's cipher (XChaCha20-Poly1305 under a key derived from the key string) and password hashes.
// Cipher text is printable: "VZ1:" and base64, never holding "<" or ">".
#include <cstddef>
#include <string>
#include <string_view>

namespace common {

// Marks a key string as one of the suite's key settings: such keys are derived quickly (BLAKE2b); any
// other key string is a person's password and is derived with Argon2id.
void RegisterSuiteKey(std::string_view key);
bool IsSuiteKey(std::string_view key);

// Gives "VZ1:" and base64. When the cipher library fails (it cannot start, memory runs out) this throws
// std::runtime_error rather than hand back a text that would not decrypt.
std::string EncryptString(std::string_view text, std::string_view key);
// The same; some callers pass a flag, which has no effect.
std::string EncryptString(std::string_view text, std::string_view key, int flag);
// The same text appended to `out` (a file's marker, say), so that a large body is encrypted and encoded
// in place, with no copy made to join the parts. `text` must not lie inside `out`.
void AppendEncryptedString(std::string& out, std::string_view text, std::string_view key);
// The most characters the cipher text of `textBytes` bytes takes, under any key.
std::size_t EncryptedLengthBound(std::size_t textBytes);
// Replaces out[from, end), the text, by its cipher text in the same buffer: no second buffer is made
// when `out` has capacity for `from` + EncryptedLengthBound(text size).
void EncryptInPlace(std::string& out, std::size_t from, std::string_view key);
// A wrong key or damaged text gives the empty string. The flag has no effect.
std::string DecryptString(std::string_view text, std::string_view key, int flag = 0);
// DecryptString of text[from, from + length), done in the memory of `text` itself: the base64 is decoded
// over itself and the bytes are decrypted where they lie, so a file's text becomes its body with no
// second buffer. Gives that buffer back holding only the decrypted text, or the empty string where
// DecryptString gives it; the given text is used up either way.
std::string DecryptStringInPlace(std::string text, std::size_t from, std::size_t length,
                                 std::string_view key);
// The same over the cipher text at text[0, length), which the caller lets it write over: gives the
// decrypted text where it lies inside that memory, with nothing moved, or an empty view where
// DecryptString gives the empty string.
std::string_view DecryptStringInPlace(char* text, std::size_t length, std::string_view key);

// Document passwords: Argon2id hash strings ("$argon2id$..."). HashPassword throws std::runtime_error when
// the library fails; VerifyPassword is false for a wrong password and for a malformed or oversized hash.
std::string HashPassword(std::string_view password);
bool VerifyPassword(std::string_view hash, std::string_view password);
// Compares two secrets in constant time.
bool SecretsEqual(std::string_view a, std::string_view b);

// The four key settings of [Keys] in a program's config.ini.
struct SuiteKeys {
    std::string FormDocumentKey;
    std::string PageSizeKey;
    std::string DesignFileKey;
    std::string PasswordListKey;
};
// Reads [Keys] of the given config.ini; when all four are there, fills `keys`, makes them the keys that
// Keys() gives and registers every one. Otherwise returns false, changes nothing and names the first
// missing (or empty) setting in `missing`.
bool LoadSuiteKeys(const std::string& configIni, SuiteKeys& keys, std::string* missing = nullptr);
const SuiteKeys& Keys();
void SetKeys(const SuiteKeys& keys); // registers them too

} // namespace common
