// The "SQL Functions" dialog: saving keeps the new row's own key and a failed write keeps what was
// typed, the output rules, statements built over a real MariaDB table, the test of statements on SQLite
// and MariaDB, and functions over the tables that the processor fills.
#include "ScriptsFixture.h"

#include "ProcessorRun.h"

#include "console/returnscripts/frmFunctions.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>

using namespace scriptstest;
using namespace consoletest;
namespace rs = console::scripts;

namespace {

// Drives the dialog through its widgets and looks at the results in two places: the workflow
// database through Stored, and the target database through TargetRows. The dialog belongs to the
// fixture, and a test has to call Open before it touches a box.
class Functions : public ScriptsTest {
protected:
    static void SetUpTestSuite() {
        // The flag is set before the base set-up runs so that it is in place by then. This
        // function hides the base one, which therefore has to be called by hand.
        UsesMaria() = true;
        ConfigurationsTest::SetUpTestSuite();
    }
    std::unique_ptr<rs::frmFunctions> dialog;
    void Open() {
        dialog = std::make_unique<rs::frmFunctions>();
        // The load step is called by hand before the dialog is shown, so the boxes and the list
        // are ready when a test reads them.
        dialog->Form_Load();
        dialog->show();
    }
    static void Choose(QComboBox* box, const QString& text) {
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
        // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so
        // without this line the dialog's rules for the choice would not run.
        emit box->activated(i);
    }
    // Runs statements on a target: the SQLite file of "Lite" or the MariaDB database of "Maria".
    void OnTarget(const char* dsn, std::initializer_list<const char*> statements) {
        ASSERT_TRUE(console::OpenTarget(dsn, "root", "", nullptr));
        QSqlQuery q(console::TargetConnection());
        for (const char* s : statements)
            ASSERT_TRUE(q.exec(s)) << s << ": " << q.lastError().text().toStdString();
        // The query lets go of its result before the shared target connection is released.
        q.finish();
        console::ReleaseTarget();
    }
    std::vector<std::string> TargetRows(const char* dsn, const char* sql) {
        std::vector<std::string> out;
        EXPECT_TRUE(console::OpenTarget(dsn, "root", "", nullptr));
        {
            // The inner block ends the query's life before ReleaseTarget takes the connection
            // away.
            QSqlQuery q(console::TargetConnection());
            EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
            while (q.next())
                out.push_back(q.value(0).toString().toStdString() + "|" + q.value(1).toString().toStdString());
        }
        console::ReleaseTarget();
        return out;
    }
    // The boxes a Save needs, filled by hand.
    void Fill(const QString& name) {
        // Unlike Choose, setEditText sends no activated signal. The boxes therefore take these
        // values without the rules of a choice running, and the values need not be in the lists.
        dialog->txtName->setText(name);
        dialog->cboDSNList->setEditText("Lite");
        dialog->cboBrand->setEditText("SQLite");
        dialog->txtSQL->setPlainText("SELECT * FROM T ;");
        dialog->cboOutput->setEditText("No Output");
        dialog->cboOutputFormat->setEditText("None");
        dialog->cboSaveAsFile->setEditText("No");
        dialog->cboDatabaseTables->setEditText("T");
        dialog->cboUseFieldNames->setEditText("No");
        dialog->cboTemplate->setEditText("SELECT");
    }
};

} // namespace

