/*
 * Gives the console its settings, logs, help pages, name checks, service requests and database
 * upkeep. Several routines hang on config.ini in the working folder: its ConnectString yields the
 * database path, and from that path come the start folder of file dialogs and the folder for
 * service requests. The database checks work on a path the caller gives, over named connections of
 * their own that are removed before they return. The help opener is the one piece of state kept
 * between calls.
 */
#include "console/core/ModMain.h"

#include "common/dialogs/Dialogs.h"
#include "common/Errors.h"
#include "common/text/Ini.h"
#include "common/Log.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QUrl>
#include <QUuid>
#include <QWidget>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

namespace console {

namespace {

HelpOpener& Opener() {
    // Made on first use, so it is ready whenever SetHelpOpener or GetHelpContext first asks for
    // it; the reference returned lets SetHelpOpener replace it for the whole program.
    static HelpOpener opener = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    return opener;
}

} // namespace

std::string ReadIniValue(const std::string& section, const std::string& key, const std::string& file) {
    return common::ReadProfileString(file, section, key, {}, 254);
}

void WriteIniValue(const std::string& section, const std::string& key, const std::string& value) {
    if (!common::WriteProfileString(ConfigIni(), section, key, value))
        throw std::runtime_error("config.ini could not be written.");
}

std::string ConfigIni() {
    return common::FindFileIgnoringCase(common::WorkingFolder(), "config.ini");
}

void WriteSysLog(const std::string& text) {
    common::AppendSessionLog(common::WorkingFolder() + "Console.log", text);
}

void WriteErrorLog(int number, const std::string& description) {
    // The C locale keeps the month names English whatever the system's language is.
    const QString when = QLocale::c().toString(QDateTime::currentDateTime(), "dd-MMM-yy HH:mm:ss");
    const std::string record = "Error " + std::to_string(number) + " in Routewright at " + when.toStdString() +
                               "\r\nDescription: " + description + "\r\n";
    // The box comes first and holds up the routine, so the record reaches the file only after the
    // person has closed it.
    common::MsgBox(common::FromAnsi(record) +
                       "\r\n\r\nThis message is being saved to the log file for your convenience.",
                   common::MsgButtons::OK, common::MsgIcon::Exclamation, "Error Message . . . ");
    QFile file(QString::fromStdString(common::WorkingFolder() + "ErrorLog.txt"));
    if (file.open(QIODevice::Append)) {
        file.write(record.data(), static_cast<qint64>(record.size()));
        file.write("\r\n");
    }
}

void ReportHandlerError(const std::string& procedure, const std::string& description) {
    common::ReportError(procedure, description);
}

void SetHelpOpener(HelpOpener opener) {
    Opener() = std::move(opener);
}

QString HelpPagePath(const std::string& topic) {
    return QString::fromStdString(
        common::FindFileIgnoringCase(common::ProgramFolder(), "routewright-system_" + topic + ".html"));
}

void GetHelpContext(QWidget* control) {
    if (!control)
        throw std::runtime_error("No control holds the focus.");
    // The key is the object name of the top-level window, not of the control, so all controls of
    // one window share a help page.
    const std::string key = control->window()->objectName().toStdString();
    Opener()(HelpPagePath(ReadIniValue("HELP_CONTEXT", key, ConfigIni())));
}

bool AsksForHelp(const QKeyEvent& key) {
    return key.key() == Qt::Key_Escape && !key.isAutoRepeat() && !QApplication::activePopupWidget();
}

std::string GetAlignmentName(int alignment) {
    return alignment == 0 ? "left" : alignment == 1 ? "right" : "center";
}

// For example, "a/b/c.db" gives "a/b" and "/x" gives an empty text. A path that ends in a
// separator comes back unchanged, so calling this again on "a/b/" does not climb any further.
std::string GetParentFolder(const std::string& path) {
    const std::size_t at = path.find_last_of("\\/");
    if (at == std::string::npos)
        return path.substr(0, 1);
    if (at + 1 == path.size())
        return path;
    return path.substr(0, at);
}

bool HasBadNameCharacters(const std::string& name) {
    // The ranges are spelled out so that the locale has no say: a byte of an accented UTF-8 letter
    // counts as bad. An empty name has no bad character and gives false, which is why IsSafeName
    // tests for it separately.
    for (unsigned char c : name)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'))
            return true;
    return false;
}

bool IsSafeName(const std::string& name) {
    return !name.empty() && !HasBadNameCharacters(name) && !(name[0] >= '0' && name[0] <= '9');
}

std::string GetGUID() {
    // Id128 writes the 32 hexadecimal digits without braces or hyphens.
    return QUuid::createUuid().toString(QUuid::Id128).toUpper().toStdString();
}

std::string WorkflowConnectionText(const std::string& path) {
    return "Provider=SQLite;Data Source=" + path + ";Persist Security Info=False";
}

std::string WorkflowDatabaseSearchStart() {
    const std::string seed = common::ProgramFolder() + "ServerData/";
    // Goes from the most exact place to the widest, so the first one that exists is the best
    // start.
    for (const std::string& candidate : {seed + "Database/workflow.db", seed + "Database/", seed})
        if (QFileInfo::exists(QString::fromStdString(candidate)))
            return candidate;
    return {};
}

std::string DatabasePathOf(const std::string& connectionText) {
    const std::size_t at = connectionText.find("Data Source=");
    if (at == std::string::npos)
        return {};
    // 12 is the length of "Data Source=". In "Provider=SQLite;Data Source=/srv/a.db;Persist
    // Security Info=False" the mark stands at 16, so the path runs from 28 up to the ";" at 37.
    // The search minds upper and lower case.
    const std::size_t start = at + 12;
    const std::size_t end = connectionText.find(';', start);
    return common::Trim(connectionText.substr(start, end == std::string::npos ? std::string::npos : end - start));
}

std::string GetWorkflowDatabasePath() {
    return DatabasePathOf(common::Trim(ReadIniValue("Database", "ConnectString", ConfigIni())));
}

std::string FileDialogStart() {
    const QFileInfo database(QString::fromStdString(GetWorkflowDatabasePath()));
    // Only the folder has to exist: when the database file itself is gone, its folder is still
    // offered.
    if (database.filePath().isEmpty() || !database.absoluteDir().exists())
        return {};
    return database.absolutePath().toStdString() + "/";
}

// Searches a lower-case copy but edits the original. For "PWD=ab;Password=secret;X=1" the part at
// 7 is masked first, then the one at 0, giving "PWD=*****;Password=*****;X=1".
std::string MaskPasswords(const std::string& connectionText) {
    std::string out = connectionText;
    const std::string lower = common::Lower(out);
    // From the last part back, so earlier positions stay valid.
    for (std::size_t from = lower.size(); from > 0;) {
        const std::size_t pw = lower.rfind("password=", from - 1);
        const std::size_t pwd = lower.rfind("pwd=", from - 1);
        std::size_t at = std::string::npos, len = 0;
        // Takes whichever mark stands later in the text, so that no part is passed over on the way
        // back.
        if (pw != std::string::npos && (pwd == std::string::npos || pw > pwd))
            at = pw, len = 9;
        else if (pwd != std::string::npos)
            at = pwd, len = 4;
        if (at == std::string::npos)
            break;
        const std::size_t start = at + len;
        const std::size_t end = out.find(';', start);
        const std::size_t stop = end == std::string::npos ? out.size() : end;
        // An empty value stays empty, so the result still shows that no password was set.
        if (stop > start)
            out.replace(start, stop - start, "*****");
        // The next search starts below this mark; a mark at position 0 ends the loop.
        from = at;
    }
    return out;
}

std::string WriteServiceRequest(const std::string& line) {
    // Climbs two levels: "/srv/Data/Database/workflow.db" gives "/srv/Data/Database" and then
    // "/srv/Data", so the request goes into "/srv/Data/Requests".
    const std::string root = GetParentFolder(GetParentFolder(GetWorkflowDatabasePath()));
    const QString folder = QString::fromStdString(root + "/Requests");
    if (!QFileInfo(folder).isDir())
        throw std::runtime_error("The folder " + folder.toStdString() + " does not exist.");
    // The request is complete before it gets its ".txt" name, so the service never reads half of one.
    QTemporaryFile scratch(folder + "/request-XXXXXX.part");
    // Removes only the ".part" name. Once link() has given the same file its ".txt" name, the
    // content lives on under that one.
    scratch.setAutoRemove(true);
    if (!scratch.open())
        throw std::runtime_error("A request file could not be made in " + folder.toStdString() + ".");
    const std::string content = line + "\r\n";
    // The flush pushes Qt's buffer out to the file; without it the ".txt" name could appear before
    // the text does.
    if (scratch.write(content.data(), static_cast<qint64>(content.size())) != static_cast<qint64>(content.size()) ||
        !scratch.flush())
        throw std::runtime_error("The request file could not be written.");
    QDateTime when = QDateTime::currentDateTime();
    // Tries an hour's worth of names, one second apart. If 101559 is taken as the time part, the
    // next try is 101600, because addSecs carries over into minutes, hours and days.
    for (int tries = 0; tries < 3600; ++tries, when = when.addSecs(1)) {
        const QString name = folder + "/" + when.toString("yyyyMMddHHmmss") + ".txt";
        // link() never replaces an existing file: a request already waiting under this name stays.
        if (::link(QFile::encodeName(scratch.fileName()).constData(), QFile::encodeName(name).constData()) == 0)
            return name.toStdString();
        // EEXIST means just that the name is taken; another error would not be cured by a later
        // name, so the search stops at once.
        if (errno != EEXIST)
            throw std::runtime_error("The request file " + name.toStdString() + " could not be written: " +
                                     std::strerror(errno));
    }
    throw std::runtime_error("No free request name was found.");
}

bool IsDatabaseFree(const std::string& path) {
    const QString name = "console-lock-probe";
    bool free = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(QString::fromStdString(path));
        // Has to be set before open(). A locked database is waited for at most about 200
        // milliseconds, so the probe answers quickly.
        db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=200");
        if (db.open()) {
            QSqlQuery q(db);
            // A database that cannot be opened never gets here and is reported as not free.
            free = q.exec("BEGIN EXCLUSIVE");
            if (free)
                q.exec("ROLLBACK");
            q.finish();
            db.close();
        }
    }
    // Qt wants no QSqlDatabase or QSqlQuery of a connection alive when it is removed, hence the
    // inner block that ends before this call.
    QSqlDatabase::removeDatabase(name);
    return free;
}

