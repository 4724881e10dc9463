/*
 * Carries out one upload over libcurl: a "URL|path" text becomes a checked request, the page at
 * the URL is fetched, its HTML is scanned as plain text for a file input and the submit after it,
 * and the file is posted as multipart form data. FetchPage's body is what FindUploadForm reads,
 * and the UploadForm it fills is what PostUpload sends. Both transfers run through Perform, so
 * they share time limits, redirect rules and the judging of errors. Failures travel back as text
 * in refusal, error or HttpResult::error, where an empty text means success.
 */
#include "helpers/sendwright/Upload.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/GeneralDate.h"
#include "common/text/Text.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <curl/curl.h>
#include <filesystem>
#include <map>
#include <string_view>

namespace helpers {

namespace {

// The pattern that finds one attribute's value in a tag, made once for each name: the page's tags are read
// one after another for the same few names, and making a pattern costs far more than matching it.
const QRegularExpression& AttributePattern(const char* name) {
    // One map for each thread, so no lock is needed. std::less<> allows the lookup by string_view
    // without building a string, and map nodes do not move, so a returned reference stays good
    // when other names are added.
    thread_local std::map<std::string, QRegularExpression, std::less<>> patterns;
    auto it = patterns.find(std::string_view(name));
    if (it == patterns.end()) {
        // Three alternatives, of which one captures: name="a b" fills group 1, name='a b' group 2
        // and the bare type=file group 3.
        const QString pattern = QString("\\b%1\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"'>]+))").arg(name);
        it = patterns.emplace(name, QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption))
                 .first;
    }
    return it->second;
}

std::string Attribute(const std::string& tag, const char* name) {
    // Latin-1 maps each byte to one character and back, so the bytes of a page in another encoding
    // such as UTF-8 come out unchanged.
    const auto m =
        AttributePattern(name).match(QString::fromLatin1(tag.data(), static_cast<qsizetype>(tag.size())));
    if (!m.hasMatch())
        return {};
    // A group that took no part has a start of -1. Testing the start, not the text, lets value=""
    // end the search as an empty value; to the caller it looks the same as a missing attribute.
    for (int i = 1; i <= 3; ++i)
        if (m.capturedStart(i) >= 0)
            return m.captured(i).toLatin1().toStdString();
    return {};
}

// Only the type is lowered, for the comparisons in FindUploadForm; name and value go to the server
// as the page spells them.
FormInput InputOf(const std::string& tag) {
    return {Attribute(tag, "name"), Attribute(tag, "value"), common::Lower(Attribute(tag, "type"))};
}

// libcurl's write callback, called once for each piece of the body. Returning any count other than
// size * n would make libcurl abort the transfer.
std::size_t Collect(void* data, std::size_t size, std::size_t n, void* out) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), size * n);
    return size * n;
}

// The caller sets the address and any form on the handle beforehand and cleans it up afterwards.
HttpResult Perform(CURL* curl, long timeoutMs) {
    HttpResult r;
    // Starts empty, so that an error for which libcurl writes no detail falls back to
    // curl_easy_strerror below.
    char message[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &r.body);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Any other scheme, such as file:, makes the transfer fail instead of being read.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    // A failed transfer takes precedence over the status. With a completed one, 404 is an error
    // while 302 or 200 is not.
    if (code != CURLE_OK)
        r.error = message[0] ? message : curl_easy_strerror(code);
    else if (r.status >= 400)
        r.error = "the server answered with HTTP status " + std::to_string(r.status);
    // A timeout counts even when part of the body has already arrived.
    r.unreachable = code == CURLE_COULDNT_CONNECT || code == CURLE_OPERATION_TIMEDOUT;
    return r;
}

} // namespace

UploadRequest ParseCommandLine(const std::string& text) {
    UploadRequest r;
    const std::vector<std::string> fields = common::SplitBars(text);
    if (fields.size() < 2) {
        r.refusal = "Nothing has been requested.";
        return r;
    }
    if (fields.size() == 2 && (fields[0].empty() || fields[1].empty())) {
        r.refusal = "Parameters are incomplete.";
        return r;
    }
    r.url = fields[0];
    r.file = fields[1];
    std::error_code ec;
    // The error_code form does not throw: a path that cannot be examined gives false and is
    // refused like a missing one, and so is a folder.
    if (!std::filesystem::is_regular_file(r.file, ec))
        r.refusal = "The file " + r.file + " is missing.";
    return r;
}

// The returned request still carries its refusal, which main tests to end the program before a
// window is made.
UploadRequest CheckRequest(const std::string& text, UploadLog& log) {
    log.Reset();
    log.Write("Verifying parameters");
    UploadRequest r = ParseCommandLine(text);
    if (!r.refusal.empty()) {
        common::MsgBox(common::FromAnsi(r.refusal), common::MsgButtons::OK, common::MsgIcon::Information,
                       "Aborting");
        log.Write(r.refusal + " Aborting");
    }
    return r;
}