TEST_F(Functions, SaveSelectsTheNewRowAndAFailedWriteKeepsWhatWasTyped) {
    // The new row is found by its own key, whatever order the rows are read in.
    OnTarget("Lite", {"DROP TABLE IF EXISTS T", "CREATE TABLE T (ID INTEGER)"});
    // Zeta is stored first but has the higher key, so the order of insertion differs from the
    // order by key and by name. Alpha comes first in both of the latter.
    for (auto [id, name] : {std::pair{90, "Zeta"}, {7, "Alpha"}})
        Insert("INSERT INTO functions (FunctionID, FunctionName, Driver, Brand, DatabaseTable) "
               "VALUES (?, ?, 'Lite', 'SQLite', 'T')",
               {id, QString(name)});
    Open();
    EXPECT_EQ(dialog->SystemState(), "browse");
    EXPECT_EQ(dialog->txtName->text(), "Alpha");
    dialog->bttnAdd->click();
    EXPECT_EQ(dialog->txtName->text(), "");
    Fill("Count");
    dialog->bttnSave->click();
    EXPECT_EQ(dialog->SystemState(), "browse");
    ASSERT_TRUE(dialog->LstFunctions->currentItem());
    EXPECT_EQ(dialog->LstFunctions->currentItem()->text(), "Count");
    // The list entry carries its key as user data. The largest key was 90, so the new row gets 91.
    EXPECT_EQ(dialog->LstFunctions->currentItem()->data(Qt::UserRole).toLongLong(), 91);
    EXPECT_EQ(Stored("SELECT FunctionName, Driver, Brand, SQLText, Output, OutputFormat, SaveAsFile, DatabaseTable, "
                     "UseFieldNames, SQLType FROM functions WHERE FunctionID = 91"),
              std::vector<std::string>{"Count|Lite|SQLite|SELECT * FROM T ;|No Output|None|No|T|No|SELECT"});
    // A write the database refuses stays in the add state with the boxes as typed.
    console::RunWorkflow("CREATE TRIGGER refuse BEFORE INSERT ON functions BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    // From here the trigger aborts each insert into functions, so the next Save gets through its
    // checks and fails in the write itself.
    dialog->bttnAdd->click();
    Fill("Second");
    {
        // The answer has to be queued before the click, because the message is raised and answered
        // while the click is still running.
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        dialog->bttnSave->click();
        EXPECT_EQ(script.asked()[0].title, "Error in bttnSave_Click");
    }
    EXPECT_EQ(dialog->SystemState(), "add");
    EXPECT_EQ(dialog->txtName->text(), "Second");
    EXPECT_EQ(dialog->txtSQL->toPlainText(), "SELECT * FROM T ;");
    // Alpha, Zeta and Count: the refused row has left nothing behind.
    EXPECT_EQ(Stored("SELECT count(*) FROM functions"), std::vector<std::string>{"3"});
    // A failing check shows its message and writes nothing.
    dialog->txtName->clear();
    {
        // The trigger is still in place, so seeing the message about the name, rather than the
        // database's error, shows that the check comes before the write.
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        dialog->bttnSave->click();
        EXPECT_EQ(script.asked()[0].text, "Please complete the Function Name field.");
    }
    // Delete of the first entry shows the one after it.
    dialog->LstFunctions->setCurrentRow(0);
    // Setting the row is not a click, so the handler is called directly. It also leads out of the
    // add state that the refused saves left behind.
    dialog->LstFunctions_Click();
    EXPECT_EQ(dialog->SystemState(), "browse");
    dialog->bttnDelete->click();
    EXPECT_EQ(dialog->txtName->text(), "Zeta");
    EXPECT_EQ(Stored("SELECT FunctionName FROM functions ORDER BY FunctionID"),
              (std::vector<std::string>{"Zeta", "Count"}));
}

namespace {

// What one output choice must leave in the boxes that depend on it: the full entry lists, the
// entry selected in each, and the choice for field names.
struct OutputRule {
    const char* output;
    QStringList formatList;
    const char* format;
    QStringList fileList;
    const char* file;
    const char* useNames;
};

// The order of the rows matters, since they are applied to the same dialog in turn. Table follows
// outputs with a single fixed entry, so entries left over from before would show, and the empty
// choice at the end must clear the lists that Table filled. Only Table leaves the user something
// to pick, and so starts with nothing selected.
const OutputRule kOutputs[] = {
    {"No Output", {"None"}, "None", {"No"}, "No", "No"},
    {"First Field", {"Text String"}, "Text String", {"No"}, "No", "No"},
    {"Record Count", {"Number"}, "Number", {"No"}, "No", "No"},
    {"Table", {"", "Comma-Delimited Table", "Tab-Delimited Table", "XML Table", "HTML Table"}, "", {"Yes", "No"}, "", ""},
    {"", {}, "", {}, "", ""},
};

} // namespace

TEST_F(Functions, OutputAndChoiceRules) {
    Open();
    dialog->bttnAdd->click();
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        Choose(dialog->cboOutput, "Table");
        EXPECT_EQ(script.asked()[0].text, "Please complete the SQL Statement field.");
        // Choose had already put Table in the box, so the empty text shows that the refused choice
        // was taken back.
        EXPECT_EQ(dialog->cboOutput->currentText(), "");
    }
    // Any statement will do here; it only has to get past the check that stopped the choice above.
    dialog->txtSQL->setPlainText("SELECT 1;");
    for (const OutputRule& r : kOutputs) {
        SCOPED_TRACE(r.output);
        Choose(dialog->cboOutput, r.output);
        QStringList formats, files;
        for (int i = 0; i < dialog->cboOutputFormat->count(); ++i)
            formats << dialog->cboOutputFormat->itemText(i);
        for (int i = 0; i < dialog->cboSaveAsFile->count(); ++i)
            files << dialog->cboSaveAsFile->itemText(i);
        EXPECT_EQ(formats, r.formatList);
        EXPECT_EQ(dialog->cboOutputFormat->currentText(), r.format);
        EXPECT_EQ(files, r.fileList);
        EXPECT_EQ(dialog->cboSaveAsFile->currentText(), r.file);
        EXPECT_EQ(dialog->cboUseFieldNames->currentText(), r.useNames);
    }
    // The brand's refusals, in their order.
    const std::tuple<const char*, const char*, const char*, const char*> brands[] = {
        {"", "", "Oracle", "Please complete the ODBC field."},
        {"Maria", "", "MySQL", "Please complete the User ID field."},
        {"Maria", "root", "SQL Server", "Please complete the PWD field."},
    };
    // Each row gives one more of the values the check asks for, which brings the next refusal into
    // view: no data source, then no user, then no password. The brand is cleared after each, so it
    // must be chosen again once the missing box is filled.
    for (const auto& [dsn, user, brand, message] : brands) {
        dialog->cboDSNList->setEditText(dsn);
        dialog->txtUID->setText(user);
        dialog->txtPWD->clear();
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        Choose(dialog->cboBrand, brand);
        EXPECT_EQ(script.asked()[0].text, message);
        EXPECT_EQ(dialog->cboBrand->currentText(), "");
    }
}

