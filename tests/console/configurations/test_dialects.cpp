// The statements of the log table and of a section's table, for every brand and type code, as text, and
// the closing ";" that Oracle takes on none but a trigger.
#include "console/configurations/Dialects.h"
#include "console/core/TargetDatabase.h"

#include <gtest/gtest.h>

using console::Dialect;

namespace {

// Stands apart from the literals so that the expected texts show where a line break lies inside
// one statement.
const char* kCrLf = "\r\n";

// Ends each statement with a bare newline, so a comparison also checks where one stops and the
// next begins: "A" and "B" give "A\nB\n", and an empty list gives an empty text. Breaks inside a
// trigger are CR LF and stay distinct from these.
std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts)
        out += p + "\n";
    return out;
}

} // namespace

// The three choosers read the same brand with different strictness, so one brand can have a
// dialect for one job and none for another. "My MySQL 8" is MySQL for creation and None for the
// other two; "ORACLE" serves creation and alignment but not the log table, which wants the exact
// spelling.
TEST(Dialects, BrandNamesChooseTheirDialect) {
    struct Case {
        const char* brand;
        Dialect creation, alignment, log;
    };
    const Case cases[] = {
        {"Access", Dialect::Jet, Dialect::Jet, Dialect::Jet},
        {"SQLite", Dialect::SQLite, Dialect::SQLite, Dialect::SQLite},
        {"Oracle", Dialect::Oracle, Dialect::Oracle, Dialect::Oracle},
        {"ORACLE", Dialect::Oracle, Dialect::Oracle, Dialect::None},
        {"SQL Server", Dialect::SqlServer, Dialect::SqlServer, Dialect::SqlServer},
        // the creation wants "SQL Server" exactly; the alignment takes any case
        {"sql server", Dialect::None, Dialect::SqlServer, Dialect::None},
        {"MySQL", Dialect::MySQL, Dialect::MySQL, Dialect::MySQL},
        {"My MySQL 8", Dialect::MySQL, Dialect::None, Dialect::None},
        {"", Dialect::None, Dialect::None, Dialect::None},
        {"Sybase", Dialect::None, Dialect::None, Dialect::None},
    };
    // The brand is printed with a failure, since the line number is the same for every case.
    for (const Case& c : cases) {
        EXPECT_EQ(console::CreationDialect(c.brand), c.creation) << c.brand;
        EXPECT_EQ(console::AlignmentDialect(c.brand), c.alignment) << c.brand;
        EXPECT_EQ(console::LogTableDialect(c.brand), c.log) << c.brand;
    }
}

