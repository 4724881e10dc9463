#pragma once
// Returned documents sealed as the reader seals them, named as it names them, written into the inbox of
// a working folder of their own, and a whole run of the processor over that inbox.
#include "processor/Processor.h"

#include "common/crypto/Container.h"
#include "common/crypto/Crypto.h"
#include "common/crypto/PageCompression.h"
#include "common/text/WorkingFolder.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <cstdio>
#include <fcntl.h>
#include <span>
#include <string>
#include <unistd.h>

namespace benchreturns {

inline void SetSuiteKeys() {
    common::SetKeys(
        {"Tp6@wQ2!mZ8&cN5^yL7*eR", "Qm4&Zr2#Lw7$Kp9!xd", "Hv3#Nd8!Wq5&Ts1^Bk", "Jx7$Fm2@Rc9*Gu4!Pz6"});
}

// Named as the reader names a return: the day, the sending workstation's network address and the time.
// The length of the names decides how many a block of the inbox's folder holds, and with it what the file
// system's look-ups cost as the run moves each document away.
inline std::string ReturnName(int d) {
    char text[40];
    std::snprintf(text, sizeof text, "20261219%012llX070000.kwf",
                  0x00155D000000ULL + static_cast<unsigned long long>(d));
    return std::string(text);
}

// One text box of a page's controls, the `i`th, holding `value`.
inline std::string TextBox(const std::string& field, const std::string& table, const std::string& row,
                           const std::string& value, int i) {
    const std::string n = std::to_string(i);
    return "<TextBox_" + n + "><FieldName>" + field + "</FieldName><TableName>" + table +
           "</TableName><FieldType>L</FieldType>"
           "<MaxNumOfChars>50</MaxNumOfChars><DecimalPlaces>0</DecimalPlaces><RowNumber>" +
           row + "</RowNumber><Text>" + value +
           "</Text><Left>100</Left><Top>200</Top><Width>1500</Width><Height>300</Height></TextBox_" + n + ">";
}

// A page of the controls given.
inline std::string PageText(const std::string& controls) {
    return "<PAGE_HEADER><Width>800</Width></PAGE_HEADER><CONTROLS>" + controls + "</CONTROLS>";
}

// A page as a return holds it: its size as stated, its text compressed as the reader compresses it.
struct Page {
    std::size_t size = 0;
    std::string compressed;
};

inline Page Compressed(const std::string& text) {
    return {text.size(), common::CompressPage(text)};
}

// Return `d` (its GUID tells it apart) of the pages given, sealed as the reader seals it.
inline std::string SealedReturn(int d, std::span<const Page> pages) {
    std::string sizes, blocks;
    for (std::size_t p = 1; p <= pages.size(); ++p) {
        sizes += "|" + std::to_string(pages[p - 1].size);
        blocks += "<PAGE_" + std::to_string(p) + ">" + pages[p - 1].compressed + "</PAGE_" + std::to_string(p) + ">";
    }
    const std::string body = "<QRN_DOCUMENT><DOCUMENT_HEADER><ID_CODE>00-11</ID_CODE><GUID>G" +
                             std::to_string(d) + "</GUID><PROTECTION_LEVEL>1</PROTECTION_LEVEL><PAGE_KEY>" +
                             common::EncryptString(sizes, common::Keys().PageSizeKey) +
                             "</PAGE_KEY><DATABASE_NAME></DATABASE_NAME><WORKFLOW_NAME>Survey</WORKFLOW_NAME>"
                             "</DOCUMENT_HEADER>" +
                             blocks + "<DOCUMENT_FOOTER></DOCUMENT_FOOTER></QRN_DOCUMENT>";
    return common::JoinContainer(common::FormMarker("3.1", false, "Survey"),
                                 common::EncryptString(body, common::Keys().FormDocumentKey));
}

inline void Write(const std::string& path, const std::string& bytes) {
    QFile f(QString::fromStdString(path));
    f.open(QIODevice::WriteOnly);
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Writes out everything waiting for the file system of the folder.
inline void SyncDisk(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
}

// A run's working folder (ending in "/"): its inbox and the folders the run files documents into, made,
// and the working folder set to it.
inline void MakeRunFolder(const std::string& folder) {
    for (const char* sub : {"LocalInbox", "ProcessedFiles", "RejectedFiles"})
        QDir().mkpath(QString::fromStdString(folder + sub));
    common::SetWorkingFolder(folder);
}

inline std::string Inbox(const std::string& folder) {
    return folder + "LocalInbox/";
}

// One whole run of `p` over the inbox of its working folder, as a run from a local folder.
inline bool RunOverInbox(processor::Processor& p, const std::string& folder) {
    return p.ProcessReturnedVeruz({folder + "LocalInbox", folder + "LocalInbox", "A Folder", "0", {}});
}

// How many documents the run filed as processed.
inline int Processed(const std::string& folder) {
    return static_cast<int>(QDir(QString::fromStdString(folder + "ProcessedFiles")).entryList(QDir::Files).size());
}

} // namespace benchreturns