TEST_F(Functions, ASelectBuiltOverAMariaDbTablePassesItsTestAndIsChosen) {
    OnTarget("Maria", {"CREATE TABLE orders (ID INT, Name VARCHAR(30), Age INT)", "INSERT INTO orders VALUES (1, 'Ann', 40)"});
    for (auto [field, column, type] : {std::tuple{"Age", "Age", "I"}, {"FullName", "Name", "L"}, {"Num", "ID", "I"}})
        Insert("INSERT INTO FormDatabaseMatch (ConfigurationID, FormTableName, FormFieldName, FormRow, DB_Table, "
               "DB_FieldName, DB_FieldType) VALUES (?, 'Main', ?, 0, 'orders', ?, ?)",
               {V(config), QString(field), QString(column), QString(type)});
    Open();
    dialog->bttnAdd->click();
    dialog->txtName->setText("Older customers");
    // Source, user and password come before the brand, because choosing the brand is refused while
    // one of them is missing for MySQL.
    Choose(dialog->cboDSNList, "Maria");
    dialog->txtUID->setText("root");
    dialog->txtPWD->setText(MariaRootPassword());
    Choose(dialog->cboBrand, "MySQL");
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        // The table names are fetched on request; orders can be chosen only after this entry has
        // filled the list.
        Choose(dialog->cboDatabaseTables, "<LIST TABLES>");
        EXPECT_EQ(script.asked()[0].title, "Your list is ready.");
    }
    Choose(dialog->cboDatabaseTables, "orders");
    Choose(dialog->cboTemplate, "SELECT");
    EXPECT_EQ(dialog->SQLTab->currentIndex(), 1);
    ASSERT_EQ(dialog->chkDataFields->count(), 3);
    // The columns are listed in table order, ID, Name, Age, so item 1 is Name and the statement
    // selects that column alone.
    dialog->chkDataFields->item(1)->setCheckState(Qt::Checked);
    dialog->cmdGoToParams->click();
    EXPECT_EQ(dialog->lblParams->text(), "ADD PARAMETERS FOR THE WHERE CLAUSE");
    EXPECT_EQ(dialog->cboFormFields->itemText(0), "fn:sw_Form_ID");
    Choose(dialog->cboFields, "Age");
    Choose(dialog->cboOperators, "is greater than");
    // 30 is not an entry of the value list, so it stays a literal, while FullName.0 in the second
    // line is one and becomes a reference.
    dialog->cboFormFields->setEditText("30");
    Choose(dialog->cboLineEnd, "AND");
    dialog->cmdSaveLine->click();
    Choose(dialog->cboFields, "Name");
    Choose(dialog->cboOperators, "must contain");
    Choose(dialog->cboFormFields, "FullName.0");
    Choose(dialog->cboLineEnd, "END");
    dialog->cmdSaveLine->click();
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::No); // the line is saved already
        dialog->cmdGoToNextFromParams->click();
        EXPECT_EQ(script.asked()[0].text, "Do you want to save first?");
    }
    EXPECT_EQ(dialog->SQLTab->currentIndex(), 0);
    // Age is a number column, so 30 stands bare. Name is text under "must contain", so its
    // reference gets both quotes and percent signs. AND from the first line joins the two, and END
    // closes the last without a word.
    EXPECT_EQ(dialog->txtSQL->toPlainText(), "SELECT Name FROM orders  WHERE Age > 30 AND Name Like '%[{FullName.0}]%';");
    {
        // One answer is enough: a query changes nothing, so no warning comes before the result.
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        dialog->cmdTestSQL->click();
        EXPECT_EQ(script.asked()[0].title, "Test Passed");
        EXPECT_EQ(script.asked()[0].text, "The command was tested against the database and returned no errors");
    }
    // Choosing the output also fills the format, which is why Text String is among the stored
    // values below although no step selects it.
    Choose(dialog->cboOutput, "First Field");
    dialog->bttnSave->click();
    EXPECT_EQ(dialog->SystemState(), "browse");
    // A known value beforehand proves that the name found after closing was put there by the Close
    // button.
    console::DialogResult = "before";
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::Yes);
        dialog->bttnClose->click();
        EXPECT_EQ(script.asked()[0].text, "Use selected item?");
    }
    EXPECT_EQ(console::DialogResult, "Older customers");
    EXPECT_EQ(Stored("SELECT Driver, UserID, Brand, DatabaseTable, Output, OutputFormat FROM functions"),
              std::vector<std::string>{"Maria|root|MySQL|orders|First Field|Text String"});
}

