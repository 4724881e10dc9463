#include "resume/StartUp.h"

#include "resume/DesktopAssociation.h"
#include "resume/frmSplash.h"
#include "resume/settings/frmParameters.h"

#include "resume/intake/frmProcessor.h"
#include "resume/reporter/frmReporter.h"

#include "common/crypto/Crypto.h"
#include "common/dialogs/Dialogs.h"
#include "common/system/FileWrite.h"
#include "common/text/Text.h"
#include "common/dialogs/WaitCursor.h"
#include "common/text/WorkingFolder.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QSqlError>
#include <QStandardPaths>
#include <filesystem>
#include <optional>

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
    // The export's template is seeded when the program folder has one; without it only the export
    // fails, and says so.
    const std::string workbook = common::FindFileIgnoringCase(program, "Template.xlsx");
    if (Exists(workbook) && !CopyIfMissing(workbook, data + "Template.xlsx", error))
        return error;
    if (!Exists(data + "LocalInbox")) {
        if (!QDir().mkpath(QString::fromStdString(data + "LocalInbox")))
            return "Could not create " + data + "LocalInbox";
        // The splash shows only once the folder is seeded: the samples are copied as the other seed
        // files are, without a flush to the disk for each.
        const QDir tests(QString::fromStdString(program + "TestFiles"));
        for (const QString& n : tests.entryList({"*.kwf", "*.KWF"}, QDir::Files)) {
            std::error_code ec;
            std::filesystem::copy_file(tests.filePath(n).toStdString(),
                                       data + "LocalInbox/" + n.toStdString(), ec);
        }
    }
    for (const char* sub : {"ProcessedFiles", "RejectedFiles"})
        if (!QDir().mkpath(QString::fromStdString(data + sub)))
            return "Could not create " + data + sub;
    return {};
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
    // Read from the desktop's own files, so that the check never holds the start.
    const std::string handler = ProgramOpening(MimeTypeOfFile(probe.toStdString()));
    QFile::remove(probe);
    if (handler.empty()) {
        common::MsgBox("You need the Fillwright installed before you can run this program. \r\n\r\n"
                       "Would you like to download it from the website and install it now?",
                       common::MsgButtons::YesNo, common::MsgIcon::Exclamation, "Not so fast . . .");
        return false;
    }
    common::WriteIniValue("Fillwright", "Status", "Loaded");
    return true;
}

