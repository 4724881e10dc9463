#pragma once
// Tallywright's start: the data folder under Documents and its seed files, the suite keys, the
// resume database connection and the check that the reader is installed.
#include <QSqlDatabase>
#include <memory>
#include <string>

namespace resume {

class frmReporter;

// Documents + "/VelmoraVeruz/Tallywright/".
std::string ResumeDataFolder();
// Makes the folder and what it lacks: config.ini, ReturnedData.db, LocalInbox (with the program's test
// resumes when it is made), ProcessedFiles and RejectedFiles. Nothing there is overwritten. Returns
// an empty text or what failed.
std::string SeedDataFolder(const std::string& programFolder, const std::string& dataFolder);

// The connection strings the settings keep for a SQLite file.
std::string SQLiteConnectString(const std::string& file);
std::string SQLiteDataReportString(const std::string& file);
// Opens the resume database under the connection name: type "" or "SQLite" reads the file after
// "Database="; "ODBC" and "Other" go through the ODBC driver, without "PROVIDER=MSDASQL;". The
// error text in `error` when it cannot be opened.
QSqlDatabase OpenResumeDatabase(const std::string& type, const std::string& connectString,
                                const QString& connectionName, std::string* error);

// True when [Fillwright] Status is set, or the desktop opens form documents with some program (then
// Status becomes "Loaded").
bool CheckReaderInstalled(const std::string& dataFolder);

// The whole start up to the main window; nullptr when the program is to end (the reason shown).
std::unique_ptr<frmReporter> StartTallywright(const std::string& programFolder,
                                              const std::string& dataFolder);

} // namespace resume
