/*
 * Keeps the program folder and the working folder in one process-wide record and builds on it the
 * default paths, the copying of seed files and the access to config.ini and Commands.xml. Both
 * folders get their trailing slash on the way into the record, so a bare file name can be appended
 * to either. Computing the default folder, creating it, seeding it and making it current are
 * separate steps that do not call each other, so the caller keeps their order. The settings
 * routines look their file up at every call and follow a changed folder at once.
 */
#include "common/text/WorkingFolder.h"

#include "common/system/FileWrite.h"
#include "common/text/Ini.h"
#include "common/text/TagText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <string_view>

namespace common {

namespace {

struct Folders {
    std::string program;
    std::string working;
    bool pathPlaceholder = false;
};

Folders& State() {
    static Folders folders;
    return folders;
}

std::string WithSlash(std::string folder) {
    // An empty folder stays empty: a slash added here would turn an unset folder into the root of
    // the file system.
    if (!folder.empty() && folder.back() != '/')
        folder.push_back('/');
    return folder;
}

// Seed files arrive read-only from an installed program folder; the working copies are the user's.
void MakeOwnerWritable(const QString& path) {
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QStringList OrdinaryFiles(const QString& folder) {
    // The sort by name fixes the order of copying and decides which of two names differing only in
    // case is found first.
    return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

std::string ProgramFolder() {
    Folders& folders = State();
    // applicationDirPath needs a living application object. Before there is one the call gives an
    // empty text and stores nothing, so a later call can still find the folder.
    if (folders.program.empty() && QCoreApplication::instance())
        folders.program = WithSlash(QCoreApplication::applicationDirPath().toStdString() + "/data");
    return folders.program;
}

void SetProgramFolder(const std::string& folder) {
    State().program = WithSlash(folder);
}

std::string WorkingFolder() {
    return State().working;
}

void SetWorkingFolder(const std::string& folder) {
    State().working = WithSlash(folder);
}

std::string DefaultWorkingFolder(const std::string& programFolderName) {
    return DefaultWorkingFolder(programFolderName, "GENERAL");
}

std::string DefaultWorkingFolder(const std::string& programFolderName, const std::string& section) {
    std::string base =
        ReadProfileString(FindFileIgnoringCase(ProgramFolder(), "config.ini"), section, "WorkingDirectory");
    std::erase(base, '\0');
    // For a text of blanks alone find_first_not_of gives npos and everything is erased; in the
    // next line npos + 1 wraps to 0, which is harmless on the empty text.
    base.erase(0, base.find_first_not_of(' '));
    base.erase(base.find_last_not_of(' ') + 1);
    if (base.empty())
        base = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
    else if (base.front() != '/')
        return {};
    return WithSlash(base) + "VelmoraVeruz/" + programFolderName + "/";
}

bool CreateFolderTree(const std::string& folder, const std::vector<std::string>& subFolders) {
    QDir dir;
    // mkpath also succeeds for a folder that exists, so the call can be repeated at every start.
    if (!dir.mkpath(QString::fromStdString(folder)))
        return false;
    const std::string root = WithSlash(folder);
    for (const std::string& sub : subFolders)
        if (!dir.mkpath(QString::fromStdString(root + sub)))
            return false;
    return true;
}

std::vector<std::string> SeedMissingFiles(const std::string& programFolder,
                                          const std::string& workingFolder) {
    std::vector<std::string> copied;
    const QString target = QString::fromStdString(WithSlash(workingFolder));
    // Listed once before the loop. A "CONFIG.INI" already there keeps the seed "config.ini" out.
    const QStringList present = OrdinaryFiles(target);
    for (const QString& name : OrdinaryFiles(QString::fromStdString(programFolder))) {
        if (present.contains(name, Qt::CaseInsensitive))
            continue;
        const QString to = target + name;
        // Checked: a seed cut off by a full disk would stand in for the whole file at every start.
        if (CopyFileAtomically(WithSlash(programFolder) + name.toStdString(), to.toStdString(), false)) {
            MakeOwnerWritable(to);
            copied.push_back(name.toStdString());
        }
    }
    return copied;
}

bool CopyFolderFiles(const std::string& source, const std::string& target) {
    bool ok = true;
    const QString from = QString::fromStdString(WithSlash(source));
    const QString to = QString::fromStdString(WithSlash(target));
    for (const QString& name : OrdinaryFiles(from)) {
        // One failed copy does not stop the others; it only turns the result to false.
        if (CopyFileAtomically((from + name).toStdString(), (to + name).toStdString(), true))
            MakeOwnerWritable(to + name);
        else
            ok = false;
    }
    return ok;
}

std::string FindFileIgnoringCase(const std::string& folder, const std::string& name) {
    const std::string root = WithSlash(folder);
    // The exact name wins over one in other case and spares the listing of the folder.
    if (QFileInfo::exists(QString::fromStdString(root + name)))
        return root + name;
    const QString wanted = QString::fromStdString(name);
    for (const QString& entry : OrdinaryFiles(QString::fromStdString(root)))
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return root + entry.toStdString();
    return root + name;
}

std::string ReadIniValue(const std::string& section, const std::string& key) {
    std::string value = ReadProfileString(FindFileIgnoringCase(WorkingFolder(), "config.ini"), section, key);
    if (State().pathPlaceholder) {
        std::string folder = WorkingFolder();
        // The slash goes because the value brings its own: with the folder "/srv/w/",
        // "$PATH$/logs" becomes "/srv/w/logs".
        if (!folder.empty())
            folder.pop_back();
        static constexpr std::string_view placeholder = "$PATH$";
        // The search goes on behind the inserted folder, so a folder whose own name holds the
        // placeholder cannot keep the loop running.
        for (std::size_t at = value.find(placeholder); at != std::string::npos;
             at = value.find(placeholder, at + folder.size()))
            value.replace(at, placeholder.size(), folder);
    }
    return value;
}

bool WriteIniValue(const std::string& section, const std::string& key, const std::string& value) {
    return WriteProfileString(FindFileIgnoringCase(WorkingFolder(), "config.ini"), section, key, value);
}

void SetIniPathPlaceholder(bool on) {
    State().pathPlaceholder = on;
}

std::string GetCommandsValue(const std::string& tag) {
    return GetValue(tag, GetFileData(FindFileIgnoringCase(WorkingFolder(), "Commands.xml")));
}

} // namespace common
