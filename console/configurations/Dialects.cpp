/*
 * Turns a database brand name into a Dialect, then builds the SQL text that creates or alters
 * tables in that dialect. It returns the statements as strings and runs none of them. The form
 * table builders pick a column type from constant tables, by type code for the row and dialect for
 * the column, and put table and column names through SqlName. A refused name or text width leaves
 * as a BadName exception, while a dialect without statements gives an empty result, so callers
 * must check for empty before running anything.
 */
#include "console/configurations/Dialects.h"

#include "console/core/ModMain.h"

#include "common/text/Text.h"

#include <array>

namespace console {

namespace {

using common::Upper;

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// The width of a text column goes into the statement as written, so it must be a plain number.
std::string Width(const std::string& w) {
    // Nine digits at most keeps the number below 1,000,000,000. "80" passes; "", "-5" and "8 0"
    // throw.
    if (w.empty() || w.size() > 9 || w.find_first_not_of("0123456789") != std::string::npos)
        throw BadName("The width \"" + w + "\" of a text column is not a whole number.");
    return w;
}

// Index of a type code in the fragment tables: L, I, U, C, D, then every other code.
int CodeIndex(const std::string& code) {
    static const std::array<const char*, 5> codes = {"L", "I", "U", "C", "D"};
    // The comparison is exact, so a lower-case "c" falls through to row 5. The two ALTER builders
    // upper-case the code before they call this.
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (code == codes[i])
            return static_cast<int>(i);
    return 5;
}

// The result is the column in kCreate, kAdd and kChange and the position in kKey, so the order
// here and in those tables must change together. A caller has to stop at -1 before indexing.
int DialectIndex(Dialect d) {
    switch (d) {
    case Dialect::Jet: return 0;
    case Dialect::SQLite: return 1;
    case Dialect::Oracle: return 2;
    case Dialect::SqlServer: return 3;
    case Dialect::MySQL: return 4;
    default: return -1;
    }
}

// "%" stands for the width.
std::string Fill(const char* fragment, const std::string& width) {
    std::string out = fragment;
    // The width is checked only when the fragment has a "%", so a number or memo column may carry
    // an empty width. With width "80", " VARCHAR(%), " becomes " VARCHAR(80), ".
    if (const std::size_t at = out.find('%'); at != std::string::npos)
        out.replace(at, 1, Width(width));
    return out;
}

// Oracle refuses a plain statement that ends in ";" (ORA-00911, invalid character) when it comes through
// the driver rather than an interactive tool, so its statements here carry none; only a trigger keeps the
// ";" after its "end", which closes the block and is part of the statement.

// Column fragments of a new table, by code (rows) and dialect (columns).
const char* const kCreate[6][5] = {
    {" TEXT(%), ", " VARCHAR(%), ", " VARCHAR(%), ", " VARCHAR(%), ", " VARCHAR(%), "},
    {" INTEGER, ", " INTEGER, ", " NUMBER(12), ", " INT, ", " INT, "},
    {" MEMO, ", " TEXT, ", " CLOB, ", " TEXT, ", " TEXT, "},
    {" CURRENCY, ", " CURRENCY, ", " NUMBER(10,2), ", " MONEY, ", " DECIMAL(10,2), "},
    {" FLOAT, ", " FLOAT, ", " FLOAT, ", " FLOAT, ", " FLOAT, "},
    {" TEXT(255), ", " VARCHAR(255), ", " VARCHAR(255), ", " VARCHAR(255), ", " VARCHAR(255), "},
};
// Unlike the kCreate fragments, which run on with a comma, these end the statement.
const char* const kAdd[6][5] = {
    {" TEXT (%);", " VARCHAR(%);", " VARCHAR(%)", " varchar (%);", " VARCHAR(%);"},
    {" INT;", " INT;", " NUMBER(12)", " int;", " INT;"},
    {" MEMO;", " TEXT;", " CLOB", " text;", " TEXT;"},
    {" CURRENCY;", " CURRENCY;", " NUMBER(10,2)", " money;", " DECIMAL(10,2);"},
    {" FLOAT;", " FLOAT;", " FLOAT", " float;", " FLOAT;"},
    {" TEXT(255); ", " VARCHAR(255); ", " VARCHAR(255)", " varchar(255); ", " VARCHAR(255); "},
};
// The SQLite column is blank because SQLite cannot change a column's type in place;
// ChangeColumnStatement returns before it would read it.
const char* const kChange[6][5] = {
    {" TEXT(%);", "", " VARCHAR(%)", " VARCHAR(%);", " VARCHAR(%);"},
    {" INT;", "", " NUMBER(12)", " INT;", " INT;"},
    {" MEMO;", "", " CLOB", " TEXT;", " TEXT;"},
    {" CURRENCY;", "", " NUMBER(10,2)", " MONEY;", " DECIMAL(10,2);"},
    {" FLOAT;", "", " FLOAT", " FLOAT;", " FLOAT;"},
    {" TEXT(255); ", "", " VARCHAR(255)", " VARCHAR(255); ", " VARCHAR(255); "},
};

// Key and system columns of a new table: the key's type, then the five system columns' types.
const char* const kKey[5] = {" COUNTER, ", " INTEGER PRIMARY KEY AUTOINCREMENT, ", " NUMERIC(10) NOT NULL, ",
                             " INT IDENTITY, ", " INT AUTO_INCREMENT PRIMARY KEY, "};
// Type fragments end in ", " like those of kCreate, so columns can be strung together without
// regard to which comes last.
struct SystemColumn {
    const char* name;
    const char* jet;
    const char* sqlite;
    const char* oracle;
    const char* others; // SQL Server and MySQL
};
const SystemColumn kSystem[] = {
    {"sw_Name_of_Returned_Form", " TEXT(255), ", " VARCHAR(255), ", " VARCHAR(255), ", " VARCHAR(255), "},
    {"sw_ID_of_Returner", " TEXT(255), ", " VARCHAR(255), ", " VARCHAR(255), ", " VARCHAR(255), "},
    {"sw_Date_of_Return", " TEXT(40), ", " VARCHAR(40), ", " VARCHAR(40), ", " VARCHAR(40), "},
    {"sw_Form_ID", " TEXT(40), ", " VARCHAR(40), ", " VARCHAR(40), ", " VARCHAR(40), "},
    {"sw_Raw_Binary_File", " MEMO, ", " TEXT, ", " CLOB, ", " TEXT, "},
};

} // namespace

// Looks for the brand inside a longer text, in any case, and the first hit wins: "Microsoft Access
// 2000" gives Jet. SQL Server is the exception and must match as a whole, including its capitals.
Dialect CreationDialect(const std::string& brand) {
    const std::string b = common::Lower(brand);
    if (Contains(b, "access"))
        return Dialect::Jet;
    if (Contains(b, "sqlite"))
        return Dialect::SQLite;
    if (Contains(b, "oracle"))
        return Dialect::Oracle;
    if (brand == "SQL Server")
        return Dialect::SqlServer;
    if (Contains(b, "mysql"))
        return Dialect::MySQL;
    return Dialect::None;
}

// Ignores case but needs the whole name: "MYSQL" gives MySQL, "MySQL 8" gives None.
Dialect AlignmentDialect(const std::string& brand) {
    const std::string b = common::Lower(brand);
    if (b == "access")
        return Dialect::Jet;
    if (b == "sqlite")
        return Dialect::SQLite;
    if (b == "oracle")
        return Dialect::Oracle;
    if (b == "sql server")
        return Dialect::SqlServer;
    if (b == "mysql")
        return Dialect::MySQL;
    return Dialect::None;
}

// The strictest of the three lookups: whole name and exact case, so "mysql" gives None.
Dialect LogTableDialect(const std::string& brand) {
    if (brand == "Access")
        return Dialect::Jet;
    if (brand == "SQLite")
        return Dialect::SQLite;
    if (brand == "Oracle")
        return Dialect::Oracle;
    if (brand == "SQL Server")
        return Dialect::SqlServer;
    if (brand == "MySQL")
        return Dialect::MySQL;
    return Dialect::None;
}

// The name is checked before it is quoted, so a refused one never reaches a statement. Oracle
// names stay bare because Oracle folds bare names to upper case but takes quoted ones literally,
// and the trigger and sequence texts rely on that folding.
std::string SqlName(Dialect d, const std::string& name) {
    if (!IsSafeName(name))
        throw BadName("The name \"" + name +
                      "\" cannot be a table or column name: it may hold only letters, digits and \"_\" and may not "
                      "start with a digit.");
    switch (d) {
    case Dialect::Oracle: return name;
    case Dialect::Jet:
    case Dialect::SqlServer: return "[" + name + "]";
    case Dialect::MySQL: return "`" + name + "`";
    default: return "\"" + name + "\"";
    }
}

std::vector<std::string> LogTableStatements(Dialect d) {
    const std::string head = "CREATE TABLE KWF_WORKFLOW_LOG (";
    std::string applicants;
    switch (d) {
    case Dialect::Jet:
    case Dialect::SQLite: {
        const bool jet = d == Dialect::Jet;
        const std::string text = jet ? "TEXT(250)" : "VARCHAR(250)";
        // The loop stops at five because its columns end in a comma; the sixth is added by hand so
        // that the closing bracket can follow it.
        for (int i = 1; i <= 5; ++i)
            applicants += "APPLICANT_ID_" + std::to_string(i) + " " + text + ", ";
        return {head + (jet ? "LOG_ID COUNTER NOT NULL, " : "LOG_ID INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, ") +
                "CONFIG_ID INTEGER NOT NULL, CONFIG_NAME " + text + ", RETURN_NUMBER INTEGER NOT NULL, " +
                "STEP_NUM INTEGER NOT NULL, ACTION_DESC " + text + ", ACTION_FILE " + text + ", ACTION_TARGET " +
                (jet ? "MEMO" : "TEXT") + ", DATE_TIME_STAMP " + text + ", " + applicants + "APPLICANT_ID_6 " + text +
                ");"};
    }
    case Dialect::Oracle:
        // All six come from the loop here, since the key constraint follows and needs the comma
        // before it.
        for (int i = 1; i <= 6; ++i)
            applicants += "APPLICANT_ID_" + std::to_string(i) + " VARCHAR(250), ";
        // The order matters: the trigger names both the table and the sequence. It fills LOG_ID
        // from the sequence when an insert leaves it null.
        return {head + "LOG_ID NUMERIC(10) NOT NULL, CONFIG_ID NUMBER(12), CONFIG_NAME VARCHAR(250), "
                       "RETURN_NUMBER NUMBER(12), STEP_NUM NUMBER(12), ACTION_DESC VARCHAR(250), "
                       "ACTION_FILE VARCHAR(250), ACTION_TARGET CLOB, DATE_TIME_STAMP VARCHAR(250), " +
                    applicants + "CONSTRAINT LOG_ID_PK PRIMARY KEY (LOG_ID))",
                "CREATE SEQUENCE SEQ_WORKFLOW_LOG START WITH 1 INCREMENT BY 1 CACHE 20",
                "create trigger TRG_WORKFLOW_LOG before insert on KWF_WORKFLOW_LOG\r\nfor each row\r\n"
                "when (new.LOG_ID is null)\r\nbegin\r\nselect SEQ_WORKFLOW_LOG.nextval into :new.LOG_ID from dual;\r\n"
                "end;"};
    case Dialect::SqlServer:
    case Dialect::MySQL:
        for (int i = 1; i <= 5; ++i)
            applicants += "APPLICANT_ID_" + std::to_string(i) + " VARCHAR(250), ";
        return {head + (d == Dialect::SqlServer ? "LOG_ID INT IDENTITY, " : "LOG_ID INT AUTO_INCREMENT PRIMARY KEY, ") +
                "CONFIG_ID INT, CONFIG_NAME VARCHAR(250), RETURN_NUMBER INT, STEP_NUM INT, ACTION_DESC VARCHAR(250), "
                "ACTION_FILE VARCHAR(250), ACTION_TARGET TEXT, DATE_TIME_STAMP VARCHAR(250), " +
                applicants + "APPLICANT_ID_6 VARCHAR(250)); "};
    default: return {};
    }
}

std::vector<std::string> CreateTableStatements(Dialect d, const std::string& t, const std::vector<FormColumn>& fields) {
    const int di = DialectIndex(d);
    if (di < 0)
        return {};
    auto q = [&](const std::string& name) { return SqlName(d, name); };
    // For MySQL and the table Orders this starts as: CREATE TABLE `Orders` (`sw_Orders_ID` INT
    // AUTO_INCREMENT PRIMARY KEY, and so on.
    std::string s = "CREATE TABLE " + q(t) + " (" + q("sw_" + t + "_ID") + kKey[di];
    for (const SystemColumn& c : kSystem)
        s += q(c.name) + (d == Dialect::Jet ? c.jet : d == Dialect::SQLite ? c.sqlite : d == Dialect::Oracle ? c.oracle : c.others);
    // Form fields starting with "sw_" are left out, which keeps them from clashing with the key
    // and system columns added above. The test is case-sensitive.
    for (const FormColumn& f : fields)
        if (f.name.compare(0, 3, "sw_") != 0)
            s += q(f.name) + Fill(kCreate[CodeIndex(f.code)][di], f.width);
    if (d != Dialect::Oracle) {
        // Cuts the last ", ", which works only while every fragment ends in exactly those two
        // characters. Oracle keeps it, as its constraint comes next.
        s.resize(s.size() - 2);
        return {s + ");"};
    }
    // The upper-case name still means the same table, because the CREATE TABLE above wrote it
    // unquoted. The bare t used below has already passed the check in q(t).
    const std::string T = Upper(t);
    return {s + " CONSTRAINT " + t + "_PK PRIMARY KEY (sw_" + t + "_ID))",
            "create sequence SEQ_" + T + "\r\nSTART WITH 1\r\nINCREMENT BY 1",
            "create trigger TRG_" + T + " before insert on " + T + "\r\nfor each row\r\nwhen (new.sw_" + t +
                "_ID is null)\r\nbegin\r\nselect SEQ_" + T + ".nextval into :new.sw_" + t + "_ID from dual;\r\nend;"};
}

// For SQL Server, table Orders and column Total with code "c", the code becomes "C", row 3, and
// the result is: ALTER TABLE [Orders] ADD [Total] money;
std::string AddColumnStatement(Dialect d, const std::string& t, const FormColumn& f) {
    const int di = DialectIndex(d);
    if (di < 0)
        return {};
    const char* head = d == Dialect::Jet || d == Dialect::SQLite ? " ADD COLUMN " : " ADD ";
    return "ALTER TABLE " + SqlName(d, t) + head + SqlName(d, f.name) + Fill(kAdd[CodeIndex(Upper(f.code))][di], f.width);
}

// Empty for SQLite as well as for an unknown dialect. For Oracle, a column Note with code "L" and
// width "80" gives: ALTER TABLE Orders MODIFY Note VARCHAR(80)
std::string ChangeColumnStatement(Dialect d, const std::string& t, const FormColumn& f) {
    const int di = DialectIndex(d);
    if (di < 0 || d == Dialect::SQLite)
        return {};
    const char* head = d == Dialect::Oracle || d == Dialect::MySQL ? " MODIFY " : " ALTER COLUMN ";
    return "ALTER TABLE " + SqlName(d, t) + head + SqlName(d, f.name) +
           Fill(kChange[CodeIndex(Upper(f.code))][di], f.width);
}

// Width and size count only when letter is "L": code "L" with size 50 and width 80 gives true,
// with 80 and 80 false. For other letters only a differing code gives true, and code "0" is false
// whatever the rest says.
bool ShouldChangeField(const std::string& code, const std::string& letter, long width, long size) {
    if (code == "0")
        return false;
    if (letter == "L")
        return !(code == "L" && size == width);
    return code != letter;
}

} // namespace console
