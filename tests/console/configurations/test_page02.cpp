// Page 2: the save's refusals in their order, CLOSE with a refused save, a form chosen from the
// Templates folder itself, Delete with everything that hangs from a configuration, and a save that
// the workflow database cannot take.
#include "ConfigurationsFixture.h"

#include "tests/support/SmallDisk.h"

#include "common/crypto/Crypto.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QSqlQuery>
#include <filesystem>
#include <functional>

using namespace consoletest;
using common::MsgAnswer;
using Page2 = console::configs::frmPage02;

namespace {

// The table name is pasted into the statement because SQL cannot bind an identifier, so callers
// pass literals. next() has to run before value(0), as a fresh query stands before its first row.
long long Count(const char* table) {
    QSqlQuery q = console::RunWorkflow(QString("SELECT COUNT(*) FROM %1").arg(table));
    q.next();
    return q.value(0).toLongLong();
}

class Page2Test : public ConfigurationsTest {
protected:
    // Writes the given bytes as survey.kwf, opens page 2 and fills it in with that form and data
    // source. Every call uses the same file name, so a loop can run one form after another. Null
    // comes back when the page did not open, which is why each caller asserts on the pointer
    // before using it.
    Page2* Filled(const std::string& formBytes, const std::string& dsn = "Lite") {
        const std::string form = tmp.str() + "/survey.kwf";
        testdocs::Write(form, formBytes);
        Page2* p = OpenPage2();
        if (p)
            FillNewConfiguration(p, form, dsn);
        return p;
    }
};

// The survey's one text box in a form of protection level 2 whose header holds the hash of "Form pw".
std::string ProtectedForm() {
    // No body password is set here, unlike the sealed form built in the protected save test, so
    // the two helpers cover different kinds of protection.
    testdocs::DocumentPlan plan;
    plan.workflow = "Survey";
    plan.level = 2;
    plan.headerPassword = common::HashPassword("Form pw");
    plan.pages = {testdocs::PageText(testdocs::TextBox(1, "FullName", "Main", "", "L", "0", "30"))};
    return testdocs::Document(plan);
}

// The question is answered Yes before the text goes in. An empty password therefore gives a form
// declared as protected with nothing typed, which is what the "no form password" case needs.
void FormPassword(Page2* p, const char* password) {
    p->cboDocHasPassword->setCurrentText("Yes");
    p->txtDocPassword->setText(password);
}

struct Refusal {
    // More than a label for the trace: the loop compares it with "2 form file" to decide whether
    // the Next button should be off, so that text must change in both places.
    const char* step;
    std::string form;                   // the form's bytes; empty: the survey form
    // May be empty (nullptr in the table) when the form's own bytes cause the refusal.
    std::function<void(Page2*)> change; // what the user left wrong
    // The count must be exact, since the loop checks that no answer is left over at the end.
    std::vector<MsgAnswer> answers;     // every box the chain shows, in order
    const char* title;                  // the title of the last box
    const char* text;                   // a part of its text
};

} // namespace

