/*
 * Prepares text for pages and SQL, runs statements and looks up names in the catalogue for the
 * rest of the reporter. Most queries go through Run, which either hands back an executed query or
 * throws the DbFailure that FailureOf builds from the driver's error. The counts, the label lookup
 * and RunReadOnly all rest on it. Callers pass in the connection, and nothing about it is kept
 * between calls.
 */
#include "resume/reporter/ReporterData.h"

#include "common/system/DatabaseFault.h"
#include "common/Errors.h"
#include "common/text/Html.h"
#include "common/text/Text.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <cctype>

namespace resume {

void ReportFailure(const std::exception& e, const std::string& titleSuffix) {
    const auto* failure = dynamic_cast<const DbFailure*>(&e);
    // 5: the number of a failure that is not the database's own.
    common::ReportNumberedError(failure ? failure->number : 5, e.what(), titleSuffix);
}

std::string HtmlText(const std::string& value) {
    return common::HtmlEscape(value);
}

namespace {
// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not matched again. With "'" to "''", "O'Brien" matches at 1 and the next search starts at 3, at
// the "B"; starting at 2 would double apostrophes without end. The searched text must not be
// empty.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}
} // namespace

// A lone CR or LF stays as it is.
std::string LineBreaksToHtml(const std::string& text) {
    return ReplaceAll(text, "\r\n", "<br>");
}

std::string ReplaceApostrophes(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c == '\'')
            c = '`';
    return out;
}

std::string GetMonthName(const std::string& month) {
    static const char* const names[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
    const std::string trimmed = common::Trim(month);
    if (trimmed.empty())
        return "Unknown";
    // At most two characters, all digits, may reach std::stoi, so it can neither throw nor
    // overflow. "07" gives 7 and so "July"; "13", "0" and "-1" end as "Unknown".
    bool digits = trimmed.size() <= 2;
    for (char c : trimmed)
        digits = digits && std::isdigit(static_cast<unsigned char>(c));
    const int n = digits ? std::stoi(trimmed) : 0;
    if (n < 1 || n > 12)
        return "Unknown";
    return names[n - 1];
}

// The null test comes first, so a null number gives empty text and not "0". Doubles take their own
// path through NumberText instead of QVariant's conversion.
std::string Text(const QVariant& value) {
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::Double)
        return common::NumberText(value.toDouble(), 15);
    return common::ToAnsi(value.toString());
}

std::string Quoted(const std::string& value) {
    return "'" + ReplaceAll(value, "'", "''") + "'";
}

DbFailure FailureOf(const QSqlQuery& query, const std::string& sql) {
    const QSqlError error = query.lastError();
    bool ok = false;
    // An error code that is empty or not a plain number fails the conversion, and the failure then
    // carries number 1.
    int number = error.nativeErrorCode().toInt(&ok);
    if (!ok)
        number = 1;
    // The database's own message is preferred, then Qt's combined text; the statement itself is
    // quoted only when both are empty.
    std::string text = common::ToAnsi(error.databaseText().isEmpty() ? error.text() : error.databaseText());
    if (text.empty())
        text = "The statement could not be run: " + sql;
    DbFailure failure(number, text);
    // Recognised by SQLite's wording of the message, whatever the case. Another database's wording
    // leaves the flag false, and LoadHelpList then treats the failure as an ordinary one.
    failure.missingTable = common::Lower(text).find("no such table") != std::string::npos;
    return failure;
}

// The query comes back standing before its first row, so the caller must call next() before
// reading a value. Values bind by position to the "?" marks. When prepare fails, binding and exec
// are skipped, so the error reported is the one from prepare.
QSqlQuery Run(const QSqlDatabase& db, const std::string& sql, const std::vector<QVariant>& values) {
    QSqlQuery q(db);
    // Has to be set before the statement is executed. Callers can then only walk the rows front to
    // back, and the driver need not cache them.
    q.setForwardOnly(true);
    bool ok = q.prepare(common::FromAnsi(sql));
    if (ok) {
        for (const QVariant& v : values)
            q.addBindValue(v);
        ok = q.exec();
    }
    if (!ok)
        throw FailureOf(q, sql);
    return q;
}

std::vector<std::string> CatalogNames(const QSqlDatabase& db) {
    std::vector<std::string> names;
    // AllTables takes in system tables and views as well as ordinary tables.
    for (const QString& t : db.tables(QSql::AllTables))
        names.push_back(common::ToAnsi(t));
    return names;
}

std::vector<std::string> ColumnNames(const QSqlDatabase& db, const std::string& table) {
    std::vector<std::string> out;
    const QSqlRecord r = db.record(QString::fromStdString(table));
    for (int i = 0; i < r.count(); ++i)
        out.push_back(common::ToAnsi(r.fieldName(i)));
    return out;
}

// A quote inside the name is doubled: a"b becomes "a""b".
std::string QuoteName(const std::string& name) {
    return "\"" + ReplaceAll(name, "\"", "\"\"") + "\"";
}

// The result is built from the catalogue's spelling and not from the argument. When several names
// differ only in case, the first one in the catalogue wins.
std::optional<std::string> QuotedTable(const QSqlDatabase& db, const std::string& table) {
    const std::string wanted = common::Lower(table);
    for (const std::string& name : CatalogNames(db))
        if (common::Lower(name) == wanted)
            return QuoteName(name);
    return std::nullopt;
}

