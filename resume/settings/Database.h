#pragma once
// The resume database's connection strings: opening them, the SQLite forms the settings keep, and the
// password inside an ODBC string, which the settings file keeps protected and the settings window
// never shows.
#include <QSqlDatabase>
#include <string>

namespace resume {

// The connection strings the settings keep for a SQLite file.
std::string SQLiteConnectString(const std::string& file);
std::string SQLiteDataReportString(const std::string& file);
// Opens the resume database under the connection name: type "" or "SQLite" reads the file after
// "Database="; "ODBC" and "Other" go through the ODBC driver, without "PROVIDER=MSDASQL;". The
// error text in `error` when it cannot be opened.
QSqlDatabase OpenResumeDatabase(const std::string& type, const std::string& connectString,
                                const QString& connectionName, std::string* error);

// A value as a "key=value;" string can hold it: one with ";", braces or blanks at its ends is put in
// braces, a "}" inside doubled.
std::string BracedValue(const std::string& value);
// The value of `key` (matched without case), braces taken off; empty when the key is absent.
std::string ConnectValue(const std::string& text, const std::string& key);
// The password ("PWD=") protected for the settings file, and back; strings without one pass as they are.
std::string StoredConnectString(const std::string& clear);
std::string ConnectStringFromStored(const std::string& stored);
// The string with its password shown as one "*" per character.
std::string MaskedConnectString(const std::string& clear);
// `shown` as edited by the user: a password still masked is the one `clear` holds.
std::string UnmaskedConnectString(const std::string& shown, const std::string& clear);

} // namespace resume