// Works in two passes: the first walks the input tags to the file input and on to the submit, the
// second collects the other inputs of the enclosing form. For a hidden input, a file input and a
// submit in that order, tabsToFile and tabsToSubmit both become 1.
bool FindUploadForm(const std::string& page, const std::string& pageUrl, UploadForm& form,
                    std::string& error) {
    form = UploadForm();
    // Searches run on the lowered copy and cuts on the page itself, so tags match in any case and
    // names keep their spelling. This relies on both texts having the same offsets.
    const std::string lower = common::Lower(page);
    // The scan a person's Tab presses follow: input tags in page order, hidden ones skipped.
    std::size_t p = 0;
    auto next = [&](std::string& tag) {
        const std::size_t s = lower.find("<input", p);
        if (s == std::string::npos)
            return false;
        const std::size_t e = lower.find('>', s);
        if (e == std::string::npos)
            return false;
        tag = page.substr(s, e - s);
        p = e + 1;
        return true;
    };
    auto counts = [](const std::string& tag) {
        return common::Lower(tag).find("hidden") == std::string::npos;
    };
    std::string tag;
    std::size_t fileAt = std::string::npos;
    // The tag is empty at first, so at least one is read before the test can succeed.
    while (common::Lower(tag).find("file") == std::string::npos) {
        if (!next(tag)) {
            error = "the page has no file input";
            return false;
        }
        form.tabsToFile += counts(tag);
        // Just past the file input, the point from which the enclosing form is looked for in both
        // directions.
        fileAt = p;
    }
    form.fileInput = InputOf(tag).name;
    while (common::Lower(tag).find("submit") == std::string::npos) {
        if (!next(tag)) {
            error = "the page has no submit after its file input";
            return false;
        }
        form.tabsToSubmit += counts(tag);
    }
    form.submit = InputOf(tag);
    // The form around the file input: its action and its other inputs.
    const std::size_t formStart = lower.rfind("<form", fileAt);
    if (formStart == std::string::npos) {
        error = "the file input stands in no form";
        return false;
    }
    // In a form that is never closed this is npos, and the loop below then runs to the end of the
    // page.
    const std::size_t formEnd = lower.find("</form", fileAt);
    const std::size_t tagEnd = lower.find('>', formStart);
    const std::string action = Attribute(page.substr(formStart, tagEnd - formStart), "action");
    form.action = QUrl(QString::fromStdString(pageUrl))
                      .resolved(QUrl(QString::fromStdString(action)))
                      .toString()
                      .toStdString();
    for (std::size_t s = lower.find("<input", formStart); s != std::string::npos && s < formEnd;
         s = lower.find("<input", s + 1)) {
        const FormInput input = InputOf(page.substr(s, lower.find('>', s) - s));
        // PostUpload adds the file input and the submit itself, so taking them here would send
        // them twice.
        if (input.name.empty() || input.name == form.fileInput || input.type == "submit" ||
            input.type == "file")
            continue;
        // A hidden input is sent even when empty, a visible one only with a value the page gave
        // it.
        if (input.type == "hidden" || !input.value.empty())
            form.fields.push_back(input);
    }
    return true;
}

HttpResult FetchPage(const std::string& url, long timeoutMs) {
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    HttpResult r = Perform(curl, timeoutMs);
    curl_easy_cleanup(curl);
    return r;
}

HttpResult PostUpload(const UploadForm& form, const std::string& filePath, long timeoutMs) {
    CURL* curl = curl_easy_init();
    curl_mime* mime = curl_mime_init(curl);
    for (const FormInput& f : form.fields) {
        curl_mimepart* part = curl_mime_addpart(mime);
        curl_mime_name(part, f.name.c_str());
        // The length is passed, so the value is not cut at a null byte; libcurl copies it.
        curl_mime_data(part, f.value.data(), f.value.size());
    }
    curl_mimepart* file = curl_mime_addpart(mime);
    curl_mime_name(file, form.fileInput.c_str());
    // libcurl reads the file during the transfer and sends the last part of its path as the file
    // name.
    curl_mime_filedata(file, filePath.c_str());
    curl_mime_type(file, "application/octet-stream");
    if (!form.submit.name.empty()) {
        curl_mimepart* part = curl_mime_addpart(mime);
        curl_mime_name(part, form.submit.name.c_str());
        curl_mime_data(part, form.submit.value.data(), form.submit.value.size());
    }
    curl_easy_setopt(curl, CURLOPT_URL, form.action.c_str());
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
    HttpResult r = Perform(curl, timeoutMs);
    // The transfer reads from the parts, so they are freed only after Perform has returned.
    curl_mime_free(mime);
    curl_easy_cleanup(curl);
    return r;
}

void UploadLog::Reset() {
    // The result is ignored: on a first run there is no log to remove.
    QFile::remove(QString::fromStdString(path_));
}

// Each entry opens, appends and closes the file, so it is on record before the next step begins.
// If the file cannot be opened, the entry is dropped and the upload goes on.
void UploadLog::Write(const std::string& text) {
    QFile f(QString::fromStdString(path_));
    if (!f.open(QIODevice::Append))
        return;
    const std::string line =
        common::GeneralDate() + " -- " + text + "\r\n";
    f.write(line.data(), static_cast<qint64>(line.size()));
}

std::string SendwrightDataFolder() {
    const QString base =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/VelmoraVeruz/";
    QDir().mkpath(base + "Fillwright");
    QDir().mkpath(base + "Documents");
    // The trailing "/" is needed, as main appends the log's file name directly.
    return (base + "Fillwright/").toStdString();
}

} // namespace helpers
