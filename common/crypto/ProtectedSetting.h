#pragma once
// Secrets kept in a settings file (an account's password inside a stored address): encrypted with the
// suite cipher under a key of this user, kept in a file of the user's configuration folder that only
// the user can read. The key file is made on first use.
#include <string>
#include <string_view>

namespace common {

// The key file: <configuration folder>/VelmoraVeruz/settings.key.
std::string SettingKeyPath();
// The stored form of a secret; an empty secret stays empty. Throws std::runtime_error when the key
// file can neither be read nor made.
std::string ProtectSetting(std::string_view secret);
// True for text that ProtectSetting wrote.
bool IsProtectedSetting(std::string_view stored);
// The secret back. Text that was never protected (written by an earlier version) is returned as it
// stands; protected text that does not decrypt under this user's key gives an empty string.
std::string UnprotectSetting(std::string_view stored);

} // namespace common
