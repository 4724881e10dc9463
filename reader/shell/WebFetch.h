#pragma once
// The address bar's reach into the web: what kind of address a text is, whether the internet answers,
// and the download of a form document into the documents folder.
#include <string>

namespace reader {

// "web", "lan" or "" for a lower-cased, trimmed address. A local absolute path ("/...") counts as "lan"
// beside the network and drive forms; the web test wins.
std::string GetAddressKind(const std::string& address);
// A web address whose path, without its query, ends in "kwf" (any case).
bool IsFormDocumentAddress(const std::string& address);

// How long one request may take before it counts as failed.
void SetWebTimeoutMs(int ms);

// True when one of the two addresses answers at all (any HTTP status).
bool IsInternetAvailable(const std::string& testPage1, const std::string& testPage2);

// Downloads a form document into the folder (created when missing). The local name is the address's
// last path segment without its query, in small letters and reduced to a safe base name; a copy of
// that name is reused only when its bytes equal the download, else the next free "_#n" name is
// taken. Empty on an HTTP error, a refusal or a time-out: nothing is written then. `error` says why.
std::string DownloadFormDocument(const std::string& address, const std::string& folder, std::string& error);

// The address without its query and fragment, for the session log: a post's values stay out of it.
std::string AddressForLog(const std::string& address);

} // namespace reader
