/*
 * Gets a network adapter's hardware address, either from the adapter list or out of ipconfig text.
 * Both ways take the first match in order, pass over addresses containing four zero bytes in a
 * row, and return an empty string when nothing fits.
 */
#include "common/system/Adapter.h"

#include "common/transfer/Network.h"
#include "common/text/Text.h"

#include <cctype>

namespace common {

namespace {

// "aa:bb:cc:dd:ee:ff" (or with "-") to "AA-BB-CC-DD-EE-FF"; empty unless it is six pairs of hex digits.
std::string FormatSixPairs(const std::string& raw) {
    std::string out;
    std::size_t pairs = 0;
    for (std::size_t i = 0; i < raw.size();) {
        // A lone digit at the end fails here too. The casts matter because isxdigit is undefined
        // for negative char values.
        if (i + 1 >= raw.size() || !std::isxdigit(static_cast<unsigned char>(raw[i])) ||
            !std::isxdigit(static_cast<unsigned char>(raw[i + 1])))
            return {};
        if (pairs > 0)
            out.push_back('-');
        out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(raw[i]))));
        out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(raw[i + 1]))));
        ++pairs;
        i += 2;
        if (i < raw.size()) {
            if (raw[i] != ':' && raw[i] != '-')
                return {};
            ++i;
            // A separator must be followed by another pair, so "aa:" is refused.
            if (i == raw.size())
                return {};
        }
    }
    // Longer addresses, such as eight pairs, also end up empty.
    return pairs == 6 ? out : std::string();
}

} // namespace

std::string ParsePhysicalAddress(const std::string& ipconfigOutput) {
    std::size_t start = 0;
    // After the last line start becomes size + 1, which ends the loop; a last line without a
    // newline is still read.
    while (start <= ipconfigOutput.size()) {
        std::size_t end = ipconfigOutput.find('\n', start);
        if (end == std::string::npos)
            end = ipconfigOutput.size();
        std::string line = ipconfigOutput.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find("Physical Address") != std::string::npos &&
            line.find("00-00-00-00") == std::string::npos) {
            const auto colon = line.find(':');
            if (colon == std::string::npos)
                return {};
            // The value runs from the first colon to a second one, if any: "Physical Address. . .
            // : AA-BB" gives "AA-BB" once trimmed.
            const auto next = line.find(':', colon + 1);
            return Trim(
                line.substr(colon + 1, next == std::string::npos ? std::string::npos : next - colon - 1));
        }
        start = end + 1;
    }
    return {};
}

std::string PickAdapterAddress(const std::vector<AdapterInfo>& interfaces) {
    for (const AdapterInfo& info : interfaces) {
        if (!info.up || info.loopback)
            continue;
        const std::string address = FormatSixPairs(info.hardwareAddress);
        // The zero test needs the dashed form, so it comes after formatting: "00:00:00:00:00:00"
        // would slip past it raw.
        if (!address.empty() && address.find("00-00-00-00") == std::string::npos)
            return address;
    }
    return {};
}

std::string GetMACAddress() {
    return PickAdapterAddress(Network().adapters());
}

} // namespace common