TEST_F(Functions, AnUpdateBuiltFromValueLinesQuotesByColumnType) {
    OnTarget("Lite", {"CREATE TABLE T (ID INTEGER, Name TEXT, Age INTEGER)"});
    // The form fields have the same names as the columns, so Age.0 below names a form field and
    // Age the column it is written to.
    for (auto [column, type] : {std::pair{"Age", "I"}, {"Name", "L"}, {"ID", "I"}})
        Insert("INSERT INTO FormDatabaseMatch (ConfigurationID, FormTableName, FormFieldName, FormRow, DB_Table, "
               "DB_FieldName, DB_FieldType) VALUES (?, 'Main', ?, 0, 'T', ?, ?)",
               {V(config), QString(column), QString(column), QString(type)});
    Open();
    dialog->bttnAdd->click();
    dialog->txtName->setText("Rename");
    Choose(dialog->cboDSNList, "Lite");
    Choose(dialog->cboBrand, "SQLite");
    // The name is typed rather than chosen, so no table list has to be fetched first.
    dialog->cboDatabaseTables->setEditText("T");
    Choose(dialog->cboTemplate, "UPDATE");
    EXPECT_EQ(dialog->lblParams->text(), "SELECT FIELDS TO UPDATE");
    // Value lines are always joined by commas, so there is no line word to choose; the helper
    // below gets a null end for them.
    EXPECT_TRUE(dialog->cboLineEnd->isHidden());
    // Enters one line as a user would: start a new one, fill its three boxes and save it. The line
    // word is chosen only when one is given.
    auto line = [&](const char* column, const char* op, const char* value, const char* end) {
        dialog->cmdNewLine->click();
        Choose(dialog->cboFields, column);
        Choose(dialog->cboOperators, op);
        dialog->cboFormFields->setEditText(value);
        if (end)
            Choose(dialog->cboLineEnd, end);
        dialog->cmdSaveLine->click();
    };
    // The question about saving first is answered No because each line has been saved already; the
    // lines still reach the statement.
    auto next = [&] {
        common::DialogScript script;
        script.answer(common::MsgAnswer::No);
        dialog->cmdGoToNextFromParams->click();
    };
    line("Name", "equals", "O'Neil", nullptr);
    line("Age", "equals", "Age.0", nullptr);
    // The reference is made when the line is saved, so the list already shows the wrapped form in
    // its value column.
    EXPECT_EQ(dialog->lvSQL->topLevelItem(1)->text(2), "[{Age.0}]");
    // For an UPDATE the same page serves twice. This first step takes the value lines as the SET
    // list and empties the grid for the conditions; the second one, further down, writes the
    // statement.
    next();
    EXPECT_EQ(dialog->lblParams->text(), "ADD PARAMETERS FOR THE WHERE CLAUSE");
    EXPECT_EQ(dialog->lvSQL->topLevelItemCount(), 0);
    line("ID", "equals", "7", "END");
    next();
    // The apostrophe in O'Neil is doubled inside its quotes, the reference for the number column
    // Age stays bare, and the condition on ID ends up in the parentheses of an UPDATE.
    EXPECT_EQ(dialog->txtSQL->toPlainText(), "UPDATE T SET Name = 'O''Neil' ,  Age = [{Age.0}]  WHERE (ID = 7);");
}

