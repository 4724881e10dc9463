#pragma once
// Handing a file to the user's mail program as an attachment, by the way the "Email Method" setting
// names. The mail program is reached through xdg-email, one argument per message part; "MAPI" sends
// the message itself by SMTP with the account of the settings file.
#include <string>

namespace reader {

class ActiveDocument;

inline constexpr const char* kMailBody = "Please see the attached file.";

// Stands in the recipient field when no address was given, for the person to replace.
inline constexpr const char* kRecipientPlaceholder = "Please type the recipient's e-mail address here";

// True when the message was handed over in a way whose end this reader sees, or the mail server took
// it. An empty attachment means the open document (saved first when it has changes).
bool SendDocumentByEmail(ActiveDocument& doc, const std::string& recipient, const std::string& attachment);

// The name of a mail result code, as the error messages give it.
std::string MapiErrorName(int code);
// True when messages can be sent from here: the mail library speaks SMTP.
bool MailAvailable();
// Shows the message filled in and sends it once the person clicks Send, asking for the account when
// none is set or the server refuses it. True only when the server took the message; failures are
// shown and logged, a cancel is neither.
bool SendMapiMail(ActiveDocument& doc, const std::string& note, const std::string& subject,
                  const std::string& recipient, const std::string& attachment);
// The time-out of each wait on the mail server.
void SetMailTimeoutMs(long ms);

} // namespace reader
