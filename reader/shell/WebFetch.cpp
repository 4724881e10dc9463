/*
 * Sorts addresses by kind, tests whether the internet answers and downloads form documents over
 * http or https. A download goes through Get, which turns a failure into an error text, and only a
 * good reply reaches the disk. Its bytes are first compared with files of the same name, so an
 * equal copy is reused and a different one is never overwritten. The downloads and the internet
 * test share one time limit.
 */
#include "reader/shell/WebFetch.h"

#include "common/system/FileWrite.h"
#include "common/transfer/Network.h"
#include "common/text/SafeNames.h"
#include "common/text/Text.h"

#include <QDir>
#include <QFile>
#include <QUrl>

namespace reader {

namespace {

// 30 seconds hold until SetWebTimeoutMs sets another limit; a request reads the value as it
// starts.
int& Timeout() {
    static int ms = 30000;
    return ms;
}

// A form document larger than this is no form document: the download stops there.
constexpr qint64 kMaxDownloadBytes = 256LL * 1024 * 1024;

constexpr const char* kAgent = "Fillwright Form Download";

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool StartsWith(const std::string& s, const std::string& head) {
    return s.rfind(head, 0) == 0;
}

// When `ok` is false the body stays empty.
struct Reply {
    bool ok = false;
    QByteArray body;
    std::string error;
};

Reply Get(const QUrl& url, bool headOnly) {
    common::WebRequest request;
    request.url = url;
    request.headOnly = headOnly;
    request.agent = kAgent;
    request.timeoutMs = Timeout();
    request.fresh = true;
    request.maxBytes = kMaxDownloadBytes;
    const common::WebAnswer answer = common::Network().request(request);
    // The first cause that fits gives the text: size, then a failed transfer, then a status
    // outside 200 to 299. A status of 0 without a failure counts as good.
    Reply r;
    if (answer.tooLarge)
        r.error = "The download is larger than a form document can be.";
    else if (answer.failed)
        r.error = answer.error;
    else if (answer.status != 0 && (answer.status < 200 || answer.status > 299))
        r.error = "The server answered " + std::to_string(answer.status) + ".";
    else {
        r.ok = true;
        r.body = answer.body;
    }
    return r;
}

// A file that cannot be opened counts as different, which sends the download on to the next name.
bool SameBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() != bytes.size())
        return false;
    return f.readAll() == bytes;
}

} // namespace

std::string GetAddressKind(const std::string& address) {
    const std::string a = common::Lower(common::Trim(address));
    if (StartsWith(a, "http") || StartsWith(a, "www") || EndsWith(a, "html") || EndsWith(a, "htm"))
        return "web";
    // The colon and backslash must lie within the first five characters: "c:\forms" has them at
    // index 1. A bare name such as "a.kwf" fits neither test and gives "".
    if (StartsWith(a, "\\\\") || a.substr(0, 5).find(":\\") != std::string::npos || StartsWith(a, "/"))
        return "lan";
    return {};
}

bool IsFormDocumentAddress(const std::string& address) {
    return EndsWith(common::Lower(common::Trim(AddressForLog(address))), "kwf");
}

void SetWebTimeoutMs(int ms) {
    Timeout() = ms;
}

bool IsInternetAvailable(const std::string& testPage1, const std::string& testPage2) {
    for (const std::string& page : {testPage1, testPage2}) {
        const QUrl url(QString::fromStdString(common::Trim(page)));
        // An empty, invalid or non-web test page is skipped without a request.
        if (page.empty() || !url.isValid() || (url.scheme() != "http" && url.scheme() != "https"))
            continue;
        common::WebRequest request;
        request.url = url;
        request.headOnly = true;
        request.agent = "Fillwright";
        request.timeoutMs = Timeout();
        // Any answer of the server means the line is there; an HTTP error status still sets the code.
        const bool answered = common::Network().request(request).status > 0;
        if (answered)
            return true;
    }
    return false;
}

// `error` is left untouched on success, so a caller must judge by the returned path.
std::string DownloadFormDocument(const std::string& address, const std::string& folder, std::string& error) {
    const QUrl url(QString::fromStdString(common::Trim(address)));
    if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https")) {
        error = "Only http and https addresses are downloaded.";
        return {};
    }
    const Reply reply = Get(url, false);
    if (!reply.ok) {
        error = reply.error;
        return {};
    }
    QString name = url.path().section('/', -1);
    std::string base = common::SafeBaseName(common::Lower(name.toStdString()));
    if (!common::HasFormExtension(base))
        base += ".kwf";
    QDir().mkpath(QString::fromStdString(folder));
    // Cuts four characters, a dot and three letters, so that the number can go before the
    // extension.
    const std::string stem = base.substr(0, base.size() - 4);
    std::string target = folder + base;
    // When "a.kwf" exists with other bytes, "a_#1.kwf" is tried next, then "a_#2.kwf", until a
    // name is free or its file equals the download.
    for (int n = 1;; ++n) {
        const QString t = QString::fromStdString(target);
        if (!QFile::exists(t))
            break;
        if (SameBytes(t, reply.body))
            return target;
        target = folder + stem + "_#" + std::to_string(n) + ".kwf";
    }
    common::AtomicFile out(target);
    if (!out.Write(reply.body.constData(), static_cast<std::size_t>(reply.body.size())) || !out.Commit(false)) {
        error = out.ErrorText();
        return {};
    }
    return target;
}

std::string AddressForLog(const std::string& address) {
    std::string a = address;
    const std::size_t cut = a.find_first_of("?#");
    if (cut != std::string::npos)
        a.erase(cut);
    // A user name and password written into the address stay out of the log too.
    const std::size_t scheme = a.find("://");
    if (scheme != std::string::npos) {
        const std::size_t hostEnd = a.find('/', scheme + 3);
        const std::size_t at = a.rfind('@', hostEnd == std::string::npos ? a.size() : hostEnd);
        if (at != std::string::npos && at > scheme)
            a.erase(scheme + 3, at - scheme - 2);
    }
    return a;
}

} // namespace reader
