/*
 * Runs an FTP session over one libcurl handle that Connect creates and Disconnect or the
 * destructor releases. A request fills a Transfer record with its URL, commands and data ends, and
 * Perform resets the handle, sets the options afresh and runs it to the end. The current folder is
 * kept here in cwd_ and sent with the requests as a path from the root, so none relies on where
 * the server last stood. Failures mostly leave as FtpError, with the server's last reply added to
 * some messages. The handle, cwd_ and the last reply are shared by the requests, which therefore
 * must run one after another.
 */
#include "common/transfer/SimpleFTP.h"

#include "common/transfer/Curl.h"
#include "common/system/FileWrite.h"
#include "common/transfer/SecureLine.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace common {

namespace {

const char* NotConnectedText = "Not Connected to FTP Site";

// The search goes on behind the inserted text, so a replacement that contains `what` is not
// replaced again. `what` must not be empty, or the loop would not end.
std::string Replace(std::string text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// Empty parts are dropped: "/a//b/" gives "a" and "b", and "/" gives no part, which stands for the
// root.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '/') {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

// Takes one segment, not a whole path, since a "/" is encoded too. "new docs" becomes
// "new%20docs", and a "#" or "?" in a name cannot cut the URL short.
std::string Escape(const std::string& segment) {
    return QByteArray::fromStdString(segment).toPercentEncoding().toStdString();
}

// libcurl takes a count other than the one it passed as a write error, so the dropped bytes are
// reported as taken.
size_t Discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

size_t AppendText(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

} // namespace

// Per-request options; everything else is reset before each request.
struct SimpleFTP::Transfer {
    std::string url;
    // The default suits requests that only change folder, run commands or ask for a size;
    // listings, downloads and uploads switch it off.
    bool noBody = true;
    bool dirListOnly = false;
    bool ascii = false;
    // The record owns this list and frees it; the other pointers are borrowed and must stay valid
    // until Perform returns.
    curl_slist* quote = nullptr;
    std::string* body = nullptr; // collected body (listings)
    AtomicFile* saveTo = nullptr; // download target
    std::FILE* upload = nullptr;
    const PutSource* source = nullptr; // an upload's bytes, when they do not come from a stream
    const char* customRequest = nullptr;
    // What a transfer has moved, for the progress callback.
    const SimpleFTP* owner = nullptr;
    // For an upload from a source `total` also limits the reading, and any upload compares it with
    // the count sent. For a download it only goes to the progress callback.
    long long moved = 0, total = 0;
    // Freeing a null list does nothing, so a transfer without commands needs no test.
    ~Transfer() { Curl().slist_free_all(quote); }

    // Reports once for every block boundary passed, so one large chunk can bring several reports.
    // With blocks of 1000 and 1500 bytes moved, another 1700 make 3200: the boundaries 2000 and
    // 3000 are reported, and the last 200 bytes wait for the next one. The test for a zero block
    // size also keeps the divisions below from dividing by zero.
    void Moved(std::size_t bytes) {
        const std::size_t block = owner->blockSize_;
        if (!owner->progress_ || block == 0) {
            moved += static_cast<long long>(bytes);
            return;
        }
        const long long before = moved / static_cast<long long>(block);
        moved += static_cast<long long>(bytes);
        for (long long b = before + 1; b <= moved / static_cast<long long>(block); ++b)
            owner->progress_(b * static_cast<long long>(block), total);
    }
    static size_t Save(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        // Taking 0 bytes of a chunk makes libcurl end the transfer with a write error, which
        // GetFile answers by cancelling the file.
        if (!t->saveTo->Write(data, size * count))
            return 0;
        t->Moved(size * count);
        return size * count;
    }
    static size_t Read(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        // The library's own buffer is filled: the progress blocks are counted, not sent one by one.
        if (t->source) {
            // The source is never asked for more than is left: with a total of 1000 and 900 moved,
            // a buffer of 16384 bytes asks for 100. Once all is moved `want` is 0, the source is
            // not called, and the 0 returned ends the upload.
            const auto want = static_cast<std::size_t>(
                std::min(static_cast<long long>(size * count), std::max(0LL, t->total - t->moved)));
            const std::size_t got = want == 0 ? 0 : (*t->source)(data, want);
            // Nothing from the source before the total is reached counts as a failure. A plain 0
            // would tell libcurl that the upload is complete.
            if (got == 0 && t->moved < t->total)
                return CURL_READFUNC_ABORT;
            t->Moved(got);
            return got;
        }
        // fread gives 0 at the end of the file and on an error alike; Upload's count and the
        // ferror test in Put tell the two apart.
        const std::size_t got = std::fread(data, 1, size * count, t->upload);
        t->Moved(got);
        return got;
    }
};

// An empty filter, "*" and "*.*" take every name, even one without a dot. Another pattern must fit
// the whole name, in any case: "*.kwf" takes "A1.KWF" but not "a1.kwf.bak". Reading both texts as
// Latin-1 gives one character per byte, so no name is undecodable.
bool FtpNameMatches(const std::string& name, const std::string& filter) {
    const QString pattern = QString::fromLatin1(filter.empty() ? "*.*" : filter);
    if (pattern == QLatin1String("*.*") || pattern == QLatin1String("*"))
        return true;
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(QString::fromLatin1(name)).hasMatch();
}

SimpleFTP::SimpleFTP() {
    // libcurl's global start runs once for the process and its outcome is kept, so after a failed
    // start every later construction throws too. The handle itself is not made until Connect.
    static const bool started = Curl().global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!started)
        throw FtpError(FtpNoLibrary, "QXFTP::Class_Initialise",
                       "Cannot get Connection to the transfer library !");
}

SimpleFTP::~SimpleFTP() {
    // Disconnect leaves curl_ null, so the handle is not released twice.
    if (curl_)
        Curl().easy_cleanup(static_cast<CURL*>(curl_));
}

void SimpleFTP::SetHost(const std::string& host) {
    // Perform sends host, user and password afresh with each request, so a change in mid-session
    // would take the following requests to another server or login.
    if (connected_)
        throw FtpError(FtpStateRefused, "QVNFTP:Host_Let",
                       "You cannot change this property while connected to an FTP server");
    host_ = host;
}

void SimpleFTP::SetUser(const std::string& user) {
    if (connected_)
        throw FtpError(FtpStateRefused, "QXFTP::User_Let",
                       "You cannot change this property while connected to an FTP server");
    user_ = user;
}

void SimpleFTP::SetPassword(const std::string& password) {
    if (connected_)
        throw FtpError(FtpStateRefused, "QXFTP::Password_Let",
                       "You cannot change this property while connected to an FTP server");
    password_ = password;
}

void SimpleFTP::RequireConnection(const char* source) const {
    if (!connected_)
        throw FtpError(FtpNotConnected, source, NotConnectedText);
}

std::string SimpleFTP::LastResponse() const {
    // The leading line break lets the reply be appended directly to a message; without a reply
    // nothing is added.
    return lastReply_.empty() ? std::string() : "\r\n" + lastReply_;
}

std::string SimpleFTP::UrlFor(const std::vector<std::string>& folder, const std::string& file) const {
    // "%2F" makes the walk start at the root, so a reused connection lands in the same folder.
    std::string url = "ftp://" + host_ + ":" + std::to_string(port_) + "/%2F";
    for (std::size_t i = 0; i < folder.size(); ++i)
        url += (i ? "/" : "") + Escape(folder[i]);
    return url + "/" + Escape(file);
}

// Quoted commands go to the server before libcurl walks to the URL's folder, so they need the full
// path: with "in" as the current folder, "a.kwf" becomes "/in/a.kwf". The name is not
// percent-encoded, as it is not part of a URL.
std::string SimpleFTP::AbsolutePath(const std::string& name) const {
    if (!name.empty() && name[0] == '/')
        return name;
    std::string path;
    for (const auto& part : cwd_)
        path += "/" + part;
    return path + "/" + name;
}

int SimpleFTP::Perform(Transfer& t) {
    CURL* c = static_cast<CURL*>(curl_);
    // The reset clears the options but keeps the open connection, so the next request can use the
    // same login. An option set outside this method would be lost here.
    Curl().easy_reset(c);
    Curl().easy_setopt(c, CURLOPT_URL, t.url.c_str());
    Curl().easy_setopt(c, CURLOPT_USERNAME, user_.c_str());
    Curl().easy_setopt(c, CURLOPT_PASSWORD, password_.c_str());
    // Keeps libcurl from using signals for its time-outs, which could disturb other threads.
    Curl().easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // The login and the commands go over an encrypted line whenever the server offers AUTH TLS. The files
    // keep a plain data connection: the transfer library leaves the handshake of an active-mode data
    // connection undone (the server receives nothing) and breaks off the passive-mode one with common
    // servers, so encrypting it would stop transfers that work today.
    SecureLine(c, plainLine_ ? TlsLevel::None : TlsLevel::ControlOnly, Account());
    // Active mode unless asked otherwise, as the servers we serve expect.
    Curl().easy_setopt(c, CURLOPT_FTPPORT, passive_ ? nullptr : "-");
    Curl().easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs_);
    // This limit concerns active mode, where the server opens the data connection and libcurl
    // waits for it.
    Curl().easy_setopt(c, CURLOPT_ACCEPTTIMEOUT_MS, timeoutMs_);
    // This option counts whole seconds: 2500 ms gives 2, and 400 ms would give 0, which is no
    // short limit to libcurl, so 1 is the least.
    Curl().easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, std::max(1L, timeoutMs_ / 1000));
    // A transfer that stalls for the time-out is given up rather than waited for without end.
    Curl().easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    Curl().easy_setopt(c, CURLOPT_LOW_SPEED_TIME, std::max(1L, timeoutMs_ / 1000));
    Curl().easy_setopt(c, CURLOPT_NOBODY, t.noBody ? 1L : 0L);
    Curl().easy_setopt(c, CURLOPT_DIRLISTONLY, t.dirListOnly ? 1L : 0L);
    Curl().easy_setopt(c, CURLOPT_TRANSFERTEXT, t.ascii ? 1L : 0L);
    // Without this a request that fails before any reply would show the reply to the one before.
    lastReply_.clear();
    // The "+" turns the lambda into a plain function pointer, which a call with variable arguments
    // needs. Each non-empty line replaces the one before, so the last one remains for the error
    // texts.
    Curl().easy_setopt(
        c, CURLOPT_HEADERFUNCTION, +[](char* data, size_t size, size_t count, void* self) {
            std::string line(data, size * count);
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.pop_back();
            if (!line.empty())
                static_cast<SimpleFTP*>(self)->lastReply_ = line;
            return size * count;
        });
    Curl().easy_setopt(c, CURLOPT_HEADERDATA, this);
    if (t.quote)
        Curl().easy_setopt(c, CURLOPT_QUOTE, t.quote);
    if (t.customRequest)
        Curl().easy_setopt(c, CURLOPT_CUSTOMREQUEST, t.customRequest);
    // Must be set before the transfer runs: Moved reads the block size and the progress callback
    // through it.
    t.owner = this;
    // A text target goes before a file target. With neither, the data must be discarded
    // explicitly, because libcurl would otherwise write them to standard output.
    if (t.body) {
        Curl().easy_setopt(c, CURLOPT_WRITEFUNCTION, AppendText);
        Curl().easy_setopt(c, CURLOPT_WRITEDATA, t.body);
    } else if (t.saveTo) {
        Curl().easy_setopt(c, CURLOPT_WRITEFUNCTION, Transfer::Save);
        Curl().easy_setopt(c, CURLOPT_WRITEDATA, &t);
    } else {
        Curl().easy_setopt(c, CURLOPT_WRITEFUNCTION, Discard);
    }
    if (t.upload || t.source) {
        Curl().easy_setopt(c, CURLOPT_UPLOAD, 1L);
        Curl().easy_setopt(c, CURLOPT_READFUNCTION, Transfer::Read);
        Curl().easy_setopt(c, CURLOPT_READDATA, &t);
    }
    lastResult_ = Curl().easy_perform(c);
    return lastResult_;
}