TEST_F(Page2Test, EverySaveRefusalShowsItsBoxAndWritesNothing) {
    // Each case starts from a page that would save and spoils one thing, so the checks ahead of
    // the one under test pass. Some forms carry a near miss as well: "_2010" stands beside
    // "2010_Sales", and the expected text runs straight from "2010_Sales" into the next sentence,
    // so listing "_2010" too would fail the case.
    const std::vector<Refusal> cases = {
        {"2 form file", {}, [](Page2* p) { p->txtFormUsed->setText("missing.kwf"); }, {MsgAnswer::OK}, "Not so fast . . .",
         "The selected form was not found."},
        {"3 brand", {}, [](Page2* p) { p->cboDatabaseBrand->setCurrentText(""); }, {MsgAnswer::OK}, "Section incomplete.",
         "Sorry. If you pick an ODBC driver, then you must pick a brand."},
        {"4 name", {}, [](Page2* p) { p->txtConfigName->setText(""); }, {MsgAnswer::OK}, "Section incomplete.",
         "Sorry. You must complete the Configuration Name field."},
        {"5 form", {}, [](Page2* p) { p->txtFormUsed->setText(""); }, {MsgAnswer::OK}, "Section incomplete.",
         "Sorry. You must identify the form you want to use."},
        {"6 password question", {}, [](Page2* p) { p->cboDocHasPassword->setCurrentText(""); }, {MsgAnswer::OK},
         "Section incomplete.", "Sorry. You must stipulate whether this document has a password."},
        {"7 data source", {}, [](Page2* p) { p->cboDSNList->setCurrentText("(None)"); }, {MsgAnswer::OK},
         "ODBC Driver Selection Required", "You must complete the DSN field.\r\nAny scripting"},
        {"8 Oracle logon", {}, [](Page2* p) { p->cboDatabaseBrand->setCurrentText("Oracle"); }, {MsgAnswer::OK},
         "Not so fast...", "Oracle always requires a username and password for its ODBC connection."},
        {"9 SQL Server logon", {}, [](Page2* p) { p->cboDatabaseBrand->setCurrentText("SQL Server"); }, {MsgAnswer::OK},
         "Not so fast...", "The Routewright System must always use the username/password logon protocol"},
        {"10 connection", {}, [](Page2* p) { p->cboDSNList->setCurrentText("Nowhere"); }, {MsgAnswer::OK, MsgAnswer::OK},
         "Database Connecion Failed.", "Please verify that your login and password are correct."},
        {"12 personal folder", {}, [](Page2* p) { p->cboDSNList->setCurrentText("Personal"); }, {MsgAnswer::OK},
         "Access ODBC DSN Adjustment Needed...", "The IIS service cannot read files there."},
        {"13 no form password", ProtectedForm(), [](Page2* p) { FormPassword(p, ""); }, {MsgAnswer::OK}, "Routewright",
         "You need a password."},
        {"13 wrong form password", ProtectedForm(), [](Page2* p) { FormPassword(p, "Form px"); }, {MsgAnswer::OK},
         "Routewright", "The password does not open this form."},
        {"14 no fields", SimpleForm({}), nullptr, {MsgAnswer::No}, "Form check",
         "The form which you have selected has no fields."},
        {"16 table characters", SimpleForm({{"Alpha", "My Table", "L"}}), nullptr, {MsgAnswer::OK},
         "Table Name Problem in Form",
         "My Table,My Table,My Table,My Table,My Table\r\n\r\nPlease adjust the table name"},
        {"17 field characters", SimpleForm({{"Bad-Name", "Main", "L"}}), nullptr, {MsgAnswer::OK},
         "Field Name Problem in Form", "characters:\r\n\r\nBad-Name\r\n\r\n"},
        {"18 Oracle lengths", SimpleForm({{"Alpha", "A_table_name_of_25_chars_", "L"}, {std::string(31, 'f'), "Main", "L"}}),
         [](Page2* p) {
             // Oracle without a logon is already refused in case 8, so a user name and password
             // are needed to get as far as the name lengths. The table name has 25 characters and
             // the field name 31. Two boxes are expected, and the last one speaks of the fields.
             p->cboDatabaseBrand->setCurrentText("Oracle");
             p->txtUID->setText("scott");
             p->txtPWD->setText("tiger");
         },
         {MsgAnswer::OK, MsgAnswer::OK}, "Stop! The original form needs changes.",
         "The following field names are too long"},
        {"19 reserved field", SimpleForm({{"Date", "Main", "L"}, {"Dated", "Main", "L"}}), nullptr, {MsgAnswer::OK},
         "Field Naming Problem", "The following fields have names that will cause problems\r\nwhen used in a database: Date\r\n"},
        {"20 reserved table", SimpleForm({{"Alpha", "Order", "L"}}), nullptr, {MsgAnswer::OK}, "Field Naming Problem",
         "The following tables have names that will cause problems\r\nwhen used in a database: Order\r\n"},
        {"21 leading digit", SimpleForm({{"Alpha", "2010_Sales", "L"}, {"Beta", "_2010", "L"}}), nullptr, {MsgAnswer::OK},
         "Field Naming Problem", "when used in a database: 2010_Sales\r\n\r\nTables cannot begin with numeric characters."},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.step);
        Page2* p = Filled(c.form.empty() ? SurveyForm() : c.form);
        ASSERT_NE(p, nullptr);
        // Calling an empty std::function throws, so cases without a change are skipped here.
        if (c.change)
            c.change(p);
        common::DialogScript script;
        for (MsgAnswer a : c.answers)
            script.answer(a);
        EXPECT_FALSE(p->cmdConfigSave_Click());
        // Stops the test before back() is called on an empty list, which would be undefined.
        ASSERT_FALSE(script.asked().empty());
        EXPECT_EQ(script.asked().back().title.toStdString(), c.title);
        // Only a part of the text is compared; on failure the whole box text is printed.
        EXPECT_NE(script.asked().back().text.toStdString().find(c.text), std::string::npos)
            << script.asked().back().text.toStdString();
        // A chain that stopped early, for example after one box where the case lists two, would
        // leave an answer pending.
        EXPECT_EQ(script.pending(), 0u);
        EXPECT_EQ(Count("Configurations"), 0);
        EXPECT_EQ(Count("FormDatabaseMatch"), 0);
        EXPECT_EQ(p->ConfigMode, "add"); // the page keeps its mode and its values
        // Only the missing form leaves the navigation bar off.
        EXPECT_EQ(p->bttnNext->isEnabled(), std::string(c.step) != "2 form file");
        // The page is left before the next round, so that Filled opens page 2 again in place of
        // reusing one spoiled by this case.
        console::modContainer::GoPriorPage(p);
        Flush();
    }
}

