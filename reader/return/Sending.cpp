/*
 * Sends the open document out, by copying it to a folder or uploading it over HTTP, and holds the
 * helpers for names, digests and encoding this needs. A send first asks DocumentReturn what stands
 * for the document: a confirmed return goes again only if the person agrees, an unconfirmed one
 * goes as the copy already made, and otherwise BuildSenderFile saves the document with a return
 * note and makes a new copy. The outcome must then be told to the same DocumentReturn, through
 * Confirm or NotConfirmed, because that decides what the next try sends.
 */
#include "reader/return/Sending.h"

#include "reader/document/ActiveDocument.h"
#include "reader/return/DocumentReturn.h"

#include "common/transfer/Curl.h"
#include "common/dialogs/Dialogs.h"
#include "common/system/FileWrite.h"
#include "common/text/GeneralDate.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"
#include "common/page/Header.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <cerrno>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace reader {

namespace {

std::string WithSlash(const std::string& folder) {
    return !folder.empty() && folder.back() == '/' ? folder : folder + "/";
}

// The search goes on behind the inserted text, so a replacement that contains `what` is not
// replaced again. `what` must not be empty: it would match at each position and the loop would not
// end.
std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// libcurl may deliver the reply in several pieces, so each is appended; returning any other count
// than the one received would make it abort the transfer.
size_t Collect(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// A second name for the document's bytes as they are now. The document is only ever replaced whole
// (a save writes a new file and renames it into place), so the name keeps these bytes whatever is
// saved later. False, leaving nothing behind, where the two folders lie on different file systems or
// the link is refused.
bool LinkSnapshot(const std::string& source, const std::string& target) {
    const std::string temp = target + ".link";
    ::unlink(temp.c_str());
    // link() refuses a name that exists, so it cannot replace an earlier copy itself: the link is
    // made beside the target, and the rename then puts it there in one step.
    if (::link(source.c_str(), temp.c_str()) != 0)
        return false;
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

} // namespace

bool SnapshotSavedDocument(ActiveDocument& doc, const std::string& source, const std::string& target,
                           std::string* setAside) {
    // A copy already at the target keeps a hidden second name while the new one replaces it, so that
    // the replacement does not wait for its pages to be given back; it is whole at the target until then.
    std::string aside;
    if (setAside) {
        const std::size_t slash = target.rfind('/');
        // "/x/a.kwf" gives "/x/.a.kwf.earlier". Without a slash, rfind's npos plus 1 wraps to 0,
        // and the whole target is taken as the name.
        aside = target.substr(0, slash + 1) + "." + target.substr(slash + 1) + ".earlier";
        ::unlink(aside.c_str());
        // This fails when there is no earlier copy, and the empty name then says that nothing was
        // set aside.
        if (::link(target.c_str(), aside.c_str()) != 0)
            aside.clear();
    }
    // The link costs no copying of bytes, so it is tried first; the full copy steps in when
    // linking fails, and tells the person if it fails too.
    const bool made = LinkSnapshot(source, target) || CopyFileInVista(doc, source, target);
    if (!made && !aside.empty()) {
        // The earlier copy is still at the target: only its second name goes.
        ::unlink(aside.c_str());
        aside.clear();
    }
    // A name handed out here is still on disk; removing it is left to the caller.
    if (setAside)
        *setAside = aside;
    return made;
}

// The address "A1B2" on 5 March 2024 at 14:07:09 gives "20240305A1B2140709.kwf". The time goes
// down to the second, so two returns from one machine within the same second would share a name.
std::string GetSenderFileName(const std::string& macAddress, const QDateTime& now) {
    std::string name = now.date().toString("yyyyMMdd").toStdString() + macAddress +
                       now.time().toString("HHmmss").toStdString() + ".kwf";
    // A line break that came along with the address must not get into a file name or the upload's
    // header lines.
    std::erase(name, '\n');
    std::erase(name, '\r');
    return name;
}

std::string GetWorkstationTime(const QDateTime& now) {
    return now.toString("yyyyMMddHHmmss").toStdString();
}

// The leading bar opens a new history entry. WithoutSaveStamps looks for "|Return " literally, so
// the two must change together.
std::string ReturnNote(int returnNumber, const std::string& timeText) {
    return "|Return " + std::to_string(returnNumber) + " sent on " + timeText;
}

// Drops the last four characters of the document's name, its extension: "Form1.kwf" gets
// "UploadCopies/Form1". A name of four characters or fewer leaves nothing, and the copies then lie
// in UploadCopies itself. The folder is made when missing; an empty result means that failed.
std::string UploadCopiesFolder(ActiveDocument& doc) {
    const std::string name = doc.NameOfDocument();
    const std::string folder =
        common::WorkingFolder() + "UploadCopies/" + name.substr(0, name.size() > 4 ? name.size() - 4 : 0);
    if (!QDir().mkpath(QString::fromStdString(folder)))
        return {};
    return folder;
}

namespace {

// The history up to its last return note: the save stamps after it say only when it was saved.
std::string WithoutSaveStamps(const std::string& history) {
    // "|A|Return 3 sent on T|B" becomes "|A|Return 3 sent on T". A history without a return note
    // gives an empty text, so saves alone do not change the digest.
    const std::size_t note = history.rfind("|Return ");
    return note == std::string::npos ? std::string() : history.substr(0, history.find('|', note + 1));
}

} // namespace

std::string SavedStateDigest(ActiveDocument& doc) {
    return SavedStateDigest(doc, doc.DateLastModified, doc.IsLocked());
}

// History and lock are passed in rather than read from the document so that DocumentReturn::Record
// can compute, while the note and lock are on, the digest the document will have once they are
// taken back. The pages come from the store, so edits still in the shown page are not covered;
// Find checks for those first.
std::string SavedStateDigest(ActiveDocument& doc, const std::string& history, int locked) {
    QCryptographicHash digest(QCryptographicHash::Sha256);
    // Each part goes with its length, so that no two documents' parts run together alike.
    auto add = [&digest](std::string_view part) {
        // "ab" and "c" go in as "2:ab1:c", but "a" and "bc" as "1:a2:bc"; without the lengths both
        // would be "abc".
        const std::string length = std::to_string(part.size()) + ":";
        digest.addData(QByteArrayView(length.data(), static_cast<qsizetype>(length.size())));
        digest.addData(QByteArrayView(part.data(), static_cast<qsizetype>(part.size())));
    };
    // The values as a save writes them, and as a reader reads them back.
    common::page::DocumentHeaderValues values = doc;
    // `values` is a copy, so none of these changes reach the document. Page key and path are
    // emptied to keep them out of the digest: the same document opened from another folder still
    // matches its record.
    values.ID_Code = doc.Shell().macAddress();
    values.DateLastModified = WithoutSaveStamps(history);
    values.Locked = locked;
    values.PageKey.clear();
    values.PathOfDocument.clear();
    std::string header;
    common::page::WriteDocumentHeader(header, values, common::page::Program::Reader);
    add(header);
    add(doc.DocumentFooter);
    StoredPages& pages = doc.Pages();
    for (int n = 1; n <= pages.Count(); ++n) {
        const StoredPage& page = pages.Item(n);
        // A page with key 12 that was added and inflates to 4096 bytes gives "12+4096". Key, kind
        // and size thus count as well as the content, and so does the order of the pages.
        add(std::to_string(page.Key) + (page.IsAddPage ? "+" : "-") + std::to_string(page.DecompressedSize));
        add(page.CompressedText());
    }
    return digest.result().toHex().toStdString();
}

namespace {

// The whole-file copy without a word of its own: empty when done, else why not.
std::string CopyWholeFile(const std::string& source, const std::string& target) {
    QFile in(QString::fromStdString(source));
    if (!in.open(QIODevice::ReadOnly))
        return "File not found: " + source;
    const QByteArray bytes = in.readAll();
    // readAll returns what it got even when reading breaks off, so the error is checked before
    // anything is written; a shortened file must not replace the target.
    if (in.error() != QFileDevice::NoError)
        return "The file " + source + " could not be read.";
    try {
        common::WriteFileAtomically(target, std::string_view(bytes.constData(), bytes.size()));
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

} // namespace

// The copy for callers that leave the telling to it: a failure is shown to the person and logged
// here, so they need only pass the false on.
bool CopyFileInVista(ActiveDocument& doc, const std::string& source, const std::string& target) {
    const std::string description = CopyWholeFile(source, target);
    if (description.empty())
        return true;
    common::MsgBox(common::FromAnsi(description), common::MsgButtons::OK, common::MsgIcon::Information,
                   "CopyFileInVista function");
    doc.WriteSysLog("Error in the CopyFileInVista command: " + description);
    return false;
}

std::string UploadBody(const std::string& fileName, const std::string& fileBytes) {
    const std::string boundary = kUploadBoundary;
    // The blank line ends the part's headers. The line break before the closing boundary belongs
    // to the boundary, not to the file, so the receiver gets the bytes unchanged.
    return "--" + boundary + "\r\n" + "Content-Disposition: form-data; name=\"uploadfile\"; filename=\"" + fileName +
           "\"\r\n" + "Content-Type: application/octet-stream\r\n\r\n" + fileBytes + "\r\n--" + boundary + "--";
}

// Returns the server's reply and throws when the file cannot be opened or the transfer fails. An
// HTTP error status does not throw, since libcurl counts such a reply as a finished transfer;
// callers must judge the text with UploadSucceeded.
std::string UploadFile(const std::string& url, const std::string& path, long timeoutMs) {
    QFile in(QString::fromStdString(path));
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error("File not found: " + path);
    const QByteArray bytes = in.readAll();
    // Only the last part of the path is sent as the file name, so the receiver does not see the
    // local folders.
    const std::size_t cut = path.find_last_of("/\\");
    const std::string body =
        UploadBody(cut == std::string::npos ? path : path.substr(cut + 1), bytes.toStdString());

    std::unique_ptr<CURL, void (*)(CURL*)> curl(common::Curl().easy_init(), common::Curl().easy_cleanup);
    if (!curl)
        throw std::runtime_error("The transfer library could not be started.");
    const std::string header = std::string("Content-Type: multipart/form-data; boundary=") + kUploadBoundary;
    curl_slist* headers = common::Curl().slist_append(nullptr, header.c_str());
    headers = common::Curl().slist_append(headers, "Expect:"); // the body goes at once, as the receivers expect
    std::string reply;
    CURL* c = curl.get();
    common::Curl().easy_setopt(c, CURLOPT_URL, url.c_str());
    common::Curl().easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    common::Curl().easy_setopt(c, CURLOPT_POST, 1L);
    // libcurl keeps just the pointer, so `body` must live until easy_perform returns. The size is
    // given explicitly because a binary file may hold zero bytes, at which a measured length would
    // stop.
    common::Curl().easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
    common::Curl().easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    common::Curl().easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    common::Curl().easy_setopt(c, CURLOPT_TIMEOUT_MS, timeoutMs);
    common::Curl().easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    common::Curl().easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    common::Curl().easy_setopt(c, CURLOPT_WRITEFUNCTION, Collect);
    common::Curl().easy_setopt(c, CURLOPT_WRITEDATA, &reply);
    const CURLcode rc = common::Curl().easy_perform(c);
    // The header list is not copied by libcurl, so it is freed after the transfer, yet before the
    // throw below, which would otherwise leak it.
    common::Curl().slist_free_all(headers);
    if (rc != CURLE_OK)
        throw std::runtime_error(std::string("The upload to ") + url + " failed: " + common::Curl().easy_strerror(rc));
    return ReplaceAll(reply, "<BR>", "\r\n");
}

// The marker may stand anywhere in the reply, and its case counts. An empty reply, as after a
// failed transfer, is no success.
bool UploadSucceeded(const std::string& reply) {
    return reply.find("UPLOAD RESULT=DONE") != std::string::npos;
}

// Encodes text of one byte per character for a form post: "a b+c%" becomes "a+b%2Bc%25". A plus
// has to be coded because a bare one stands for a blank.
std::string URLEncode(const std::string& text) {
    static const std::string punctuation = "!\"#$&'()*,-./:;<=>?@[]^_`{|}~";
    static const std::string latin = "\xA1\xA3\xA5\xA7\xC4\xC5\xC6\xC7\xC9\xD1\xD6\xD8\xDC\xDF\xE0\xE4\xE5"
                                     "\xE8\xE9\xEC\xF1\xF2\xF6\xF9\xFC";
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // No byte grows to more than three characters, so this room suffices without growing again.
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '%') {
            out += "%25";
        } else if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += "%0A";
            ++i;
        } else if (ch == '\n') {
            out += "%0D";
        } else if (ch == '+') {
            out += "%2B";
        } else if (ch == ' ') {
            out += '+';
        } else if (punctuation.find(ch) != std::string::npos || latin.find(ch) != std::string::npos) {
            // Where char is signed, a byte such as 0xE4 is negative and its shift would index
            // outside `hex`. As unsigned it gives 14 and 4, so "%E4".
            const auto u = static_cast<unsigned char>(ch);
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

std::string EnsureHttpScheme(ActiveDocument& doc, const std::string& address) {
    // Variables are filled in before the scheme is looked for, since a variable may itself bring
    // the scheme. The lower-case text serves the test alone; the address keeps its case.
    std::string url = doc.Shell().substituteVariables(address, true);
    const QString lower = QString::fromLatin1(url).toLower();
    if (!lower.startsWith("https://") && !lower.startsWith("http://"))
        url = "http://" + url;
    return url;
}

namespace {

// What a command does for a document that a return has left as it is: asks the person whether it goes
// again. True when it should (as a return of its own).
bool SendAgain(DocumentReturn& ret) {
    // Find must run first, as it sets the standing that Resending, SenderName and CopyPath rely on
    // later. After a yes the standing is still Confirmed, so Resending is false and a new copy is
    // built.
    return ret.Find() != DocumentReturn::Standing::Confirmed || ret.SendAgainAsked();
}

} // namespace

// Posts the document by copying it into `folder`. True also when the person declines to send it
// again, so the button's remaining commands go on; a failure stops them.
bool PostFile(ActiveDocument& doc, std::string folder) {
    folder = WithSlash(folder);
    // Each failure leaves through here, so the command list is stopped and the progress bar
    // finished. An empty description means the person has already been told.
    auto fail = [&](const std::string& description) {
        if (!description.empty())
            common::MsgBox(common::FromAnsi(description), common::MsgButtons::OK, common::MsgIcon::Critical,
                           "Problem in File Posting Routine.");
        doc.Shell().stopCommands();
        doc.Shell().setBar(100);
        return false;
    };
    DocumentReturn ret(doc);
    if (!SendAgain(ret)) {
        doc.Shell().setBar(100);
        return true;
    }
    std::string copy;
    if (ret.Resending()) {
        copy = ret.CopyPath();
        doc.WriteSysLog("The last post was not confirmed. Posting its copy again: " + ret.SenderName());
    } else {
        copy = BuildSenderFile(doc, ret, common::GeneralDate());
        if (copy.empty())
            return fail({}); // the save or the copy told why
    }
    const std::string senderName = ret.SenderName();
    doc.WriteSysLog("Copy to: " + folder + "/" + senderName);
    doc.Shell().setUploadCopyText(folder + " \\ " + senderName);
    // A missing folder is made just for an absolute path, and only its last level: mkdir fails
    // when the parent is missing too.
    if (!QFileInfo(QString::fromStdString(folder)).isDir() && !folder.empty() && folder[0] == '/') {
        common::MsgBox(common::FromAnsi("Attempting to create " + folder), common::MsgButtons::OK,
                       common::MsgIcon::Information,
                       common::FromAnsi("The directory " + folder + " does not exist."));
        if (!QDir().mkdir(QString::fromStdString(folder))) {
            // The copy in the upload-copies folder is whole, so it is kept and the next post sends
            // it under the same name.
            ret.NotConfirmed(true);
            return fail("The directory " + folder + " could not be created.");
        }
    }
    // A copy that fails is this command's own problem, told under its own title.
    if (const std::string why = CopyWholeFile(copy, folder + senderName); !why.empty()) {
        ret.NotConfirmed(true);
        return fail(why);
    }
    // A finished copy is all the confirmation a folder can give, so the return counts as sent from
    // here on.
    ret.Confirm();
    doc.Shell().setBar(100);
    return true;
}

// Makes a new return and gives the path of its copy, or an empty text after taking the return back
// itself. The order matters: the note goes on before the save so that the file carries it, and the
// copy is taken from the saved file.
std::string BuildSenderFile(ActiveDocument& doc, DocumentReturn& ret, const std::string& timeText) {
    ret.Start(GetSenderFileName(doc.Shell().macAddress()), ReturnNote(doc.ReturnNumber, timeText), false);
    // The source path below is joined without a separator, so the folder needs its slash.
    doc.PathOfDocument = WithSlash(doc.PathOfDocument);
    if (!doc.DocumentSave(4)) {
        ret.SaveFailed();
        return {};
    }
    doc.WriteSysLog("BuildSenderFile -- File saved at " + GetWorkstationTime() + ".");
    // Recorded before the copy exists, hence before a caller can send any of it; a restart in
    // between still finds what was under way.
    ret.Record();
    const std::string copy = ret.CopyPath();
    const std::string source = doc.PathOfDocument + doc.NameOfDocument();
    doc.WriteSysLog("Copy from: " + source);
    doc.WriteSysLog("Copy to: " + copy);
    doc.Shell().setUploadCopyText(UploadCopiesFolder(doc) + " \\ " + ret.SenderName());
    if (copy.empty() || !SnapshotSavedDocument(doc, source, copy)) {
        // With no copy there is nothing to send again, so the record goes and the document is
        // saved without the note.
        ret.NotConfirmed(false);
        return {};
    }
    return copy;
}

bool HTTPFileUpload(ActiveDocument& doc, const std::string& url) {
    doc.WriteSysLog("Begin HTTPFileUpload");
    DocumentReturn ret(doc);
    if (!SendAgain(ret)) {
        doc.Shell().setSessionValue("Not uploaded again: it was uploaded on " + ret.SentOn() + ".");
        doc.WriteSysLog("End HTTPFileUpload");
        return true;
    }
    std::string reply;
    // A resend takes the old copy untouched, with no save and no new note, so the server gets the
    // same bytes under the same name.
    const std::string copy =
        ret.Resending() ? ret.CopyPath() : BuildSenderFile(doc, ret, GetWorkstationTime());
    if (ret.Resending())
        doc.WriteSysLog("The last upload was not confirmed. Sending its copy again: " + ret.SenderName());
    if (!copy.empty()) {
        try {
            // A failed upload is shown to the person and leaves `reply` empty, which counts below
            // as not successful.
            reply = UploadFile(url, copy);
        } catch (const std::exception& e) {
            common::MsgBox(common::FromAnsi(e.what()));
        }
    }
    doc.WriteSysLog(reply);
    const bool ok = UploadSucceeded(reply);
    // An empty `copy` on a new return means BuildSenderFile has already taken it back, so
    // NotConfirmed is called only when there was something to send.
    if (ok)
        ret.Confirm();
    else if (!copy.empty())
        ret.NotConfirmed(true);
    doc.Shell().setSessionValue(ok ? "Upload was successful."
                                   : "Upload was not successful. Click on Help ----> Show Session Log File for "
                                     "details.");
    doc.WriteSysLog("End HTTPFileUpload");
    doc.Shell().animateBusyIcon(false);
    return ok;
}

bool HTTPShellOut(ActiveDocument& doc, const std::string& url) {
    const std::string address = doc.Shell().substituteVariables(EnsureHttpScheme(doc, url), true);
    // QUrl gives the scheme in lower case, so an address typed with a capital one also passes the
    // comparison below.
    const QUrl target(QString::fromStdString(address));
    // Only web addresses are handed to the browser, whatever the tokens turned the text into.
    if (!target.isValid() || (target.scheme() != "http" && target.scheme() != "https"))
        return false;
    return doc.Shell().openUrl(target);
}

} // namespace reader
