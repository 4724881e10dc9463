#pragma once
// Fetching returned documents from a POP3 mailbox: the first form document of every message is saved
// into the inbox, and the message is deleted once its document is safely stored.
#include <string>

namespace processor {

class RunDisplay;

// Returns the number of documents saved.
int ProcessIncomingMail(const std::string& server, const std::string& user, const std::string& password,
                        const std::string& scanFolder, const std::string& workingFolder, RunDisplay* display);

} // namespace processor
