#pragma once
// The suite's FTP client: one logged-on connection at a time, a current server folder, listing by a
// name filter, size, download, upload, rename and delete. Every failure is thrown as an FtpError with a
// number from the client's own range, a source naming the operation and a description in words.
#include <stdexcept>
#include <string>
#include <vector>

namespace common {

// The object-error base that the client's numbers are offsets from.
constexpr long FtpErrorBase = -2147221504L;

enum FtpErrorOffset : long {
    FtpConnectFailed = 2001,
    FtpChangeDirFailed = 2002,
    FtpPutFailed = 2003,
    FtpDeleteFailed = 2004,
    FtpNotConnected = 2005,
    FtpGetFailed = 2006,
    FtpStateRefused = 2007,
    FtpNoLibrary = 2008,
};

class FtpError : public std::runtime_error {
public:
    FtpError(long offset, std::string source, const std::string& description)
        : std::runtime_error(description), offset_(offset), source_(std::move(source)) {}
    long offset() const { return offset_; }
    long number() const { return FtpErrorBase + offset_; }
    const std::string& source() const { return source_; }

private:
    long offset_;
    std::string source_;
};

// Transfer types passed through to the transfer calls.
constexpr unsigned FtpTransferAscii = 1;
constexpr unsigned FtpTransferBinary = 2;

class SimpleFTP {
public:
    SimpleFTP();  // throws FtpError 2008 when the transfer library cannot start
    ~SimpleFTP(); // closes the connection; never throws
    SimpleFTP(const SimpleFTP&) = delete;
    SimpleFTP& operator=(const SimpleFTP&) = delete;

    // Host, User and Password change only while not connected (2007 otherwise).
    void SetHost(const std::string& host);
    const std::string& Host() const { return host_; }
    void SetUser(const std::string& user);
    const std::string& User() const { return user_; }
    void SetPassword(const std::string& password);
    const std::string& Password() const { return password_; }
    // The server port (21 unless set) and the time-out of every network wait, in milliseconds.
    void SetPort(int port) { port_ = port; }
    int Port() const { return port_; }
    void SetTimeoutMs(long ms) { timeoutMs_ = ms > 0 ? ms : DefaultTimeoutMs; }
    long TimeoutMs() const { return timeoutMs_; }
    static constexpr long DefaultTimeoutMs = 30000;

    // Writing the directory changes the server's current folder (relative unless it starts with "/").
    const std::string& Directory() const { return directory_; }
    void SetDirectory(const std::string& directory);

    bool Connected() const { return connected_; }
    // Empty arguments leave the properties as they are.
    bool Connect(const std::string& host = {}, const std::string& user = {},
                 const std::string& password = {});
    // Closes the connection and clears Host, User, Password and Directory.
    void Disconnect();

    // Names in the given folder (relative to the current one; empty = current) that match the filter
    // ("*" and "?" wildcards, letters compared without case; empty = "*.*"), in server order.
    std::vector<std::string> GetDirectoryList(const std::string& directory, const std::string& filter);
    // The size of a server file; 0 when it is missing or when not connected.
    long GetFileSize(const std::string& name);
    // Downloads into the local path, replacing a file there only once the whole copy has arrived.
    bool GetFile(const std::string& serverFile, const std::string& localFile, unsigned transferType);
    bool PutFile(const std::string& localFile, const std::string& serverFile, unsigned transferType);
    bool RenameFile(const std::string& existingName, const std::string& newName);
    bool DeleteFile(const std::string& existingName);

private:
    struct Transfer;
    void RemoteChDir(const std::string& path);
    std::string UrlFor(const std::vector<std::string>& folder, const std::string& file) const;
    std::string AbsolutePath(const std::string& name) const;
    int Perform(Transfer& t);
    void RequireConnection(const char* source) const;
    std::string LastResponse() const;

    void* curl_ = nullptr;
    bool connected_ = false;
    std::string host_, user_, password_, directory_;
    int port_ = 21;
    long timeoutMs_ = DefaultTimeoutMs;
    std::string entryPath_ = "/";  // the folder the server put the logon in
    std::vector<std::string> cwd_; // current folder: absolute segments below "/"
    std::string lastReply_;
};

// True when the name matches the wildcard filter, letters compared without case.
bool FtpNameMatches(const std::string& name, const std::string& filter);

} // namespace common
