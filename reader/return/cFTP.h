#pragma once
// The reader's FTP client: one connection, files moved in blocks of 255 bytes with a progress event
// after each, and the text of the last failure kept for the caller instead of thrown.
#include "reader/return/cDirList.h"

#include "common/transfer/SimpleFTP.h"

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace reader {

// Error numbers of the client's messages.
enum FtpErrorNumber : long {
    FtpErrTimeout = 12002,
    FtpErrInternal = 12004,
    FtpErrNameNotResolved = 12007,
    FtpErrServerReply = 12003, // the message is the server's own reply
    FtpErrNoConnection = 12029,
};

class cFTP : public QObject {
    Q_OBJECT
public:
    static constexpr std::size_t BlockSize = 255;

    cFTP();
    ~cFTP() override;

    const cDirList& Directory() const { return directory_; }
    const std::string& GetLastErrorMessage() const { return lastError_; }

    // `server` is "host" or "host:port".
    bool OpenConnection(const std::string& server, const std::string& user, const std::string& password);
    void CloseConnection();
    bool SimpleFTPPutFile(const std::string& local, const std::string& remote);
    bool RenameFTPFile(const std::string& existing, const std::string& newName);
    bool CreateFTPDirectory(const std::string& directory);
    bool RemoveFTPDirectory(const std::string& directory);
    bool DeleteFTPFile(const std::string& remote);
    // Both names are trimmed in place. A local file that cannot be read or written throws
    // std::runtime_error; every failure of the server is kept in GetLastErrorMessage.
    bool FTPUploadFile(std::string& local, std::string& remote);
    // The same from a source of `total` bytes that may still be in the making; a source that runs dry
    // before the total fails the upload.
    bool FTPUploadFrom(const common::SimpleFTP::PutSource& source, long total, std::string& remote);
    bool FTPDownloadFile(std::string& local, std::string& remote);
    bool SimpleFTPGetFile(const std::string& local, const std::string& remote);
    std::string GetFTPDirectory();
    bool SetFTPDirectory(const std::string& directory);
    // The size of a server file; -1 when there is none, -2 when the server could not be asked.
    long GetFTPFileSize(const std::string& file);
    // The entries matching the filter; nullptr when there are none or the listing failed.
    const cDirList* GetDirectoryListing(const std::string& filter);
    void SetTransferASCII() { transferType_ = common::FtpTransferAscii; }
    void SetTransferBinary() { transferType_ = common::FtpTransferBinary; }
    void SetModeActive() { passive_ = false; }
    void SetModePassive() { passive_ = true; }
    // Every network wait of the next connection gives up after this long.
    void SetTimeoutMs(long ms) { timeoutMs_ = ms; }

signals:
    void FileTransferProgress(long lCurrentBytes, long lTotalBytes);

private:
    void RecordFtpError(long number, const std::string& operation, const std::string& detail = {});
    void RecordFailure(const std::string& operation);
    template <typename F> bool Call(const std::string& operation, F&& f);
    bool Upload(const std::string& remote, long total, const std::function<bool(common::SimpleFTP&)>& put);

    std::unique_ptr<common::SimpleFTP> ftp_;
    cDirList directory_;
    std::string lastError_;
    unsigned transferType_ = common::FtpTransferAscii;
    bool passive_ = false;
    long timeoutMs_ = common::SimpleFTP::DefaultTimeoutMs;
};

// The message text of a client error number.
std::string FtpErrorText(long number);

} // namespace reader
