/*
 * Builds form documents as text and packs them the way the suite does: TextBox and Block make the
 * controls, PageText wraps them into a page, Body puts the compressed pages behind a header, and
 * Document encrypts the result and joins it to its marker. The keys are global to the process and
 * must be set before Body or Document runs, which WorkingFolder does in its constructor. The
 * remaining helpers read, write and list files and start the real program in a home folder of its
 * own.
 */
#pragma once
// Returned form documents made in the test with the suite's container and page compression, and a
// working folder of the processor's shape.
#include "common/crypto/Container.h"
#include "common/crypto/Crypto.h"
#include "common/Errors.h"
#include "common/crypto/PageCompression.h"
#include "common/text/WorkingFolder.h"

#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testdocs {

inline void UseSuiteKeys() {
    common::SetKeys(
        {"Tp6@wQ2!mZ8&cN5^yL7*eR", "Qm4&Zr2#Lw7$Kp9!xd", "Hv3#Nd8!Wq5&Ts1^Bk", "Jx7$Fm2@Rc9*Gu4!Pz6"});
}

// One element block: "<Kind_i>" + "<prop>value</prop>"... + "</Kind_i>".
inline std::string Block(const std::string& kind, int i,
                         const std::vector<std::pair<std::string, std::string>>& props) {
    // Names and values go in as they are, without escaping, so a "<" in a value becomes part of
    // the markup.
    std::string text = "<" + kind + "_" + std::to_string(i) + ">";
    for (const auto& [name, value] : props)
        text += "<" + name + ">" + value + "</" + name + ">";
    return text + "</" + kind + "_" + std::to_string(i) + ">";
}

inline std::string TextBox(int i, const std::string& field, const std::string& table,
                           const std::string& value, const std::string& type = "L",
                           const std::string& row = "0", const std::string& max = "50") {
    return Block("TextBox", i,
                 {{"FieldName", field},
                  {"TableName", table},
                  {"FieldType", type},
                  {"MaxNumOfChars", max},
                  {"DecimalPlaces", "0"},
                  {"RowNumber", row},
                  {"Text", value}});
}

inline std::string PageText(const std::string& controls) {
    return "<PAGE_HEADER><Width>800</Width></PAGE_HEADER><CONTROLS>" + controls + "</CONTROLS>";
}

// The fields are independent: setting level to 3 does not set passwordMarker or bodyPassword. A
// test sets those that belong together, or lets them disagree on purpose to get a contradictory
// document.
struct DocumentPlan {
    std::string workflow = "Survey";
    std::optional<std::string> headerWorkflow; // WORKFLOW_NAME of the header, when it differs from the head's
    bool passwordMarker = false; // protection level 3: body under the password
    std::string bodyPassword;    // the password the body is encrypted with at level 3
    int level = 1;
    std::string headerPassword; // PASSWORD of the header (level 2)
    std::string guid = "GUID-0001";
    std::string idCode = "00-1A-2B-3C-4D-5E";
    std::string databaseName;
    std::vector<std::string> pages; // page texts
};

inline std::string Body(const DocumentPlan& s) {
    std::string sizes;
    // The sizes are those of the page texts before compression, each with a bar in front: pages of
    // 120 and 80 bytes give "|120|80". Body stores the list encrypted under PageSizeKey.
    for (const std::string& p : s.pages)
        sizes += "|" + std::to_string(p.size());
    std::string body = "<QRN_DOCUMENT><DOCUMENT_HEADER><ID_CODE>" + s.idCode + "</ID_CODE><GUID>" + s.guid +
                       "</GUID><PROTECTION_LEVEL>" + std::to_string(s.level) +
                       "</PROTECTION_LEVEL><PASSWORD>" + s.headerPassword + "</PASSWORD><PAGE_KEY>" +
                       common::EncryptString(sizes, common::Keys().PageSizeKey) +
                       "</PAGE_KEY><DATABASE_NAME>" + s.databaseName + "</DATABASE_NAME><WORKFLOW_NAME>" +
                       s.headerWorkflow.value_or(s.workflow) + "</WORKFLOW_NAME></DOCUMENT_HEADER>";
    // Kept outside the loop so that a page equal to the one before it can use the result again.
    std::string compressed;
    for (std::size_t i = 0; i < s.pages.size(); ++i) {
        // The page tags count from 1, so the first page is PAGE_1.
        const std::string n = std::to_string(i + 1);
        // Pages alike (a document of many empty pages) are compressed once.
        if (i == 0 || s.pages[i] != s.pages[i - 1])
            compressed = common::CompressPage(s.pages[i]);
        body += "<PAGE_" + n + ">" + compressed + "</PAGE_" + n + ">";
    }
    return body + "<DOCUMENT_FOOTER></DOCUMENT_FOOTER></QRN_DOCUMENT>";
}

inline std::string Document(const DocumentPlan& s) {
    // The marker and the key follow the same flag, so a document marked as password-protected is
    // encrypted with bodyPassword and any other with the suite's key. The marker carries the
    // plan's workflow, even when headerWorkflow puts another name inside the body.
    const std::string key = s.passwordMarker ? s.bodyPassword : common::Keys().FormDocumentKey;
    return common::JoinContainer(common::FormMarker("3.1", s.passwordMarker, s.workflow),
                                 common::EncryptString(Body(s), key));
}

inline void Write(const std::string& path, const std::string& bytes) {
    QFile f(QString::fromStdString(path));
    f.open(QIODevice::WriteOnly);
    // The length comes from the string, so zero bytes in an encrypted document are written too.
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

inline std::string Read(const std::string& path) {
    QFile f(QString::fromStdString(path));
    // A file that cannot be opened reads the same as an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll().toStdString();
}

inline std::vector<std::string> Files(const std::string& folder) {
    std::vector<std::string> names;
    // Sorted by name and without folders, so a test can compare the list directly.
    for (const QString& n : QDir(QString::fromStdString(folder)).entryList(QDir::Files, QDir::Name))
        names.push_back(n.toStdString());
    return names;
}

// The real program started in the fresh home folder with the arguments; its working folder is
// ProgramFolder(home).
inline void StartInHome(QProcess& program, const char* path, const testsupport::TempFolder& home,
                        const QStringList& arguments) {
    // Starts from the test's own environment and replaces only what ties the program to the user
    // and the screen: home and settings go to the temporary folder, and the offscreen platform
    // needs no display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    program.setProcessEnvironment(env);
    // Returns without waiting, so the caller has to wait for the program and end it.
    program.start(path, arguments);
}
inline std::string ProgramFolder(const testsupport::TempFolder& home) {
    return home.str() + "/Documents/VelmoraVeruz/Processor/";
}

// A fresh working folder with the processor's sub-folders, made the current one.
struct WorkingFolder {
    // Declared before path, which is built from it, and removed only after it.
    testsupport::TempFolder temp;
    std::string path = temp.str() + "/";
    WorkingFolder() {
        UseSuiteKeys();
        for (const char* sub : {"LocalInbox", "ProcessedFiles", "RejectedFiles"})
            QDir().mkpath(QString::fromStdString(path + sub));
        // The working folder, like the keys and the error settings, is set for the whole process,
        // so of two such objects the later one counts.
        common::SetWorkingFolder(path);
        common::SetErrorSettings({common::ErrorStyle::SessionLog, path + "SysLogSW.log"});
    }
    // These paths end in a slash, so a test can append a file name directly.
    std::string inbox() const { return path + "LocalInbox/"; }
    std::string processed() const { return path + "ProcessedFiles/"; }
    std::string rejected() const { return path + "RejectedFiles/"; }
};

} // namespace testdocs
