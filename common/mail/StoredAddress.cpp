/*
 * Rewrites the password field of an address and copies everything else through unchanged. Saving
 * and loading share one parser and differ only in the change they hand it, so both pick the field
 * by the same rules.
 */
#include "common/mail/StoredAddress.h"

#include "common/crypto/ProtectedSetting.h"

#include <functional>

namespace common {

namespace {

// Applies `change` to the password part: the "PW" field of a "|"-joined FTP address, or the third
// comma piece of a mailbox address.
std::string MapPassword(const std::string& address,
                        const std::function<std::string(const std::string&)>& change) {
    if (address.find('|') != std::string::npos) {
        std::string out;
        std::size_t start = 0;
        for (;;) {
            const std::size_t bar = address.find('|', start);
            std::string part =
                address.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
            // The first three characters stay outside the change: "PW=abc" becomes "PW=" followed
            // by the changed "abc". A field of just three characters holds no password and is
            // copied as it is.
            if (part.size() > 3 && part.compare(0, 2, "PW") == 0)
                part = part.substr(0, 3) + change(part.substr(3));
            out += part;
            if (bar == std::string::npos)
                return out;
            out += '|';
            start = bar + 1;
        }
    }
    const std::size_t first = address.find(',');
    const std::size_t second = first == std::string::npos ? first : address.find(',', first + 1);
    if (second == std::string::npos)
        return address;
    // For "a,b,c,d" the commas stand at 1, 3 and 5, so "c" is changed and ",d" is put back after
    // it. An empty third piece is still passed to the change.
    const std::size_t end = address.find(',', second + 1);
    const std::string password =
        address.substr(second + 1, end == std::string::npos ? std::string::npos : end - second - 1);
    return address.substr(0, second + 1) + change(password) +
           (end == std::string::npos ? "" : address.substr(end));
}

} // namespace

std::string StoredAddress(const std::string& address) {
    return MapPassword(address, [](const std::string& p) { return common::ProtectSetting(p); });
}

std::string AddressFromStored(const std::string& stored) {
    return MapPassword(stored, [](const std::string& p) { return common::UnprotectSetting(p); });
}

} // namespace common
