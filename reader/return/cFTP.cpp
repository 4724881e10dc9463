/*
 * Runs file transfers and folder commands over one connection object and turns its exceptions into
 * a failure result plus a stored message. OpenConnection has to succeed first; the plain commands
 * then go through Call, while the block transfers add progress events and a size check on top. The
 * transfer type is read at each transfer, but timeout and passive mode are handed over only when a
 * connection opens. Success does not clear the stored message, so it can be older than the last
 * call.
 */
#include "reader/return/cFTP.h"

#include "common/text/Text.h"

#include <QFile>
#include <QString>
#include <curl/curl.h>
#include <stdexcept>

namespace reader {

namespace {

// How a failed request of the transfer library is numbered.
long NumberFor(int curlResult, bool serverReplied) {
    // Timeouts and connection failures win over the server's reply, which decides only in the
    // default branch: a timeout with a 4xx reply at hand is still numbered 12002.
    switch (curlResult) {
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_FTP_ACCEPT_TIMEOUT:
        return FtpErrTimeout;
    case CURLE_COULDNT_CONNECT:
        return FtpErrNoConnection;
    case CURLE_COULDNT_RESOLVE_HOST:
        return FtpErrNameNotResolved;
    default:
        return serverReplied ? FtpErrServerReply : FtpErrInternal;
    }
}

} // namespace

std::string FtpErrorText(long number) {
    switch (number) {
    case FtpErrTimeout:
        return "The operation timed out";
    case FtpErrNameNotResolved:
        return "The server name or address could not be resolved";
    case FtpErrNoConnection:
        return "A connection with the server could not be established";
    case FtpErrServerReply:
        return "An extended error was returned from the server.";
    default:
        return "An internal error occurred.";
    }
}

cFTP::cFTP() = default;
cFTP::~cFTP() = default;

void cFTP::RecordFtpError(long number, const std::string& operation, const std::string& detail) {
    if (number == FtpErrServerReply && !detail.empty()) {
        lastError_ = detail;
        return;
    }
    lastError_ = operation + " error code: " + std::to_string(number) + " Message: " + FtpErrorText(number);
}

// With a reply of "550 No such file" and a result outside the timeout and connection cases, the
// number is 12003 and the reply itself becomes the whole message. A reply starting with 2 is not
// passed on, and the message is then composed from operation, number and standard text.
void cFTP::RecordFailure(const std::string& operation) {
    const int result = ftp_ ? ftp_->LastResult() : CURLE_OK;
    const std::string reply = ftp_ ? ftp_->LastReply() : std::string();
    // A refusal that reached us as a reply code carries the server's own words.
    const bool replied = !reply.empty() && reply[0] >= '4' && reply[0] <= '5';
    RecordFtpError(result == CURLE_OK && !ftp_ ? FtpErrNoConnection : NumberFor(result, replied), operation,
                   replied ? reply : std::string());
}

// Gives the work a connected client, or fails without running it. Only FtpError is turned into
// false; anything else that f throws passes through to the caller. When f itself returns false,
// nothing is recorded here.
template <typename F> bool cFTP::Call(const std::string& operation, F&& f) {
    if (!ftp_ || !ftp_->Connected()) {
        RecordFtpError(FtpErrNoConnection, operation);
        return false;
    }
    try {
        return f(*ftp_);
    } catch (const common::FtpError&) {
        RecordFailure(operation);
        return false;
    }
}

bool cFTP::OpenConnection(const std::string& server, const std::string& user, const std::string& password) {
    CloseConnection();
    ftp_ = std::make_unique<common::SimpleFTP>();
    std::string host = common::Trim(server);
    int port = 21;
    const auto colon = host.rfind(':');
    // A port is split off only when nothing but digits follows the last colon: "host:2121" gives
    // host and 2121, while "host:abc" stays whole and keeps port 21.
    if (colon != std::string::npos && colon + 1 < host.size() &&
        host.find_first_not_of("0123456789", colon + 1) == std::string::npos) {
        port = std::stoi(host.substr(colon + 1));
        host.erase(colon);
    }
    ftp_->SetPort(port);
    ftp_->SetTimeoutMs(timeoutMs_);
    ftp_->SetPassive(passive_);
    try {
        if (host.empty())
            throw common::FtpError(common::FtpConnectFailed, "cFTP", "no host");
        return ftp_->Connect(host, user, password);
    } catch (const common::FtpError&) {
        // Has to come before the reset, because RecordFailure reads the result and the reply from
        // ftp_.
        RecordFailure("InternetConnect");
        ftp_.reset();
        return false;
    }
}

// A failed disconnect is dropped: the client is released either way and the last error text stays
// as it was. Without a client this does nothing, so OpenConnection can call it first.
void cFTP::CloseConnection() {
    if (ftp_ && ftp_->Connected()) {
        try {
            ftp_->Disconnect();
        } catch (const common::FtpError&) {
        }
    }
    ftp_.reset();
}

bool cFTP::SimpleFTPPutFile(const std::string& local, const std::string& remote) {
    return Call("SimpleFtpPutFile", [&](common::SimpleFTP& f) { return f.PutFile(local, remote, transferType_); });
}

bool cFTP::RenameFTPFile(const std::string& existing, const std::string& newName) {
    return Call("RenameFTPFile", [&](common::SimpleFTP& f) { return f.RenameFile(existing, newName); });
}

bool cFTP::CreateFTPDirectory(const std::string& directory) {
    return Call("CreateFTPDirectory", [&](common::SimpleFTP& f) { return f.MakeDirectory(directory); });
}

bool cFTP::RemoveFTPDirectory(const std::string& directory) {
    return Call("RemoveFTPDirectory", [&](common::SimpleFTP& f) { return f.RemoveDirectory(directory); });
}

bool cFTP::DeleteFTPFile(const std::string& remote) {
    return Call("DeleteFTPFile", [&](common::SimpleFTP& f) { return f.DeleteFile(remote); });
}

bool cFTP::SimpleFTPGetFile(const std::string& local, const std::string& remote) {
    // GetFile takes the remote name first, the reverse of PutFile and of this method's own
    // parameters.
    return Call("SimpleFtpGetFile", [&](common::SimpleFTP& f) { return f.GetFile(remote, local, transferType_); });
}

bool cFTP::SetFTPDirectory(const std::string& directory) {
    return Call("FtpSetCurrentDirectory", [&](common::SimpleFTP& f) {
        // Failure can show here only as an exception, which Call turns into false; getting past
        // this line counts as success.
        f.SetDirectory(directory);
        return true;
    });
}

std::string cFTP::GetFTPDirectory() {
    if (!ftp_ || !ftp_->Connected()) {
        RecordFtpError(FtpErrNoConnection, "FtpGetCurrentDirectory");
        return {};
    }
    return ftp_->CurrentDirectory();
}

bool cFTP::FTPUploadFile(std::string& local, std::string& remote) {
    local = common::Trim(local);
    remote = common::Trim(remote);
    if (local.empty() || remote.empty())
        return false;
    // Opened only to prove that the file can be read and to learn its size. PutFile is given the
    // name, not this handle, so the file is closed first. The throw lies outside Call and
    // therefore reaches the caller.
    QFile in(QString::fromStdString(local));
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error("File not found: " + local);
    const long total = static_cast<long>(in.size());
    in.close();
    return Upload(remote, total, [&](common::SimpleFTP& f) { return f.PutFile(local, remote, transferType_); });
}

bool cFTP::FTPUploadFrom(const common::SimpleFTP::PutSource& source, long total, std::string& remote) {
    remote = common::Trim(remote);
    if (remote.empty())
        return false;
    return Upload(remote, total, [&](common::SimpleFTP& f) { return f.PutFrom(source, total, remote, transferType_); });
}

bool cFTP::Upload(const std::string& remote, long total, const std::function<bool(common::SimpleFTP&)>& put) {
    if (ftp_)
        ftp_->SetProgress([this](long long done, long long all) {
            emit FileTransferProgress(static_cast<long>(done), static_cast<long>(all));
        }, BlockSize);
    const bool sent = Call("FtpOpenFile:PutFile", [&](common::SimpleFTP& f) {
        // Caught here rather than in Call so that the message can name the stage that failed. Once
        // started, the name depends on the total: 1000 bytes leave 235 after three blocks of 255
        // and give InternetWriteFile2, while 510 fill two blocks exactly and give
        // InternetWriteFile.
        try {
            return put(f);
        } catch (const common::FtpError&) {
            // Refused before any byte went: the remote file could not be opened; later: a write failed.
            const bool started = f.LastResult() != CURLE_UPLOAD_FAILED &&
                                 f.LastResult() != CURLE_REMOTE_ACCESS_DENIED;
            RecordFailure(started ? (total % BlockSize ? "InternetWriteFile2" : "InternetWriteFile")
                                  : "FtpOpenFile:PutFile");
            return false;
        }
    });
    // Taken off after success and failure alike, so that a later simple transfer on this
    // connection does not send progress events.
    if (ftp_)
        ftp_->SetProgress({}, 0);
    if (!sent)
        return false;
    // The server must hold every byte: a binary copy is checked against its size there.
    if (transferType_ == common::FtpTransferBinary && total > 0) {
        const long there = ftp_->GetFileSize(remote);
        if (there != total) {
            RecordFtpError(FtpErrServerReply, "InternetWriteFile2",
                           "The server holds " + std::to_string(there) + " of " + std::to_string(total) +
                               " bytes of " + remote + ".");
            return false;
        }
    }
    emit FileTransferProgress(total, total);
    return true;
}

bool cFTP::FTPDownloadFile(std::string& local, std::string& remote) {
    local = common::Trim(local);
    remote = common::Trim(remote);
    if (local.empty() || remote.empty())
        return false;
    const long size = GetFTPFileSize(remote);
    if (size <= 0)
        return false;
    // ftp_ needs no null check here: a positive size can only have come through a connected
    // client.
    ftp_->SetProgress([this](long long done, long long all) {
        emit FileTransferProgress(static_cast<long>(done), static_cast<long>(all));
    }, BlockSize);
    const bool got = Call("FtpOpenFile:GetFile", [&](common::SimpleFTP& f) {
        try {
            return f.GetFile(remote, local, transferType_);
        } catch (const common::FtpError&) {
            RecordFailure(f.LastResult() == CURLE_OK ? "InternetReadFile2" : "FtpOpenFile:GetFile");
            return false;
        }
    });
    ftp_->SetProgress({}, 0);
    if (!got)
        return false;
    // As after an upload, only binary copies are compared, since text mode may convert line ends
    // and so change the byte count. A short copy is removed so that it cannot be taken for the
    // whole file.
    if (transferType_ == common::FtpTransferBinary && QFile(QString::fromStdString(local)).size() != size) {
        QFile::remove(QString::fromStdString(local));
        RecordFtpError(FtpErrServerReply, "InternetReadFile2",
                       "Only part of " + remote + " arrived from the server.");
        return false;
    }
    emit FileTransferProgress(size, size);
    return true;
}

long cFTP::GetFTPFileSize(const std::string& file) {
    // Blanks become the one-character wildcard, so "my file.pdf" is asked for as "my?file.pdf";
    // the first entry that is not a directory supplies the size.
    std::string pattern = file;
    for (char& c : pattern)
        if (c == ' ')
            c = '?';
    if (!ftp_ || !ftp_->Connected()) {
        RecordFtpError(FtpErrNoConnection, "FtpFindFirstFile");
        return -2;
    }
    try {
        for (const auto& e : ftp_->GetDirectoryEntries(pattern))
            if (!e.isDirectory)
                return static_cast<long>(static_cast<std::int32_t>(static_cast<std::uint32_t>(e.size)));
        return -1;
    } catch (const common::FtpError&) {
        RecordFailure("FtpFindFirstFile");
        return -2;
    }
}

const cDirList* cFTP::GetDirectoryListing(const std::string& filter) {
    // The returned pointer is the member list itself, so each call clears and refills what an
    // earlier result points to. A nullptr comes with a new error text after a failure, but without
    // one when nothing matched.
    directory_.Clear();
    if (!ftp_ || !ftp_->Connected()) {
        RecordFtpError(FtpErrNoConnection, "FtpFindFirstFile");
        return nullptr;
    }
    std::vector<common::FtpEntry> entries;
    try {
        entries = ftp_->GetDirectoryEntries(filter);
    } catch (const common::FtpError&) {
        RecordFailure("FtpFindFirstFile");
        return nullptr;
    }
    if (entries.empty())
        return nullptr;
    for (const auto& e : entries) {
        // The one modification time of the entry fills all three time fields; an invalid one is
        // stored as a null QDateTime.
        const QDateTime when = e.modified.isValid() ? e.modified.toLocalTime() : QDateTime();
        try {
            directory_.Add(e.isDirectory ? AttrDirectory : AttrNormal, when, when, when,
                           static_cast<std::int32_t>(static_cast<std::uint32_t>(e.size)), e.name);
        } catch (const std::invalid_argument&) {
            // A server that lists a name twice (in two cases on a case-sensitive disk) keeps the first.
        }
    }
    return &directory_;
}

} // namespace reader
