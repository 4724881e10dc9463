#pragma once
// The source address as the settings file keeps it: the account password of an FTP or mailbox
// address is stored protected; the rest stays readable.
#include <string>

namespace common {

// For the settings file. Throws std::runtime_error when the password cannot be protected.
std::string StoredAddress(const std::string& address);
// The address back from the settings file; a password stored in clear text is used as it stands.
std::string AddressFromStored(const std::string& stored);

} // namespace common
