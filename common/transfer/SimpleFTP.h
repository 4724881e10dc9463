#pragma once
// The suite's FTP client: one logged-on connection at a time, a current server folder, listing by a
// name filter, size, download, upload, rename and delete. Every failure is thrown as an FtpError with a
// number from the client's own range, a source naming the operation and a description in words.
#include <QDateTime>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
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

// One entry of a folder listing with its facts.
struct FtpEntry {
    std::string name;
    bool isDirectory = false;
    long long size = 0;
    QDateTime modified; // UTC; invalid when the server gave no time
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
    static constexpr long DefaultTimeoutMs = 30000;

    // Writing the directory changes the server's current folder (relative unless it starts with "/").
    const std::string& Directory() const { return directory_; }
    void SetDirectory(const std::string& directory);

    // Passive mode takes effect at the next Connect; active mode is the default.
    void SetPassive(bool passive) { passive_ = passive; }
    // Called while a file moves: after every full block of `blockSize` bytes with the bytes moved so far
    // and the total.
    using Progress = std::function<void(long long done, long long total)>;
    void SetProgress(Progress progress, std::size_t blockSize) {
        progress_ = std::move(progress);
        blockSize_ = blockSize;
    }
    // The transfer library's result of the last request (0 = it went through) and the server's last
    // reply line, for callers that report failures in their own words.
    int LastResult() const { return lastResult_; }
    const std::string& LastReply() const { return lastReply_; }
    // The server's current folder, absolute, with a trailing "/".
    std::string CurrentDirectory() const;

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
    // The same upload from bytes in memory (a file still on its way to the disk, say).
    bool PutData(std::string_view bytes, const std::string& serverFile, unsigned transferType);
    // Where the bytes of an upload of a known total come from: fills at most `max` bytes at `to` and gives
    // how many, waiting for them if need be. Giving none before the total has gone fails the upload.
    using PutSource = std::function<std::size_t(char* to, std::size_t max)>;
    // The same upload from a source whose bytes may still be in the making.
    bool PutFrom(const PutSource& source, long long total, const std::string& serverFile, unsigned transferType);
    bool RenameFile(const std::string& existingName, const std::string& newName);
    bool DeleteFile(const std::string& existingName);
    bool MakeDirectory(const std::string& name);
    bool RemoveDirectory(const std::string& name);
    // The entries of the current folder that match the filter, with sizes and times, in server order.
    std::vector<FtpEntry> GetDirectoryEntries(const std::string& filter);

private:
    struct Transfer;
    void RemoteChDir(const std::string& path);
    std::string UrlFor(const std::vector<std::string>& folder, const std::string& file) const;
    std::string AbsolutePath(const std::string& name) const;
    int Perform(Transfer& t);
    bool Put(std::FILE* in, const std::string& serverFile, unsigned transferType);
    void Upload(Transfer& t, const std::string& serverFile, unsigned transferType);
    void RequireConnection(const char* source) const;
    std::string LastResponse() const;
    // The server and account of the line, as the memory of encrypted servers names them.
    std::string Account() const { return "ftp://" + user_ + "@" + host_ + ":" + std::to_string(port_); }

    void* curl_ = nullptr;
    bool RunCommand(const std::string& command, const char* source, long offset, const std::string& failure);
    bool connected_ = false;
    bool passive_ = false;
    Progress progress_;
    std::size_t blockSize_ = 0;
    int lastResult_ = 0;
    std::string host_, user_, password_, directory_;
    int port_ = 21;
    bool plainLine_ = false; // the server of this connection offers no encryption
    long timeoutMs_ = DefaultTimeoutMs;
    std::string entryPath_ = "/";  // the folder the server put the logon in
    std::vector<std::string> cwd_; // current folder: absolute segments below "/"
    std::string lastReply_;
};

// True when the name matches the wildcard filter, letters compared without case.
bool FtpNameMatches(const std::string& name, const std::string& filter);

} // namespace common