namespace {

struct Target {
    const char* dsn;
    const char* brand;
};

// Runs the same steps on SQLite and MariaDB. Ready fills the boxes for the current target, and
// Test presses the button with the answers prepared in advance.
class StatementTest : public Functions, public ::testing::WithParamInterface<Target> {
protected:
    // The boxes are filled without a choice being made, so the brand's checks on user and password
    // do not run here.
    void Ready(const char* sql) {
        dialog->cboDSNList->setEditText(GetParam().dsn);
        dialog->txtUID->setText("root");
        dialog->cboBrand->setEditText(GetParam().brand);
        dialog->cboDatabaseTables->setEditText("T");
        dialog->txtSQL->setPlainText(sql);
    }
    std::vector<common::DialogRequest> Test(std::initializer_list<common::MsgAnswer> answers) {
        common::DialogScript script;
        for (auto a : answers)
            script.answer(a);
        dialog->cmdTestSQL->click();
        // Nothing may be left over: a message that fails to appear would leave its answer unused
        // and be noticed here, even if the caller looks only at the messages that did come.
        EXPECT_EQ(script.pending(), 0u);
        return script.asked();
    }
};

} // namespace

TEST_P(StatementTest, ChangesAreAskedForAndErrorsReported) {
    // Any table T from an earlier test is dropped first, so both targets start from the same two
    // rows.
    OnTarget(GetParam().dsn, {"DROP TABLE IF EXISTS T", "CREATE TABLE T (ID INT, Name VARCHAR(20))",
                              "INSERT INTO T VALUES (1, 'a')", "INSERT INTO T VALUES (2, 'b')"});
    Open();
    dialog->bttnAdd->click(); // the test button works while a function is edited
    const std::vector<std::string> both{"1|a", "2|b"};
    // A delete inside which a query stands is still a change: asked first, No leaves every row.
    Ready("DELETE FROM T WHERE ID IN (SELECT ID FROM T)");
    auto asked = Test({common::MsgAnswer::No});
    // A single message means that No ended the test there: no result is reported because nothing
    // was run.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "WARNING");
    EXPECT_EQ(asked[0].text, "Data in your table, T, might be changed. Are you sure you want to do this?");
    EXPECT_EQ(TargetRows(GetParam().dsn, "SELECT ID, Name FROM T ORDER BY ID"), both);
    // References get stand-in values: this update names no row.
    Ready("UPDATE T SET Name = '[{Name.0}]' WHERE ID = [{ID.0}];");
    asked = Test({common::MsgAnswer::Yes, common::MsgAnswer::OK});
    EXPECT_EQ(asked[1].title, "Test Passed");
    EXPECT_EQ(TargetRows(GetParam().dsn, "SELECT ID, Name FROM T ORDER BY ID"), both);
    // A query on a missing table fails with the database's words.
    Ready("SELECT * FROM Missing;");
    asked = Test({common::MsgAnswer::OK});
    EXPECT_EQ(asked[0].title, "Test Failed");
    // Only the opening is compared, because the error text itself differs between the two
    // databases.
    EXPECT_TRUE(asked[0].text.startsWith("The command was tested against the database and returned the following error: \r\n\r\n"));
    // The fixed opening is 82 characters long, so more than 90 means that words from the database
    // follow it.
    EXPECT_GT(asked[0].text.size(), 90);
    // A failed test must not leave the target connection open.
    EXPECT_FALSE(console::TargetConnection().isOpen());
    // A delete answered Yes removes the rows and asks to check the table.
    Ready("DELETE FROM T;");
    asked = Test({common::MsgAnswer::Yes, common::MsgAnswer::OK});
    EXPECT_EQ(asked[1].text, "The command was tested against the database and returned no errors\r\n\r\n"
                             "Please check your table, T, because changes might have been made.");
    // The rows are really gone: once the warning is answered Yes, the test runs the statement for
    // good rather than undoing it.
    EXPECT_TRUE(TargetRows(GetParam().dsn, "SELECT ID, Name FROM T").empty());
    // Refused before any connection.
    Ready("");
    // Just one answer is queued, so the refusal of an empty statement takes the place of the
    // warning that a change would bring.
    asked = Test({common::MsgAnswer::OK});
    EXPECT_EQ(asked[0].text, "First you must enter a SQL statement.");
    // Now the statement is a valid query and the missing data source alone makes the test fail.
    dialog->cboDSNList->setEditText("");
    dialog->txtSQL->setPlainText("SELECT 1");
    asked = Test({common::MsgAnswer::OK});
    EXPECT_EQ(asked[0].title, "Test Failed");
}