TEST_F(Page2Test, ASaveReadsAProtectedFormWithThePasswordTypedForIt) {
    // This form is protected through a marker and a password on its body, while ProtectedForm
    // carries a level and a hash in its header. The loop takes both through the same save.
    testdocs::DocumentPlan sealed;
    sealed.workflow = "Survey";
    sealed.passwordMarker = true;
    sealed.bodyPassword = "Form pw";
    sealed.pages = {testdocs::PageText(testdocs::TextBox(1, "FullName", "Main", "", "L", "0", "30"))};
    for (const std::string& form : {testdocs::Document(sealed), ProtectedForm()}) {
        Page2* p = Filled(form);
        ASSERT_NE(p, nullptr);
        FormPassword(p, "Form pw");
        common::DialogScript script;
        std::vector<std::string> shown;
        // No answer is scripted because no box is expected. Collecting the texts means that a
        // failure prints what the save complained about.
        script.onUnanswered = [&shown](const common::DialogRequest& r) { shown.push_back(r.text.toStdString()); };
        ASSERT_TRUE(p->cmdConfigSave_Click());
        EXPECT_EQ(shown, std::vector<std::string>{});
        // The save is expected to have made its new configuration the current one, so the ID is
        // read only after it returns.
        const std::vector<std::string> rows = Rows(console::CurrentConfigID);
        // The row follows from the text box in the plan: table Main, field FullName, type L, then
        // 30 and 0, which the plan gives in the opposite order.
        EXPECT_NE(std::find(rows.begin(), rows.end(), "Main.FullName.L.30.0.P."), rows.end()) << testing::PrintToString(rows);
        // Both tables are emptied so that the second form is also stored as a new configuration.
        console::RunWorkflow("DELETE FROM FormDatabaseMatch");
        console::RunWorkflow("DELETE FROM Configurations");
        console::modContainer::GoPriorPage(p);
        Flush();
    }
}

TEST_F(Page2Test, CloseAnsweredYesStaysWhenTheSaveIsRefused) {
    Page2* p = Filled(SurveyForm());
    ASSERT_NE(p, nullptr);
    p->txtConfigName->setText("");
    // The flag is set by hand, so the question on CLOSE does not depend on whether edits made from
    // code raise it.
    p->SettingsChanged = true;
    {
        common::DialogScript script;
        // Yes answers the question whether to save, and OK dismisses the refusal for the missing
        // name.
        script.answer(MsgAnswer::Yes).answer(MsgAnswer::OK);
        p->bttnClose->click();
        EXPECT_EQ(script.pending(), 0u);
    }
    Flush();
    EXPECT_FALSE(console::ProgramEnded());
    // Comparing the pointer shows that this is the same page object and not a new one, and it also
    // guards the uses of p below.
    ASSERT_EQ(PageShown<Page2>(2), p);
    EXPECT_EQ(p->txtFormUsed->text(), "survey.kwf"); // the edits are still there
    // Once the save passes, Yes saves and ends the program.
    p->txtConfigName->setText("Survey");
    {
        common::DialogScript script;
        script.answer(MsgAnswer::Yes);
        p->bttnClose->click();
    }
    EXPECT_TRUE(console::ProgramEnded());
    EXPECT_EQ(Count("Configurations"), 1);
}

