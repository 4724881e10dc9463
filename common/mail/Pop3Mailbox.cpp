#include "common/mail/Pop3Mailbox.h"

#include "common/transfer/Curl.h"
#include "common/transfer/SecureLine.h"

#include <cstdio>
#include <sstream>

namespace common {

namespace {
// A reply taken up to a length: past it the transfer is stopped, rather than memory given to it.
struct Reply {
    std::string* text;
    std::size_t longest;
};
size_t Append(char* data, size_t size, size_t count, void* target) {
    auto* reply = static_cast<Reply*>(target);
    if (reply->text->size() + size * count > reply->longest)
        return 0;
    reply->text->append(data, size * count);
    return size * count;
}
size_t AppendLine(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}
// The log of one request, and whether a login exchange is under way: after AUTH the client's lines
// are the mechanism's answers (the user and the password in base64 for LOGIN and PLAIN, a digest for
// the others) until the server ends the exchange with +OK or -ERR.
struct TraceLog {
    std::FILE* file = nullptr;
    bool inLogin = false;
};

int Trace(CURL*, curl_infotype type, char* data, size_t size, void* target) {
    // Headers only: message bodies and credentials stay out of the log.
    auto* log = static_cast<TraceLog*>(target);
    if (type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT)
        return 0;
    std::string line(data, size);
    if (type == CURLINFO_HEADER_OUT) {
        if (line.rfind("AUTH ", 0) == 0) {
            log->inLogin = true;
            line = line.substr(0, 5) + "****\r\n";
        } else if (line.rfind("PASS ", 0) == 0 || line.rfind("APOP ", 0) == 0) {
            line = line.substr(0, 5) + "****\r\n";
        } else if (log->inLogin) {
            line = "****\r\n";
        }
    } else if (line.rfind("+OK", 0) == 0 || line.rfind("-ERR", 0) == 0) {
        log->inLogin = false;
    }
    std::fputs(line.c_str(), log->file);
    return 0;
}
} // namespace

Pop3Mailbox::Pop3Mailbox() {
    Curl().global_init(CURL_GLOBAL_DEFAULT);
}

Pop3Mailbox::~Pop3Mailbox() {
    Quit();
}

void Pop3Mailbox::Quit() {
    if (curl_)
        Curl().easy_cleanup(static_cast<CURL*>(curl_)); // sends QUIT on the open session
    curl_ = nullptr;
}

int Pop3Mailbox::Request(const std::string& path, const char* command, std::string& reply, bool body,
                         std::size_t longest, std::string* status) {
    CURL* c = static_cast<CURL*>(curl_);
    if (!c)
        return -1;
    Curl().easy_reset(c);
    const std::string url = base_ + path;
    Curl().easy_setopt(c, CURLOPT_URL, url.c_str());
    Curl().easy_setopt(c, CURLOPT_USERNAME, user_.c_str());
    Curl().easy_setopt(c, CURLOPT_PASSWORD, password_.c_str());
    Curl().easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // The login goes over an encrypted line whenever the server offers STLS, and once it has, always.
    SecureLine(c, TlsLevel::WhenOffered, "pop3://" + user_ + "@" + server_);
    Curl().easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs_);
    Curl().easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeoutMs_ / 1000 > 0 ? timeoutMs_ / 1000 : 1L);
    Curl().easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    Curl().easy_setopt(c, CURLOPT_LOW_SPEED_TIME, timeoutMs_ / 1000 > 0 ? timeoutMs_ / 1000 : 1L);
    if (command)
        Curl().easy_setopt(c, CURLOPT_CUSTOMREQUEST, command);
    if (!body)
        Curl().easy_setopt(c, CURLOPT_NOBODY, 1L);
    Reply taken{&reply, longest};
    Curl().easy_setopt(c, CURLOPT_WRITEFUNCTION, Append);
    Curl().easy_setopt(c, CURLOPT_WRITEDATA, &taken);
    if (status) {
        Curl().easy_setopt(c, CURLOPT_HEADERFUNCTION, AppendLine);
        Curl().easy_setopt(c, CURLOPT_HEADERDATA, status);
    }
    TraceLog log;
    log.file = logFile_.empty() ? nullptr : std::fopen(logFile_.c_str(), "ab");
    if (log.file) {
        Curl().easy_setopt(c, CURLOPT_VERBOSE, 1L);
        Curl().easy_setopt(c, CURLOPT_DEBUGFUNCTION, Trace);
        Curl().easy_setopt(c, CURLOPT_DEBUGDATA, &log);
    }
    const CURLcode rc = Curl().easy_perform(c);
    EncryptionWithdrawn(c, rc);
    if (log.file)
        std::fclose(log.file);
    return rc == CURLE_OK ? 0 : static_cast<int>(rc);
}

int Pop3Mailbox::ConnectServer(const std::string& server, const std::string& user,
                               const std::string& password) {
    Quit();
    if (server.empty())
        return -1;
    curl_ = Curl().easy_init();
    base_ = "pop3://" + server + "/";
    server_ = server;
    user_ = user;
    password_ = password;
    std::string reply;
    const int rc = Request("", "NOOP", reply, false);
    if (rc != 0)
        Quit();
    return rc;
}

int Pop3Mailbox::GetTotalOfMails() {
    std::string list;
    if (Request("", nullptr, list, true) != 0)
        return -1; // LIST: one line per message
    int count = 0;
    std::istringstream in(list);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))
            ++count;
    return count;
}

long Pop3Mailbox::GetMsgSize(int message) {
    std::string reply, status;
    if (Request(std::to_string(message), "LIST", reply, false, std::string::npos, &status) != 0)
        return -1;
    // "+OK <message> <size>"
    std::istringstream in(status);
    std::string ok;
    long number = 0, size = -1;
    in >> ok >> number >> size;
    return ok == "+OK" && size >= 0 ? size : 0;
}

std::string Pop3Mailbox::GetMsgId(int message) {
    std::string reply;
    if (Request(std::to_string(message), "UIDL", reply, false) != 0)
        return {};
    return std::to_string(message);
}

std::string Pop3Mailbox::Retrieve(int message, std::size_t longest, bool* tooLong) {
    std::string text;
    const int rc = Request(std::to_string(message), nullptr, text, true, longest);
    if (rc != 0) {
        if (tooLong)
            *tooLong = rc == CURLE_WRITE_ERROR;
        return {};
    }
    return text;
}

int Pop3Mailbox::Delete(int message) {
    std::string reply;
    return Request(std::to_string(message), "DELE", reply, false) == 0 ? 0 : 1;
}

} // namespace common
