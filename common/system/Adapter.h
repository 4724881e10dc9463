#pragma once
// The network adapter address that identifies this machine in documents: six pairs of upper-case
// hexadecimal digits joined by "-" (00-1A-2B-3C-4D-5E), or the empty text when there is none.
#include <string>
#include <vector>

namespace common {

// Reads an adapter report in the layout of "ipconfig /all": the first line holding "Physical Address"
// and not "00-00-00-00" gives the text between its first ":" and the next one (or the line's end),
// without the blanks around it. The empty text when no line qualifies.
std::string ParsePhysicalAddress(const std::string& ipconfigOutput);

// One network interface as the system describes it.
struct AdapterInfo {
    bool up = false;
    bool loopback = false;
    std::string hardwareAddress; // "aa:bb:cc:dd:ee:ff" as the system prints it; empty when none
};
// The address of the first interface that is up, not loopback and has a six-byte hardware address
// without four zero pairs in a row, formatted as above.
std::string PickAdapterAddress(const std::vector<AdapterInfo>& interfaces);

// This machine's adapter address, from its network interfaces; the empty text when none qualifies.
std::string GetMACAddress();

} // namespace common