TEST_F(Page2Test, ChoosingTheTemplatesCopyItselfKeepsIt) {
    const std::string bytes = SurveyForm();
    Page2* p = Filled(bytes);
    ASSERT_NE(p, nullptr);
    common::DialogScript script;
    // The chosen path is the file in the Templates folder, so source and target of the copy are
    // one file. A copy that emptied its target first would lose the form, which the comparison
    // with the original bytes would reveal.
    script.answer(std::optional<QString>(QString::fromStdString(templates() + "survey.kwf")));
    p->cmdGetForm->click();
    EXPECT_EQ(testdocs::Read(templates() + "survey.kwf"), bytes);
    EXPECT_EQ(p->txtConfigName->text(), "Survey");
    EXPECT_EQ(testdocs::Files(templates()), std::vector<std::string>{"survey.kwf"}); // no temporary file left
    // The dialog opened beside the workflow database the person chose, not in the program's seed folder.
    ASSERT_EQ(script.asked().size(), 1u);
    // For a file dialog the recorded value is the place where it opened.
    EXPECT_EQ(script.asked()[0].value.toStdString(), server + "/Database/");
}

TEST_F(Page2Test, TypedLettersPickTheAnswerAndAClickOnTheTextOpensTheList) {
    Page2* p = Filled(SurveyForm());
    ASSERT_NE(p, nullptr);
    // The widgets must be on screen for the key presses, the clicks and the visibility checks on
    // the list to mean anything.
    p->show();
    QComboBox* password = p->cboDocHasPassword;
    password->setCurrentText({});
    QTest::keyClicks(password->lineEdit(), "N");
    EXPECT_EQ(password->currentText(), "No");
    // The field already reads "No", so the letter has to replace the whole answer and not be
    // appended to it. The lower case "y" shows that case does not matter.
    QTest::keyClicks(password->lineEdit(), "y");
    EXPECT_EQ(password->currentText(), "Yes");
    QTest::keyClicks(password->lineEdit(), "N");
    EXPECT_EQ(password->currentText(), "No");
    // The click goes to the text part of the box, not to its arrow.
    QTest::mouseClick(p->cboUseLogTable->lineEdit(), Qt::LeftButton);
    EXPECT_TRUE(p->cboUseLogTable->view()->isVisible());
    // One click on Save, with the list still open, saves.
    QTest::mouseClick(p->cmdConfigSave, Qt::LeftButton);
    EXPECT_FALSE(p->cboUseLogTable->view()->isVisible());
    EXPECT_EQ(Count("Configurations"), 1);
    EXPECT_EQ(p->ConfigMode, "browse");
}