namespace {

const char* const kGoodbye = "Nothing can happen without a database. Goodbye.";

const char* const kAbort = "This program must abort";

// The database of the settings, asking for the settings while there is none and for a SQLite file
// that cannot be found; an invalid handle when the program is to end (the reason shown).
QSqlDatabase ConnectResumeDatabase(const std::string& data, const std::string& databaseType,
                                   common::WaitCursor& pointer) {
    bool atStartUp = false;
    for (;;) {
        pointer.Show();
        const std::string connect = WithoutPlaceholder(
            ConnectStringFromStored(common::Trim(common::ReadIniValue("Database", "ConnectString"))), data);
        std::string report =
            WithoutPlaceholder(common::Trim(common::ReadIniValue("Database", "DataReportString")), data);
        if (connect.empty()) {
            pointer.Restore();
            atStartUp = true;
            // Asked from the splash's set-up: it belongs to the splash, in front of it.
            if (frmParameters(data, databaseType, true, common::DialogOwner(nullptr)).Run() !=
                frmParameters::Outcome::Saved)
                return {};
            continue;
        }
        const std::string type = common::Trim(common::ReadIniValue("Database", "Type"));
        // A SQLite brand cannot open a string that names no SQLite database: told before any file is
        // looked for.
        if (common::Lower(databaseType) == "sqlite" &&
            common::Lower(connect).find("sqlite") == std::string::npos) {
            pointer.Restore();
            common::MsgBox("The connection string syntax is incorrect for an SQLite database.",
                           common::MsgButtons::OK, common::MsgIcon::Critical, "Loading Problem. Aborting.");
            return {};
        }
        if ((type.empty() || type == "SQLite") && !Exists(ConnectValue(connect, "Database"))) {
            pointer.Restore();
            common::MsgBox("Please locate the database file: ReturnedData.db", common::MsgButtons::OK,
                           common::MsgIcon::None, common::ApplicationTitle());
            const auto outcome =
                frmParameters(data, databaseType, atStartUp, common::DialogOwner(nullptr)).Run();
            if (outcome == frmParameters::Outcome::EndProgram)
                return {};
            if (outcome == frmParameters::Outcome::Closed) {
                Stop(kGoodbye, kAbort);
                return {};
            }
            continue;
        }
        if (report.empty()) {
            pointer.Restore();
            const auto file =
                common::OpenFileDialog("Please find ''ReturnedData.db''", QString::fromStdString(data), {});
            if (!file) {
                Stop(kGoodbye, kAbort);
                return {};
            }
            report = SQLiteDataReportString(common::ToAnsi(*file));
            common::WriteIniValue("Database", "DataReportString", report);
            pointer.Show();
        }
        std::string error;
        QSqlDatabase db = OpenResumeDatabase(type, connect, "ResumeDatabase", &error);
        // A connection that does not open ends the start with its reason: asking for the report file
        // again would only open the same failing connection once more.
        if (!db.isValid()) {
            pointer.Restore();
            Stop(error + "\r\n\r\n" + kGoodbye, kAbort);
        }
        return db;
    }
}

// Seeds the data folder and loads the suite keys; false when the program is to end.
bool PrepareDataFolder(const std::string& program, const std::string& data) {
    const std::string seeded = SeedDataFolder(program, data);
    if (!seeded.empty()) {
        Stop(seeded, "Tallywright");
        return false;
    }
    common::SetWorkingFolder(data);
    // A fetch, a copy into the inbox or a setting's save killed midway leaves its temporary file behind.
    common::RemoveLeftoversOf(data);
    common::RemoveLeftoversOf(data + "LocalInbox");
    common::SuiteKeys keys;
    std::string missing;
    if (!common::LoadSuiteKeys(data + "config.ini", keys, &missing)) {
        Stop("The setting " + missing + " of [Keys] is missing from " + data + "config.ini.", "Tallywright");
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<frmReporter> StartTallywright(const std::string& program, const std::string& data,
                                              int splashMilliseconds) {
    if (!PrepareDataFolder(program, data))
        return nullptr;
    const std::string type = common::ReadIniValue("Database", "Type");
    QSqlDatabase db;
    bool connected = false;
    // The hourglass of the set-up: shown while it works until the main window has loaded, and the normal
    // pointer whenever it asks something.
    std::optional<common::WaitCursor> pointer;
    const auto connectAll = [&] {
        connected = true;
        pointer.emplace();
        db = ConnectResumeDatabase(data, type, *pointer);
        pointer->Restore(); // the reader check may ask
        if (db.isValid() && !CheckReaderInstalled(data))
            db = QSqlDatabase();
        pointer->Show();
    };
    if (splashMilliseconds > 0) {
        frmSplash splash;
        splash.tmr->setInterval(splashMilliseconds);
        QObject::connect(splash.tmr, &QTimer::timeout, &splash, [&] {
            connectAll();
            splash.accept();
        });
        // The splash may be closed while it is still being shown, before a loop of exec() would be
        // running to end: the loop here only runs while the splash is open.
        QEventLoop loop;
        bool closed = false;
        QObject::connect(&splash, &QDialog::finished, &loop, [&] {
            closed = true;
            loop.quit();
        });
        splash.setWindowModality(Qt::ApplicationModal);
        splash.tmr->start();
        splash.show();
        if (!closed)
            loop.exec(QEventLoop::DialogExec);
    } else {
        connectAll();
    }
    if (!db.isValid()) {
        // The close button before the connection ran ends the program without a word.
        if (connected)
            QSqlDatabase::removeDatabase("ResumeDatabase");
        return nullptr;
    }
    auto window = std::make_unique<frmReporter>(data, db, type, program);
    pointer.reset();
    return window;
}

} // namespace resume
