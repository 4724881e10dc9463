#pragma once
// Telling a database that cannot take rows at the moment from a fault of what is being stored. The
// programs that store outside documents keep a document where it is when its database is at fault,
// and file it as rejected only for a fault of its own. Each brand says so in its own codes: SQLite in
// its result codes, an ODBC driver in the SQLSTATE and in the server's own error numbers.
#include <QString>
#include <string>

class QSqlDatabase;
class QSqlError;
class QSqlQuery;

namespace common {

enum class DatabaseBrand { SQLite, MySQL, SqlServer, Oracle, Other };

// The brand of the server name an ODBC driver reports ("MariaDB", "MySQL", "Microsoft SQL Server",
// "Oracle", "SQLite"); Other for any further one.
DatabaseBrand BrandOfServerName(const std::string& name);
// The brand behind an open connection: Qt's SQLite driver, or over ODBC the server it reaches.
DatabaseBrand BrandOf(const QSqlDatabase& db);

// SQLite's result codes (extended ones too) for a database that cannot take rows now, whatever the
// rows: another connection's lock, no memory, read-only, an I/O failure, a corrupt file, a full disk,
// a file that cannot be opened, a locking protocol failure, not a database.
bool DatabaseCodeAtFault(int code);
// The same over ODBC: the SQLSTATE where it says enough (a serialization failure, a read-only
// transaction, a lost or refused connection, a time-out, no memory), else the brand's own numbers for
// a lock that was not granted, a deadlock, a full table, disk or log, and a read-only server.
bool OdbcCodeAtFault(DatabaseBrand brand, const QString& sqlState, int nativeCode);
// The same for an error of a Qt connection of that brand, with the SQLSTATE where the driver gave one;
// a failure of the connection itself (a database that is not open, a driver that is missing) counts
// too, which for SQLite's driver is so only where the error has no code.
bool DatabaseErrorAtFault(DatabaseBrand brand, const QSqlError& error, const QString& sqlState = {});
// Of the failures above, those that stop a run whatever the document: another connection's lock, a
// deadlock, a time-out, a damaged file, a full disk. Any other (a lost connection, a file that cannot
// be opened, an I/O failure) may come of what the document asked the database to do, which
// AnswersWithoutTheDocument tells.
bool DatabaseCodeNeverTheDocuments(int code);
bool OdbcCodeNeverTheDocuments(DatabaseBrand brand, const QString& sqlState, int nativeCode);
bool DatabaseErrorNeverTheDocuments(DatabaseBrand brand, const QSqlError& error, const QString& sqlState = {});
// Asks the database once without the document whose storing failed for what reads as the database's
// fault: the connection is made anew where it was lost, then one transaction that stores nothing runs
// (on SQLite it writes the database's first page back as it was, so that a file it cannot write
// shows). True
// when that works: the fault was the document's. Otherwise false, with the database's words in `why`.
// The connection must hold no open transaction.
bool AnswersWithoutTheDocument(QSqlDatabase& db, std::string* why = nullptr);
// Over ODBC, the SQLSTATE of the last failure of the query's statement, or of the connection's last
// failed call (a transaction); empty text for any other driver.
QString SqlStateOf(const QSqlQuery& q);
QString SqlStateOf(const QSqlDatabase& db);

// Whether an SQLite database file can be read as a database: false (with SQLite's reason in `why`)
// when its own bytes are not a database or are corrupt. A file that cannot be read now for any other
// reason (a lock, no access) counts as readable: it is no damaged file.
bool SQLiteFileReadable(const QSqlDatabase& db, std::string* why);
// Moves a database file that cannot be read as a database aside under "<stem>_damaged_<time><ext>"
// beside it, its -wal and -shm files first (a new database of the old name would drop a log it found
// beside it), so that a new database takes its place. Returns the new path, or empty text with what
// could not be moved in `error`.
std::string SetDamagedDatabaseAside(const std::string& path, std::string* error);

} // namespace common
