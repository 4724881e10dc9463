/*
 * Turns a secret into cipher text for a settings file and back, under a key held in a file of the
 * user's own. Encrypting makes the key file when no key can be read from it; decrypting only reads
 * it, since a fresh key could not open text written under another. An empty string stands for "no
 * key" between the helpers, and the public functions turn it into an exception or an empty result.
 */
#include "common/crypto/ProtectedSetting.h"

#include "common/crypto/Crypto.h"

#include <QDir>
#include <QStandardPaths>
#include <fcntl.h>
#include <sodium.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

namespace {

// These four characters alone tell protected text from plain text.
constexpr std::string_view kPrefix = "VZ1:";

std::string ReadKey(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    char buffer[256];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    std::string key(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
    // MakeKey ends the file with a line feed, which must not become part of the key.
    while (!key.empty() && (key.back() == '\n' || key.back() == '\r'))
        key.pop_back();
    return key;
}

// Made with O_EXCL, so two programs starting at once agree on one key.
bool MakeKey(const std::string& path) {
    QDir().mkpath(QString::fromStdString(path.substr(0, path.rfind('/'))));
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    unsigned char raw[32];
    if (sodium_init() < 0) {
        ::close(fd);
        ::unlink(path.c_str());
        return false;
    }
    randombytes_buf(raw, sizeof raw);
    // The 32 raw bytes become 44 base64 characters and a terminating null; with the line feed in
    // place of the null the file holds 45 bytes, well within ReadKey's buffer.
    char text[sodium_base64_ENCODED_LEN(sizeof raw, sodium_base64_VARIANT_ORIGINAL)];
    sodium_bin2base64(text, sizeof text, raw, sizeof raw, sodium_base64_VARIANT_ORIGINAL);
    const std::string line = std::string(text) + "\n";
    const bool ok =
        ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && ::fsync(fd) == 0;
    ::close(fd);
    // A half-written file would be read as a key later, and O_EXCL would keep a new one from being
    // made.
    if (!ok)
        ::unlink(path.c_str());
    return ok;
}

std::string UserKey(bool make) {
    const std::string path = SettingKeyPath();
    std::string key = ReadKey(path);
    if (key.empty() && make) {
        // The result is not needed: MakeKey also fails when another program made the file first,
        // and the second read then looks for that program's key.
        MakeKey(path);
        key = ReadKey(path);
    }
    return key;
}

} // namespace

std::string SettingKeyPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString() +
           "/VelmoraVeruz/settings.key";
}

std::string ProtectSetting(std::string_view secret) {
    if (secret.empty())
        return {};
    const std::string key = UserKey(true);
    if (key.empty())
        throw std::runtime_error("The key for stored passwords could not be made in " + SettingKeyPath());
    const std::string cipher = EncryptString(secret, key);
    if (cipher.empty())
        throw std::runtime_error("The password could not be encrypted for storing.");
    return cipher;
}

bool IsProtectedSetting(std::string_view stored) {
    return stored.substr(0, kPrefix.size()) == kPrefix;
}

std::string UnprotectSetting(std::string_view stored) {
    if (!IsProtectedSetting(stored))
        return std::string(stored);
    const std::string key = UserKey(false);
    return key.empty() ? std::string() : DecryptString(stored, key);
}

} // namespace common
