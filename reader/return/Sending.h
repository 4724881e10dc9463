#pragma once
// Sending the open document away: the sender file name, the copy into the upload-copies folder, the
// multipart upload, and the push-button commands that post, upload and open web addresses.
#include <QDateTime>
#include <string>

namespace reader {

class ActiveDocument;
class DocumentReturn;

// "yyyymmdd" + adapter address + "hhnnss" + ".kwf", line breaks removed.
std::string GetSenderFileName(const std::string& macAddress, const QDateTime& now = QDateTime::currentDateTime());
// Fourteen digits: year, month, day, hour, minute, second of the local clock.
std::string GetWorkstationTime(const QDateTime& now = QDateTime::currentDateTime());
// The return note appended to DateLastModified.
std::string ReturnNote(int returnNumber, const std::string& timeText);
// The reader's folder for the returned copies of this document (no trailing "/"), created when missing;
// empty when it cannot be made.
std::string UploadCopiesFolder(ActiveDocument& doc);

// A digest of what a save of the document would write, but what every save writes anew (the stamps of
// the saves in its history, the sealed page key, the folder it lies in): equal digests, nothing changed
// between, in this reader or in one that opens the saved file again. Pages are taken as stored, so a
// shown page changed since its last save is not in it.
std::string SavedStateDigest(ActiveDocument& doc);
// The same for the document with the history and the lock given in place of its own.
std::string SavedStateDigest(ActiveDocument& doc, const std::string& history, int locked);

// Copies the file byte for byte (the target replaced only once the whole copy is written). False, with
// the message shown and logged, when the source cannot be read or the target written.
bool CopyFileInVista(ActiveDocument& doc, const std::string& source, const std::string& target);
// The sender copy of a document just saved at `source`: the same bytes under a second name when both
// lie on one file system (nothing is written), else a copy by CopyFileInVista. With `setAside`, a copy
// that was at the target is not let go here: once the new one has replaced it, it is left under the
// hidden name given back there (empty when there was none) for the caller to remove when nothing waits,
// since giving back a large file's pages is slow. A copy that fails leaves the earlier one as it was.
bool SnapshotSavedDocument(ActiveDocument& doc, const std::string& source, const std::string& target,
                           std::string* setAside = nullptr);

// The request body of an upload, byte for byte, and the boundary it uses.
inline constexpr const char* kUploadBoundary = "3fbd04f5-b1ed-4060-99b9-fca7ff59c113";
std::string UploadBody(const std::string& fileName, const std::string& fileBytes);
// POSTs the file as a multipart upload and returns the reply with "<BR>" turned into CR LF. Throws
// std::runtime_error when the file cannot be read or the server cannot be reached in time.
std::string UploadFile(const std::string& url, const std::string& path, long timeoutMs = 30000);
// True when a reply says the upload arrived.
bool UploadSucceeded(const std::string& reply);

std::string URLEncode(const std::string& text);
std::string EnsureHttpScheme(ActiveDocument& doc, const std::string& address);

// The push-button commands; each is true when it did its work. A document that a return has left as it
// is goes again only when the person says so; one whose return was never confirmed sends that copy again.
bool PostFile(ActiveDocument& doc, std::string folder);
// The return `ret` begun under a new sender name, its note stamped with `timeText`: saves, records it
// and copies the saved document into the upload-copies folder. The copy's path, or empty when the save
// or the copy failed (its message has been shown, and the return taken back).
std::string BuildSenderFile(ActiveDocument& doc, DocumentReturn& ret, const std::string& timeText);
bool HTTPFileUpload(ActiveDocument& doc, const std::string& url);
bool HTTPShellOut(ActiveDocument& doc, const std::string& url);

} // namespace reader
