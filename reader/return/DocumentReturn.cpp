#include "reader/return/DocumentReturn.h"

#include "reader/document/ActiveDocument.h"
#include "reader/return/Sending.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/GeneralDate.h"
#include "common/text/Ini.h"
#include "common/text/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace reader {

namespace {

const char* kSection = "Return";
const char* kExtension = ".return";

// The records of the upload-copies folder, by path.
QStringList RecordsIn(const std::string& folder) {
    QStringList paths;
    const QDir dir(QString::fromStdString(folder));
    for (const QString& name : dir.entryList({QString("*") + kExtension}, QDir::Files))
        paths << dir.filePath(name);
    return paths;
}

} // namespace

std::string ReturnRecordPath(const std::string& folder, const std::string& senderName) {
    return folder + "/" + senderName + kExtension;
}

bool WriteReturnRecord(const std::string& folder, const ReturnRecord& record) {
    // Made under a second name and put in place whole: a record half written is never read.
    const std::string path = ReturnRecordPath(folder, record.senderName);
    const std::string making = path + ".new";
    std::remove(making.c_str());
    const std::pair<const char*, std::string> values[] = {
        {"Document", record.document},
        {"State", record.state},
        {"SenderName", record.senderName},
        {"History", record.history},
        {"Locked", std::to_string(record.locked)},
    };
    for (const auto& [key, value] : values)
        if (!common::WriteProfileString(making, kSection, key, value)) {
            std::remove(making.c_str());
            return false;
        }
    if (std::rename(making.c_str(), path.c_str()) != 0) {
        std::remove(making.c_str());
        return false;
    }
    return true;
}

std::optional<ReturnRecord> ReadReturnRecord(const std::string& path) {
    auto value = [&path](const char* key) { return common::ReadProfileString(path, kSection, key, {}, 0); };
    ReturnRecord record;
    record.document = value("Document");
    record.state = value("State");
    record.senderName = value("SenderName");
    record.history = value("History");
    const std::string locked = value("Locked");
    // The name is that of a file beside the record, never a path.
    if (record.state.empty() || record.senderName.empty() || record.senderName.front() == '.' ||
        record.senderName.find_first_of("/\\") != std::string::npos || locked.empty() ||
        locked.find_first_not_of("-0123456789") != std::string::npos || locked.size() > 3)
        return std::nullopt;
    record.locked = std::stoi(locked);
    return record;
}

DocumentReturn::DocumentReturn(ActiveDocument& doc) : doc_(doc) {}

DocumentReturn::Standing DocumentReturn::Find() {
    standing_ = Standing::None;
    // Any edit, saved or not, makes the next send a return of its own.
    if (doc_.IsDirty() || (doc_.HasPage() && doc_.Page().IsDirty()))
        return standing_;
    const std::string state = SavedStateDigest(doc_);
    // A return sent again after one that went through, and not confirmed, is the later of the two.
    const std::string folder = UploadCopiesFolder(doc_);
    for (const QString& path : folder.empty() ? QStringList() : RecordsIn(folder)) {
        const std::optional<ReturnRecord> record = ReadReturnRecord(path.toStdString());
        if (record && record->state == state && record->document == doc_.DocumentGUID &&
            QFileInfo(QString::fromStdString(folder + "/" + record->senderName)).isFile()) {
            record_ = *record;
            return standing_ = Standing::Unconfirmed;
        }
    }
    if (doc_.LastSent && doc_.LastSent->state == state) {
        record_ = {};
        record_.senderName = doc_.LastSent->senderName;
        record_.state = state;
        standing_ = Standing::Confirmed;
    }
    return standing_;
}

std::string DocumentReturn::SentOn() const {
    return doc_.LastSent ? doc_.LastSent->sentOn : std::string();
}

bool DocumentReturn::SendAgainAsked() {
    const std::string text = "This document was sent already, on " + SentOn() + ", under the name " +
                             record_.senderName + ". Send it again?";
    return common::MsgBox(common::FromAnsi(text), common::MsgButtons::YesNo, common::MsgIcon::Question,
                          "Return to Sender", 2) == common::MsgAnswer::Yes;
}

std::string DocumentReturn::CopyPath() const {
    const std::string folder = UploadCopiesFolder(doc_);
    return folder.empty() || record_.senderName.empty() ? std::string() : folder + "/" + record_.senderName;
}

void DocumentReturn::Start(const std::string& senderName, const std::string& note, bool lock) {
    historyBefore_ = doc_.DateLastModified;
    lockBefore_ = doc_.IsLocked();
    if (lock)
        doc_.SetIsLocked(1);
    doc_.DateLastModified += note;
    record_ = {};
    record_.senderName = senderName;
    standing_ = Standing::None;
    started_ = true;
}

bool DocumentReturn::Record() {
    record_.document = doc_.DocumentGUID;
    record_.history = doc_.DateLastModified;
    record_.locked = doc_.IsLocked();
    // The state the document is in again when the return is taken back.
    record_.state = SavedStateDigest(doc_, historyBefore_, lockBefore_);
    const std::string folder = UploadCopiesFolder(doc_);
    if (folder.empty())
        return false;
    // An earlier return of this document no longer stands for it.
    for (const QString& path : RecordsIn(folder)) {
        const std::optional<ReturnRecord> earlier = ReadReturnRecord(path.toStdString());
        if (earlier && earlier->document == record_.document && earlier->senderName != record_.senderName)
            QFile::remove(path);
    }
    if (WriteReturnRecord(folder, record_))
        return true;
    doc_.WriteSysLog("The record of the return " + record_.senderName + " could not be written in " + folder +
                     ".");
    return false;
}

void DocumentReturn::SaveFailed() {
    doc_.DateLastModified = historyBefore_;
    doc_.SetIsLocked(lockBefore_);
    ForgetRecord();
}

void DocumentReturn::Confirm(bool confirmed) {
    if (standing_ == Standing::Unconfirmed) {
        // The document now holds what the copy that went holds: the return's note and its lock.
        doc_.DateLastModified = record_.history;
        doc_.SetIsLocked(record_.locked);
        if (!doc_.DocumentSave(4))
            doc_.WriteSysLog("The document could not be saved with the note of the return sent again.");
    }
    ForgetRecord();
    standing_ = Standing::None;
    if (!confirmed)
        return;
    doc_.LastSent =
        ActiveDocument::SentReturn{SavedStateDigest(doc_), record_.senderName, common::GeneralDate()};
    standing_ = Standing::Confirmed;
}

void DocumentReturn::NotConfirmed(bool copyMade) {
    if (standing_ == Standing::Unconfirmed || !started_)
        return; // a copy sent again changed nothing; its record stays
    // The return may never have reached the sender: the document goes back to how it was, on disk as
    // well. Yet it may have arrived, unconfirmed; so its copy, not a new one, goes at the next try.
    doc_.DateLastModified = historyBefore_;
    doc_.SetIsLocked(lockBefore_);
    if (!doc_.DocumentSave(4))
        doc_.WriteSysLog("The document could not be saved again after the failed return.");
    if (copyMade)
        standing_ = Standing::Unconfirmed;
    else
        ForgetRecord();
}

void DocumentReturn::ForgetRecord() {
    const std::string folder = UploadCopiesFolder(doc_);
    if (!folder.empty() && !record_.senderName.empty())
        QFile::remove(QString::fromStdString(ReturnRecordPath(folder, record_.senderName)));
}

} // namespace reader
