#pragma once
// How the mail and file-transfer connections (SMTP, POP3, FTP through libcurl) protect their line: it
// is encrypted whenever the server offers it, and the server's certificate is checked for its name
// (a line that anyone in between could take over is no encrypted line). A server that offers no
// encryption at all is still spoken to in the clear, unless encryption is required or it offered
// encryption before.
#include <string>

namespace common {

enum class TlsLevel {
    None,        // in the clear: for a server that has said it offers no encryption
    WhenOffered, // encrypted when the server offers it (STARTTLS, STLS, AUTH TLS), in the clear otherwise
    ControlOnly, // FTP: the control line (the login, the commands) encrypted or no connection; files in the clear
    Required,    // encrypted, or no connection
};

// The certificate authorities (a PEM file) that a line is checked against in place of the system's;
// empty: the system's. Tests trust their own authority this way.
void SetCertificateAuthority(const std::string& caFile);

// Sets a libcurl easy handle for a line of that level, with the server's certificate checked.
void SecureLine(void* curl, TlsLevel level = TlsLevel::WhenOffered);
// The same for the line of one server and account, named as "scheme://user@host:port". A server that
// once offered encryption on it is held to it from then on: WhenOffered is Required, so a relay that
// takes the offer away ends the line before any login. The servers are remembered in the working
// folder (kEncryptedServersFile), and the first offer is logged.
void SecureLine(void* curl, TlsLevel level, const std::string& account);
// After the transfer on a handle set for an account: true, and logged, when `result` (a CURLcode) is the
// refusal of a line whose server offered encryption before and offers none now.
bool EncryptionWithdrawn(void* curl, int result);
// Whether the account's server has been seen to offer encryption.
bool OfferedEncryption(const std::string& account);

inline constexpr const char* kEncryptedServersFile = "EncryptedServers.txt";

} // namespace common
