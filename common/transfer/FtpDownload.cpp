#include "common/transfer/FtpDownload.h"

#include "common/text/SafeNames.h"

#include "common/dialogs/Dialogs.h"
#include "common/Errors.h"
#include "common/system/FileWrite.h"
#include "common/Log.h"
#include "common/transfer/SimpleFTP.h"
#include "common/text/Text.h"

#include <QApplication>
#include <filesystem>

namespace common {

namespace {

using common::Trim;

void Info(const std::string& text, const std::string& title) {
    common::MsgBox(common::FromAnsi(text), common::MsgButtons::OK, common::MsgIcon::Information,
                   common::FromAnsi(title));
}

void ForgeConnection(common::SimpleFTP& ftp, const FtpFields& f) {
    if (Trim(f.password).empty() || Trim(f.logon).empty() || Trim(f.address).empty()) {
        Info("Please fill in all of the boxes.", "ForgeConection");
        return;
    }
    try {
        ftp.SetHost(f.address);
        ftp.SetUser(f.logon);
        ftp.SetPassword(f.password);
        // The port and the time-out are optional; the standard port and our own time-out otherwise.
        const double port = common::Val(f.port);
        ftp.SetPort(port >= 1 && port <= 65535 ? static_cast<int>(port) : 21);
        ftp.SetTimeoutMs(static_cast<long>(common::TruncatedInt64(common::Val(f.timeout))));
        ftp.Connect();
    } catch (const std::exception& e) {
        Info(e.what(), "ForgeConnection");
    }
}

void GetToTheDirectory(common::SimpleFTP& ftp, std::string& folder) {
    for (char& c : folder)
        if (c == '\\')
            c = '/';
    for (const std::string& part : SplitBars([&] {
             std::string bars = folder;
             for (char& c : bars)
                 if (c == '/')
                     c = '|';
             return bars;
         }())) {
        if (Trim(part).empty())
            continue;
        try {
            ftp.SetDirectory(part);
        } catch (const std::exception& e) {
            Info(e.what(), "ChangeTheDirectory");
        }
    }
}

} // namespace

void FtpFields::Populate(const std::string& text) {
    for (const std::string& part : SplitBars(text)) {
        const std::string key = part.substr(0, 2);
        const std::string value = part.size() > 3 ? Trim(part.substr(3)) : std::string();
        if (key == "AD")
            address = value;
        else if (key == "DR")
            directory = value;
        else if (key == "ID")
            logon = value;
        else if (key == "PW")
            password = value;
        else if (key == "PN")
            port = value;
        else if (key == "TM")
            timeout = value;
    }
}

int DownloadFromFTP(SimpleFTP& ftp, FtpFields& fields, const std::string& inbox, const std::string& logFile) {
    // What a fetch that was killed midway left in the inbox goes first; one that still runs keeps its own.
    RemoveLeftoversOf(inbox);
    int fetched = 0;
    ForgeConnection(ftp, fields);
    GetToTheDirectory(ftp, fields.directory);
    std::vector<std::string> names;
    try {
        names = ftp.GetDirectoryList("", "*.kwf");
    } catch (const std::exception&) {
        QApplication::beep();
    }
    try {
        for (const std::string& name : names) {
            if (Trim(name).empty())
                continue;
            const long size = ftp.GetFileSize(name);
            const std::string local = UniquePath(inbox, SafeBaseName(name));
            try {
                ftp.GetFile(name, local, common::FtpTransferBinary);
            } catch (const FtpError& e) {
                // One document that cannot be fetched does not hold back the others; it stays on
                // the server for the next run. A lost connection ends the fetch.
                if (!ftp.Connected())
                    throw;
                common::AppendSessionLog(logFile,
                                         "Error in DownloadFromFTP: " + name +
                                             " could not be fetched and stays on the server: " + e.what());
                continue;
            }
            std::error_code ec;
            const auto got = std::filesystem::file_size(local, ec);
            if (ec || (size > 0 && got != static_cast<std::uintmax_t>(size))) {
                // An incomplete copy is dropped and the server keeps the document for the next run.
                std::filesystem::remove(local, ec);
                common::AppendSessionLog(logFile,
                                         "Error in DownloadFromFTP: the copy of " + name + " was incomplete");
                continue;
            }
            ++fetched;
            try {
                ftp.DeleteFile(name);
            } catch (const FtpError& e) {
                // The copy is in the inbox; a document the server keeps is fetched again by a later
                // run and known there by its content. A lost connection ends the fetch.
                if (!ftp.Connected())
                    throw;
                common::AppendSessionLog(logFile, "Error in DownloadFromFTP: " + name +
                                                      " was fetched but could not be deleted from the server: " +
                                                      e.what());
            }
        }
        ftp.Disconnect();
    } catch (const std::exception& e) {
        common::ReportError("DownloadFromFTP", e.what());
        // A connection left open would refuse the next run's logon.
        if (ftp.Connected()) {
            try {
                ftp.Disconnect();
            } catch (const std::exception&) {
            }
        }
    }
    return fetched;
}

} // namespace common