bool SimpleFTP::Connect(const std::string& host, const std::string& user, const std::string& password) {
    if (connected_)
        throw FtpError(FtpStateRefused, "QXFTP::Connect", "You are already connected to FTP Server " + host_);
    // Empty arguments keep what the setters stored, so a caller can set everything first and
    // connect without arguments.
    if (!host.empty())
        host_ = host;
    if (!user.empty())
        user_ = user;
    if (!password.empty())
        password_ = password;
    if (host_.empty())
        throw FtpError(FtpStateRefused, "cFTP::Connect", "No Host Address Specified!");
    if (!curl_)
        curl_ = Curl().easy_init();
    if (!curl_)
        throw FtpError(FtpNoLibrary, "QXFTP::Class_Initialise",
                       "Cannot get Connection to the transfer library !");
    Transfer t;
    t.url = "ftp://" + host_ + ":" + std::to_string(port_) + "/";
    // Each session begins by asking for encryption, whatever the one before had settled on.
    plainLine_ = false;
    int rc = Perform(t);
    // A server that offered encryption before is not spoken to in the clear: what takes the offer away
    // may be a relay after the password.
    const bool withdrawn = EncryptionWithdrawn(curl_, rc);
    // Only a refusal of encryption leads to the second try; a wrong password or an unreachable
    // host does not. plainLine_ then stays set, so later requests of the session do not ask again.
    if (rc == CURLE_USE_SSL_FAILED && !withdrawn) {
        // The server offers no encryption: the control line stays in the clear.
        plainLine_ = true;
        rc = Perform(t);
    }
    if (rc != CURLE_OK) {
        const std::string reply =
            withdrawn ? "\r\nThe server offered encryption before and offers none now; no login was sent." : LastResponse();
        // A failed attempt leaves no handle behind, and the object can try again; host, user and
        // password keep their values.
        Curl().easy_cleanup(static_cast<CURL*>(curl_));
        curl_ = nullptr;
        throw FtpError(FtpConnectFailed, "QXFTP::Connect",
                       "Cannot Connect to " + host_ + " using User and Password Parameters\r\n" + reply);
    }
    char* entry = nullptr;
    // The text belongs to the handle, so it is copied at once. A server that names no entry folder
    // is taken to start at the root.
    Curl().easy_getinfo(static_cast<CURL*>(curl_), CURLINFO_FTP_ENTRY_PATH, &entry);
    entryPath_ = entry && *entry ? entry : "/";
    // The session begins where the login landed: "/home/forms" gives "home" and "forms".
    cwd_ = SplitPath(entryPath_);
    connected_ = true;
    return true;
}

