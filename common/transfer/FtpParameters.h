#pragma once
// The FTP parameter text that describes an FTP site: six parts joined by "|", "AD=" address, "DR=" remote
// folder, "ID=" logon, "PW=" password, "PN=" port, "TM=" timeout in milliseconds.
#include <string>

namespace common {

struct FtpParameters {
    std::string address, directory, logon, password, port, timeout;
    // Whether the text held a "PN" or a "TM" part at all (an empty value counts).
    bool portPart = false, timeoutPart = false;
};

// Reads the parts in order: the key is a part's first two characters (with case), the value the part from
// its fourth character on, trimmed of blanks. Parts under other keys are ignored; a later part wins.
FtpParameters ReadFtpParameters(const std::string& text);
// The six parts in the order AD, DR, ID, PW, PN, TM, each value as it stands.
std::string FtpParameterText(const FtpParameters& parameters);

} // namespace common