// Jet, SQLite, SQL Server and MySQL number the log rows within the one CREATE TABLE. Oracle gets
// three statements, whose order matters: the trigger names both the table and the sequence.
TEST(Dialects, LogTableForEveryBrand) {
    EXPECT_EQ(Join(console::LogTableStatements(Dialect::Jet)),
              "CREATE TABLE KWF_WORKFLOW_LOG (LOG_ID COUNTER NOT NULL, CONFIG_ID INTEGER NOT NULL, CONFIG_NAME TEXT(250), "
              "RETURN_NUMBER INTEGER NOT NULL, STEP_NUM INTEGER NOT NULL, ACTION_DESC TEXT(250), ACTION_FILE TEXT(250), "
              "ACTION_TARGET MEMO, DATE_TIME_STAMP TEXT(250), APPLICANT_ID_1 TEXT(250), APPLICANT_ID_2 TEXT(250), "
              "APPLICANT_ID_3 TEXT(250), APPLICANT_ID_4 TEXT(250), APPLICANT_ID_5 TEXT(250), APPLICANT_ID_6 TEXT(250));\n");
    // SQLite allows AUTOINCREMENT only on an INTEGER PRIMARY KEY, so the key is declared with the
    // column here, where Oracle names a constraint at the end.
    EXPECT_EQ(Join(console::LogTableStatements(Dialect::SQLite)),
              "CREATE TABLE KWF_WORKFLOW_LOG (LOG_ID INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, CONFIG_ID INTEGER NOT NULL, "
              "CONFIG_NAME VARCHAR(250), RETURN_NUMBER INTEGER NOT NULL, STEP_NUM INTEGER NOT NULL, ACTION_DESC VARCHAR(250), "
              "ACTION_FILE VARCHAR(250), ACTION_TARGET TEXT, DATE_TIME_STAMP VARCHAR(250), APPLICANT_ID_1 VARCHAR(250), "
              "APPLICANT_ID_2 VARCHAR(250), APPLICANT_ID_3 VARCHAR(250), APPLICANT_ID_4 VARCHAR(250), "
              "APPLICANT_ID_5 VARCHAR(250), APPLICANT_ID_6 VARCHAR(250));\n");
    // The trigger draws a number from the sequence only when LOG_ID is null, so an insert that
    // brings its own number keeps it. The trigger is one statement with line breaks and semicolons
    // inside, and must not be split at them.
    EXPECT_EQ(Join(console::LogTableStatements(Dialect::Oracle)),
              std::string("CREATE TABLE KWF_WORKFLOW_LOG (LOG_ID NUMERIC(10) NOT NULL, CONFIG_ID NUMBER(12), "
                          "CONFIG_NAME VARCHAR(250), RETURN_NUMBER NUMBER(12), STEP_NUM NUMBER(12), ACTION_DESC VARCHAR(250), "
                          "ACTION_FILE VARCHAR(250), ACTION_TARGET CLOB, DATE_TIME_STAMP VARCHAR(250), "
                          "APPLICANT_ID_1 VARCHAR(250), APPLICANT_ID_2 VARCHAR(250), APPLICANT_ID_3 VARCHAR(250), "
                          "APPLICANT_ID_4 VARCHAR(250), APPLICANT_ID_5 VARCHAR(250), APPLICANT_ID_6 VARCHAR(250), "
                          "CONSTRAINT LOG_ID_PK PRIMARY KEY (LOG_ID))\n"
                          "CREATE SEQUENCE SEQ_WORKFLOW_LOG START WITH 1 INCREMENT BY 1 CACHE 20\n"
                          "create trigger TRG_WORKFLOW_LOG before insert on KWF_WORKFLOW_LOG") +
                  kCrLf + "for each row" + kCrLf + "when (new.LOG_ID is null)" + kCrLf + "begin" + kCrLf +
                  "select SEQ_WORKFLOW_LOG.nextval into :new.LOG_ID from dual;" + kCrLf + "end;\n");
    // SQL Server and MySQL differ in the key column alone and share all the rest. The blank
    // between the closing semicolon and the newline belongs to the statement; the newline comes
    // from Join.
    const std::string tail = "CONFIG_ID INT, CONFIG_NAME VARCHAR(250), RETURN_NUMBER INT, STEP_NUM INT, "
                             "ACTION_DESC VARCHAR(250), ACTION_FILE VARCHAR(250), ACTION_TARGET TEXT, "
                             "DATE_TIME_STAMP VARCHAR(250), APPLICANT_ID_1 VARCHAR(250), APPLICANT_ID_2 VARCHAR(250), "
                             "APPLICANT_ID_3 VARCHAR(250), APPLICANT_ID_4 VARCHAR(250), APPLICANT_ID_5 VARCHAR(250), "
                             "APPLICANT_ID_6 VARCHAR(250)); \n";
    EXPECT_EQ(Join(console::LogTableStatements(Dialect::SqlServer)),
              "CREATE TABLE KWF_WORKFLOW_LOG (LOG_ID INT IDENTITY, " + tail);
    EXPECT_EQ(Join(console::LogTableStatements(Dialect::MySQL)),
              "CREATE TABLE KWF_WORKFLOW_LOG (LOG_ID INT AUTO_INCREMENT PRIMARY KEY, " + tail);
    // None gives an empty list and not a list with an empty statement, so a loop over the result
    // runs nothing.
    EXPECT_TRUE(console::LogTableStatements(Dialect::None).empty());
}

// One field of every code; "sw_" fields get no column of their own.
const std::vector<console::FormColumn> kFields = {{"Name", "L", "30"}, {"Age", "I", "0"},   {"Notes", "U", "0"},
                                                  {"Price", "C", "0"}, {"Rate", "D", "0"}, {"Odd", "L-5", "0"},
                                                  {"sw_Extra", "L", "9"}};