// The source name becomes the end of the test's name, so a failure shows at once whether Lite or
// Maria was the target.
INSTANTIATE_TEST_SUITE_P(Targets, StatementTest,
                         ::testing::Values(Target{"Lite", "SQLite"}, Target{"Maria", "MySQL"}),
                         [](const auto& info) { return std::string(info.param.dsn); });

TEST_F(Functions, FunctionsOverTheProcessorsTables) {
    const std::string folder = shared() + "/processor/";
    QDir().mkpath(QString::fromStdString(folder));
    // A database left by an earlier run would add its own rows to the two expected at the end.
    QFile::remove(QString::fromStdString(folder + "Survey.db"));
    testdocs::DocumentPlan plan;
    plan.workflow = "Survey";
    plan.databaseName = "Survey";
    plan.pages = {testdocs::PageText(testdocs::TextBox(1, "Title", "main", "Ann"))};
    StoreReturned(plan, folder, folder + "one.kwf", "GUID-1");
    // The plan keeps its workflow and database name, and only the page changes, so both documents
    // land in the same table as two rows told apart by their identifiers.
    plan.pages = {testdocs::PageText(testdocs::TextBox(1, "Title", "main", "Bob"))};
    StoreReturned(plan, folder, folder + "two.kwf", "GUID-2");
    Open();
    dialog->bttnAdd->click();
    dialog->txtName->setText("Retitle");
    Choose(dialog->cboDSNList, "Returned");
    Choose(dialog->cboBrand, "SQLite");
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        Choose(dialog->cboDatabaseTables, "<LIST TABLES>");
    }
    ASSERT_GE(dialog->cboDatabaseTables->findText("Survey_main"), 0);
    // SQLite keeps tables of its own under the sqlite_ prefix, and those must not be offered for a
    // function.
    for (int i = 0; i < dialog->cboDatabaseTables->count(); ++i)
        EXPECT_FALSE(dialog->cboDatabaseTables->itemText(i).startsWith("sqlite_"));
    Choose(dialog->cboDatabaseTables, "Survey_main");
    Choose(dialog->cboTemplate, "SELECT");
    // No column was ticked, so the statement selects * instead of a list of names.
    dialog->cmdGoToParams->click();
    Choose(dialog->cboFields, "Title");
    Choose(dialog->cboOperators, "equals");
    dialog->cboFormFields->setEditText("Bob");
    Choose(dialog->cboLineEnd, "END");
    {
        common::DialogScript script;
        // The answers are used in the order of the messages: No to saving first, OK twice for the
        // type lookup of the opening and closing delimiter, and OK for the test result.
        script.answer(common::MsgAnswer::No).answer(common::MsgAnswer::OK).answer(common::MsgAnswer::OK)
            .answer(common::MsgAnswer::OK);
        dialog->cmdSaveLine->click();
        dialog->cmdGoToNextFromParams->click();
        // Even without a mapping the value is quoted, as text.
        EXPECT_EQ(dialog->txtSQL->toPlainText(), "SELECT * FROM Survey_main  WHERE Title = 'Bob';");
        dialog->cmdTestSQL->click();
        // the column has no mapping: the core's type lookup says so once for each side
        ASSERT_EQ(script.asked().size(), 4u);
        EXPECT_EQ(script.asked()[1].title, "GetMergeLiteral");
        EXPECT_EQ(script.asked()[3].title, "Test Passed");
    }
    // The identifier given when the document was stored is found in sw_Form_ID, so this statement
    // reaches Bob's row alone.
    dialog->txtSQL->setPlainText("UPDATE Survey_main SET Title = 'Robert' WHERE sw_Form_ID = 'GUID-2';");
    {
        common::DialogScript script;
        // An update is a change, so Yes to the warning comes before OK to the result.
        script.answer(common::MsgAnswer::Yes).answer(common::MsgAnswer::OK);
        dialog->cmdTestSQL->click();
        EXPECT_EQ(script.asked()[1].title, "Test Passed");
    }
    EXPECT_EQ(TargetRows("Returned", "SELECT sw_Form_ID, Title FROM Survey_main ORDER BY sw_Form_ID"),
              (std::vector<std::string>{"GUID-1|Ann", "GUID-2|Robert"}));
}