void SimpleFTP::Disconnect() {
    RequireConnection("QXFTP::Disconnect");
    Curl().easy_cleanup(static_cast<CURL*>(curl_)); // sends QUIT
    curl_ = nullptr;
    connected_ = false;
    // The next session needs its host and login set anew, while the port, the time-out and the
    // progress settings stay as they are.
    host_.clear();
    user_.clear();
    password_.clear();
    directory_.clear();
    cwd_.clear();
}

void SimpleFTP::RemoteChDir(const std::string& rawPath) {
    const std::string path = Replace(rawPath, "\\", "/");
    RequireConnection("QXFTP::RemoteChDir");
    if (path.empty())
        return;
    // The new folder is worked out on a copy and becomes cwd_ only after the server has accepted
    // it, so a failed change leaves the session where it was. From "in/old", "../new" gives
    // "in/new"; a ".." at the root stays there.
    std::vector<std::string> target = path[0] == '/' ? std::vector<std::string>() : cwd_;
    for (const auto& part : SplitPath(path)) {
        if (part == ".")
            continue;
        if (part == "..") {
            if (!target.empty())
                target.pop_back();
        } else {
            target.push_back(part);
        }
    }
    Transfer t;
    t.url = UrlFor(target, "");
    if (Perform(t) != CURLE_OK)
        throw FtpError(FtpChangeDirFailed, "QXFTP::ChangeDirectory",
                       "Cannot Change Directory to " + path + ". It either doesn't exist, or is protected");
    cwd_ = std::move(target);
}

