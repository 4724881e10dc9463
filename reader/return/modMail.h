#pragma once
// Handing a file to the user's mail program as an attachment, by the way the "Email Method" setting
// names. The mail program is reached through xdg-email, one argument per message part.
#include <string>

namespace reader {

class ActiveDocument;

inline constexpr const char* kMailBody = "Please see the attached file.";

// True when the message was handed over in a way whose end this reader sees. An empty attachment
// means the open document (saved first when it has changes).
bool SendDocumentByEmail(ActiveDocument& doc, const std::string& recipient, const std::string& attachment);

} // namespace reader