bool CompactWorkflowDatabase(const std::string& path) {
    const QFileInfo info(QString::fromStdString(path));
    if (!info.isFile())
        return false;
    QString scratch;
    {
        // The copy is made in the database's own folder because rename() works only within one
        // file system. The temporary file serves to find a name that is not in use.
        QTemporaryFile probe(info.absolutePath() + "/" + info.fileName() + ".compact-XXXXXX");
        if (!probe.open())
            return false;
        scratch = probe.fileName();
    } // removed again: VACUUM INTO writes a new file
    bool ok = false;
    const QString name = "console-compact";
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(info.absoluteFilePath());
        if (db.open()) {
            QSqlQuery q(db);
            q.prepare("VACUUM INTO ?");
            // Bound as a value, so a quote in the path needs no escaping.
            q.addBindValue(scratch);
            ok = q.exec();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (ok) {
        // Only a complete, sound copy may take the file's place.
        const QString check = "console-compact-check";
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", check);
            db.setDatabaseName(scratch);
            // Read-only, so the check can neither alter the copy nor create an empty database in
            // its place.
            db.setConnectOptions("QSQLITE_OPEN_READONLY");
            ok = db.open();
            if (ok) {
                QSqlQuery q(db);
                // SQLite answers with a single row "ok" for a sound file and with descriptions of
                // the damage otherwise.
                ok = q.exec("PRAGMA integrity_check") && q.next() && q.value(0).toString() == "ok";
                q.finish();
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(check);
    }
    // rename() swaps the file in one step, so its name leads to either the old or the new
    // database. A connection opened earlier goes on with the old file, so nobody should be using
    // the database at this time.
    if (ok)
        ok = ::rename(QFile::encodeName(scratch).constData(), QFile::encodeName(info.absoluteFilePath()).constData()) == 0;
    if (!ok)
        QFile::remove(scratch);
    return ok;
}

// Blocks the calling thread without running the event loop, so windows do not repaint until the
// program ends. Its exit code is not passed on: a caller has to judge success by what the program
// left behind.
void RunAndWait(const std::string& program, const std::vector<std::string>& arguments) {
    QStringList args;
    for (const std::string& a : arguments)
        args << QString::fromLocal8Bit(a.c_str());
    QProcess process;
    // The program's output goes straight to the console's own output channels, so nothing has to
    // be read here.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QString::fromLocal8Bit(program.c_str()), args);
    if (!process.waitForStarted(-1))
        throw std::runtime_error("The program " + program + " cannot be started: " +
                                 process.errorString().toStdString());
    // The console waits here on purpose: the caller goes on only with what the program has left behind.
    process.waitForFinished(-1);
}

} // namespace console
