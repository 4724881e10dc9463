#pragma once
// A POP3 mailbox session over libcurl: one connection from ConnectServer to Quit, so that deletions
// take effect only when the session ends.
#include <string>

namespace common {

class Pop3Mailbox {
public:
    Pop3Mailbox();
    ~Pop3Mailbox(); // ends the session (QUIT)
    Pop3Mailbox(const Pop3Mailbox&) = delete;
    Pop3Mailbox& operator=(const Pop3Mailbox&) = delete;

    // The protocol exchange is appended to this file.
    void SetLogFile(const std::string& path) { logFile_ = path; }
    void SetTimeoutMs(long ms) { timeoutMs_ = ms; }
    // server is a host name or address, optionally followed by ":" and a port. 0 when open.
    int ConnectServer(const std::string& server, const std::string& user, const std::string& password);
    int GetTotalOfMails();             // -1 on failure
    long GetMsgSize(int message);      // -1 on failure
    std::string GetMsgId(int message); // empty on failure
    std::string Retrieve(int message); // the whole message; empty on failure
    int Delete(int message);           // 0 when deleted
    void Quit();

private:
    int Request(const std::string& path, const char* command, std::string& reply, bool body);
    void* curl_ = nullptr;
    std::string base_, server_, user_, password_, logFile_;
    long timeoutMs_ = 30000;
};

} // namespace common