TEST_F(Page2Test, DeleteTakesTheReturnScriptsAndLeavesTheTemplate) {
    Page2* p = Filled(SurveyForm());
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->cmdConfigSave_Click());
    // Kept in a local because CurrentConfigID moves on when the configuration is deleted.
    const long doomed = console::CurrentConfigID;
    console::RunWorkflow("INSERT INTO Configurations (ConfigName) VALUES ('Other')");
    // Worked out, not read back: the row inserted just above takes the next ID after the saved
    // one.
    const long kept = doomed + 1;
    // Hangs one return with one step, one condition, one Then action and one Else action from a
    // configuration. Each statement finds its parent as the highest ID so far, so the order of the
    // inserts matters.
    auto script = [&](long config) {
        // The cast is needed because QVariant has no constructor for a plain long.
        console::RunWorkflow("INSERT INTO Returns (ConfigReturnID, ReturnOrder) VALUES (?, 1)", {QVariant(qlonglong(config))});
        console::RunWorkflow("INSERT INTO Steps (ReturnStepID, StepOrder) VALUES ((SELECT MAX(ReturnID) FROM Returns), 1)");
        const char* step = "(SELECT MAX(StepID) FROM Steps)";
        console::RunWorkflow(QString("INSERT INTO Conditions (StepID, Subject) VALUES (%1, 'x')").arg(step));
        console::RunWorkflow(QString("INSERT INTO ThenActions (ThenStep, ThenAction) VALUES (%1, 'copy')").arg(step));
        console::RunWorkflow(QString("INSERT INTO ElseActions (ElseStep, ElseAction) VALUES (%1, 'move')").arg(step));
    };
    script(doomed);
    script(kept);
    for (int i = 0; i < p->LstConfiguration->count(); ++i)
        if (p->LstConfiguration->item(i)->text() == "Survey")
            p->LstConfiguration->setCurrentRow(i);
    p->SelectCurrentConfiguration();
    // Makes sure that Delete is aimed at the saved configuration before the button is pressed.
    ASSERT_EQ(console::CurrentConfigID, doomed);
    {
        common::DialogScript answers;
        answers.answer(MsgAnswer::Yes);
        p->cmdConfigDelete->click();
    }
    // Each of these tables held two rows, one for each configuration. A count of 0 would mean that
    // the delete reached too far, and 2 that it left something behind.
    for (const char* table : {"Returns", "Steps", "Conditions", "ThenActions", "ElseActions", "Configurations"})
        EXPECT_EQ(Count(table), 1) << table;
    // The other configuration was inserted without a mapping, so nothing may be left here.
    EXPECT_EQ(Count("FormDatabaseMatch"), 0);
    QSqlQuery left = console::RunWorkflow("SELECT ConfigReturnID FROM Returns");
    ASSERT_TRUE(left.next());
    EXPECT_EQ(left.value(0).toLongLong(), kept);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(templates() + "survey.kwf")));
    EXPECT_EQ(p->LstConfiguration->count(), 1);
    EXPECT_EQ(console::CurrentConfigID, kept); // the one entry left is selected and current
}

namespace {

// What the save met in the workflow database, and how it is taken away again.
struct Obstacle {
    const char* what;
    // put runs once the page is filled in, and remove runs before the tables are counted.
    std::function<void()> put, remove;
    const char* told; // a part of the box's text
};

} // namespace

