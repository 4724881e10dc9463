#pragma once
// The one connection to the workflow database and the small questions every page asks of it. Every
// value is bound; a failure is a DatabaseError for the caller's handler unless a routine says otherwise.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace console {

class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    DatabaseError(const std::string& what, int nativeCode) : std::runtime_error(what), nativeCode_(nativeCode) {}
    // The database engine's own result code, 0 when there is none.
    int NativeCode() const { return nativeCode_; }

private:
    int nativeCode_ = 0;
};

// The failure of a statement, with the engine's code kept.
DatabaseError FailureOf(const QSqlError& error);

// The shared connection (opened at start, kept until the end).
QSqlDatabase WorkflowConnection();
// Opens it on the database file that the connection text names; false with the reason otherwise.
bool OpenWorkflowConnection(const std::string& connectionText, std::string* error = nullptr);
void CloseWorkflowConnection();
bool WorkflowConnectionOpen();

// Runs `body` as one transaction of the workflow connection: all of it is stored, or none. The write
// lock is taken at the start (waiting a bounded while for another program that holds it), so a
// database that cannot be written is known before anything is. Called inside another such call, the
// body is part of the outer transaction. On failure the database is left as it was and a
// DatabaseError says why in words for the person: in use, full disk, read-only, disk error.
void InWorkflowTransaction(const std::function<void()>& body);

// Runs a statement with bound values on a connection; throws DatabaseError on failure.
QSqlQuery RunQuery(QSqlDatabase db, const QString& sql, std::initializer_list<QVariant> values = {});
QSqlQuery RunWorkflow(const QString& sql, std::initializer_list<QVariant> values = {});
// A column of the current row as text; NULL is an error ("Invalid use of Null"), or empty when allowed.
std::string ColumnText(const QSqlQuery& q, const char* column, bool nullIsEmpty = false);

// Jet's true, which rows sorted by a Boolean rely on.
constexpr int kTrue = -1;

std::string GetConfigName();
std::string GetConfigDSN();
// The form password typed for the configuration on Page 2 (empty when none).
std::string GetConfigFormPassword();
std::string GetTrimmedConfigDSN();
// mode 0 parent, 1 child, 2 all tables: each name once, in query order, then one empty element (no
// element at all when there is no table). Another mode is an error.
std::vector<std::string> GetFormTables(int mode);
int GetMaxFormRow(const std::string& formTable);
std::string GetFormTableFields(const std::string& formTable);
int GetWidthOfField(const std::string& formTable, const std::string& formField);
std::string GetTypeOfField(const std::string& formTable, const std::string& formField);
std::string GetUnmappedFormTables();
std::string GetMappedDatabaseTables();
bool HasMappedFields();
std::string GetParentDatabaseTable(const std::string& databaseTable);
std::string GetIniTableValue(const std::string& key);
bool HasSMTPServer();
// std::nullopt when the column read is NULL.
std::optional<std::string> GetMailingAddress(long addressNumber, const std::string& kind);
bool ReportHasPlaceholderTable(long report);
bool ReportHasTables(long report);
std::string GetNewReportName(const std::string& base);
bool IsFieldOrderContinuous(long report, long reportTable);

} // namespace console
