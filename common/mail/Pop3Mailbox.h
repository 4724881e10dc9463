#pragma once
// A POP3 mailbox session over libcurl: one connection from ConnectServer to Quit, so that deletions
// take effect only when the session ends.
#include <cstddef>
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
    long GetMsgSize(int message);      // the size the server lists; -1 on failure
    std::string GetMsgId(int message); // empty on failure
    // The whole message; empty on failure. A message whose answer runs past `longest` bytes is not
    // taken: the transfer stops there, `tooLong` (where given) is set and the session ends with it.
    std::string Retrieve(int message, std::size_t longest = kLongestMessage, bool* tooLong = nullptr);
    // The longest message taken in: far beyond a returned document's mail.
    static constexpr std::size_t kLongestMessage = std::size_t(64) << 20;
    int Delete(int message);           // 0 when deleted
    void Quit();

private:
    // `longest`: the most bytes of the reply taken; the transfer fails past them. `status`, where
    // given, takes the server's status lines.
    int Request(const std::string& path, const char* command, std::string& reply, bool body,
                std::size_t longest = std::string::npos, std::string* status = nullptr);
    void* curl_ = nullptr;
    std::string base_, server_, user_, password_, logFile_;
    long timeoutMs_ = 30000;
};

} // namespace common