TEST_F(Page2Test, ASaveTheWorkflowDatabaseCannotTakeLeavesItAsItWasAndSaysWhy) {
    const QString holder = "holder";
    const auto hold = [&](const char* begin) {
        // begin is captured by value because hold has returned by the time the function runs. The
        // rest can be taken by reference, as it outlives the loop.
        return [&, begin] {
            // A second named connection is needed, because a lock taken on the program's own
            // connection would not stand in its way. Qt keeps the connection registered under its
            // name, so the transaction stays open after this function returns.
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", holder);
            other.setDatabaseName(QString::fromStdString(db()));
            ASSERT_TRUE(other.open());
            ASSERT_TRUE(QSqlQuery(other).exec(begin));
        };
    };
    const auto release = [&] {
        {
            // The inner block destroys the handle before removeDatabase, which Qt requires to be
            // called with no copy of the connection in use. The false argument keeps Qt from
            // opening the connection.
            QSqlDatabase other = QSqlDatabase::database(holder, false);
            QSqlQuery(other).exec("ROLLBACK");
            other.close();
        }
        QSqlDatabase::removeDatabase(holder);
    };
    const std::vector<Obstacle> cases = {
        // The row goes in, then the mapping fails: neither may stay.
        {"the mapping refused",
         [] {
             // ABORT undoes only the statement that failed and leaves the transaction open. The
             // row already placed in Configurations disappears only if the save itself rolls back.
             console::RunWorkflow("CREATE TRIGGER refuse BEFORE INSERT ON FormDatabaseMatch "
                                  "BEGIN SELECT RAISE(ABORT, 'no room for the mapping'); END");
         },
         [] { console::RunWorkflow("DROP TRIGGER refuse"); }, "no room for the mapping"},
        // Another program holds the write lock for longer than the save waits; with an exclusive lock
        // it keeps even the save's reads out.
        {"a lock held elsewhere", hold("BEGIN IMMEDIATE"), release, "is in use by another program"},
        {"an exclusive lock held elsewhere", hold("BEGIN EXCLUSIVE"), release, "is in use by another program"},
    };
    for (const Obstacle& c : cases) {
        SCOPED_TRACE(c.what);
        Page2* p = Filled(SurveyForm());
        ASSERT_NE(p, nullptr);
        // Put in place only now, so that opening and filling the page do not run into the lock.
        c.put();
        {
            common::DialogScript script;
            script.answer(MsgAnswer::OK);
            EXPECT_FALSE(p->cmdConfigSave_Click());
            // One box and no more: the failure is told once, and the text is then taken from that
            // box.
            ASSERT_EQ(script.asked().size(), 1u);
            const std::string text = script.asked()[0].text.toStdString();
            EXPECT_NE(text.find(c.told), std::string::npos) << text;
            EXPECT_NE(text.find("The workflow database was left as it was."), std::string::npos) << text;
            EXPECT_EQ(text.find("database is locked"), std::string::npos) << text; // the engine's own words
        }
        // Must come before the counts, since the exclusive lock would keep their reads out as
        // well.
        c.remove();
        EXPECT_EQ(Count("Configurations"), 0);
        EXPECT_EQ(Count("FormDatabaseMatch"), 0);
        EXPECT_EQ(p->ConfigMode, "add");
        // The next Save stores one configuration with its mapping.
        EXPECT_TRUE(p->cmdConfigSave_Click());
        // The page was not filled in again, so this also shows that the refused save kept its
        // values. A count of 2 would mean that the first try had left its row behind.
        EXPECT_EQ(Count("Configurations"), 1);
        EXPECT_GT(Count("FormDatabaseMatch"), 0);
        EXPECT_EQ(p->ConfigMode, "browse");
        console::RunWorkflow("DELETE FROM FormDatabaseMatch");
        console::RunWorkflow("DELETE FROM Configurations");
        console::modContainer::GoPriorPage(p);
        Flush();
    }
}

TEST_F(Page2Test, AReadOnlyWorkflowDatabaseSaysItCannotBeWritten) {
    // Mount gives back an empty string on success and otherwise the reason, with which the test is
    // skipped on machines that cannot provide such a disk.
    testsupport::SmallDisk disk;
    if (const std::string why = disk.Mount("4m"); !why.empty())
        GTEST_SKIP() << why;
    // The page is filled in while the workflow database can still be written. The connection is
    // exchanged underneath it afterwards, so only the save meets the read-only copy.
    Page2* p = Filled(SurveyForm());
    ASSERT_NE(p, nullptr);
    const std::string copy = disk.path() + "workflow.db";
    // Closed before the copy is made, so that this connection has nothing open on the file while
    // it is read.
    console::CloseWorkflowConnection();
    std::filesystem::copy_file(db(), copy);
    // The disk turns read-only only after the copy is on it.
    ASSERT_TRUE(disk.ReadOnly(true));
    // Opening has to succeed even on a read-only disk; it is the save that must report the
    // problem.
    ASSERT_TRUE(console::OpenWorkflowConnection("Data Source=" + copy + ";"));
    {
        common::DialogScript script;
        script.answer(MsgAnswer::OK);
        EXPECT_FALSE(p->cmdConfigSave_Click());
        ASSERT_EQ(script.asked().size(), 1u);
        const std::string text = script.asked()[0].text.toStdString();
        // The message must name the database by its full path, here the copy and not the original.
        EXPECT_NE(text.find("The workflow database " + copy + " cannot be written: it is read-only."), std::string::npos)
            << text;
        EXPECT_EQ(text.find("unable to open database file"), std::string::npos) << text;
    }
    EXPECT_EQ(Count("Configurations"), 0);
    EXPECT_EQ(p->ConfigMode, "add");
    // The connection is closed first, so that it no longer holds the file when the disk changes
    // back and is given up.
    console::CloseWorkflowConnection();
    disk.ReadOnly(false);
}
