/*
 * Turns the FTP parameter text into a record and back.
 */
#include "common/transfer/FtpParameters.h"

#include "common/crypto/Container.h"
#include "common/text/Text.h"

namespace common {

FtpParameters ReadFtpParameters(const std::string& text) {
    FtpParameters p;
    for (const std::string& part : SplitBarList(text)) {
        const std::string key = part.substr(0, 2);
        // "PN=2121" gives "2121": the third character is skipped whatever it is, and a part of
        // three characters or fewer gives an empty value.
        const std::string value = part.size() > 3 ? Trim(part.substr(3)) : std::string();
        if (key == "ID")
            p.logon = value;
        else if (key == "PW")
            p.password = value;
        else if (key == "DR")
            p.directory = value;
        else if (key == "AD")
            p.address = value;
        else if (key == "PN") {
            p.port = value;
            p.portPart = true;
        } else if (key == "TM") {
            p.timeout = value;
            p.timeoutPart = true;
        }
    }
    return p;
}

std::string FtpParameterText(const FtpParameters& p) {
    // All six keys are written even for empty values, so a text read back has portPart and
    // timeoutPart set.
    return "AD=" + p.address + "|DR=" + p.directory + "|ID=" + p.logon + "|PW=" + p.password + "|PN=" + p.port +
           "|TM=" + p.timeout;
}

} // namespace common
