/*
 * Sorts database errors into faults of the database and faults of what was being stored, using
 * code lists chosen by brand. BrandOf finds the brand and SqlStateOf the SQLSTATE; the functions
 * that take a QSqlError join both with the error's own number. The NeverTheDocuments lists are a
 * subset of the AtFault ones, and what lies between the two is settled by a trial transaction.
 * Apart from that, a damaged SQLite file is recognised by reading it and moved aside together with
 * its side files.
 */
#include "common/system/DatabaseFault.h"

#include "common/system/FileWrite.h"
#include "common/text/SafeNames.h"
#include "common/text/Text.h"

#include <stdexcept>

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <QVariant>
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <sqlite3.h>
#include <sql.h>
#include <sqlext.h>

namespace common {

namespace {

bool IsOdbc(const QSqlDatabase& db) {
    return db.driverName() == "QODBC";
}

// The ODBC handle a Qt driver or result hands out; null for another driver.
SQLHANDLE OdbcHandle(const QVariant& handle) {
    // The last line reads the variant's bytes as a handle, so a value of another size is turned
    // away first.
    if (!handle.isValid() || handle.metaType().sizeOf() != static_cast<qsizetype>(sizeof(SQLHANDLE)))
        return SQL_NULL_HANDLE;
    return *static_cast<const SQLHANDLE*>(handle.constData());
}

// Reads the first diagnostic record of the handle, which has to happen before another ODBC call on
// that handle discards it. Without a handle or a record the text is empty, which the callers'
// checks take as no SQLSTATE.
QString DiagState(SQLSMALLINT type, SQLHANDLE handle) {
    if (handle == SQL_NULL_HANDLE)
        return {};
    SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagRecA(type, handle, 1, state, &native, nullptr, 0, &length)))
        return {};
    return QString::fromLatin1(reinterpret_cast<const char*>(state));
}

bool Among(int code, std::initializer_list<int> codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

} // namespace

// Looks for a part of the lower-cased name, so "Microsoft SQL Server" is found by "sql server".
// MariaDB and MySQL come out as one brand and share one list of error numbers.
DatabaseBrand BrandOfServerName(const std::string& name) {
    const std::string n = Lower(name);
    if (n.find("sqlite") != std::string::npos)
        return DatabaseBrand::SQLite;
    if (n.find("mariadb") != std::string::npos || n.find("mysql") != std::string::npos)
        return DatabaseBrand::MySQL;
    if (n.find("sql server") != std::string::npos)
        return DatabaseBrand::SqlServer;
    if (n.find("oracle") != std::string::npos)
        return DatabaseBrand::Oracle;
    return DatabaseBrand::Other;
}

DatabaseBrand BrandOf(const QSqlDatabase& db) {
    if (db.driverName() == "QSQLITE")
        return DatabaseBrand::SQLite;
    // A closed ODBC connection cannot be asked for its server's name. As Other it is judged by the
    // SQLSTATE and the error type alone.
    if (!IsOdbc(db) || !db.isOpen())
        return DatabaseBrand::Other;
    const SQLHANDLE dbc = OdbcHandle(db.driver()->handle());
    SQLCHAR name[256] = {};
    SQLSMALLINT length = 0;
    if (dbc == SQL_NULL_HANDLE || !SQL_SUCCEEDED(SQLGetInfoA(dbc, SQL_DBMS_NAME, name, sizeof name, &length)))
        return DatabaseBrand::Other;
    return BrandOfServerName(reinterpret_cast<const char*>(name));
}

bool DatabaseCodeAtFault(int code) {
    // Extended result codes keep the primary code in their low byte: 517 is 2 * 256 + 5 and counts
    // as busy, while 2067 is 8 * 256 + 19 and gives false.
    switch (code & 0xFF) {
    case 5:  // busy
    case 6:  // locked
    case 7:  // no memory
    case 8:  // read-only
    case 10: // I/O error
    case 11: // corrupt
    case 13: // full
    case 14: // cannot open
    case 15: // locking protocol
    case 26: // not a database
        return true;
    default:
        return false;
    }
}