// Only a plain L takes its size from the width: Name with 30 becomes a text of 30. I, U, C and D
// ignore the width, and a code with a suffix such as L-5 becomes a text of 255, although its width
// is 0. The fixed system columns stand ahead of the form's fields in every dialect.
TEST(Dialects, CreateTableForEveryBrandAndCode) {
    struct Case {
        Dialect d;
        std::string expected;
    };
    // Names are quoted in each brand's way: brackets for Jet and SQL Server, double quotes for
    // SQLite, backticks for MySQL, none for Oracle. Oracle's sequence and trigger use the table's
    // name in upper case, SEQ_MAIN for Main; "on MAIN" still finds the table, because Oracle folds
    // unquoted names to upper case. The two blanks before CONSTRAINT are part of the text.
    const Case cases[] = {
        {Dialect::Jet,
         "CREATE TABLE [Main] ([sw_Main_ID] COUNTER, [sw_Name_of_Returned_Form] TEXT(255), [sw_ID_of_Returner] TEXT(255), "
         "[sw_Date_of_Return] TEXT(40), [sw_Form_ID] TEXT(40), [sw_Raw_Binary_File] MEMO, [Name] TEXT(30), [Age] INTEGER, "
         "[Notes] MEMO, [Price] CURRENCY, [Rate] FLOAT, [Odd] TEXT(255));\n"},
        {Dialect::SQLite,
         "CREATE TABLE \"Main\" (\"sw_Main_ID\" INTEGER PRIMARY KEY AUTOINCREMENT, \"sw_Name_of_Returned_Form\" VARCHAR(255), "
         "\"sw_ID_of_Returner\" VARCHAR(255), \"sw_Date_of_Return\" VARCHAR(40), \"sw_Form_ID\" VARCHAR(40), "
         "\"sw_Raw_Binary_File\" TEXT, \"Name\" VARCHAR(30), \"Age\" INTEGER, \"Notes\" TEXT, \"Price\" CURRENCY, "
         "\"Rate\" FLOAT, \"Odd\" VARCHAR(255));\n"},
        {Dialect::SqlServer,
         "CREATE TABLE [Main] ([sw_Main_ID] INT IDENTITY, [sw_Name_of_Returned_Form] VARCHAR(255), [sw_ID_of_Returner] "
         "VARCHAR(255), [sw_Date_of_Return] VARCHAR(40), [sw_Form_ID] VARCHAR(40), [sw_Raw_Binary_File] TEXT, [Name] "
         "VARCHAR(30), [Age] INT, [Notes] TEXT, [Price] MONEY, [Rate] FLOAT, [Odd] VARCHAR(255));\n"},
        {Dialect::MySQL,
         "CREATE TABLE `Main` (`sw_Main_ID` INT AUTO_INCREMENT PRIMARY KEY, `sw_Name_of_Returned_Form` VARCHAR(255), "
         "`sw_ID_of_Returner` VARCHAR(255), `sw_Date_of_Return` VARCHAR(40), `sw_Form_ID` VARCHAR(40), "
         "`sw_Raw_Binary_File` TEXT, `Name` VARCHAR(30), `Age` INT, `Notes` TEXT, `Price` DECIMAL(10,2), `Rate` FLOAT, "
         "`Odd` VARCHAR(255));\n"},
        {Dialect::Oracle,
         std::string("CREATE TABLE Main (sw_Main_ID NUMERIC(10) NOT NULL, sw_Name_of_Returned_Form VARCHAR(255), "
                     "sw_ID_of_Returner VARCHAR(255), sw_Date_of_Return VARCHAR(40), sw_Form_ID VARCHAR(40), "
                     "sw_Raw_Binary_File CLOB, Name VARCHAR(30), Age NUMBER(12), Notes CLOB, Price NUMBER(10,2), "
                     "Rate FLOAT, Odd VARCHAR(255),  CONSTRAINT Main_PK PRIMARY KEY (sw_Main_ID))\n"
                     "create sequence SEQ_MAIN") +
             kCrLf + "START WITH 1" + kCrLf + "INCREMENT BY 1\ncreate trigger TRG_MAIN before insert on MAIN" + kCrLf +
             "for each row" + kCrLf + "when (new.sw_Main_ID is null)" + kCrLf + "begin" + kCrLf +
             "select SEQ_MAIN.nextval into :new.sw_Main_ID from dual;" + kCrLf + "end;\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Join(console::CreateTableStatements(c.d, "Main", kFields)), c.expected) << static_cast<int>(c.d);
    // The fields are valid here, so the empty result comes from the dialect alone.
    EXPECT_TRUE(console::CreateTableStatements(Dialect::None, "Main", kFields).empty());
}

// These statements do not share the type words of CREATE TABLE: SQLite adds Age as INT but creates
// it as INTEGER, and SQL Server adds in lower case but changes in upper case. A system field such
// as sw_Extra, which creation leaves out, does get a statement here.
TEST(Dialects, AddAndChangeStatementsForEveryBrandAndCode) {
    // Codes are taken in upper case here: a lower-case "l" is a sized text.
    std::vector<console::FormColumn> fields = kFields;
    // Added to a copy, because kFields is shared with the tests that expect its seven fields.
    fields.push_back({"Lower", "l", "12"});
    struct Case {
        Dialect d;
        std::string add, change;
    };
    // SQLite has no statement that changes a column's type, so its change text is eight bars, an
    // empty statement for each of the eight fields. A caller must be ready for an empty text from
    // ChangeColumnStatement.
    const Case cases[] = {
        {Dialect::Jet,
         "ALTER TABLE [T] ADD COLUMN [Name] TEXT (30);|ALTER TABLE [T] ADD COLUMN [Age] INT;|ALTER TABLE [T] ADD COLUMN "
         "[Notes] MEMO;|ALTER TABLE [T] ADD COLUMN [Price] CURRENCY;|ALTER TABLE [T] ADD COLUMN [Rate] FLOAT;|ALTER TABLE "
         "[T] ADD COLUMN [Odd] TEXT(255); |ALTER TABLE [T] ADD COLUMN [sw_Extra] TEXT (9);|ALTER TABLE [T] ADD COLUMN "
         "[Lower] TEXT (12);|",
         "ALTER TABLE [T] ALTER COLUMN [Name] TEXT(30);|ALTER TABLE [T] ALTER COLUMN [Age] INT;|ALTER TABLE [T] ALTER "
         "COLUMN [Notes] MEMO;|ALTER TABLE [T] ALTER COLUMN [Price] CURRENCY;|ALTER TABLE [T] ALTER COLUMN [Rate] "
         "FLOAT;|ALTER TABLE [T] ALTER COLUMN [Odd] TEXT(255); |ALTER TABLE [T] ALTER COLUMN [sw_Extra] TEXT(9);|ALTER "
         "TABLE [T] ALTER COLUMN [Lower] TEXT(12);|"},
        {Dialect::SQLite,
         "ALTER TABLE \"T\" ADD COLUMN \"Name\" VARCHAR(30);|ALTER TABLE \"T\" ADD COLUMN \"Age\" INT;|ALTER TABLE \"T\" "
         "ADD COLUMN \"Notes\" TEXT;|ALTER TABLE \"T\" ADD COLUMN \"Price\" CURRENCY;|ALTER TABLE \"T\" ADD COLUMN "
         "\"Rate\" FLOAT;|ALTER TABLE \"T\" ADD COLUMN \"Odd\" VARCHAR(255); |ALTER TABLE \"T\" ADD COLUMN \"sw_Extra\" "
         "VARCHAR(9);|ALTER TABLE \"T\" ADD COLUMN \"Lower\" VARCHAR(12);|",
         "||||||||"},
        {Dialect::Oracle,
         "ALTER TABLE T ADD Name VARCHAR(30)|ALTER TABLE T ADD Age NUMBER(12)|ALTER TABLE T ADD Notes CLOB|ALTER "
         "TABLE T ADD Price NUMBER(10,2)|ALTER TABLE T ADD Rate FLOAT|ALTER TABLE T ADD Odd VARCHAR(255)|ALTER TABLE "
         "T ADD sw_Extra VARCHAR(9)|ALTER TABLE T ADD Lower VARCHAR(12)|",
         "ALTER TABLE T MODIFY Name VARCHAR(30)|ALTER TABLE T MODIFY Age NUMBER(12)|ALTER TABLE T MODIFY Notes "
         "CLOB|ALTER TABLE T MODIFY Price NUMBER(10,2)|ALTER TABLE T MODIFY Rate FLOAT|ALTER TABLE T MODIFY Odd "
         "VARCHAR(255)|ALTER TABLE T MODIFY sw_Extra VARCHAR(9)|ALTER TABLE T MODIFY Lower VARCHAR(12)|"},
        {Dialect::SqlServer,
         "ALTER TABLE [T] ADD [Name] varchar (30);|ALTER TABLE [T] ADD [Age] int;|ALTER TABLE [T] ADD [Notes] "
         "text;|ALTER TABLE [T] ADD [Price] money;|ALTER TABLE [T] ADD [Rate] float;|ALTER TABLE [T] ADD [Odd] "
         "varchar(255); |ALTER TABLE [T] ADD [sw_Extra] varchar (9);|ALTER TABLE [T] ADD [Lower] varchar (12);|",
         "ALTER TABLE [T] ALTER COLUMN [Name] VARCHAR(30);|ALTER TABLE [T] ALTER COLUMN [Age] INT;|ALTER TABLE [T] ALTER "
         "COLUMN [Notes] TEXT;|ALTER TABLE [T] ALTER COLUMN [Price] MONEY;|ALTER TABLE [T] ALTER COLUMN [Rate] "
         "FLOAT;|ALTER TABLE [T] ALTER COLUMN [Odd] VARCHAR(255); |ALTER TABLE [T] ALTER COLUMN [sw_Extra] "
         "VARCHAR(9);|ALTER TABLE [T] ALTER COLUMN [Lower] VARCHAR(12);|"},
        {Dialect::MySQL,
         "ALTER TABLE `T` ADD `Name` VARCHAR(30);|ALTER TABLE `T` ADD `Age` INT;|ALTER TABLE `T` ADD `Notes` "
         "TEXT;|ALTER TABLE `T` ADD `Price` DECIMAL(10,2);|ALTER TABLE `T` ADD `Rate` FLOAT;|ALTER TABLE `T` ADD `Odd` "
         "VARCHAR(255); |ALTER TABLE `T` ADD `sw_Extra` VARCHAR(9);|ALTER TABLE `T` ADD `Lower` VARCHAR(12);|",
         "ALTER TABLE `T` MODIFY `Name` VARCHAR(30);|ALTER TABLE `T` MODIFY `Age` INT;|ALTER TABLE `T` MODIFY `Notes` "
         "TEXT;|ALTER TABLE `T` MODIFY `Price` DECIMAL(10,2);|ALTER TABLE `T` MODIFY `Rate` FLOAT;|ALTER TABLE `T` "
         "MODIFY `Odd` VARCHAR(255); |ALTER TABLE `T` MODIFY `sw_Extra` VARCHAR(9);|ALTER TABLE `T` MODIFY `Lower` "
         "VARCHAR(12);|"},
    };
    for (const Case& c : cases) {
        std::string add, change;
        // The bar closes every statement, which keeps an empty one visible and also shows the
        // blank that some brands leave after the semicolon of the L-5 field, as in "TEXT(255); |".
        for (const auto& f : fields) {
            add += console::AddColumnStatement(c.d, "T", f) + "|";
            change += console::ChangeColumnStatement(c.d, "T", f) + "|";
        }
        EXPECT_EQ(add, c.add) << static_cast<int>(c.d);
        EXPECT_EQ(change, c.change) << static_cast<int>(c.d);
    }
}

// Oracle refuses a closing semicolon on a plain SQL statement, while a trigger's block must end
// with "end;". The test gathers the statements of the section's table, the log table, the added
// and changed columns and a lookup table, and holds them all to this rule.
TEST(Dialects, OracleStatementsEndWithoutASemicolonButATriggerEndsItsBlock) {
    std::vector<std::string> statements = console::CreateTableStatements(Dialect::Oracle, "Main", kFields);
    for (const std::string& s : console::LogTableStatements(Dialect::Oracle))
        statements.push_back(s);
    for (const auto& f : kFields) {
        statements.push_back(console::AddColumnStatement(Dialect::Oracle, "T", f));
        statements.push_back(console::ChangeColumnStatement(Dialect::Oracle, "T", f));
    }
    // This function takes the brand's name and not a Dialect. Its create statements add no trigger
    // to the count below.
    for (const auto& s : console::LookupTableStatements("Oracle", "COLOR_LOOKUP_TABLE", 3, 5).create)
        statements.push_back(s);
    int triggers = 0;
    for (const std::string& s : statements) {
        SCOPED_TRACE(s);
        // Must stop the test on an empty statement, because back() further down is undefined for
        // an empty string.
        ASSERT_FALSE(s.empty());
        // rfind with position 0 looks at the start alone, so this asks whether the statement
        // begins with these words. The match is by case, and the generated triggers are written in
        // lower case.
        if (s.rfind("create trigger", 0) == 0) {
            ++triggers;
            EXPECT_EQ(s.substr(s.size() - 4), "end;");
        } else {
            // Searches the whole statement, not just its end. The blank is checked too, since
            // other brands close the L-5 field's statement with "; " and cutting off the semicolon
            // alone would leave it.
            EXPECT_EQ(s.find(';'), std::string::npos);
            EXPECT_NE(s.back(), ' ');
        }
    }
    // One trigger for Main and one for the log table. The count also proves that the trigger
    // branch was really taken.
    EXPECT_EQ(triggers, 2);
}

// The names cover a second statement, a blank, a leading digit, an empty name and the closing
// quote of each quoting style. All are refused in every dialect, not just in the one whose quote
// they contain. Each is tried as a table's name, as an added column and as a column of a new
// table, because a name enters the text by each of these ways.
TEST(Dialects, NamesAndWidthsFromOutsideNeverReachAStatement) {
    const std::vector<std::string> bad = {"Main; DROP TABLE x", "a b", "2010_Sales", "", "x\"y", "x`y", "x]y"};
    for (Dialect d : {Dialect::Jet, Dialect::SQLite, Dialect::Oracle, Dialect::SqlServer, Dialect::MySQL}) {
        for (const std::string& name : bad) {
            EXPECT_THROW(console::CreateTableStatements(d, name, {}), console::BadName) << name;
            EXPECT_THROW(console::AddColumnStatement(d, "T", {name, "I", "0"}), console::BadName) << name;
            EXPECT_THROW(console::CreateTableStatements(d, "T", {{name, "I", "0"}}), console::BadName) << name;
        }
        // A width is text too and lands between the parentheses of the type, so it is held to the
        // same rule as a name. For a sized text an empty width is refused as well, since it would
        // leave the type without its size.
        EXPECT_THROW(console::AddColumnStatement(d, "T", {"N", "L", "10); DROP TABLE T; --"}), console::BadName);
        EXPECT_THROW(console::CreateTableStatements(d, "T", {{"N", "L", ""}}), console::BadName);
    }
    // A leading underscore is allowed, so a name that starts with a digit can be made valid by
    // putting one in front.
    EXPECT_EQ(console::SqlName(Dialect::MySQL, "_2010"), "`_2010`");
}

// Code and width are what the form asks for, letter and size what the column has. A text changes
// when the two sizes differ, 30 against 20; the other types go by the letter alone. The code is
// compared as it stands, so "l" and "L-5" differ from L and ask for a change even when the sizes
// agree.
TEST(Dialects, WhenAColumnMustChange) {
    struct Case {
        const char* code;
        const char* letter;
        long width, size;
        bool change;
    };
    const Case cases[] = {
        {"0", "I", 0, 0, false},     // system fields never change
        {"L", "L", 30, 30, false},   {"L", "L", 30, 20, true}, {"l", "L", 30, 30, true},
        {"L-5", "L", 255, 255, true}, {"I", "L", 0, 10, true}, {"I", "I", 0, 0, false},
        {"D", "D", 0, 0, false},     {"D", "I", 0, 0, true},   {"U", "U", 0, 0, false},
        {"C", "C", 0, 0, false},     {"C", "D", 0, 0, true},
    };
    // The message gives the case as "L on L 30/20", the form's code and the column's letter
    // followed by the two sizes.
    for (const Case& c : cases)
        EXPECT_EQ(console::ShouldChangeField(c.code, c.letter, c.width, c.size), c.change)
            << c.code << " on " << c.letter << " " << c.width << "/" << c.size;
}
