#pragma once
// The current configuration's target database: the one connection to it, the data sources of this
// machine, the lookup tables made for coded drop-down lists, and the brand's SQL.
#include <QSqlDatabase>
#include <string>
#include <vector>

class QComboBox;

namespace console {

// The brands a configuration names; "SQLite" stands where a desktop database file is the target.
inline const std::string kBrandSQLite = "SQLite";
inline const std::string kBrandOracle = "Oracle";
inline const std::string kBrandSqlServer = "SQL Server";
inline const std::string kBrandMySQL = "MySQL";

struct DataSource {
    std::string name;
    std::string driver; // the driver description the driver manager gives
};
// The user and system data sources, in the driver manager's order.
std::vector<DataSource> DataSources();
// The brand of a driver description ("SQLite3", "MariaDB", "MySQL", "FreeTDS", "SQL Server", "Oracle");
// empty for a driver of no known brand.
std::string BrandOfDriver(const std::string& driver);
// The driver description of a data source; empty when there is none of that name.
std::string DriverOf(const std::string& dsn);
// True when a data source of exactly that name exists.
bool DSNExists(const std::string& name);
void FillDSNListFromODBC(QComboBox* cboDSNList);
void FillDSNListFromTable(QComboBox* cboDSNList);
// "<ADD NEW>": says how a data source is added by hand here, then lists the sources again.
void ExplainNewDataSource(QComboBox* cboDSNList);

QSqlDatabase TargetConnection();
// Opens the target connection on a data source: an SQLite3 source opens its Database file directly,
// any other goes through the ODBC driver. False with the reason (no password in it) otherwise.
bool OpenTarget(const std::string& dsn, const std::string& user, const std::string& password, std::string* error);
void ReleaseTarget();
// Opens the target of the current configuration; returns its brand, or empty text without a data source.
std::string OpenConfigDatabase(const std::string& user, const std::string& password);
// The target database's own user tables, by brand (any case): "sqlite" and "access" the file's tables
// without the engine's own, "mysql" the tables of the database the connection is in (never another one
// on the same server), "sql server" its user tables, "oracle" those of the owner. Another brand lists
// nothing. Throws DatabaseError when the catalogue cannot be read.
std::vector<std::string> ListTargetTablesFor(QSqlDatabase db, const std::string& brand, const std::string& owner);
// "|" + each of the target's own tables + "|" ..., the brand taken from the connection's driver and the
// owner from its user; throws DatabaseError when the target cannot be opened or its catalogue read.
std::string TargetTableList(bool openFirst);
// The same, with empty text after a reported failure.
std::string ListTargetTables(bool openFirst);

// A value to bind on a target of the brand. To MariaDB and MySQL over ODBC a text goes as the bytes the
// database stores: their driver measures a wide-character value in bytes, so that it refuses one that
// fills its column and stores a NUL after any other. Any other value goes as it is.
QVariant TargetValue(const QSqlDatabase& db, const std::string& brand, const QVariant& value);

// A table or column name quoted for the brand; Oracle's stay bare (quoted they would turn case-sensitive).
std::string QuoteName(const std::string& brand, const std::string& name);
struct LookupStatements {
    std::vector<std::string> drop;   // failures ignored
    std::vector<std::string> create;
    std::string insert;              // two values bound: code, description
};
// Empty statements for a brand of no known kind. The name must pass IsSafeName.
LookupStatements LookupTableStatements(const std::string& brand, const std::string& table, int codeWidth,
                                       int descWidth);
// Drops and makes the lookup table N of a coded list in the target database, one row per item holding
// ":=". A name that fails the name rule makes nothing. The target is Page 2's when Page 2 is shown,
// else the current configuration's.
void MakeLookupTable(const std::string& table, int codeWidth, int descWidth, const std::vector<std::string>& items,
                     const std::string& brand);
// The brand of the target that the reader makes lookup tables in (see MakeLookupTable).
std::string CurrentTargetBrand();

std::string GetDeleteStar();
std::string GetSQLOperator(const std::string& words);
std::string GetMergeLiteral(const std::string& table, const std::string& column, const std::string& condition,
                            const std::string& side);
std::string GetFieldType(long typeCode);

} // namespace console
