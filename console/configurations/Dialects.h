#pragma once
// The statements that make and align tables in a target database, one dialect per brand. Names that
// reach a statement have passed the name rule first (letters, digits and "_", no leading digit) and are
// quoted for the brand; Oracle's stay bare, because its sequence and trigger name them bare and quoting
// would make them case-sensitive.
#include <stdexcept>
#include <string>
#include <vector>

namespace console {

// Jet is the desktop-file dialect of the older data sources; SQLite stands in its place here.
enum class Dialect { None, Jet, SQLite, Oracle, SqlServer, MySQL };

// The brand a table is created in: "access"/"sqlite"/"oracle"/"mysql" anywhere in the brand (any case),
// "SQL Server" exactly.
Dialect CreationDialect(const std::string& brand);
// The brand of the alignment: the whole brand, any case.
Dialect AlignmentDialect(const std::string& brand);
// The brand of the log table: the brand's exact name.
Dialect LogTableDialect(const std::string& brand);

class BadName : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// The name as a statement writes it for the dialect; BadName when it fails the name rule.
std::string SqlName(Dialect d, const std::string& name);

// The log table: one statement, or for Oracle the table, its sequence and its trigger.
std::vector<std::string> LogTableStatements(Dialect d);

struct FormColumn {
    std::string name;  // the field's name; names beginning "sw_" get no column of their own
    std::string code;  // the field's type code
    std::string width; // characters, for "L"
};
// The statements that create a section's table: the key, the five system columns, one column per field.
// Oracle gives the table, its sequence and its trigger.
std::vector<std::string> CreateTableStatements(Dialect d, const std::string& table, const std::vector<FormColumn>& fields);
// The statement that adds a field's column to an existing table.
std::string AddColumnStatement(Dialect d, const std::string& table, const FormColumn& field);
// The statement that changes a column to the field's type; empty for SQLite, which cannot change one.
std::string ChangeColumnStatement(Dialect d, const std::string& table, const FormColumn& field);

// Whether a column of type letter `letter` and size `size` must change to hold the field.
bool ShouldChangeField(const std::string& code, const std::string& letter, long width, long size);

} // namespace console
