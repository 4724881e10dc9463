#pragma once
// Sending one message with one attachment to a mail server by SMTP, with the account kept in the
// settings file's [SMTP] section (its password stored protected). Results are given as the mail
// result codes that the e-mail sending reports by name.
#include <QDateTime>
#include <string>

namespace reader {

// Mail result codes used by this reader.
enum MailResult : int {
    kMailSuccess = 0,
    kMailUserAbort = 1,
    kMailFailure = 2,
    kMailLoginFailure = 3,
    kMailAttachmentNotFound = 11,
    kMailUnknownRecipient = 14,
    kMailNetworkFailure = 23,
};

struct SmtpAccount {
    std::string server; // host name or address
    int port = 25;
    std::string security = "none"; // "none", "starttls" or "ssl"
    std::string user;              // empty: the server takes mail without a login
    std::string password;
    std::string from;
    // A server and a sender address are the least a message needs.
    bool Complete() const { return !server.empty() && !from.empty(); }
};

// The account from config.ini; the password comes back in the clear.
SmtpAccount ReadSmtpAccount();
// Writes the account, the password protected. False when the settings file cannot be written.
bool SaveSmtpAccount(const SmtpAccount& account);

struct MailMessage {
    std::string from, to, subject, note;
    std::string attachment; // full path
};

// The message as it goes over the wire: headers, a text part and the attachment in Base64, CR LF line
// ends. Line breaks inside header values are dropped, so a value cannot add headers of its own.
std::string BuildMailMessage(const MailMessage& message, const std::string& attachmentBytes,
                             const std::string& boundary, const std::string& date);

// The message date as mail headers carry it, with its day name and the clock's offset from UTC:
// "Wed, 16 Dec 2026 21:14:18 +0000". The day has two digits, so that the date part always stands at the
// same characters for a reader that takes it by position.
std::string MailDate(const QDateTime& when = QDateTime::currentDateTime());

// True when the text is one plain address (local part, "@", domain) that can stand as a recipient or
// sender on the SMTP envelope and be handed to a mail program: no scheme, query, list or option.
bool IsMailAddress(const std::string& address);

struct SmtpOutcome {
    int code = kMailFailure;
    std::string detail; // the library's or the server's words, without any secret
};

// The certificate authorities (a PEM file) that an encrypted line is checked against in place of the
// system's; empty: the system's. Tests trust their own authority this way.
void SetMailCertificateAuthority(const std::string& caFile);

// Sends the message; waits at most `timeoutMs` for the server at each step. An encrypted line ("ssl",
// "starttls", and any other account's line when the server offers STARTTLS) is used only with a
// server whose certificate checks out for its name.
SmtpOutcome SmtpSend(const SmtpAccount& account, const MailMessage& message, long timeoutMs = 30000);

} // namespace reader