void SimpleFTP::SetDirectory(const std::string& directory) {
    // Tested before the try block, so that a missing connection keeps its own error number and is
    // not turned into a failed change of folder.
    if (!connected_)
        throw FtpError(FtpNotConnected, "QXFTP::Directory_Let", NotConnectedText);
    try {
        RemoteChDir(directory);
    } catch (const FtpError& e) {
        throw FtpError(FtpChangeDirFailed, "QXFTP::Directory[Let]", e.what());
    }
    // Keeps the text as the caller gave it; the resolved folder is in cwd_.
    directory_ = directory;
}

std::vector<std::string> SimpleFTP::GetDirectoryList(const std::string& directory,
                                                     const std::string& filter) {
    if (!connected_)
        throw FtpError(FtpNotConnected, "cFTP::GetDirectoryList", NotConnectedText);
    // A folder given here stays the current one after the listing.
    if (!directory.empty())
        RemoteChDir(directory);
    std::string body;
    Transfer t;
    t.url = UrlFor(cwd_, "");
    t.noBody = false;
    // Asks for bare names, one a line, in place of the detailed listing, whose layout differs
    // between servers.
    t.dirListOnly = true;
    t.body = &body;
    if (Perform(t) != CURLE_OK)
        throw FtpError(18 - FtpErrorBase, "cFTP::GetDirectoryList",
                       "Error looking at directory " + directory + "\\" + filter);
    std::vector<std::string> names;
    std::string line;
    // The added line end closes a last line that the server left open; the empty line it may cause
    // is dropped by the test on the name.
    for (char ch : body + "\n") {
        if (ch == '\r')
            continue;
        if (ch != '\n') {
            line += ch;
            continue;
        }
        // Some servers answer with paths; only the last part is the entry's name.
        const std::size_t slash = line.find_last_of('/');
        std::string name = slash == std::string::npos ? line : line.substr(slash + 1);
        if (!name.empty() && name != "." && name != ".." && FtpNameMatches(name, filter))
            names.push_back(name);
        line.clear();
    }
    return names;
}

