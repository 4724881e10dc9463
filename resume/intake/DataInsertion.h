#pragma once
// Storing one resume's fields in the resume database: the tables and columns it names are made when
// missing, then one record per table and row that carries data, all in one transaction.
#include "resume/intake/ResumeDocument.h"

#include <QSqlDatabase>
#include <string>
#include <vector>

namespace resume {

class IntakeDisplay;

// The column type a field's type code makes.
std::string ColumnType(const std::string& typeCode);
// Tables a resume may write: Tallywright and tallywright_ followed by letters, digits and "_". The
// other tables of the database belong to the reporter, which runs what some of them hold.
bool IsResumeTable(const std::string& table);
// Letters, digits and "_", not starting with a digit.
bool IsPlainName(const std::string& name);

struct InsertOutcome {
    bool stored = false;
    std::string error; // why nothing was stored
    // Nothing was stored because the database cannot take resumes now (busy, locked, full, read-only,
    // an I/O failure, not open): the resume itself is not at fault.
    bool databaseAtFault = false;
    // A fault of the database that no resume brings about (a lock, a deadlock, a time-out, damage);
    // any other may still be the resume's, which asking the database without it tells.
    bool neverTheResumes = false;
    // Nothing was stored because a resume of the same bytes is stored already, under this name.
    std::string storedBefore;
    std::vector<std::string> refusedTables; // named by the resume, not resume tables
    int records = 0;
};

// How long a write waits for another connection's lock before the database counts as busy.
void SetBusyWait(QSqlDatabase& db, int milliseconds);
// Adds the resume's records under the name it is filed as. Nothing is stored when any step fails.
InsertOutcome InsertData(QSqlDatabase& db, const ResumeDocument& doc, const std::string& filedName,
                         const std::string& contentHash = {}, IntakeDisplay* display = nullptr);
// True when the main table holds a resume filed under that name.
bool IsInDB(QSqlDatabase& db, const std::string& fileName);
// The name a resume of these bytes was filed under when its records are in the database already.
// Empty text when they are not; and when the database cannot be read (locked, damaged) the reason in
// `fault`, which stays untouched otherwise.
std::string StoredUnder(QSqlDatabase& db, const std::string& contentHash, std::string* fault = nullptr);

} // namespace resume
