#include "resume/StartUp.h"

#include "resume/intake/frmProcessor.h"
#include "resume/reporter/frmReporter.h"

#include "common/Crypto.h"
#include "common/Dialogs.h"
#include "common/Text.h"
#include "common/WorkingFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QStandardPaths>
#include <filesystem>

namespace resume {

namespace {

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool CopyIfMissing(const std::string& from, const std::string& to, std::string& error) {
    if (Exists(to))
        return true;
    std::error_code ec;
    std::filesystem::copy_file(from, to, ec);
    if (ec)
        error = "Could not copy " + from + " to " + to + ": " + ec.message();
    return !ec;
}

void Stop(const std::string& text, const char* title) {
    common::MsgBox(common::FromAnsi(text), common::MsgButtons::OK, common::MsgIcon::Critical, title);
}

// The value of a "key=value;" part, the key matched without case.
std::string PartOf(const std::string& text, const std::string& key) {
    const std::string lower = common::Lower(text);
    const std::size_t at = lower.find(common::Lower(key) + "=");
    if (at == std::string::npos)
        return {};
    const std::size_t start = at + key.size() + 1;
    const std::size_t end = text.find(';', start);
    return common::Trim(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

std::string ResumeDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString() +
           "/VelmoraVeruz/Tallywright/";
}

std::string SeedDataFolder(const std::string& program, const std::string& data) {
    std::string error;
    if (!QDir().mkpath(QString::fromStdString(data)))
        return "Could not create " + data;
    if (!CopyIfMissing(common::FindFileIgnoringCase(program, "ReturnedData.db_"), data + "ReturnedData.db",
                       error) ||
        !CopyIfMissing(common::FindFileIgnoringCase(program, "Config.in_"), data + "config.ini", error))
        return error;
    if (!Exists(data + "LocalInbox")) {
        if (!QDir().mkpath(QString::fromStdString(data + "LocalInbox")))
            return "Could not create " + data + "LocalInbox";
        const QDir tests(QString::fromStdString(program + "TestFiles"));
        for (const QString& n : tests.entryList({"*.kwf", "*.KWF"}, QDir::Files))
            QFile::copy(tests.filePath(n), QString::fromStdString(data + "LocalInbox/") + n);
    }
    for (const char* sub : {"ProcessedFiles", "RejectedFiles"})
        if (!QDir().mkpath(QString::fromStdString(data + sub)))
            return "Could not create " + data + sub;
    return {};
}

std::string SQLiteConnectString(const std::string& file) {
    return "Driver={SQLite3};Database=" + file + ";";
}

std::string SQLiteDataReportString(const std::string& file) {
    return "Provider=SQLite;Data Source=" + file + ";";
}

QSqlDatabase OpenResumeDatabase(const std::string& type, const std::string& connectString,
                                const QString& connectionName, std::string* error) {
    const std::string brand = common::Lower(common::Trim(type));
    QSqlDatabase db;
    if (brand.empty() || brand == "sqlite") {
        const std::string file = PartOf(connectString, "Database");
        if (file.empty() || !Exists(file)) {
            if (error)
                *error = "The SQLite database " + (file.empty() ? std::string("ReturnedData.db") : file) +
                         " cannot be found";
            return {};
        }
        db = QSqlDatabase::addDatabase("QSQLITE", connectionName);
        db.setDatabaseName(QString::fromStdString(file));
    } else {
        std::string odbc = connectString;
        const std::string lower = common::Lower(odbc);
        const std::size_t provider = lower.find("provider=msdasql;");
        if (provider != std::string::npos)
            odbc.erase(provider, 17);
        // Qt's ODBC driver puts "DSN=" before a text that names no driver or server: a data source
        // then leads the text without its own key.
        const std::string upper = common::Lower(odbc);
        const std::size_t dsn = upper.find("dsn=");
        if (upper.find("driver=") == std::string::npos && upper.find("server=") == std::string::npos &&
            dsn != std::string::npos && (dsn == 0 || odbc[dsn - 1] == ';')) {
            const std::size_t end = odbc.find(';', dsn);
            const std::string name =
                odbc.substr(dsn + 4, end == std::string::npos ? std::string::npos : end - dsn - 4);
            std::string rest = odbc;
            rest.erase(dsn, end == std::string::npos ? std::string::npos : end - dsn + 1);
            odbc = name + (rest.empty() ? "" : ";" + rest);
        }
        db = QSqlDatabase::addDatabase("QODBC", connectionName);
        db.setDatabaseName(common::FromAnsi(odbc));
    }
    if (!db.open()) {
        if (error)
            *error = db.lastError().text().toStdString();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        return {};
    }
    return db;
}

bool CheckReaderInstalled(const std::string& data) {
    common::SetWorkingFolder(data);
    if (!common::Trim(common::ReadIniValue("Fillwright", "Status")).empty())
        return true;
    const QString probe = QString::fromStdString(data + "test.kwf");
    {
        QFile f(probe);
        if (f.open(QIODevice::WriteOnly))
            f.write("XXXXXXXXXXXXXXXXXX\r\n");
    }
    QProcess type, program;
    type.start("xdg-mime", {"query", "filetype", probe});
    type.waitForFinished(5000);
    const QString mime = QString::fromUtf8(type.readAllStandardOutput()).trimmed();
    QString handler;
    if (!mime.isEmpty()) {
        program.start("xdg-mime", {"query", "default", mime});
        program.waitForFinished(5000);
        handler = QString::fromUtf8(program.readAllStandardOutput()).trimmed();
    }
    QFile::remove(probe);
    if (handler.isEmpty()) {
        common::MsgBox("You need the Fillwright installed before you can run this program. \r\n\r\n"
                       "Would you like to download it from the website and install it now?",
                       common::MsgButtons::YesNo, common::MsgIcon::Exclamation, "Not so fast . . .");
        return false;
    }
    common::WriteIniValue("Fillwright", "Status", "Loaded");
    return true;
}

std::unique_ptr<frmReporter> StartTallywright(const std::string& program, const std::string& data) {
    const std::string seeded = SeedDataFolder(program, data);
    if (!seeded.empty()) {
        Stop(seeded, "Tallywright");
        return nullptr;
    }
    common::SetWorkingFolder(data);
    common::SuiteKeys keys;
    std::string missing;
    if (!common::LoadSuiteKeys(data + "config.ini", keys, &missing)) {
        Stop("The setting " + missing + " of [Keys] is missing from " + data + "config.ini.", "Tallywright");
        return nullptr;
    }
    const std::string bare = data.substr(0, data.size() - 1);
    const std::string type = common::ReadIniValue("Database", "Type");
    const std::string connect =
        Replace(common::Trim(common::ReadIniValue("Database", "ConnectString")), "[PROG-PATH]", bare);
    if (connect.empty()) {
        Stop("No resume database is set in " + data + "config.ini.", "This program must abort");
        return nullptr;
    }
    std::string error;
    QSqlDatabase db = OpenResumeDatabase(type, connect, "ResumeDatabase", &error);
    if (!db.isValid()) {
        Stop(error + "\r\n\r\nNothing can happen without a database. Goodbye.", "This program must abort");
        return nullptr;
    }
    if (!CheckReaderInstalled(data))
        return nullptr;
    return std::make_unique<frmReporter>(data, db);
}

} // namespace resume