// 0 stands for an unknown size as well as for an empty file: no connection, a failed request and a
// server that gives no size all end here. DownloadFromFTP therefore compares only sizes above 0.
long SimpleFTP::GetFileSize(const std::string& name) {
    if (!connected_ || name.empty())
        return 0;
    Transfer t;
    t.url = UrlFor(cwd_, name);
    if (Perform(t) != CURLE_OK)
        return 0;
    // Stays -1 when libcurl fills in nothing, and libcurl itself gives -1 for an unknown length.
    curl_off_t length = -1;
    Curl().easy_getinfo(static_cast<CURL*>(curl_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    return length < 0 ? 0 : static_cast<long>(static_cast<std::uint32_t>(length));
}

bool SimpleFTP::GetFile(const std::string& serverFile, const std::string& localFile, unsigned transferType) {
    RequireConnection("QXFTP::GetFile");
    const std::string failure = "Couldn't Get File " + serverFile + " from Server";
    AtomicFile out(localFile);
    if (!out.IsOpen())
        throw FtpError(FtpGetFailed, "QXFTP::GetFile", failure);
    Transfer t;
    t.url = UrlFor(cwd_, serverFile);
    t.noBody = false;
    // Only the two lowest bits choose between text and binary; higher bits in the flags have no
    // effect here.
    t.ascii = (transferType & 3u) == FtpTransferAscii;
    t.saveTo = &out;
    // Costs a request of its own, so it is made only when a progress callback wants the total.
    if (progress_)
        t.total = GetFileSize(serverFile);
    if (Perform(t) != CURLE_OK) {
        out.Cancel();
        throw FtpError(FtpGetFailed, "QXFTP::GetFile", failure);
    }
    // The commit can fail after a complete transfer, so its result decides too.
    if (!out.Commit())
        throw FtpError(FtpGetFailed, "cFTP::GetFile", failure);
    return true;
}

bool SimpleFTP::PutFile(const std::string& localFile, const std::string& serverFile, unsigned transferType) {
    RequireConnection("QXFTP::PutFile");
    // The pointer closes the file on each way out, exceptions included, and is not asked to close
    // a null one.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(localFile.c_str(), "rb"), std::fclose);
    if (!in)
        throw FtpError(FtpPutFailed, "QXFTP::PutFile", "Couldn't Put File " + serverFile + " on the Server");
    return Put(in.get(), serverFile, transferType);
}

// The stream is opened for reading only, which is what allows the const_cast. It reads the
// caller's bytes in place, so they must stay unchanged until the call returns.
bool SimpleFTP::PutData(std::string_view bytes, const std::string& serverFile, unsigned transferType) {
    RequireConnection("QXFTP::PutFile");
    // A stream over the bytes where they lie; an empty upload reads an empty file.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(
        bytes.empty() ? std::tmpfile() : ::fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r"),
        std::fclose);
    if (!in)
        throw FtpError(FtpPutFailed, "QXFTP::PutFile", "Couldn't Put File " + serverFile + " on the Server");
    return Put(in.get(), serverFile, transferType);
}

bool SimpleFTP::Put(std::FILE* in, const std::string& serverFile, unsigned transferType) {
    Transfer t;
    t.upload = in;
    // The length comes from seeking to the end, so the stream must be seekable. rewind returns to
    // the start and clears the error flag, so the ferror test below speaks of this transfer alone.
    std::fseek(in, 0, SEEK_END);
    t.total = std::ftell(in);
    std::rewind(in);
    Upload(t, serverFile, transferType);
    if (std::ferror(in))
        throw FtpError(FtpPutFailed, "QXFTP::PutFile", "Couldn't Put File " + serverFile + " on the Server");
    return true;
}

bool SimpleFTP::PutFrom(const PutSource& source, long long total, const std::string& serverFile,
                        unsigned transferType) {
    RequireConnection("QXFTP::PutFile");
    Transfer t;
    // Only the address is kept, which is enough because the transfer ends before this call
    // returns. `total` must be exact: a source that runs dry earlier aborts the upload.
    t.source = &source;
    t.total = total;
    Upload(t, serverFile, transferType);
    return true;
}

void SimpleFTP::Upload(Transfer& t, const std::string& serverFile, unsigned transferType) {
    const std::string failure = "Couldn't Put File " + serverFile + " on the Server";
    t.url = UrlFor(cwd_, serverFile);
    t.noBody = false;
    t.ascii = (transferType & 3u) == FtpTransferAscii;
    if (Perform(t) != CURLE_OK)
        throw FtpError(FtpPutFailed, "QXFTP::PutFile", failure + LastResponse());
    // A file cut short on the way (a read error here, a dropped connection there) is not a success.
    curl_off_t sent = -1;
    Curl().easy_getinfo(static_cast<CURL*>(curl_), CURLINFO_SIZE_UPLOAD_T, &sent);
    // When no count is available `sent` is negative and the comparison is left out.
    if (sent >= 0 && sent != t.total)
        throw FtpError(FtpPutFailed, "QXFTP::PutFile", failure);
}

bool SimpleFTP::RenameFile(const std::string& existingName, const std::string& newName) {
    RequireConnection("QXFTP::RenameFile");
    Transfer t;
    t.url = UrlFor(cwd_, "");
    // The server expects RNTO directly after RNFR, so both go in one list and on one connection. A
    // new name that begins with "/" can move the file to another folder.
    t.quote = Curl().slist_append(t.quote, ("RNFR " + AbsolutePath(existingName)).c_str());
    t.quote = Curl().slist_append(t.quote, ("RNTO " + AbsolutePath(newName)).c_str());
    if (Perform(t) != CURLE_OK)
        throw FtpError(FtpPutFailed, "QXFTP::RenameFile",
                       "Couldn't Rename File " + existingName + LastResponse());
    return true;
}

bool SimpleFTP::DeleteFile(const std::string& existingName) {
    RequireConnection("QXFTP::DeleteFile");
    Transfer t;
    t.url = UrlFor(cwd_, "");
    t.quote = Curl().slist_append(t.quote, ("DELE " + AbsolutePath(existingName)).c_str());
    // A quoted command that the server refuses fails the whole request, which is how the refusal
    // gets here.
    if (Perform(t) != CURLE_OK)
        throw FtpError(FtpDeleteFailed, "QXFTP::DeleteFile",
                       "Couldn't Delete File " + existingName + " from Server");
    return true;
}

// Shared by the directory commands: `source` names the caller in both possible errors, and
// `offset` is the error number for a refused command.
bool SimpleFTP::RunCommand(const std::string& command, const char* source, long offset,
                           const std::string& failure) {
    RequireConnection(source);
    Transfer t;
    t.url = UrlFor(cwd_, "");
    t.quote = Curl().slist_append(t.quote, command.c_str());
    if (Perform(t) != CURLE_OK)
        throw FtpError(offset, source, failure + LastResponse());
    return true;
}

bool SimpleFTP::MakeDirectory(const std::string& name) {
    return RunCommand("MKD " + AbsolutePath(name), "QXFTP::MakeDirectory", FtpPutFailed,
                      "Couldn't Create Directory " + name);
}

bool SimpleFTP::RemoveDirectory(const std::string& name) {
    return RunCommand("RMD " + AbsolutePath(name), "QXFTP::RemoveDirectory", FtpDeleteFailed,
                      "Couldn't Remove Directory " + name);
}

// The closing slash is always there, "/in/new/" or "/" for the root, so a name or filter can
// follow directly.
std::string SimpleFTP::CurrentDirectory() const {
    std::string path = "/";
    for (const auto& part : cwd_)
        path += part + "/";
    return path;
}

std::vector<FtpEntry> SimpleFTP::GetDirectoryEntries(const std::string& filter) {
    RequireConnection("cFTP::GetDirectoryEntries");
    std::string body;
    Transfer t;
    t.url = UrlFor(cwd_, "");
    t.noBody = false;
    // Takes the place of the usual listing command and brings one line of named facts for each
    // entry.
    t.customRequest = "MLSD";
    t.body = &body;
    if (Perform(t) != CURLE_OK)
        throw FtpError(18 - FtpErrorBase, "cFTP::GetDirectoryEntries",
                       "Error looking at directory " + CurrentDirectory() + filter + LastResponse());
    std::vector<FtpEntry> entries;
    std::size_t start = 0;
    while (start < body.size()) {
        // A last line without a line end runs to the end of the text; `start` then lies past it
        // and the loop ends.
        std::size_t end = body.find('\n', start);
        if (end == std::string::npos)
            end = body.size();
        std::string line = body.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // "fact=value;fact=value; name": the name follows the first blank and may hold anything else.
        const std::size_t blank = line.find(' ');
        if (blank == std::string::npos)
            continue;
        FtpEntry e;
        // "type=file;size=120; a b.kwf" gives the name "a b.kwf": only the first blank separates,
        // later ones belong to the name.
        e.name = line.substr(blank + 1);
        std::string type;
        std::size_t f = 0;
        const std::string facts = line.substr(0, blank);
        while (f < facts.size()) {
            std::size_t semi = facts.find(';', f);
            if (semi == std::string::npos)
                semi = facts.size();
            const std::string fact = facts.substr(f, semi - f);
            f = semi + 1;
            const std::size_t eq = fact.find('=');
            if (eq == std::string::npos)
                continue;
            // Fact names may come in any case, so they are compared in lower case.
            const QString key = QString::fromLatin1(fact.substr(0, eq)).toLower();
            const std::string value = fact.substr(eq + 1);
            if (key == "type")
                type = QString::fromLatin1(value).toLower().toStdString();
            else if (key == "size")
                e.size = std::strtoll(value.c_str(), nullptr, 10);
            else if (key == "modify") {
                // The first 14 characters hold the time to the second; a fraction behind them is
                // cut off. The next line keeps the clock reading and only marks it as UTC, the
                // zone MLSD times are given in.
                e.modified = QDateTime::fromString(QString::fromLatin1(value.substr(0, 14)), "yyyyMMddHHmmss");
                e.modified.setTimeSpec(Qt::UTC);
            }
        }
        // "cdir" and "pdir" are the listed folder itself and its parent, not entries in it.
        if (type == "cdir" || type == "pdir" || e.name.empty() || !FtpNameMatches(e.name, filter))
            continue;
        // Any other type, and a line without a type, counts as not being a folder.
        e.isDirectory = type == "dir";
        entries.push_back(std::move(e));
    }
    return entries;
}

} // namespace common