std::optional<std::string> QuotedColumn(const QSqlDatabase& db, const std::string& table,
                                        const std::string& column) {
    const std::string wanted = common::Lower(column);
    // Columns are read only for a table whose name matches. If that one lacks the column, the
    // search goes on to a further table whose name differs only in case.
    for (const std::string& name : CatalogNames(db))
        if (common::Lower(name) == common::Lower(table))
            for (const std::string& c : ColumnNames(db, name))
                if (common::Lower(c) == wanted)
                    return QuoteName(c);
    return std::nullopt;
}

// The row callback may throw: the transaction is still rolled back and the exception goes on to
// the caller. Each row is only valid during its callback, as the same query moves on to the next
// one.
void RunReadOnly(QSqlDatabase& db, const std::string& sql, const std::function<void(const QSqlQuery&)>& row) {
    const common::DatabaseBrand brand = common::BrandOf(db);
    const bool mysql = brand == common::DatabaseBrand::MySQL;
    auto exec = [&db](const char* statement) {
        QSqlQuery q(db);
        if (!q.exec(statement))
            throw FailureOf(q, statement);
    };
    if (mysql) {
        exec("START TRANSACTION READ ONLY");
    } else {
        if (!db.transaction())
            throw DbFailure(0, "The statement cannot be run inside a transaction: " +
                                   db.lastError().text().toStdString());
        // Oracle accepts this statement only as the first of a transaction, so it comes directly
        // after the begin.
        if (brand == common::DatabaseBrand::Oracle) {
            try {
                exec("SET TRANSACTION READ ONLY");
            } catch (...) {
                // The RollBack guard does not exist yet at this point, so the open transaction has
                // to be ended by hand.
                db.rollback();
                throw;
            }
        }
    }
    // Declared before the query, so on an exception the query is destroyed first and the rollback
    // comes after it. MySQL's transaction was begun by a statement and not by the driver, so it is
    // also ended by a statement.
    struct RollBack {
        QSqlDatabase& db;
        bool mysql;
        ~RollBack() {
            if (mysql)
                QSqlQuery(db).exec("ROLLBACK");
            else
                db.rollback();
        }
    } rollBack{db, mysql};
    QSqlQuery q = Run(db, sql);
    while (q.next())
        row(q);
    // Releases the result set before the guard rolls back.
    q.finish();
}

namespace {
// The statement is wrapped as a subquery, so a grouped one yields its number of groups. It must
// therefore be a bare SELECT without a closing ";".
long long CountRows(const QSqlDatabase& db, const std::string& sql) {
    QSqlQuery q = Run(db, "SELECT COUNT(*) FROM (" + sql + ")");
    return q.next() ? q.value(0).toLongLong() : 0;
}
} // namespace

long long CountResumes(const QSqlDatabase& db) {
    return CountRows(db, "SELECT ID FROM Tallywright");
}
// Counts distinct form names, not language rows: rows for A, A and B give 2. Rows with a null name
// together form one more group.
long long CountWithLanguages(const QSqlDatabase& db) {
    return CountRows(db, "SELECT tallywright_languages.sw_Name_of_Returned_Form FROM tallywright_languages "
                         "GROUP BY tallywright_languages.sw_Name_of_Returned_Form");
}
// Only names with at least two rows are left: A, A and B give 1.
long long CountWithTwoLanguages(const QSqlDatabase& db) {
    return CountRows(db, "SELECT sw_Name_of_Returned_Form FROM tallywright_languages GROUP BY "
                         "sw_Name_of_Returned_Form HAVING Count(sw_Name_of_Returned_Form)>1");
}
// Count of a column skips nulls, so the HAVING drops just the group of rows without a form name.
long long CountWithDegrees(const QSqlDatabase& db) {
    return CountRows(db, "SELECT sw_Name_of_Returned_Form FROM tallywright_education GROUP BY "
                         "sw_Name_of_Returned_Form HAVING Count(sw_Name_of_Returned_Form)>0");
}
long long CountWithTwoDegrees(const QSqlDatabase& db) {
    return CountRows(db, "SELECT sw_Name_of_Returned_Form FROM tallywright_education GROUP BY "
                         "sw_Name_of_Returned_Form HAVING Count(sw_Name_of_Returned_Form)>1");
}

// A row whose LabelName is null gives empty text, not the column name. A failed lookup is
// swallowed, so callers need not catch DbFailure.
std::string GetLabel(const QSqlDatabase& db, const std::string& column) {
    try {
        QSqlQuery q = Run(db, "SELECT LabelName FROM sysLabels WHERE LabelField = ?",
                          {common::FromAnsi(column)});
        return q.next() ? Text(q.value(0)) : column;
    } catch (const DbFailure&) {
        return {};
    }
}

// Built on the first call and kept for the whole run, so the reference stays valid.
const std::vector<std::string>& ResumeTables() {
    static const std::vector<std::string> tables = {
        "tallywright_clearances",     "tallywright_awards",          "tallywright_education",
        "tallywright_workhistory",    "tallywright_computerskills",  "tallywright_languages",
        "tallywright_profmemberships", "tallywright_publications",    "tallywright_references",
        "Tallywright"};
    return tables;
}

} // namespace resume
