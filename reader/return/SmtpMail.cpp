/*
 * Keeps the mail account in the settings file and sends one message with one attachment to a
 * server through libcurl. SmtpSend reads the attachment, checks both addresses, and has
 * BuildMailMessage put the whole message together in memory. libcurl then pulls that text piece by
 * piece through ReadMessage, and CodeOf turns the outcome into one of the mail result codes. The
 * account given to SmtpSend is used as it stands: reading it from the settings is a separate step
 * for the caller.
 */
#include "reader/return/SmtpMail.h"

#include "common/transfer/Curl.h"
#include "common/crypto/ProtectedSetting.h"
#include "common/transfer/SecureLine.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"

#include <QByteArray>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QUuid>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

namespace reader {

namespace {

constexpr const char* kSection = "SMTP";

// A header value on one line: line breaks and other control characters go.
std::string OneLine(const std::string& value) {
    // The cast matters: where char is signed, a letter such as byte 0xE9 would compare as negative
    // and be dropped as if it were a control character. Bytes from 0x80 up are kept for HeaderText
    // to encode.
    std::string out;
    for (const char c : value)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f)
            out += c;
    return out;
}

// Settings text is in the reader's 8-bit code page; a value with other than plain ASCII goes as an
// encoded word so that every mail program reads it the same.
std::string HeaderText(const std::string& value) {
    const std::string line = OneLine(value);
    if (std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return line;
    // Control characters are already gone here, so none can hide inside the Base64. A value that
    // decodes to "é" (UTF-8 bytes C3 A9) becomes "=?UTF-8?B?w6k=?=".
    return "=?UTF-8?B?" + common::FromAnsi(line).toUtf8().toBase64().toStdString() + "?=";
}

// For a parameter that stands between double quotes: a quote in the name would end it early and a
// backslash would escape the next character, so both are dropped. An encoded word has neither and
// passes through whole.
std::string QuotedName(const std::string& name) {
    std::string out;
    for (const char c : HeaderText(name))
        if (c != '"' && c != '\\')
            out += c;
    return out;
}

// The place reached in the message while libcurl pulls it. The text is only pointed to, so it must
// outlive the transfer.
struct Reader {
    const std::string* text;
    std::size_t at = 0;
};

// libcurl's read callback: hands over at most size * count bytes and moves on by what it gave.
// Since `at` never passes the end, the subtraction cannot wrap; once all is sent it returns 0,
// which libcurl takes as the end of the message.
size_t ReadMessage(char* buffer, size_t size, size_t count, void* user) {
    auto* r = static_cast<Reader*>(user);
    const std::size_t n = std::min(size * count, r->text->size() - r->at);
    std::memcpy(buffer, r->text->data() + r->at, n);
    r->at += n;
    return n;
}

// Binary mode keeps the attachment's bytes as they are on disk. An empty file is no failure; it
// gives empty bytes.
bool ReadWhole(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Sorts a transfer's outcome from the most certain sign to the least: libcurl's own result first,
// then the server's last reply code, then the wording of the error text. What fits none of them is
// a general failure.
int CodeOf(CURLcode rc, long reply, const char* error) {
    switch (rc) {
    case CURLE_OK:
        return kMailSuccess;
    case CURLE_LOGIN_DENIED:
        return kMailLoginFailure;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_USE_SSL_FAILED:
        return kMailNetworkFailure;
    default:
        break;
    }
    // Reached only for results not named in the switch, so a timeout stays a network failure
    // whatever the server last replied.
    if (reply == 530 || reply == 534 || reply == 535) // login refused or wanted
        return kMailLoginFailure;
    // libcurl has no result code of its own for a refused recipient, so the start of its message
    // is compared; 11 is the length of "RCPT failed". An empty error text does not match.
    if (std::strncmp(error, "RCPT failed", 11) == 0)
        return kMailUnknownRecipient;
    return kMailFailure;
}

} // namespace

SmtpAccount ReadSmtpAccount() {
    SmtpAccount a;
    a.server = common::Trim(common::ReadIniValue(kSection, "Server"));
    const std::string port = common::Trim(common::ReadIniValue(kSection, "Port"));
    const std::string security = common::Trim(common::ReadIniValue(kSection, "Security"));
    // Other words in the file leave the default "none" standing. The comparison is exact, so "SSL"
    // in capitals is not taken as "ssl".
    if (security == "starttls" || security == "ssl")
        a.security = security;
    // The security must be settled first, as it picks the default port. That default stays when
    // the setting is empty, is no number, or lies outside 1 to 65535: "70000" with "ssl" gives
    // 465.
    a.port = a.security == "ssl" ? 465 : 25;
    if (!port.empty()) {
        try {
            // stoi throws on text that does not start with a number and on one too large for an
            // int; both end in the empty handler and keep the default. It stops at the first
            // non-digit, so "587 tls" is read as 587.
            const int p = std::stoi(port);
            if (p > 0 && p < 65536)
                a.port = p;
        } catch (const std::exception&) {
        }
    }
    a.user = common::Trim(common::ReadIniValue(kSection, "User"));
    // The password is not trimmed as the other values are, so spaces at its ends are kept.
    a.password = common::UnprotectSetting(common::ReadIniValue(kSection, "Password"));
    a.from = common::Trim(common::ReadIniValue(kSection, "From"));
    return a;
}

bool SaveSmtpAccount(const SmtpAccount& a) {
    bool ok = common::WriteIniValue(kSection, "Server", OneLine(a.server));
    // The write stands before "&& ok" so that it is still tried after an earlier one failed; the
    // other way round, the first failure would skip the rest.
    ok = common::WriteIniValue(kSection, "Port", std::to_string(a.port)) && ok;
    ok = common::WriteIniValue(kSection, "Security", a.security) && ok;
    ok = common::WriteIniValue(kSection, "User", OneLine(a.user)) && ok;
    ok = common::WriteIniValue(kSection, "Password", common::ProtectSetting(a.password)) && ok;
    ok = common::WriteIniValue(kSection, "From", OneLine(a.from)) && ok;
    return ok;
}

bool IsMailAddress(const std::string& address) {
    // One plain address: no scheme, no query, no list, nothing a mail program or a mailto address
    // would read as more than the address (a "?attach=" part, a second recipient, an option).
    const auto at = address.find('@');
    // Needs exactly one "@" with text on both sides. The checks below rely on this, since front()
    // and back() may not be called on an empty string.
    if (at == std::string::npos || at == 0 || at + 1 == address.size() || address.find('@', at + 1) != std::string::npos)
        return false;
    const std::string local = address.substr(0, at), domain = address.substr(at + 1);
    const auto high = [](char c) { return static_cast<unsigned char>(c) >= 0x80; };
    const auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    // The list leaves out "?", "&", "%" and "#", which have a meaning of their own in a mailto
    // address, as well as spaces, commas, quotes and angle brackets. The test for '\0' is needed
    // because strchr also finds the terminator and would let a null byte through.
    const bool localOk = std::all_of(local.begin(), local.end(), [&](char c) {
        return alnum(c) || high(c) || (c != '\0' && std::strchr("!$'*+-/=^_`{|}~.", c) != nullptr);
    });
    const bool domainOk = std::all_of(domain.begin(), domain.end(),
                                      [&](char c) { return alnum(c) || high(c) || c == '-' || c == '.'; });
    const auto dotsOk = [](const std::string& part) {
        return part.front() != '.' && part.back() != '.' && part.find("..") == std::string::npos;
    };
    // The dot rule refuses "a..b" and ".a" on either side. A leading "-" is refused because a mail
    // program started with the address could take it for an option.
    return localOk && domainOk && dotsOk(local) && dotsOk(domain) && local.front() != '-' && domain.front() != '-';
}

std::string MailDate(const QDateTime& when) {
    // The offset in whole minutes, its sign split off so that division and remainder work on a
    // positive number: -12600 seconds gives -210, then 210 / 60 = 3 and 210 % 60 = 30, written
    // "-0330".
    const int offset = when.offsetFromUtc() / 60;
    const int minutes = offset < 0 ? -offset : offset;
    const QString zone = QString("%1%2%3")
                             .arg(offset < 0 ? '-' : '+')
                             .arg(minutes / 60, 2, 10, QChar('0'))
                             .arg(minutes % 60, 2, 10, QChar('0'));
    // Day and month names in English whatever the user's language, as mail headers need them.
    return (QLocale::c().toString(when, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")) + zone).toStdString();
}

std::string BuildMailMessage(const MailMessage& m, const std::string& attachmentBytes, const std::string& boundary,
                             const std::string& date) {
    const std::string name = QFileInfo(common::FromAnsi(m.attachment)).fileName().toStdString();
    std::string out;
    out += "From: " + OneLine(m.from) + "\r\n";
    out += "To: " + OneLine(m.to) + "\r\n";
    out += "Subject: " + HeaderText(m.subject) + "\r\n";
    out += "Date: " + date + "\r\n";
    out += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString() + "@velmora>\r\n";
    out += "MIME-Version: 1.0\r\n";
    // The blank line ends the headers. Each part below opens with "--" and the boundary and has
    // its own headers, again closed by a blank line, so the order of these lines and their line
    // breaks is part of the format.
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + "\r\n";
    out += "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n";
    // The library doubles a leading "." of a line on the wire itself.
    const std::string text = common::FromAnsi(m.note).toUtf8().toStdString();
    out += text + "\r\n";
    out += "--" + boundary + "\r\n";
    out += "Content-Type: application/octet-stream; name=\"" + QuotedName(name) + "\"\r\n";
    out += "Content-Transfer-Encoding: base64\r\n";
    out += "Content-Disposition: attachment; filename=\"" + QuotedName(name) + "\"\r\n\r\n";
    // fromRawData only borrows the attachment's bytes, which saves a copy of a large file;
    // toBase64 then makes a buffer of its own.
    const QByteArray encoded = QByteArray::fromRawData(attachmentBytes.data(),
                                                       static_cast<qsizetype>(attachmentBytes.size()))
                                   .toBase64();
    // MIME allows at most 76 characters on a Base64 line. An attachment of 100 bytes encodes to
    // 136 characters, sent as lines of 76 and 60; an empty one adds no line.
    for (qsizetype at = 0; at < encoded.size(); at += 76)
        out += encoded.mid(at, 76).toStdString() + "\r\n";
    // The trailing "--" marks the end of the last part.
    out += "--" + boundary + "--\r\n";
    return out;
}

void SetMailCertificateAuthority(const std::string& caFile) {
    common::SetCertificateAuthority(caFile);
}

// The attachment and both addresses are checked before a connection is made, and the first problem
// decides the code: with a missing file and a bad recipient, the missing file is reported.
SmtpOutcome SmtpSend(const SmtpAccount& account, const MailMessage& message, long timeoutMs) {
    std::string bytes;
    if (!ReadWhole(message.attachment, bytes))
        return {kMailAttachmentNotFound, message.attachment};
    if (!IsMailAddress(message.to))
        return {kMailUnknownRecipient, message.to};
    if (!IsMailAddress(message.from))
        return {kMailFailure, "The sender address \"" + message.from + "\" is not an e-mail address."};
    // "=_" cannot occur in Base64 text, so no attachment line can be mistaken for the boundary;
    // the random part keeps it apart from the note.
    const std::string boundary = "=_" + QUuid::createUuid().toString(QUuid::Id128).toStdString();
    const std::string text = BuildMailMessage(message, bytes, boundary, MailDate());

    std::unique_ptr<CURL, void (*)(CURL*)> curl(common::Curl().easy_init(), common::Curl().easy_cleanup);
    if (!curl)
        return {kMailFailure, "The mail library could not start."};
    CURL* c = curl.get();
    // With "smtps" the line is encrypted from the first byte. A "starttls" account connects by
    // plain "smtp" and is encrypted by a command afterwards, which the TLS level set below makes
    // compulsory.
    const std::string url =
        std::string(account.security == "ssl" ? "smtps://" : "smtp://") + account.server + ":" + std::to_string(account.port);
    const std::string from = "<" + message.from + ">";
    // libcurl does not copy this list, so it is freed only after the transfer.
    curl_slist* rcpt = common::Curl().slist_append(nullptr, ("<" + message.to + ">").c_str());
    Reader reader{&text};
    char error[CURL_ERROR_SIZE] = "";
    common::Curl().easy_setopt(c, CURLOPT_URL, url.c_str());
    common::Curl().easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    common::Curl().easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    common::Curl().easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    // A plain account still takes the STARTTLS a server offers, so that the login is never sent in the
    // clear where it could have been protected.
    common::SecureLine(c,
                       account.security == "starttls" || account.security == "ssl" ? common::TlsLevel::Required
                                                                                   : common::TlsLevel::WhenOffered,
                       url.substr(0, url.find(':') + 3) + account.user + "@" + account.server + ":" +
                           std::to_string(account.port));
    if (!account.user.empty()) {
        common::Curl().easy_setopt(c, CURLOPT_USERNAME, account.user.c_str());
        common::Curl().easy_setopt(c, CURLOPT_PASSWORD, account.password.c_str());
    }
    common::Curl().easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
    common::Curl().easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
    common::Curl().easy_setopt(c, CURLOPT_UPLOAD, 1L);
    common::Curl().easy_setopt(c, CURLOPT_READFUNCTION, ReadMessage);
    common::Curl().easy_setopt(c, CURLOPT_READDATA, &reader);
    // The option reads a 64-bit argument; through a variadic call the cast is what gives it that
    // width.
    common::Curl().easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(text.size()));
    common::Curl().easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // A stalled server is given up after the same wait; a large attachment may take longer in all.
    common::Curl().easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Gives up when less than one byte a second moves for this long: 30000 ms gives 30 seconds.
    // The lower bound of 1 is needed because 500 ms would divide to 0, which switches the check
    // off.
    common::Curl().easy_setopt(c, CURLOPT_LOW_SPEED_TIME, std::max(1L, timeoutMs / 1000));
    const CURLcode rc = common::Curl().easy_perform(c);
    common::EncryptionWithdrawn(c, rc);
    common::Curl().slist_free_all(rcpt);
    long reply = 0;
    common::Curl().easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply);
    SmtpOutcome outcome;
    outcome.code = CodeOf(rc, reply, error);
    // The error buffer usually says more than the general text for the code, but it stays empty
    // when libcurl wrote nothing, as after a success.
    outcome.detail = *error ? error : common::Curl().easy_strerror(rc);
    return outcome;
}

} // namespace reader
