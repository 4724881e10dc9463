#pragma once
// Fetching returned documents from a POP3 mailbox: the first form document of every message is saved
// into the inbox, and the message is deleted once its document is safely stored.
#include <functional>
#include <string>

namespace common {

// Shows a line of the fetch's progress.
using MailCaption = std::function<void(const std::string&)>;

// Returns the number of documents saved. The exchange is logged into workingFolder + "pop3.log".
int ProcessIncomingMail(const std::string& server, const std::string& user, const std::string& password,
                        const std::string& scanFolder, const std::string& workingFolder,
                        const MailCaption& show = {});

} // namespace common
