/*
 * Answers two questions from the desktop's own text files: what type a file has, and which entry
 * opens a type. The folder helpers give the search order, and the key file readers fetch one value
 * at a time, opening the file anew for each. An entry named by a list counts only once EntryRuns
 * has found both it and its program; otherwise the search moves on. Nothing is kept between calls,
 * so each answer follows the disk and the environment as they are then.
 */
#include "resume/DesktopAssociation.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <fnmatch.h>

namespace resume {

namespace {

// An XDG folder variable, or its default when unset or not absolute.
QString HomeFolder(const char* variable, const QString& fallback) {
    const QString value = qEnvironmentVariable(variable);
    // The fallback is glued to the home path, so it has to begin with a slash.
    return value.startsWith('/') ? value : QDir::homePath() + fallback;
}

// Relative parts are dropped, and the fallback steps in only when no absolute one is left:
// "rel:/opt/share" gives just /opt/share, "rel" alone gives the fallback.
QStringList FolderList(const char* variable, const QString& fallback) {
    QStringList folders;
    for (const QString& f : qEnvironmentVariable(variable).split(':', Qt::SkipEmptyParts))
        if (f.startsWith('/'))
            folders << f;
    return folders.isEmpty() ? fallback.split(':') : folders;
}

// The user's folder first: it overrides the system's.
QStringList DataFolders() {
    return QStringList{HomeFolder("XDG_DATA_HOME", "/.local/share")} +
           FolderList("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
}

QStringList ApplicationFolders() {
    QStringList folders;
    for (const QString& d : DataFolders())
        folders << d + "/applications";
    return folders;
}

// A file that cannot be opened gives no lines, so a missing list reads as an empty one and the
// searches simply go on.
QList<QByteArray> Lines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll().split('\n');
}

// The value of `key` in `section` ("" for any section) of a key file; empty when it has none.
QString KeyValue(const QString& path, const QByteArray& section, const QByteArray& key) {
    // With no section asked for, this starts true and stays true at every heading, so keys count
    // wherever they stand.
    bool inSection = section.isEmpty();
    for (const QByteArray& raw : Lines(path)) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            inSection = section.isEmpty() || line == "[" + section + "]";
            continue;
        }
        // Split at the first "=" only, so "Exec=run a=b" keeps "run a=b". The first match wins,
        // and a line that starts with "=" has no key.
        const int equals = line.indexOf('=');
        if (inSection && equals > 0 && line.left(equals).trimmed() == key)
            return QString::fromUtf8(line.mid(equals + 1).trimmed());
    }
    return {};
}

// The same value as a list, split at ";".
QStringList KeyValues(const QString& path, const QByteArray& section, const QByteArray& key) {
    return KeyValue(path, section, key).split(';', Qt::SkipEmptyParts);
}

// Bytes from 0x80 up pass, so UTF-8 counts as text, and so does an empty file; a NUL does not.
// Without the unsigned cast, those high bytes would be negative where char is signed and fail the
// test.
bool LooksLikeText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    for (const char c : f.read(512)) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && u != '\r' && u != '\n' && u != '\t' && u != '\f')
            return false;
    }
    return true;
}

// The program a desktop entry starts, found on the disk or the PATH.
bool ProgramExists(const QString& exec) {
    QString program = exec.trimmed();
    // A quoted program may hold spaces: "/opt/My App/run" %f gives /opt/My App/run, while run %f
    // gives run.
    if (program.startsWith('"'))
        program = program.mid(1).section('"', 0, 0);
    else
        program = program.section(' ', 0, 0);
    if (program.isEmpty())
        return false;
    if (program.startsWith('/')) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable();
    }
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// The first installed entry of that name (the user's before the system's) that starts a program.
bool EntryRuns(const QString& id) {
    // A slash would let the name lead out of the applications folders.
    if (id.isEmpty() || id.contains('/'))
        return false;
    for (const QString& folder : ApplicationFolders()) {
        const QString path = folder + "/" + id;
        if (!QFileInfo(path).isFile())
            continue;
        // The first file found decides, even when the answer is no: a user's entry with
        // Hidden=true masks the system's entry of the same name.
        return KeyValue(path, "Desktop Entry", "Hidden") != "true" &&
               ProgramExists(KeyValue(path, "Desktop Entry", "Exec"));
    }
    return false;
}