bool OdbcCodeAtFault(DatabaseBrand brand, const QString& sqlState, int nativeCode) {
    const QString state = sqlState.toUpper();
    // Serialization failure (a deadlock), read-only transaction, connection exception, time-outs, no memory.
    if (state == "40001" || state == "25006" || state.startsWith("08") || state == "HYT00" || state == "HYT01" ||
        state == "HY001")
        return true;
    // The SQLSTATE settled nothing, so the server's number decides. The numbers have a meaning
    // only within their brand: 1213 counts for MySQL but not for SQL Server.
    switch (brand) {
    case DatabaseBrand::SQLite:
        // Zero stands for an error without a number. A negative number could pass for a result
        // code once masked: -251 & 0xFF is 5.
        return nativeCode > 0 && DatabaseCodeAtFault(nativeCode);
    case DatabaseBrand::MySQL:
        // Lock wait timeout, deadlock, table full, disk full, read-only server, read-only transaction.
        return Among(nativeCode, {1205, 1213, 1114, 1021, 1290, 1792});
    case DatabaseBrand::SqlServer:
        // Deadlock victim, lock request timeout, transaction log full.
        return Among(nativeCode, {1205, 1222, 9002});
    case DatabaseBrand::Oracle:
        // Resource busy, deadlock, unable to extend a table or an index.
        return Among(nativeCode, {54, 60, 1653, 1654});
    case DatabaseBrand::Other:
        break;
    }
    return false;
}

// An SQLite error without an SQLSTATE is taken as one from Qt's own driver and judged by its
// result code: "5" gives true, "19" gives false even when its type is ConnectionError. With an
// SQLSTATE it came over ODBC and goes through the other path, where a connection error is enough.
bool DatabaseErrorAtFault(DatabaseBrand brand, const QSqlError& error, const QString& sqlState) {
    const bool connectionError = error.type() == QSqlError::ConnectionError;
    bool isNumber = false;
    const int code = error.nativeErrorCode().toInt(&isNumber);
    // Qt's SQLite driver calls a failed step a connection error too: its code says more.
    if (brand == DatabaseBrand::SQLite && sqlState.isEmpty())
        return isNumber ? DatabaseCodeAtFault(code) : connectionError;
    return connectionError || OdbcCodeAtFault(brand, sqlState, isNumber ? code : 0);
}

// Leaves out 7, 8, 10 and 14, which DatabaseCodeAtFault counts, because those may depend on what
// the document made the database do.
bool DatabaseCodeNeverTheDocuments(int code) {
    switch (code & 0xFF) {
    case 5:  // busy
    case 6:  // locked
    case 11: // corrupt
    case 13: // full: a transaction without the document may still find the little room it needs
    case 15: // locking protocol
    case 26: // not a database
        return true;
    default:
        return false;
    }
}

// Narrower than OdbcCodeAtFault: the states 25006, HY001 and those starting with 08 are missing,
// as are MySQL's 1290 and 1792.
bool OdbcCodeNeverTheDocuments(DatabaseBrand brand, const QString& sqlState, int nativeCode) {
    const QString state = sqlState.toUpper();
    if (state == "40001" || state == "HYT00" || state == "HYT01")
        return true;
    switch (brand) {
    case DatabaseBrand::SQLite:
        return nativeCode > 0 && DatabaseCodeNeverTheDocuments(nativeCode);
    case DatabaseBrand::MySQL:
        return Among(nativeCode, {1205, 1213, 1114, 1021}); // lock wait timeout, deadlock, table or disk full
    case DatabaseBrand::SqlServer:
        return Among(nativeCode, {1205, 1222, 9002});
    case DatabaseBrand::Oracle:
        return Among(nativeCode, {54, 60, 1653, 1654});
    case DatabaseBrand::Other:
        break;
    }
    return false;
}

// Unlike in DatabaseErrorAtFault, the error's type plays no part: a connection error without a
// number or a telling SQLSTATE gives false and stays open for the trial.
bool DatabaseErrorNeverTheDocuments(DatabaseBrand brand, const QSqlError& error, const QString& sqlState) {
    bool isNumber = false;
    const int code = error.nativeErrorCode().toInt(&isNumber);
    if (brand == DatabaseBrand::SQLite && sqlState.isEmpty())
        return isNumber && DatabaseCodeNeverTheDocuments(code);
    return OdbcCodeNeverTheDocuments(brand, sqlState, isNumber ? code : 0);
}

