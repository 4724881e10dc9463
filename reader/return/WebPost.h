#pragma once
// The web commands of the push buttons: fetching a page whose address carries the document's field
// values, and posting every field value (optionally encrypted) as an HTML form through the local post
// page. Both take the text that the hidden page finally shows.
#include "reader/fillin/FieldCollection.h"

#include <QDateTime>
#include <optional>
#include <string>
#include <vector>

namespace reader {

class ActiveDocument;

// How long the commands wait. A page that never shows its final text gives up with an empty text.
struct WebWaits {
    int pauseMs = 1000;        // one pause of the completion wait and between two posts
    int finalTextMs = 30000;   // the wait for a page's final text
};

// The address with every "[name]" of a field replaced by its value percent-encoded ("[]" by nothing),
// then the system tokens (in any letter case) by their encoded values. The address keeps its own
// letter case.
std::string FillWebAddress(ActiveDocument& doc, const std::string& address, const QDateTime& now);

// Fetches the address filled in from the fields; the text becomes the session value. Only http and
// https addresses are fetched.
std::string GetWebData(ActiveDocument& doc, const std::string& address, const WebWaits& waits = {});

// Loads the address (tokens replaced in URL mode) into the hidden page, waits up to `tries` + 1 pauses
// for the load to complete (0: no such wait), then for the page's final text, which it returns
// untrimmed; empty when it does not come in time or the load failed. Only http and https addresses
// are loaded: anything else (a local path, a file address) is refused with a message.
std::string PostHTMLForm(ActiveDocument& doc, const std::string& address, int tries, const WebWaits& waits = {});

// The same for the post page Post.htm in the data folder, the one local page the hidden page loads.
std::string LoadPostPage(ActiveDocument& doc, int tries, const WebWaits& waits = {});

// The post page, each line ended by CR LF: a form to `action` with the returner id, the date and time
// of `now` and one hidden input per named field. With a key, non-empty values are sent encrypted.
std::string PostPage(const std::string& action, const std::string& returnerId,
                     const std::vector<DocumentField>& fields, const std::optional<std::string>& key,
                     const QDateTime& now);

// Writes Post.htm into the data folder and loads it until a try gives an answer; "-1" when seven tries
// gave none or the page could not be made. Only an http or https action is posted to.
std::string GetValueFromHTTPPost(ActiveDocument& doc, const std::string& action, bool encrypt,
                                 const std::string& returnerId, const WebWaits& waits = {},
                                 const QDateTime& now = QDateTime::currentDateTime());

// The commands as the button's interpreter hands them over ("GetFromWeb", "GetValueFromHTTPPost",
// "GetValueFromEncryptedHTTPPost" and the text after the first colon). The result becomes the session
// value. False for a command that is none of these.
bool RunWebCommand(ActiveDocument& doc, const std::string& command, const std::string& argument,
                   const WebWaits& waits = {});

} // namespace reader
