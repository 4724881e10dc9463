/*
 * Keeps one named SQLite connection and answers the pages' questions about the current
 * configuration, its form-to-database mapping, mail data and reports. OpenWorkflowConnection has
 * to succeed first; after that the lookups go through RunWorkflow and RunQuery, which bind the
 * values and turn a failed statement into a DatabaseError, and ColumnText reads the columns with a
 * strict rule for NULL. CurrentConfigID is shared state that selects the configuration at the
 * moment of each call. Some lookups let errors through, some report them and return an empty or
 * zero answer, and a few return that answer silently, so check which kind you call. Grouped writes
 * go through InWorkflowTransaction, which also words the failure for the person.
 */
#include "console/core/Workflow.h"

#include "console/core/ModMain.h"
#include "console/core/State.h"

#include "common/text/Text.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>
#include <unistd.h>

namespace console {

namespace {

const QString kWorkflow = QStringLiteral("workflow");

using common::FromAnsi;

// Read anew for each statement, so a change of CurrentConfigID takes effect at the next lookup. It
// is widened to a 64-bit integer to bind as a number.
QVariant Id() {
    return QVariant(static_cast<qlonglong>(CurrentConfigID));
}

} // namespace

QSqlDatabase WorkflowConnection() {
    // The connection is registered once, since adding it again under the same name would replace
    // the one in use.
    if (!QSqlDatabase::contains(kWorkflow))
        return QSqlDatabase::addDatabase("QSQLITE", kWorkflow);
    // The false stops Qt from opening a closed connection as a side effect; opening is left to
    // OpenWorkflowConnection.
    return QSqlDatabase::database(kWorkflow, false);
}

// The old connection is closed before the new path is checked, so after a false return the
// connection is closed, not still on the former file.
bool OpenWorkflowConnection(const std::string& connectionText, std::string* error) {
    const std::string path = DatabasePathOf(connectionText);
    QSqlDatabase db = WorkflowConnection();
    db.close();
    // SQLite creates a missing file when it opens one, so a wrong path would give a new empty
    // database instead of an error.
    if (path.empty() || !QFileInfo(QString::fromStdString(path)).isFile()) {
        if (error)
            *error = "The database file " + path + " does not exist.";
        return false;
    }
    db.setDatabaseName(QString::fromStdString(path));
    // Options count only when set before open(). A statement that meets another program's lock
    // waits up to 2000 ms before it fails as busy.
    db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=2000");
    if (!db.open()) {
        if (error)
            *error = db.lastError().text().toStdString();
        return false;
    }
    // A file that is no database opens all the same; the first read tells.
    QSqlQuery probe(db);
    if (!probe.exec("SELECT count(*) FROM sqlite_master")) {
        if (error)
            *error = probe.lastError().text().toStdString();
        // The statement has to let go of the connection before it is closed.
        probe.finish();
        db.close();
        return false;
    }
    return true;
}

void CloseWorkflowConnection() {
    if (QSqlDatabase::contains(kWorkflow))
        QSqlDatabase::database(kWorkflow, false).close();
}

bool WorkflowConnectionOpen() {
    return QSqlDatabase::contains(kWorkflow) && QSqlDatabase::database(kWorkflow, false).isOpen();
}

// Qt hands the engine's code over as text. A text that is no number gives 0, the value that stands
// for no code.
DatabaseError FailureOf(const QSqlError& error) {
    bool isNumber = false;
    const int code = error.nativeErrorCode().toInt(&isNumber);
    return DatabaseError(error.text().toStdString(), isNumber ? code : 0);
}

namespace {

// Number of InWorkflowTransaction calls now running. It is one plain counter for the one
// connection, so the calls must all come from the same thread.
int transactionDepth = 0;

// Why the workflow database could not take a change, for the person who asked for it.
std::string WriteFailureText(const DatabaseError& failure) {
    const std::string path = WorkflowConnection().databaseName().toStdString();
    const std::string unchanged = " The workflow database was left as it was.";
    const auto writable = [&](const std::string& file) { return ::access(file.c_str(), W_OK) == 0; };
    const std::string folder = QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
    // SQLite's extended codes keep the primary code in their low byte: 517, a kind of busy, is 2 *
    // 256 + 5, so the mask leaves 5 and picks the first case.
    switch (failure.NativeCode() & 0xFF) {
    case 5: // busy
    case 6: // locked
        return "The workflow database " + path +
               " is in use by another program and could not be written. Please try again in a moment." + unchanged;
    case 8: // read-only
        return "The workflow database " + path + " cannot be written: it is read-only." + unchanged;
    case 14: // its journal cannot be made beside it
        // The journal is made in the database's folder, so a writable file in a folder without
        // write permission fails too. When both can be written, the cause is something else and
        // the general text below is used.
        if (!writable(path) || !writable(folder))
            return "The workflow database " + path + " cannot be written: it is read-only." + unchanged;
        break;
    case 13:
        return "The disk that holds the workflow database " + path + " is full." + unchanged;
    case 10:
        return "The workflow database " + path + " could not be written because of a disk error (" + failure.what() +
               ")." + unchanged;
    default:
        break;
    }
    return std::string("The workflow database could not be written: ") + failure.what() + "." + unchanged;
}

} // namespace

void InWorkflowTransaction(const std::function<void()>& body) {
    // SQLite does not nest BEGIN. An inner call just runs its body, and an exception from it
    // travels to the outermost call, which rolls everything back.
    if (transactionDepth > 0) {
        body();
        return;
    }
    QSqlDatabase db = WorkflowConnection();
    if (!db.isOpen())
        throw DatabaseError("The database connection is not open.");
    // Its destructor lowers the counter on every way out, exceptions included; a counter left
    // raised would make later calls run without a transaction.
    struct Depth {
        Depth() { ++transactionDepth; }
        ~Depth() { --transactionDepth; }
    } depth;
    try {
        QSqlQuery begin(db);
        // IMMEDIATE takes the write lock now, not at the first change. A failure here leaves
        // nothing to roll back, which is why it stands outside the inner try.
        if (!begin.exec("BEGIN IMMEDIATE"))
            throw FailureOf(begin.lastError());
        try {
            body();
            QSqlQuery commit(db);
            if (!commit.exec("COMMIT"))
                throw FailureOf(commit.lastError());
        } catch (...) {
            // The engine may have ended the transaction itself (a full disk); the rollback then has
            // nothing to do.
            QSqlQuery(db).exec("ROLLBACK");
            // The rollback is done for any exception, but only a DatabaseError is then reworded
            // below; other types reach the caller unchanged. The native code is kept, so a caller
            // can still tell busy from full.
            throw;
        }
    } catch (const DatabaseError& e) {
        throw DatabaseError(WriteFailureText(e), e.NativeCode());
    }
}

QSqlQuery RunQuery(QSqlDatabase db, const QString& sql, std::initializer_list<QVariant> values) {
    if (!db.isOpen())
        throw DatabaseError("The database connection is not open.");
    QSqlQuery q(db);
    // Rows can be read only once and in order, which spares Qt from caching them. It has to be set
    // before the statement runs.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw FailureOf(q.lastError());
    // Values go to the question marks by position, so their order must be that of the SQL text.
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw FailureOf(q.lastError());
    // The query stands before its first row; a caller must call next() before it reads a column.
    return q;
}

QSqlQuery RunWorkflow(const QString& sql, std::initializer_list<QVariant> values) {
    return RunQuery(WorkflowConnection(), sql, values);
}

std::string ColumnText(const QSqlQuery& q, const char* column, bool nullIsEmpty) {
    // A misspelt column name gives -1 here and an error, not a silent empty text.
    const int at = q.record().indexOf(column);
    if (at < 0)
        throw DatabaseError(std::string("Item cannot be found in the collection: ") + column);
    const QVariant v = q.value(at);
    if (v.isNull()) {
        if (nullIsEmpty)
            return {};
        throw DatabaseError("Invalid use of Null");
    }
    return common::ToAnsi(v.toString());
}

// No row for the configuration gives empty text, but a row whose ConfigName is NULL throws,
// because ColumnText is not told to accept NULL. GetConfigDSN works the same way.
std::string GetConfigName() {
    QSqlQuery q = RunWorkflow("SELECT * FROM Configurations WHERE ConfigID = ?", {Id()});
    return q.next() ? ColumnText(q, "ConfigName") : std::string();
}

std::string GetConfigDSN() {
    QSqlQuery q = RunWorkflow("SELECT * FROM Configurations WHERE ConfigID = ?", {Id()});
    return q.next() ? ColumnText(q, "ODBC_DSN") : std::string();
}

std::string GetConfigFormPassword() {
    if (CurrentConfigID == 0)
        return {}; // no configuration chosen yet: no password to give
    QSqlQuery q = RunWorkflow("SELECT * FROM Configurations WHERE ConfigID = ?", {Id()});
    return q.next() ? ColumnText(q, "DocPW", true) : std::string();
}

std::string GetTrimmedConfigDSN() {
    return common::Trim(GetConfigDSN());
}

// The grouping includes IsParentTable, so in mode 2 a table with both kinds of rows comes back
// twice and the seen list drops the second. With tables A and B the result is "A", "B" and the
// closing empty element.
std::vector<std::string> GetFormTables(int mode) {
    QString sql = "SELECT ConfigurationID, FormTableName, IsParentTable, Max(FormRow) AS MaxOfFormRow "
                  "FROM FormDatabaseMatch GROUP BY ConfigurationID, FormTableName, IsParentTable ";
    QSqlQuery q;
    if (mode == 0 || mode == 1)
        q = RunWorkflow(sql + "HAVING ConfigurationID = ? AND IsParentTable = ?", {Id(), mode == 0 ? kTrue : 0});
    else if (mode == 2)
        q = RunWorkflow(sql + "HAVING ConfigurationID = ?", {Id()});
    else
        throw DatabaseError("The mode " + std::to_string(mode) + " names no set of form tables.");
    std::vector<std::string> names;
    // Names are kept between bars so that only whole names match: with "|Items|" seen, "Item" is
    // still new.
    std::string seen = "|";
    while (q.next()) {
        const std::string name = ColumnText(q, "FormTableName", true);
        if (seen.find("|" + name + "|") == std::string::npos) {
            seen += name + "|";
            names.push_back(name);
        }
    }
    if (!names.empty())
        names.emplace_back();
    return names;
}

// The descending order puts the highest FormRow first, so one row is enough. No row gives 0.
int GetMaxFormRow(const std::string& formTable) {
    QSqlQuery q = RunWorkflow("SELECT * FROM FormDatabaseMatch WHERE ConfigurationID = ? AND FormTableName = ? "
                              "ORDER BY FormRow DESC",
                              {Id(), FromAnsi(formTable)});
    if (!q.next())
        return 0;
    return common::CInt(common::Val(ColumnText(q, "FormRow")));
}

// Joins the names with bars between them and none at the end, as in "A|B". Any failure, even a
// NULL name, gives empty text without a report, so a caller cannot tell it from a table with no
// fields.
std::string GetFormTableFields(const std::string& formTable) {
    try {
        QSqlQuery q = RunWorkflow("SELECT FormFieldName FROM FormDatabaseMatch WHERE ConfigurationID = ? AND "
                                  "FormTableName = ? AND FormRow <= 1 ORDER BY FormTableName, FormFieldName",
                                  {Id(), FromAnsi(formTable)});
        std::string out;
        while (q.next())
            out += (out.empty() ? "" : "|") + ColumnText(q, "FormFieldName");
        return out;
    } catch (const std::exception&) {
        return {};
    }
}

namespace {

QSqlQuery FieldRow(const std::string& formTable, const std::string& formField) {
    return RunWorkflow("SELECT * FROM FormDatabaseMatch WHERE ConfigurationID = ? AND FormTableName = ? "
                       "AND FormFieldName = ?",
                       {Id(), FromAnsi(formTable), FromAnsi(formField)});
}

} // namespace

// A result of 0 can mean no such field or a failure; the failure, including a NULL width, is
// reported first.
int GetWidthOfField(const std::string& formTable, const std::string& formField) {
    try {
        QSqlQuery q = FieldRow(formTable, formField);
        if (!q.next())
            return 0;
        return common::CInt(common::Val(ColumnText(q, "FormFieldWidth")));
    } catch (const std::exception& e) {
        ReportHandlerError("GetWidthOfField", e.what());
        return 0;
    }
}

std::string GetTypeOfField(const std::string& formTable, const std::string& formField) {
    try {
        QSqlQuery q = FieldRow(formTable, formField);
        return q.next() ? ColumnText(q, "FormFieldType") : std::string();
    } catch (const std::exception& e) {
        ReportHandlerError("GetTypeOfField", e.what());
        return {};
    }
}

// Each name is followed by a bar, as in "A|B|". FormRow is part of the grouping, so a table with
// unmapped rows at both 0 and 1 appears twice. After a failure the names read so far are still
// returned.
std::string GetUnmappedFormTables() {
    std::string out;
    try {
        QSqlQuery q = RunWorkflow("SELECT ConfigurationID, FormTableName, DB_Table, FormRow FROM FormDatabaseMatch "
                                  "GROUP BY ConfigurationID, FormTableName, DB_Table, FormRow "
                                  "HAVING ConfigurationID = ? AND DB_Table IS NULL AND (FormRow = 0 OR FormRow = 1)",
                                  {Id()});
        while (q.next())
            out += ColumnText(q, "FormTableName") + "|";
    } catch (const std::exception& e) {
        ReportHandlerError("GetTable", e.what());
    }
    return out;
}

// NULL is accepted here, so the group of unmapped rows adds a bare bar to the list. Callers that
// split the text must expect an empty name.
std::string GetMappedDatabaseTables() {
    std::string out;
    try {
        QSqlQuery q = RunWorkflow("SELECT ConfigurationID, DB_Table FROM FormDatabaseMatch "
                                  "GROUP BY ConfigurationID, DB_Table HAVING ConfigurationID = ?",
                                  {Id()});
        while (q.next())
            out += ColumnText(q, "DB_Table", true) + "|";
    } catch (const std::exception& e) {
        ReportHandlerError("GetTable", e.what());
    }
    return out;
}

bool HasMappedFields() {
    try {
        // The comparison is not true for a NULL DB_Table, so rows without a mapping drop out.
        QSqlQuery q = RunWorkflow("SELECT * FROM FormDatabaseMatch WHERE ConfigurationID = ? AND DB_Table <> '' "
                                  "AND FormRow <= 1 ORDER BY FormTableName, FormFieldName",
                                  {Id()});
        return q.next();
    } catch (const std::exception&) {
        return false;
    }
}

std::string GetParentDatabaseTable(const std::string& databaseTable) {
    QSqlQuery q = RunWorkflow("SELECT * FROM FormDatabaseMatch WHERE ConfigurationID = ? AND DB_Table = ? "
                              "AND FormRow <= 1 ORDER BY FormTableName, FormFieldName",
                              {Id(), FromAnsi(databaseTable)});
    // Empty text is returned both for a table that is not mapped and for one that is itself a
    // parent, as any number but 0 counts as true. Only a child goes on to the search for the
    // configuration's parent row.
    if (!q.next() || common::Val(ColumnText(q, "IsParentTable", true)) != 0)
        return {};
    QSqlQuery p = RunWorkflow("SELECT * FROM FormDatabaseMatch WHERE ConfigurationID = ? AND IsParentTable = ?",
                              {Id(), kTrue});
    return p.next() ? ColumnText(p, "DB_Table", true) : std::string();
}

std::string GetIniTableValue(const std::string& key) {
    QSqlQuery q = RunWorkflow("SELECT * FROM INI WHERE PROPERTY_NAME = ?", {FromAnsi(key)});
    return q.next() ? ColumnText(q, "PROPERTY_VALUE") : std::string();
}

bool HasSMTPServer() {
    QSqlQuery q = RunWorkflow("SELECT * FROM Central");
    return q.next() && !ColumnText(q, "SMTP_Server", true).empty();
}

// Has three outcomes: empty text when the address or the kind is unknown, nullopt when the column
// is NULL, else the stored text. The kind is compared in lower case, so "Email" and "email" are
// the same.
std::optional<std::string> GetMailingAddress(long addressNumber, const std::string& kind) {
    QSqlQuery q = RunWorkflow("SELECT * FROM MailingData WHERE AD_ID = ?", {QVariant(static_cast<qlonglong>(addressNumber))});
    if (!q.next())
        return std::string();
    const std::string k = common::Lower(kind);
    const char* column = k == "email" ? "AD_EMAIL" : k == "formmail" ? "AD_LOGON_ID" : nullptr;
    if (!column)
        return std::string();
    if (q.value(column).isNull())
        return std::nullopt;
    return ColumnText(q, column);
}

bool ReportHasPlaceholderTable(long report) {
    QSqlQuery q = RunWorkflow("SELECT count(*) FROM ReportTables WHERE RT_TABLE_NAME = 'NEW_TABLE_NAME' "
                              "AND RT_REPORT_ID = ?",
                              {QVariant(static_cast<qlonglong>(report))});
    return q.next() && q.value(0).toLongLong() > 0;
}

bool ReportHasTables(long report) {
    QSqlQuery q = RunWorkflow("SELECT * FROM ReportTables WHERE RT_REPORT_ID = ?", {QVariant(static_cast<qlonglong>(report))});
    return q.next();
}

// Tries base_1, base_2 and so on and returns the first that no report has, so a gap is filled:
// with "R_1" and "R_3" taken it gives "R_2". The name is not reserved; it stays free until the
// caller stores a report under it.
std::string GetNewReportName(const std::string& base) {
    for (int n = 1; n <= 32767; ++n) {
        const std::string candidate = base + "_" + std::to_string(n);
        QSqlQuery q = RunWorkflow("SELECT * FROM Reports WHERE REPORT_NAME = ?", {FromAnsi(candidate)});
        if (!q.next())
            return candidate;
    }
    throw DatabaseError("Overflow");
}

bool IsFieldOrderContinuous(long report, long reportTable) {
    QSqlQuery q = RunWorkflow("SELECT * FROM qReportFieldOrdering WHERE REPORT_ID = ? AND REPORT_TABLE_ID = ?",
                              {QVariant(static_cast<qlonglong>(report)), QVariant(static_cast<qlonglong>(reportTable))});
    // Rows are compared with 1, 2, 3 in the order the query gives them: 1, 2, 4 fails at the third
    // row, where 3 is expected. A table with no rows counts as continuous.
    long counter = 1;
    while (q.next()) {
        if (common::Val(ColumnText(q, "RTF_COL_ORDER", true)) != counter)
            return false;
        ++counter;
    }
    return true;
}

} // namespace console