QString FirstRunning(const QStringList& ids) {
    for (const QString& id : ids)
        if (EntryRuns(id.trimmed()))
            return id.trimmed();
    return {};
}

} // namespace

std::string MimeTypeOfFile(const std::string& path) {
    const QByteArray name = QFileInfo(QString::fromStdString(path)).fileName().toUtf8();
    const QByteArray lowerName = name.toLower();
    QByteArray best;
    // Below any real weight, so that a glob of weight 0 can still win.
    int bestWeight = -1, bestLength = -1;
    for (const QString& folder : DataFolders()) {
        for (const QByteArray& raw : Lines(folder + "/mime/globs2")) {
            if (raw.startsWith('#'))
                continue;
            // weight:type:pattern[:flags]
            const QList<QByteArray> fields = raw.trimmed().split(':');
            if (fields.size() < 3)
                continue;
            const int weight = fields[0].toInt();
            const QByteArray& pattern = fields[2];
            // Under "cs" the pattern *.C matches main.C but not main.c; without it both sides are
            // lowered and either matches.
            const bool caseSensitive = fields.size() > 3 && fields[3].split(',').contains("cs");
            const QByteArray subject = caseSensitive ? name : lowerName;
            const QByteArray glob = caseSensitive ? pattern : pattern.toLower();
            if (fnmatch(glob.constData(), subject.constData(), 0) != 0)
                continue;
            // At equal weight the longer pattern wins: for a.tar.gz, *.tar.gz (8) beats *.gz (4).
            // On a full tie the earlier one stays, which favours the user's folder.
            if (weight > bestWeight || (weight == bestWeight && pattern.size() > bestLength)) {
                best = fields[1];
                bestWeight = weight;
                bestLength = static_cast<int>(pattern.size());
            }
        }
    }
    if (!best.isEmpty())
        return best.toStdString();
    return LooksLikeText(QString::fromStdString(path)) ? "text/plain" : "application/octet-stream";
}

std::string ProgramOpening(const std::string& mimeType) {
    const QByteArray type = QByteArray::fromStdString(mimeType);
    QStringList desktops;
    for (const QString& d : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(':', Qt::SkipEmptyParts))
        desktops << d.toLower() + "-";
    // The empty prefix comes last and names the plain mimeapps.list: "A:B" tries a-mimeapps.list,
    // b-mimeapps.list, then mimeapps.list.
    desktops << QString();

    QStringList listFolders{HomeFolder("XDG_CONFIG_HOME", "/.config")};
    listFolders += FolderList("XDG_CONFIG_DIRS", "/etc/xdg");
    listFolders += ApplicationFolders();
    // Folders are the outer loop, so a plain list in the user's folder beats a desktop's own list
    // in a system folder.
    for (const QString& folder : listFolders)
        for (const QString& desktop : desktops) {
            const QString chosen =
                FirstRunning(KeyValues(folder + "/" + desktop + "mimeapps.list", "Default Applications", type));
            if (!chosen.isEmpty())
                return chosen.toStdString();
        }
    for (const QString& folder : ApplicationFolders())
        for (const char* list : {"/defaults.list", "/mimeinfo.cache"}) {
            const QString chosen = FirstRunning(KeyValues(folder + list, {}, type));
            if (!chosen.isEmpty())
                return chosen.toStdString();
        }
    // No list names one: any installed entry that says it opens the type.
    for (const QString& folder : ApplicationFolders()) {
        QDirIterator entries(folder, {"*.desktop"}, QDir::Files);
        while (entries.hasNext()) {
            const QString path = entries.next();
            // EntryRuns looks the name up again from the user's folder on, so an entry masked
            // there is passed over here too.
            if (KeyValues(path, "Desktop Entry", "MimeType").contains(QString::fromUtf8(type)) &&
                EntryRuns(QFileInfo(path).fileName()))
                return QFileInfo(path).fileName().toStdString();
        }
    }
    return {};
}

} // namespace resume
