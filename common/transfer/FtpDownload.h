#pragma once
// Fetching returned documents from an FTP server into the inbox: the parameter text, the connection,
// the walk to the remote folder, the listing and the downloads.
#include <string>

namespace common {

class SimpleFTP;

// The six fields of the FTP parameter text; a key missing from a text keeps the earlier value.
struct FtpFields {
    std::string address, directory, logon, password, port, timeout;
    void Populate(const std::string& parameterText);
};

// Downloads every "*.kwf" of the remote folder into the inbox (binary, under a safe and unused name)
// and deletes each server copy once its whole local copy exists. A document that cannot be fetched is
// logged into logFile and left on the server, and the fetch goes on with the next; other failures are
// shown, and logged, as the fetch goes. Returns the number of documents fetched.
int DownloadFromFTP(SimpleFTP& ftp, FtpFields& fields, const std::string& inbox, const std::string& logFile);

} // namespace common
