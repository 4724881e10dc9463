#pragma once
// The small routines every command of the reporter shares: texts for the generated pages, the
// statements' dialect, the catalogue of the resume database and the counts of the graphs.
#include "common/system/DatabaseFault.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace resume {

// A failed statement or step: the database's own error number and its text.
struct DbFailure : std::runtime_error {
    DbFailure(int number, const std::string& text) : std::runtime_error(text), number(number) {}
    int number;
    bool missingTable = false;
};

// The tool's error box for a failure: the database's number when it has one.
void ReportFailure(const std::exception& e, const std::string& titleSuffix = {});

// "&", "<", ">" and '"' as character references, so that a value shows as plain text.
std::string HtmlText(const std::string& value);
// Every CR LF pair as "<br>".
std::string LineBreaksToHtml(const std::string& text);
// Apostrophes as backquotes.
std::string ReplaceApostrophes(const std::string& text);
// "Unknown" for an empty or blank text; otherwise the full English name of that month number.
std::string GetMonthName(const std::string& month);
// The value as bytes of a page; a null is empty.
std::string Text(const QVariant& value);
// A value as a quoted SQL literal, each apostrophe doubled.
std::string Quoted(const std::string& value);

// A query that is either executed or throws DbFailure; bound values in order.
QSqlQuery Run(const QSqlDatabase& db, const std::string& sql, const std::vector<QVariant>& values = {});
DbFailure FailureOf(const QSqlQuery& query, const std::string& sql);

// The names of the tables and views of the database, in the catalogue's order.
std::vector<std::string> CatalogNames(const QSqlDatabase& db);
// The column names of a table or view that the catalogue has; empty when it has none of that name.
std::vector<std::string> ColumnNames(const QSqlDatabase& db, const std::string& table);
// The catalogue's own spelling of a table or a column of one (matched without case), quoted for the
// statement; std::nullopt when the catalogue has no such name.
std::optional<std::string> QuotedTable(const QSqlDatabase& db, const std::string& table);
std::optional<std::string> QuotedColumn(const QSqlDatabase& db, const std::string& table,
                                        const std::string& column);
std::string QuoteName(const std::string& name);

// True when the text is one statement that only reads: it begins with SELECT or WITH (after blanks
// and comments).
bool IsReadOnlyStatement(const std::string& sql);
// True when the word INTO stands outside quoted text in any brand's reading of the text (its quotes,
// escapes and comments): SELECT ... INTO writes the rows into a table, a file or variables.
bool HasIntoWord(const std::string& sql);
// Why a typed statement is not run on a database of that brand, or empty text when it may run. The
// text is read by the brand's own rules, in each way its server settings may read it; a brand not
// known is read in every brand's ways. It must begin with SELECT or WITH and hold no INTO and no
// second statement after a ";"; on SQLite it may not load a library.
std::string TypedStatementRefusal(const std::string& sql,
                                  common::DatabaseBrand brand = common::DatabaseBrand::Other);
// Runs a typed statement inside the brand's read-only transaction and hands each row to `row`; the
// transaction is rolled back whatever happens: MySQL and MariaDB START TRANSACTION READ ONLY, Oracle
// SET TRANSACTION READ ONLY, any other brand a transaction that is never committed. Throws DbFailure.
void RunReadOnly(QSqlDatabase& db, const std::string& sql, const std::function<void(const QSqlQuery&)>& row);

// Row counts of the resume tables; they are not limited to 16 bits.
long long CountResumes(const QSqlDatabase& db);
long long CountWithLanguages(const QSqlDatabase& db);
long long CountWithTwoLanguages(const QSqlDatabase& db);
long long CountWithDegrees(const QSqlDatabase& db);
long long CountWithTwoDegrees(const QSqlDatabase& db);
// The label of a column name from sysLabels, the name itself when there is none, empty when the
// lookup fails.
std::string GetLabel(const QSqlDatabase& db, const std::string& column);

// The printed resume's texts by PrintScreen column, and its title; throws DbFailure.
std::map<std::string, std::string> ResumeSectionTexts(const QSqlDatabase& db, long long id, std::string* title);

// The page of a stored report: one table per candidate, in the order of each one's first row.
std::string StoredReportPage(const QSqlDatabase& db, const std::string& sql);

// The ten tables of one resume, children first and the main table last.
const std::vector<std::string>& ResumeTables();

} // namespace resume
