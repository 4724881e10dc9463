// One return script through the windows, from a configuration saved through Page 2 on a real MariaDB:
// Page 3's NEXT opens Page 4; a return, a step, its conditions and its Then actions of every editor kind
// (folder, e-mail with recipients from the address book, a named function built and tested on MariaDB,
// a merge map, Delete File); NEXT is refused while the last action keeps the file and passes after.
#include "Page04Fixture.h"

#include "console/configurations/frmMerge.h"
#include "console/returnscripts/frmFunctions.h"
#include "console/returnscripts/frmMail.h"
#include "console/returnscripts/frmPickers.h"
#include "console/returnscripts/RuleCheck.h"

#include "console/core/Pickers.h"

#include <QDir>

using namespace scriptstest;
using namespace consoletest;
namespace rs = console::scripts;

namespace {

// Runs Page04Test against MariaDB. Its static set-up hides the inherited one, switches UsesMaria
// on and then calls the set-up of ConfigurationsTest.
class ReturnRoad : public Page04Test {
protected:
    static void SetUpTestSuite() {
        // The switch must be on before the shared set-up, which runs on the next line and could
        // not see a value set after it.
        UsesMaria() = true;
        ConfigurationsTest::SetUpTestSuite();
    }
};

} // namespace

// Follows one return with one step through the windows and reads the tables back at the end. Each
// WhenModal handler is registered before the choice that opens its dialog, because a modal dialog
// holds up that choice until it is closed.
TEST_F(ReturnRoad, AScriptOfEveryEditorKind) {
    // The configuration: saved through Page 2 on MariaDB, its section made and mapped on Page 3.
    console::RunWorkflow("DELETE FROM Configurations");
    const std::string form = tmp.str() + "/survey.kwf";
    // Main becomes a database table on Page 3. Its field Age is what the first condition and the
    // WHERE clause of the named function refer to.
    testdocs::Write(form, SimpleForm({{"FullName", "Main", "L"}, {"Age", "Main", "I"}}));
    auto* p2 = OpenPage2();
    ASSERT_NE(p2, nullptr);
    FillNewConfiguration(p2, form, "Maria", "root");
    {
        common::DialogScript none;
        ASSERT_TRUE(p2->cmdConfigSave_Click());
    }
    // CurrentConfigID is shared state, so the key is copied here. The ConfigReturnID read back at
    // the end is compared with this copy.
    const long long cfg = console::CurrentConfigID;
    auto* p3 = OpenPage3(p2);
    ASSERT_NE(p3, nullptr);
    {
        common::DialogScript none;
        p3->cboFormTables->setCurrentIndex(p3->cboFormTables->findText("Main"));
        p3->cboFormTables_Click();
        p3->cmdMakeTable_Click();
    }
    p3->bttnNext->click();
    Flush();
    // The fixture's page pointer is taken from the window that NEXT opened, so the rest of the
    // test works on the page reached by the road itself.
    page = PageShown<rs::frmPage04>(4);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->lblMessage->text(), "Return Scripts for the Survey configuration");

    page->cmdAddReturn->click();
    page->cmdAddStep->click();
    // The step's key addresses its parts in the window: Part(step, 0) for the conditions,
    // Part(step, 1) for the Then actions. The rows read back at the end must carry the same key.
    const long long step = LastStep();

    // Conditions: a field that has data, and a date from the picker.
    Click(Part(step, 0));
    page->cmdIfAdd->click();
    {
        // GET_FIELDS is an entry of the field list that puts up a message, answered with OK here.
        // The form's own field [Age] is chosen after it.
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        Choose(page->cboFieldName, "GET_FIELDS");
    }
    Choose(page->cboFieldName, "[Age]");
    // This operator takes no value from cboValue. It is stored in two parts, the verb "has" and
    // the object "data".
    Choose(page->cboOperator, "has data");
    page->cmdIfUpdate->click();
    // Undo after an Update must leave the saved condition alone: it is read back below as the
    // first row, with the conjunction IF that nobody chose.
    page->cmdIfUndo->click();
    page->cmdIfAdd->click();
    Choose(page->cboConjunction, "AND");
    Choose(page->cboFieldName, "System_Date");
    Choose(page->cboOperator, "is less than");
    // Activating a day in the calendar gives the condition its value: 31 January 2027 is stored as
    // 20270131.
    WhenModal("frmCalendar", [](QWidget* w) { emit static_cast<rs::frmCalendar*>(w)->mv->activated(QDate(2027, 1, 31)); });
    Choose(page->cboValue, "GET_DATE");
    page->cmdIfUpdate->click();

    // Then: a copy into a folder chosen in the local picker.
    Click(Part(step, 1));
    const QString done = QString::fromStdString(tmp.str() + "/done");
    QDir().mkpath(done);
    page->cmdThenAdd->click();
    WhenModal("frmDirectory", [done](QWidget* w) {
        auto* d = static_cast<console::frmDirectory*>(w);
        d->SetPath(done);
        d->bttnOK->click();
    });
    // The picker opens and closes inside this choice, so the target box already holds the folder
    // on the next line. Save then keeps the action.
    Choose(page->cboActionThen, "Copy File to Directory");
    EXPECT_EQ(page->txtTargetThen->text(), done);
    page->cmdThenSave->click();

    // E-mail: refused without an SMTP server; with one, recipients imported and then picked.
    page->cmdThenAdd->click();
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        // The refusal leaves the new Then row open. No further Add follows, so the cancelled
        // window and the completed one below work on the same row, and the e-mail is stored as
        // action 2.
        Choose(page->cboActionThen, "Send Email");
        EXPECT_EQ(script.asked()[0].text, "First you must provide the name of your SMTP server on Page 1.");
    }
    // Central is emptied first so that the row inserted next, with its SMTP server, is the only
    // one.
    console::RunWorkflow("DELETE FROM Central");
    console::RunWorkflow("INSERT INTO Central (SMTP_Server, LANSpecs) VALUES ('smtp.example', ?)",
                         {QString::fromStdString(tmp.str() + "/incoming")});
    QDir().mkpath(QString::fromStdString(tmp.str() + "/incoming"));
    const std::string book = tmp.str() + "/book.txt";
    // The address book has a heading line and bars between its columns. The second entry holds two
    // addresses and two logon names joined by semicolons, which the import must leave as one
    // entry.
    testdocs::Write(book, "NAME|EMAIL|LOGON_ID\r\nCarver, Anna|anna@example.com|acarver\r\nDesk|desk@example.com;help@example.com|d1;d2\r\n");
    // Clicking Import opens a second modal window inside the first, so both handlers have to be
    // registered before the choice further down starts the chain.
    WhenModal("frmEmail", [](QWidget* w) { w->findChild<QPushButton*>("cmdImport")->click(); });
    WhenModal("frmImportEmail", [book](QWidget* w) {
        auto* b = static_cast<rs::frmImportEmail*>(w);
        common::DialogScript script;
        script.answer(std::optional<QString>(QString::fromStdString(book)));
        b->cmdImport->click();
        b->cmdClose->click();
        // The e-mail window cannot be cancelled while the import window is still the active one.
        // The zero timer puts the click off until control is back in an event loop, when the
        // active modal widget is the e-mail window again.
        QTimer::singleShot(0, [] { QApplication::activeModalWidget()->findChild<QPushButton*>("cmdCancel")->click(); });
    });
    Choose(page->cboActionThen, "Send Email");
    EXPECT_EQ(page->txtTargetThen->text(), ""); // Cancel leaves no target
    WhenModal("frmEmail", [](QWidget* w) {
        auto* m = static_cast<rs::frmEmail*>(w);
        // The To button works in two steps: the first click brings up the address list, the second
        // takes the checked entries. Item 1 is Desk, the second entry of the book.
        m->cmdTo->click();
        ASSERT_EQ(m->LstEmails->count(), 2);
        m->LstEmails->item(1)->setCheckState(Qt::Checked);
        m->cmdTo->click();
        m->txtSubject->setText("Returned");
        m->cmdExit->click();
    });
    Choose(page->cboActionThen, "Send Email");
    // The chosen entry goes into TO whole, both addresses with their semicolon, followed by a
    // comma and a blank. Parts left empty keep their key, as CC and BC do.
    const QString mail = "TO=desk@example.com;help@example.com, |CC=|BC=|SU=Returned|MS=|HT=0|MD=|UF=0";
    EXPECT_EQ(page->txtTargetThen->text(), mail);
    page->cmdThenSave->click();

    // A named function: a SELECT built over the MariaDB table, tested, saved and chosen.
    page->cmdThenAdd->click();
    WhenModal("frmFunctions", [](QWidget* w) {
        auto* f = static_cast<rs::frmFunctions*>(w);
        f->bttnAdd->click();
        f->txtName->setText("Adults");
        Choose(f->cboDSNList, "Maria");
        f->txtUID->setText("root");
        f->txtPWD->setText(MariaRootPassword());
        Choose(f->cboBrand, "MySQL");
        {
            common::DialogScript script;
            script.answer(common::MsgAnswer::OK);
            // The data source, user, password and brand are filled in before this entry asks the
            // server for its tables. Main can be chosen after that.
            Choose(f->cboDatabaseTables, "<LIST TABLES>");
        }
        Choose(f->cboDatabaseTables, "Main");
        Choose(f->cboTemplate, "SELECT");
        f->cmdGoToParams->click();
        Choose(f->cboFields, "Age");
        Choose(f->cboOperators, "is greater than or equal to");
        Choose(f->cboFormFields, "Age.0");
        Choose(f->cboLineEnd, "END");
        f->cmdSaveLine->click();
        f->cmdNewLine->click();
        f->cmdGoToNextFromParams->click();
        // The chosen words become SQL: "is greater than or equal to" turns into >=, and the form
        // field Age.0 into the placeholder [{Age.0}]. The two blanks before WHERE are part of the
        // expected text.
        EXPECT_EQ(f->txtSQL->toPlainText(), "SELECT * FROM Main  WHERE Age >= [{Age.0}];");
        {
            common::DialogScript script;
            script.answer(common::MsgAnswer::OK);
            f->cmdTestSQL->click();
            EXPECT_EQ(script.asked()[0].title, "Test Passed");
        }
        Choose(f->cboOutput, "Record Count");
        f->bttnSave->click();
        // Closing the window asks a question, answered with Yes. The name of the saved function
        // then becomes the action's target.
        common::DialogScript script;
        script.answer(common::MsgAnswer::Yes);
        f->bttnClose->click();
    });
    Choose(page->cboActionThen, "Run a Named SQL Function");
    EXPECT_EQ(page->txtTargetThen->text(), "Adults");
    EXPECT_EQ(console::CurrentPage, page); // Page 4 is the current page again
    page->cmdThenSave->click();

    // A merge map written by the wizard.
    testdocs::DocumentPlan order;
    order.workflow = "Orders";
    order.pages = {testdocs::PageText(testdocs::TextBox(1, "Name", "Main", ""))};
    // The form must be in the templates folder before the wizard opens, because the handler takes
    // the first list entry of that name and front() needs at least one match.
    testdocs::Write(templates() + "order.kwf", testdocs::Document(order));
    page->cmdThenAdd->click();
    WhenModal("frmMerge", [](QWidget* w) {
        auto& m = *static_cast<console::configs::frmMerge*>(w);
        m.lstFiles->setCurrentItem(m.lstFiles->findItems("order.kwf", Qt::MatchExactly).front());
        m.lstFiles_Click();
        m.cboMergeType->setCurrentIndex(0);
        m.cboMergeType_Click();
        m.cmdGoToNextStep->click();
        // The wizard names a target field by page, control, field and row: TextBox_1 on page 1,
        // field Name, row 0.
        m.cboTargetFormField->setCurrentText("Page 1|TextBox_1|Name (0)");
        m.cboTargetFormField_Click();
        m.cboSourceType->setCurrentIndex(m.cboSourceType->findText("3", Qt::MatchStartsWith));
        m.cboSourceType_Click();
        m.cboSourceFieldList->setCurrentText("System_Date");
        m.cmdLink->click();
        m.cmdGoToStep3->click();
        m.cmdClose->click();
    });
    Choose(page->cboActionThen, "Merge Data into Another Form");
    // The map's file name comes from the target form in capitals: order.kwf gives
    // MERGE_MAP_FOR_ORDER.XML.
    const QString map = QString::fromStdString(server + "/MergeTemplates/MERGE_MAP_FOR_ORDER.XML");
    EXPECT_EQ(page->txtTargetThen->text(), map);
    page->cmdThenSave->click();

    // The file is kept by the last action: NEXT is refused and the page stays.
    {
        // The actions so far have the numbers 1, 5, 10 and 14, and none of them disposes of the
        // file. Delete File, added next, has number 17 and satisfies the rule as the last action.
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        page->bttnNext->click();
        Flush();
        EXPECT_EQ(script.asked()[0].text.toStdString(), rs::FileKeptMessage());
    }
    ASSERT_EQ(console::modContainer::FindPage(4), page);

    page->cmdThenAdd->click();
    Choose(page->cboActionThen, "Delete File");
    // Delete File opens no window here; its target is typed straight into the box.
    page->txtTargetThen->setText("now");
    page->cmdThenSave->click();
    EXPECT_EQ(Texts(page->lvThen), (QStringList{"1", "2", "3", "4", "5"}));

    const std::string r = std::to_string(rs::ListReturns(cfg).front().id), s = std::to_string(step);
    // Stored gives one string for each row, its columns joined by bars.
    EXPECT_EQ(Stored("SELECT ReturnID, ConfigReturnID, ReturnOrder FROM Returns"),
              std::vector<std::string>{r + "|" + std::to_string(cfg) + "|1"});
    EXPECT_EQ(Stored("SELECT StepID, ReturnStepID, StepOrder FROM Steps"), std::vector<std::string>{s + "|" + r + "|1"});
    EXPECT_EQ(Stored("SELECT StepID, Conjunction, Subject, Verb, Object, ConditionOrder FROM Conditions ORDER BY ConditionID"),
              (std::vector<std::string>{s + "|IF|[Age]|has|data|1", s + "|AND|System_Date|is less than|20270131|2"}));
    EXPECT_EQ(Stored("SELECT ThenStep, ThenOrder, ThenAction, ThenActionID, ThenTarget FROM ThenActions ORDER BY ThenID"),
              (std::vector<std::string>{s + "|1|Copy File to Directory|1|" + done.toStdString(),
                                        s + "|2|Send Email|5|" + mail.toStdString(),
                                        s + "|3|Run a Named SQL Function|10|Adults",
                                        s + "|4|Merge Data into Another Form|14|" + map.toStdString(),
                                        s + "|5|Delete File|17|now"}));
    EXPECT_TRUE(Stored("SELECT * FROM ElseActions").empty());
    EXPECT_EQ(Stored("SELECT FunctionName, Driver, UserID, Password, Brand, SQLText, SQLType, Output, OutputFormat, "
                     "SaveAsFile, DatabaseTable, UseFieldNames FROM functions"),
              std::vector<std::string>{"Adults|Maria|root|" + MariaRootPassword().toStdString() +
                                       "|MySQL|SELECT * FROM Main  WHERE Age >= [{Age.0}];|SELECT|"
                                       "Record Count|Number|No|Main|No"});
    // The import kept the comma in the name and the joined addresses exactly as the text file had
    // them.
    EXPECT_EQ(Stored("SELECT AD_NAME, AD_EMAIL, AD_LOGON_ID FROM MailingData ORDER BY AD_ID"),
              (std::vector<std::string>{"Carver, Anna|anna@example.com|acarver", "Desk|desk@example.com;help@example.com|d1;d2"}));

    // Now the rule holds: NEXT goes on to Page 5.
    {
        common::DialogScript none;
        page->bttnNext->click();
        Flush();
    }
    EXPECT_EQ(console::modContainer::FindPage(4), nullptr);
    EXPECT_NE(console::modContainer::FindPage(5), nullptr);
}