bool AnswersWithoutTheDocument(QSqlDatabase& db, std::string* why) {
    const auto failed = [&](const QSqlError& error) {
        if (why)
            *why = error.text().toStdString();
        return false;
    };
    if (db.driverName() == "QSQLITE") {
        if (!db.isOpen() && !db.open())
            return failed(db.lastError());
        QSqlQuery q(db);
        if (!q.exec("PRAGMA user_version") || !q.next())
            return failed(q.lastError());
        // Taken out of the query before the next statement replaces its result, to be written back
        // unchanged below.
        const QString version = q.value(0).toString();
        // IMMEDIATE asks for the write lock at once, so another connection's lock shows here and
        // not first at the write.
        if (!q.exec("BEGIN IMMEDIATE"))
            return failed(q.lastError());
        if (!q.exec("PRAGMA user_version = " + version) || !q.exec("COMMIT")) {
            const QSqlError error = q.lastError();
            // A query of its own rolls back, so that no transaction stays open on the connection
            // after a failed trial.
            QSqlQuery(db).exec("ROLLBACK");
            return failed(error);
        }
        return true;
    }
    // A connection that the server closed answers nothing again: it is made anew.
    db.close();
    if (!db.open())
        return failed(db.lastError());
    if (!db.transaction())
        return failed(db.lastError());
    if (!db.commit()) {
        // Kept before the rollback, which can put an error of its own in its place.
        const QSqlError error = db.lastError();
        db.rollback();
        return failed(error);
    }
    return true;
}

QString SqlStateOf(const QSqlQuery& q) {
    // A query gives its driver but not the driver's name, so the driver's class name is compared
    // instead.
    if (!q.result() || !q.driver() || qstrcmp(q.driver()->metaObject()->className(), "QODBCDriver") != 0)
        return {};
    return DiagState(SQL_HANDLE_STMT, OdbcHandle(q.result()->handle()));
}

QString SqlStateOf(const QSqlDatabase& db) {
    return IsOdbc(db) ? DiagState(SQL_HANDLE_DBC, OdbcHandle(db.driver()->handle())) : QString();
}

bool SQLiteFileReadable(const QSqlDatabase& db, std::string* why) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The cast below holds only for a variant of this very type. For another driver there is no
    // SQLite file to judge, so the answer is true.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return true;
    sqlite3* sqlite = *static_cast<sqlite3* const*>(handle.constData());
    if (!sqlite)
        return true;
    // Opening reads nothing of the file: its first page is read here.
    const int read = sqlite3_exec(sqlite, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    // An extended code is cut down to its primary one: 267 is 256 + 11 and counts as corrupt.
    const int code = read & 0xFF;
    if (code != SQLITE_NOTADB && code != SQLITE_CORRUPT)
        return true;
    if (why)
        *why = sqlite3_errmsg(sqlite);
    return false;
}

std::string SetDamagedDatabaseAside(const std::string& path, std::string* error) {
    const std::filesystem::path file(path);
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &local);
    std::string aside;
    try {
        // Room is left for a number and for the database's own files beside the copy.
        aside = UniquePath(file.parent_path().string() + "/",
                           FittedName(file.stem().string(), "_damaged_" + std::string(stamp) + file.extension().string(),
                                      kLongestFileName - std::char_traits<char>::length("_10000-journal")));
    } catch (const std::runtime_error& e) {
        if (error)
            *error = std::string("it could not be moved aside: ") + e.what();
        return {};
    }
    std::string why;
    // SQLite finds these files by the database's name plus the ending, so they take the new name
    // with the same ending. One that does not exist is passed over, and a failed move ends the
    // work before the database itself is touched.
    for (const char* part : {"-wal", "-shm"}) {
        std::error_code ec;
        if (std::filesystem::exists(path + part, ec) && MoveFileSafely(path + part, aside + part, &why) != 0) {
            if (error)
                *error = std::string("its ") + part + " file could not be moved aside: " + why;
            return {};
        }
    }
    if (MoveFileSafely(path, aside, &why) != 0) {
        if (error)
            *error = "it could not be moved aside: " + why;
        return {};
    }
    return aside;
}

} // namespace common
