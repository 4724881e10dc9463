/*
 * Connects the console to the database that a configuration targets and does the work that differs
 * by brand: listing tables, quoting names and making lookup tables. One named connection serves
 * all of it, so opening a target first releases the one before. A data source name leads to its
 * driver and the driver to a brand, which decides between a direct SQLite connection and ODBC. The
 * inner functions throw or return false, and ListTargetTables and MakeLookupTable turn such
 * failures into message boxes. Stored settings come from the workflow database by CurrentConfigID.
 */
#include "console/core/TargetDatabase.h"

#include "console/core/ModMain.h"
#include "console/core/Pages.h"
#include "console/core/State.h"
#include "console/core/Workflow.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"

#include <QComboBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>

namespace console {

namespace {

const QString kTarget = QStringLiteral("target");
std::string targetText; // what the connection was opened with, for messages (its password masked)

using common::FromAnsi;

QVariant TargetText(const QSqlDatabase& db, const std::string& brand, const std::string& text) {
    return TargetValue(db, brand, QVariant(common::FromAnsi(text)));
}

} // namespace

QVariant TargetValue(const QSqlDatabase& db, const std::string& brand, const QVariant& value) {
    // Only text bound for MySQL over ODBC is turned into UTF-8 bytes; numbers, nulls and other
    // connections get the value unchanged.
    if (value.typeId() == QMetaType::QString && db.driverName() == "QODBC" && brand == kBrandMySQL)
        return QVariant(value.toString().toUtf8());
    return value;
}

namespace {

// The brand of the database a connection is open on: a file opened directly is SQLite, any other
// the brand of its data source's driver.
std::string BrandOfConnection(const QSqlDatabase& db) {
    if (db.driverName() == "QSQLITE")
        return kBrandSQLite;
    // For an ODBC connection the database name is the data source name, as OpenTarget sets it, so
    // the driver can be looked up again.
    return BrandOfDriver(DriverOf(common::ToAnsi(db.databaseName())));
}

bool SameBrand(const std::string& brand, const std::string& name) {
    // "Access" passes for SQLite, but only as the first argument.
    return brand == name || (name == kBrandSQLite && brand == "Access");
}

} // namespace

std::vector<DataSource> DataSources() {
    std::vector<DataSource> out;
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        return out;
    // The ODBC version must be set before the environment is used; the driver manager refuses
    // SQLDataSources without it.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLCHAR name[1024], driver[1024];
    SQLSMALLINT nameLength = 0, driverLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    // The bound ends the loop even if the driver manager never reports the end of the list.
    for (int guard = 0; guard < 10000; ++guard) {
        const SQLRETURN r = SQLDataSources(env, direction, name, sizeof name, &nameLength, driver, sizeof driver,
                                           &driverLength);
        if (!SQL_SUCCEEDED(r))
            break;
        out.push_back({std::string(reinterpret_cast<char*>(name), static_cast<std::size_t>(nameLength)),
                       std::string(reinterpret_cast<char*>(driver), static_cast<std::size_t>(driverLength))});
        direction = SQL_FETCH_NEXT;
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return out;
}

std::string BrandOfDriver(const std::string& driver) {
    // Matches by substring without regard to case, since driver entries may be names or library
    // paths: "FreeTDS" and "ODBC Driver for SQL Server" both give the SQL Server brand.
    const std::string d = common::Lower(driver);
    if (d.find("sqlite") != std::string::npos)
        return kBrandSQLite;
    // Has to stand before the "sql server" test: a driver called "MySQL Server" contains that text
    // too.
    if (d.find("mariadb") != std::string::npos || d.find("mysql") != std::string::npos)
        return kBrandMySQL;
    if (d.find("freetds") != std::string::npos || d.find("sql server") != std::string::npos)
        return kBrandSqlServer;
    if (d.find("oracle") != std::string::npos)
        return kBrandOracle;
    return {};
}

std::string DriverOf(const std::string& dsn) {
    // The name must match exactly, case included. An unknown name gives an empty driver, which
    // BrandOfDriver turns into an empty brand.
    for (const DataSource& s : DataSources())
        if (s.name == dsn)
            return s.driver;
    return {};
}

bool DSNExists(const std::string& name) {
    for (const DataSource& s : DataSources())
        if (s.name == name)
            return true;
    return false;
}

void FillDSNListFromODBC(QComboBox* box) {
    box->clear();
    box->addItem("(None)");
    box->addItem("<ADD NEW>");
    for (const DataSource& s : DataSources())
        if (!common::Trim(s.name).empty())
            box->addItem(FromAnsi(s.name));
    // Starts on "(None)", while the list filled from the table starts with nothing selected.
    box->setCurrentIndex(0);
}

void FillDSNListFromTable(QComboBox* box) {
    box->clear();
    box->addItem("(None)");
    QSqlQuery q = RunWorkflow("SELECT * FROM DSNs");
    while (q.next())
        box->addItem(FromAnsi(ColumnText(q, "DSN")));
    box->setCurrentIndex(-1);
}

void ExplainNewDataSource(QComboBox* box) {
    common::MsgBox("There is no ODBC administrator on this system. Add the data source by hand: a section for it "
                   "in your .odbc.ini (the file that ODBCINI names, or .odbc.ini in your home folder), or with "
                   "\"odbcinst -i -s -f <file>\". Then choose it from the list, which is now read again.",
                   common::MsgButtons::OK, common::MsgIcon::Information, "New Data Source");
    // Refilling also moves the selection back to "(None)".
    FillDSNListFromODBC(box);
}

QSqlDatabase TargetConnection() {
    // The false keeps Qt from opening the connection on lookup. With no target an invalid object
    // comes back whose isOpen() is false, so callers can test that alone.
    return QSqlDatabase::contains(kTarget) ? QSqlDatabase::database(kTarget, false) : QSqlDatabase();
}

void ReleaseTarget() {
    if (QSqlDatabase::contains(kTarget)) {
        {
            // The handle lives in its own block because removeDatabase must run when no
            // QSqlDatabase object still refers to the connection; otherwise Qt warns that it is in
            // use.
            QSqlDatabase db = QSqlDatabase::database(kTarget, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(kTarget);
    }
    targetText.clear();
}

bool OpenTarget(const std::string& dsn, const std::string& user, const std::string& password, std::string* error) {
    // Frees the connection name before it is added again. After a failed open the new connection
    // stays registered, and the caller has to release it.
    ReleaseTarget();
    const std::string driver = DriverOf(dsn);
    QSqlDatabase db;
    // SQLite files are opened directly with Qt's own driver, and user and password are ignored.
    // Every other brand, an unknown one included, goes through ODBC.
    if (BrandOfDriver(driver) == kBrandSQLite) {
        char file[1024] = {};
        SQLGetPrivateProfileString(dsn.c_str(), "Database", "", file, sizeof file, "odbc.ini");
        db = QSqlDatabase::addDatabase("QSQLITE", kTarget);
        db.setDatabaseName(QString::fromLocal8Bit(file));
        targetText = "DSN=" + dsn + ";Database=" + file + ";";
        // Must be caught before open(): SQLite takes an empty file name as a request for a
        // temporary database, so the open would succeed on the wrong data.
        if (!*file) {
            if (error)
                *error = "The data source " + dsn + " names no database file.";
            return false;
        }
    } else {
        db = QSqlDatabase::addDatabase("QODBC", kTarget);
        db.setDatabaseName(FromAnsi(dsn));
        db.setUserName(FromAnsi(user));
        db.setPassword(FromAnsi(password));
        // Holds the password as given, so this text must go through MaskPasswords before it is
        // shown, as ListTargetTables does.
        targetText = "DSN=" + dsn + ";UID=" + user + ";PWD=" + password + ";";
    }
    if (!db.open()) {
        if (error)
            *error = db.lastError().text().toStdString();
        return false;
    }
    return true;
}

std::string OpenConfigDatabase(const std::string& user, const std::string& password) {
    ReleaseTarget();
    QSqlQuery q = RunWorkflow("SELECT * FROM Configurations WHERE ConfigID = ?", {QVariant(static_cast<qlonglong>(CurrentConfigID))});
    if (!q.next())
        throw DatabaseError("Either BOF or EOF is True, or the current record has been deleted.");
    const std::string dsn = common::Trim(ColumnText(q, "ODBC_DSN"));
    // No target is chosen, which is not an error: nothing is open afterwards and the brand comes
    // back empty.
    if (dsn.empty() || dsn == "(None)")
        return {};
    std::string u = common::Trim(user), p = common::Trim(password);
    // The stored logon is used only when both arguments are blank. A user given without a password
    // is taken as it is and not mixed with the stored password.
    if (u.empty() && p.empty()) {
        u = common::Trim(ColumnText(q, "ODBC_Logon", true));
        p = common::Trim(ColumnText(q, "ODBC_Password", true));
    }
    const std::string brand = ColumnText(q, "ODBC_Brand", true);
    // Ends the read on the workflow database before the target is opened; the values needed are
    // already copied out.
    q.finish();
    std::string error;
    if (!OpenTarget(dsn, u, p, &error)) {
        // Drops the half-made connection. The error text was copied out by OpenTarget, so it
        // outlives the release.
        ReleaseTarget();
        throw DatabaseError(error);
    }
    return brand;
}

std::vector<std::string> ListTargetTablesFor(QSqlDatabase db, const std::string& brand, const std::string& owner) {
    std::vector<std::string> out;
    // Brands are compared in small letters here, so the caller's spelling of "MySQL" or "mysql"
    // does not matter.
    const std::string b = common::Lower(brand);
    QSqlQuery q(db);
    // Only the SQL Server query names its column differently and replaces this.
    const char* column = "TABLE_NAME";
    auto run = [&](const char* sql) {
        if (!q.prepare(sql))
            throw DatabaseError(q.lastError().text().toStdString());
    };
    if (b == "oracle") {
        // No closing ";": Oracle refuses one on a plain statement sent through the driver (ORA-00911).
        run("SELECT TABLE_NAME, OWNER FROM ALL_TABLES WHERE OWNER = ?");
        // The value is bound after prepare(), which would discard earlier ones. Only this query
        // uses the owner.
        q.addBindValue(FromAnsi(owner));
    } else if (b == "sql server") {
        run("SELECT * FROM sysobjects WHERE XTYPE = 'U'");
        column = "NAME";
    } else if (b == "mysql") {
        // The driver's catalogue spans every database the account may see; only this one's count.
        run("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
            "AND TABLE_TYPE = 'BASE TABLE' ORDER BY TABLE_NAME");
    } else if (b == "sqlite" || b == "access") {
        // Qt lists the tables itself here, so no query runs. Names beginning with "sqlite_" or
        // "MSys" are the engines' own tables and are left out.
        for (const QString& t : db.tables(QSql::Tables))
            if (!t.startsWith("sqlite_") && !t.startsWith("MSys"))
                out.push_back(common::ToAnsi(t));
        return out;
    } else {
        // An unknown brand gives an empty list and no error.
        return out;
    }
    if (!q.exec())
        throw DatabaseError(q.lastError().text().toStdString());
    while (q.next())
        out.push_back(common::ToAnsi(q.value(column).toString()));
    return out;
}

std::string TargetTableList(bool openFirst) {
    if (openFirst)
        OpenConfigDatabase({}, {});
    QSqlDatabase db = TargetConnection();
    if (!db.isOpen())
        throw DatabaseError("Operation is not allowed when the object is closed.");
    // Each name ends up between bars, as in "|ORDERS|STATE|", so a search for "|STATE|" cannot hit
    // "STATES". A database without tables gives "|".
    std::string list = "|";
    // The login name serves as the owner, so on Oracle only the tables of that account are listed.
    for (const std::string& t : ListTargetTablesFor(db, BrandOfConnection(db), common::ToAnsi(db.userName())))
        list += t + "|";
    // Closes only what this call opened; a connection the caller opened stays open.
    if (openFirst)
        db.close();
    return list;
}

std::string ListTargetTables(bool openFirst) {
    try {
        return TargetTableList(openFirst);
    } catch (const std::exception& e) {
        common::MsgBox(FromAnsi("Error in the List Tables In Database function\r\n" + std::string(e.what()) +
                                "\r\n" + MaskPasswords(targetText)),
                       common::MsgButtons::OK, common::MsgIcon::Information, "Results");
        // An empty text means failure, unlike the "|" of a database without tables.
        return {};
    }
}

std::string QuoteName(const std::string& brand, const std::string& name) {
    // Oracle names stay bare, so the server turns them into capitals. For the other brands a quote
    // character inside the name is not doubled, so the name has to be checked beforehand, as
    // MakeLookupTable does.
    if (brand == kBrandOracle)
        return name;
    if (brand == kBrandMySQL)
        return "`" + name + "`";
    if (brand == kBrandSqlServer)
        return "[" + name + "]";
    return "\"" + name + "\"";
}

LookupStatements LookupTableStatements(const std::string& brand, const std::string& n, int codeWidth, int descWidth) {
    LookupStatements s;
    const std::string b = SameBrand(brand, kBrandSQLite) ? kBrandSQLite : brand;
    // An unknown brand gets empty statements; MakeLookupTable recognises this by the empty insert.
    if (b != kBrandSQLite && b != kBrandOracle && b != kBrandSqlServer && b != kBrandMySQL)
        return s;
    auto q = [&](const std::string& name) { return QuoteName(b, name); };
    const std::string code = q(n + "_CODE") + " VARCHAR(" + std::to_string(codeWidth) + ")";
    const std::string desc = q(n + "_DESC") + " VARCHAR(" + std::to_string(descWidth) + ")";
    s.drop.push_back("DROP TABLE " + q(n));
    if (b == kBrandSQLite) {
        // For n = STATE with widths 2 and 30 this makes STATE_ID, STATE_CODE VARCHAR(2) and
        // STATE_DESC VARCHAR(30).
        s.create.push_back("CREATE TABLE " + q(n) + " (" + q(n + "_ID") + " INTEGER PRIMARY KEY AUTOINCREMENT, " + code +
                           ", " + desc + ")");
    } else if (b == kBrandOracle) {
        // No closing ";" on these: Oracle refuses one on a plain statement sent through the driver
        // (ORA-00911, invalid character).
        s.drop.push_back("DROP SEQUENCE " + n + "_SEQ");
        // The sequence stands in for an automatic number: the insert below takes the ID from it.
        // Its drop statement must stay last in the list, because MakeLookupTable runs drop.back()
        // alone when only the sequence may be left.
        s.create.push_back("CREATE SEQUENCE " + n + "_SEQ MINVALUE 1 MAXVALUE 999999999999999999999999999 START WITH 1 "
                           "INCREMENT BY 1 CACHE 20");
        s.create.push_back("CREATE TABLE " + n + " (" + n + "_ID NUMERIC(10) NOT NULL, " + code + ", " + desc + ")");
        s.insert = "INSERT INTO " + n + " (" + n + "_ID, " + n + "_CODE, " + n + "_DESC) VALUES (" + n +
                   "_SEQ.NEXTVAL, ?, ?)";
        return s;
    } else if (b == kBrandSqlServer) {
        s.create.push_back("CREATE TABLE " + q(n) + " (" + q(n + "_ID") + " INT IDENTITY, " + code + ", " + desc + ")");
    } else {
        // Only this brand's table has CONFIG_ID. The insert does not name it, so it stays null.
        s.create.push_back("CREATE TABLE " + q(n) + " (" + q(n + "_ID") + " INT AUTO_INCREMENT PRIMARY KEY, " +
                           q("CONFIG_ID") + " INT, " + code + ", " + desc + ")");
    }
    // The ID column is left out because the database numbers the rows itself. Both values are
    // bound in the order code, description.
    s.insert = "INSERT INTO " + q(n) + " (" + q(n + "_CODE") + ", " + q(n + "_DESC") + ") VALUES (?, ?)";
    return s;
}

std::string CurrentTargetBrand() {
    // An open Page 2 wins over the stored configuration, so a brand chosen there counts before it
    // is saved. The cast relies on page 2 being a frmPage02.
    if (auto* page = static_cast<frmPage02*>(modContainer::FindPage(2)))
        return common::ToAnsi(page->cboDatabaseBrand->currentText());
    QSqlQuery q = RunWorkflow("SELECT ODBC_Brand FROM Configurations WHERE ConfigID = ?", {QVariant(static_cast<qlonglong>(CurrentConfigID))});
    return q.next() ? ColumnText(q, "ODBC_Brand", true) : std::string();
}

void MakeLookupTable(const std::string& n, int codeWidth, int descWidth, const std::vector<std::string>& items,
                     const std::string& brand) {
    // The name is built into the SQL text, where it cannot be bound as a value, so it is checked
    // before anything is opened.
    if (!IsSafeName(n)) {
        common::MsgBox(FromAnsi("The lookup table " + n +
                                " is not made: a table name holds only letters, digits and \"_\" "
                                "and does not start with a digit."),
                       common::MsgButtons::OK, common::MsgIcon::Information, "Lookup Table");
        return;
    }
    // Releases the target on every way out. It is declared outside the try block so that the
    // handle db, declared inside, is gone before the connection is removed.
    struct Release {
        ~Release() { ReleaseTarget(); }
    } release;
    try {
        // Page 2's boxes when Page 2 is shown; otherwise the stored configuration (Page 2 is never loaded
        // for this, so its timer cannot change the current configuration meanwhile).
        if (auto* page = static_cast<frmPage02*>(modContainer::FindPage(2))) {
            if (!page->SetODBCConnection())
                return;
        } else {
            std::string dsn;
            try {
                dsn = GetTrimmedConfigDSN();
            } catch (const DatabaseError&) {
                // a configuration without a data source column value has no target either
            }
            if (dsn.empty() || dsn == "(None)")
                return; // no target database: nothing to make
            OpenConfigDatabase({}, {});
        }
        QSqlDatabase db = TargetConnection();
        // Reads over the connection opened above. If listing fails, the message is shown there and
        // the empty text counts as "no such table", so no table is dropped.
        const std::string tables = ListTargetTables(false);
        // Oracle keeps unquoted names in capitals, so "State" is looked for as "STATE"; the test
        // below also tries the name as given.
        const std::string lookFor = brand == kBrandOracle ? common::ToAnsi(FromAnsi(n).toUpper()) : n;
        const LookupStatements s = LookupTableStatements(brand, n, codeWidth, descWidth);
        if (tables.find("|" + lookFor + "|") != std::string::npos || (brand == kBrandOracle && tables.find("|" + n + "|") != std::string::npos)) {
            for (const std::string& drop : s.drop) {
                // The result of a drop is not checked; a table that could not be dropped makes its
                // CREATE fail below, and that error is reported.
                QSqlQuery q(db);
                q.exec(FromAnsi(drop));
            }
        } else if (brand == kBrandOracle) {
            QSqlQuery q(db);
            q.exec(FromAnsi(s.drop.back())); // a sequence left by an earlier table of that name
        }
        // Catches an unknown brand before the first CREATE, as its statement lists are empty.
        if (s.insert.empty())
            throw DatabaseError("The brand " + brand + " names no known database.");
        for (const std::string& create : s.create)
            RunQuery(db, FromAnsi(create));
        // Begins after the CREATE statements because Oracle and MySQL commit on those by
        // themselves. A failed insert therefore undoes the rows but leaves the new table.
        db.transaction();
        for (const std::string& item : items) {
            // Splits at the first ":=": "CA:=California" gives the code "CA" and, from position 2
            // + 2, "California". An item without ":=" is skipped.
            const std::size_t at = item.find(":=");
            if (at == std::string::npos)
                continue;
            RunQuery(db, FromAnsi(s.insert),
                     {TargetText(db, brand, item.substr(0, at)), TargetText(db, brand, item.substr(at + 2))});
        }
        if (!db.commit())
            throw DatabaseError(db.lastError().text().toStdString());
    } catch (const std::exception& e) {
        // The failure may have come before a target was open, so the connection is tested first.
        if (TargetConnection().isOpen())
            TargetConnection().rollback();
        common::MsgBox(FromAnsi(e.what()), common::MsgButtons::OK, common::MsgIcon::Information, "Error 0");
    }
}

std::string GetDeleteStar() {
    QSqlQuery q = RunWorkflow("SELECT * FROM Configurations WHERE ConfigID = ? ORDER BY ConfigID ASC",
                              {QVariant(static_cast<qlonglong>(CurrentConfigID))});
    // The row is read only to prove that the configuration exists; without it the caller gets an
    // exception.
    if (!q.next())
        throw DatabaseError("Either BOF or EOF is True, or the current record has been deleted.");
    // Every brand takes the standard "DELETE FROM".
    return {};
}

std::string GetSQLOperator(const std::string& w) {
    static const std::pair<const char*, const char*> table[] = {
        {"equals", "="},        {"does not equal", "<>"},          {"is greater than", ">"},
        {"is greater than or equal to", ">="}, {"is less than", "<"}, {"is less than or equal to", "<="},
        {"must contain", "Like"}, {"cannot contain", "Not Like"}};
    // The words must match exactly; anything else gives an empty operator.
    for (const auto& [words, op] : table)
        if (w == words)
            return op;
    return {};
}

std::string GetMergeLiteral(const std::string& table, const std::string& column, const std::string& condition,
                            const std::string& side) {
    // A quote is the default, so a column whose type cannot be read is treated as text after the
    // message.
    std::string result = "'";
    try {
        QSqlQuery q = RunWorkflow("SELECT DB_FieldType FROM FormDatabaseMatch WHERE DB_Table = ? AND DB_FieldName = ?",
                                  {FromAnsi(table), FromAnsi(column)});
        if (!q.next())
            throw DatabaseError("Either BOF or EOF is True, or the current record has been deleted.");
        const std::string type = ColumnText(q, "DB_FieldType", true);
        if (type == "I" || type == "C" || type == "D")
            result.clear();
    } catch (const std::exception& e) {
        common::MsgBox(FromAnsi(e.what()), common::MsgButtons::OK, common::MsgIcon::Information,
                       "GetMergeLiteral");
        WriteSysLog("Error in GetLiteral" + std::string(e.what()));
    }
    // The pattern forms replace the earlier result, even for types that take no quotes: front
    // gives '% and back gives %', which enclose the value as '%value%'. With any other side the
    // earlier result stays.
    if (condition == "like" || condition == "not like" || condition == "must contain" || condition == "cannot contain") {
        if (side == "front")
            result = "'%";
        else if (side == "back")
            result = "%'";
    }
    return result;
}

std::string GetFieldType(long code) {
    // GetMergeLiteral leaves types I, C and D without quotes, while U and L get them. An unlisted
    // code becomes L and is thus quoted.
    switch (code) {
    case 3:
    case 5: return "I";
    case 6: return "C";
    case 14: return "D";
    case 201:
    case 203:
    case 205: return "U";
    default: return "L";
    }
}

} // namespace console
