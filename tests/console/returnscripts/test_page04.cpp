// Page 4 through its window: the tree of returns and steps, which return new steps go to, the condition
// editor with its pickers, the action lists with their target editors, and leaving the page while the
// last return breaks the scripting rule.
#include "Page04Fixture.h"
#include "tests/support/WindowCheck.h"

#include "console/returnscripts/RuleCheck.h"
#include "console/returnscripts/frmPickers.h"

#include "console/core/frmSetFTP.h"

#include "common/crypto/Crypto.h"

#include <QAbstractItemView>
#include <QDir>
#include <QLineEdit>
#include <map>
#include <QGroupBox>
#include <QRadioButton>

using namespace scriptstest;
using namespace consoletest;
namespace rs = console::scripts;

namespace {

class PageFour : public Page04Test {};

} // namespace

TEST_F(PageFour, AnEmptyConfigurationThenNewReturnsAndSteps) {
    Open();
    EXPECT_EQ(page->lblMessage->text(), "Return Scripts for the North Survey configuration");
    EXPECT_EQ(page->lblConfig->text(), "north survey");
    EXPECT_TRUE(page->rtb->isVisibleTo(page));
    EXPECT_TRUE(page->rtb->toPlainText().startsWith("Return scripts"));
    EXPECT_EQ(page->tvReturns->topLevelItemCount(), 0);
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        page->cmdAddStep->click();
        EXPECT_EQ(script.asked()[0].text, "First, you must add a return.");
    }
    EXPECT_TRUE(Stored("SELECT * FROM Steps").empty());
    page->cmdAddReturn->click();
    page->cmdAddReturn->click();
    EXPECT_EQ(Texts(page->tvReturns), (QStringList{"Return 01", "Return 02"}));
    EXPECT_EQ(page->lblReturn->text(), "Return 02");
    EXPECT_TRUE(page->rtb->toPlainText().startsWith("Returns"));
    page->cmdAddStep->click();
    page->cmdAddStep->click();
    const auto returns = rs::ListReturns(config);
    ASSERT_EQ(returns.size(), 2u);
    EXPECT_GT(returns[1].id, 5000000000LL);
    EXPECT_EQ(rs::ListSteps(returns[1].id).size(), 2u);
    QTreeWidgetItem* r2 = ReturnNode(returns[1].id);
    ASSERT_TRUE(r2);
    ASSERT_EQ(r2->childCount(), 2);
    EXPECT_EQ(r2->child(1)->text(0), "Step 2");
    EXPECT_EQ(r2->child(1)->childCount(), 0); // made when the step is opened
    r2->child(1)->setExpanded(true);
    ASSERT_EQ(r2->child(1)->childCount(), 3);
    EXPECT_EQ(r2->child(1)->child(2)->text(0), "Else");
}

TEST_F(PageFour, NewStepsGoToTheReturnShownUntilADeleteMakesTheLastCurrent) {
    const long long r1 = AddReturnRow(1), r2 = AddReturnRow(2);
    const long long s21 = AddStepRow(r2, 1);
    Open();
    EXPECT_EQ(page->CurrentReturn(), r1); // the first return is shown after the load
    EXPECT_EQ(page->lblReturn->text(), "Return 01");
    page->cmdAddStep->click();
    EXPECT_EQ(rs::ListSteps(r1).size(), 1u);
    // The rebuild keeps the shown return: a second step goes there as well.
    page->cmdAddStep->click();
    EXPECT_EQ(rs::ListSteps(r1).size(), 2u);
    EXPECT_EQ(page->lblReturn->text(), "Return 01");
    // A step of another return is only looked at; new steps still go to the return shown.
    Click(page->FindNode(QString("Step%1").arg(s21)));
    EXPECT_TRUE(page->rtb->toPlainText().startsWith("Steps"));
    page->cmdAddStep->click();
    EXPECT_EQ(rs::ListSteps(r1).size(), 3u);
    // Deleting that step makes the last return current, and the label says so.
    Click(page->FindNode(QString("Step%1").arg(rs::ListSteps(r1)[1].id)));
    page->cmdDeleteStep->click();
    EXPECT_EQ(Stored("SELECT StepOrder FROM Steps WHERE ReturnStepID = ? ORDER BY StepOrder", {V(r1)}),
              (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(page->CurrentReturn(), r2);
    EXPECT_EQ(page->lblReturn->text(), "Return 02");
    page->cmdAddStep->click();
    EXPECT_EQ(rs::ListSteps(r2).size(), 2u);
    // Delete Return removes the current return with its steps; the one left is current and shown.
    page->cmdDeleteReturn->click();
    EXPECT_TRUE(Stored("SELECT * FROM Steps WHERE ReturnStepID = ?", {V(r2)}).empty());
    EXPECT_EQ(page->CurrentReturn(), r1);
    EXPECT_EQ(page->lblReturn->text(), "Return 01");
    EXPECT_EQ(Texts(page->tvReturns), QStringList{"Return 01"});
}

TEST_F(PageFour, TheFieldPickerOfAProtectedFormTakesOnlyItsPassword) {
    testdocs::DocumentPlan plan;
    plan.workflow = "Survey";
    plan.level = 2;
    plan.headerPassword = common::HashPassword("Form pw");
    plan.pages = {testdocs::PageText(testdocs::TextBox(1, "FullName", "Main", "", "L", "0", "30"))};
    testdocs::Write(templates() + "survey.kwf", testdocs::Document(plan));
    const long long step = AddStepRow(AddReturnRow(1), 1);
    struct Case {
        const char* password;
        std::vector<QString> asked;
        bool listed;
    } cases[] = {
        {"", {"You need a password.", "Unable to populate list."}, false},
        {"Form px", {"The password does not open this form.", "Unable to populate list."}, false},
        {"Form pw", {"Please open the list again. All TOP fields from the document are now listed."}, true},
    };
    Open();
    for (const Case& c : cases) {
        console::RunWorkflow("UPDATE Configurations SET DocHasPW = 'Yes', DocPW = ?", {QString(c.password)});
        Click(Part(step, 0));
        page->cmdIfAdd->click();
        common::DialogScript script;
        std::vector<QString> asked;
        script.onUnanswered = [&asked](const common::DialogRequest& r) { asked.push_back(r.text); };
        Choose(page->cboFieldName, "GET_FIELDS");
        EXPECT_EQ(asked, c.asked) << c.password;
        EXPECT_EQ(page->cboFieldName->findText("[FullName]") >= 0, c.listed) << c.password;
        page->cmdIfUndo->click();
    }
}

TEST_F(PageFour, ReturnNodesSortByTheirText) {
    for (long long order : {9, 10, 100, 1})
        AddReturnRow(order);
    Open();
    EXPECT_EQ(Texts(page->tvReturns), (QStringList{"Return 00", "Return 01", "Return 09", "Return 10"}));
}

TEST_F(PageFour, ConditionsWithFieldsVerbsAndPickers) {
    const long long ret = AddReturnRow(1);
    const long long step = AddStepRow(ret, 1);
    Insert("INSERT INTO functions (FunctionName) VALUES ('Balance')", {});
    Open();
    Click(Part(step, 0));
    EXPECT_TRUE(page->framIf->isVisibleTo(page));
    EXPECT_EQ(page->lblSubStep->text(), "Condition");
    EXPECT_EQ(page->lblStep->text(), "Step: 1");
    EXPECT_EQ(page->ConditionMode(), "browse");
    EXPECT_FALSE(page->cboValue->isEnabled());
    EXPECT_EQ(page->cboFieldName->findText("fn:Balance"), 3);
    page->cmdIfAdd->click();
    EXPECT_EQ(page->cboOrder->currentText(), "1");
    EXPECT_EQ(page->cboConjunction->currentText(), "IF");
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        Choose(page->cboFieldName, "GET_FIELDS");
        EXPECT_EQ(script.asked()[0].title, "List Made!");
    }
    EXPECT_EQ(page->cboFieldName->itemText(page->cboFieldName->count() - 1), "fn:Balance");
    Choose(page->cboFieldName, "[Age]");
    Choose(page->cboOperator, "has data");
    EXPECT_EQ(page->cboOperator->currentText(), "has");
    EXPECT_EQ(page->cboValue->currentText(), "data");
    EXPECT_FALSE(page->cboValue->isEnabled());
    page->cmdIfUpdate->click();
    EXPECT_EQ(page->ConditionMode(), "browse");

    // The field list stands in the subject box until the lists are made again (Undo).
    EXPECT_EQ(page->cboFieldName->findText("System_Date"), -1);
    page->cmdIfUndo->click();
    EXPECT_EQ(page->cboFieldName->itemText(0), "System_Date");
    // The second line needs its own conjunction; the date picker fills its value.
    page->cmdIfAdd->click();
    EXPECT_EQ(page->cboOrder->currentText(), "2");
    EXPECT_EQ(page->cboConjunction->currentText(), "");
    Choose(page->cboFieldName, "System_Date");
    Choose(page->cboOperator, "is more than");
    WhenModal("frmCalendar", [](QWidget* w) {
        auto* picker = static_cast<rs::frmCalendar*>(w);
        EXPECT_EQ(picker->cboYears->count(), 111);
        EXPECT_EQ(picker->cboYears->currentData().toInt(), QDate::currentDate().year());
        emit picker->mv->activated(QDate(2026, 3, 5));
    });
    Choose(page->cboValue, "GET_DATE");
    EXPECT_EQ(page->cboValue->currentText(), "20260305");
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        page->cmdIfUpdate->click();
        EXPECT_EQ(script.asked()[0].text, "Please complete all fields.");
    }
    EXPECT_EQ(page->ConditionMode(), "add");
    Choose(page->cboConjunction, "AND");
    page->cmdIfUpdate->click();

    // A third line from the time picker, then an edit of the first line.
    page->cmdIfAdd->click();
    EXPECT_EQ(page->cboOrder->currentText(), "3");
    Choose(page->cboConjunction, "OR");
    Choose(page->cboFieldName, "System_Time");
    Choose(page->cboOperator, "is less than");
    WhenModal("frmTime", [](QWidget* w) {
        auto* picker = static_cast<rs::frmTime*>(w);
        emit picker->LstHours->itemClicked(picker->LstHours->item(6));
        emit picker->LstMinutes->itemClicked(picker->LstMinutes->item(5));
        picker->bttnPM->click();
    });
    Choose(page->cboValue, "GET_TIME");
    EXPECT_EQ(page->cboValue->currentText(), "07:05 PM");
    page->cmdIfUpdate->click();
    // Every column shows its entries whole, with the margins of a cell.
    QTreeWidget* list = page->LvConditions;
    for (int column = 0; column < list->columnCount(); ++column)
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QString text = list->topLevelItem(i)->text(column);
            EXPECT_GE(list->columnWidth(column), list->fontMetrics().horizontalAdvance(text) + 6)
                << text.toStdString();
        }
    emit page->LvConditions->itemClicked(page->LvConditions->topLevelItem(0), 0);
    page->cmdIfEdit->click();
    Choose(page->cboOperator, "equals");
    EXPECT_TRUE(page->cboValue->isEnabled()); // "data" stays, now open to typing
    page->cboValue->setEditText("data");
    page->cmdIfUpdate->click();
    EXPECT_EQ(Stored("SELECT StepID, Conjunction, Subject, Verb, Object, ConditionOrder FROM Conditions ORDER BY ConditionID"),
              (std::vector<std::string>{std::to_string(step) + "|IF|[Age]|equals|data|1",
                                        std::to_string(step) + "|AND|System_Date|is more than|20260305|2",
                                        std::to_string(step) + "|OR|System_Time|is less than|07:05 PM|3"}));
    // Delete leaves the others' orders as they were.
    emit page->LvConditions->itemClicked(page->LvConditions->topLevelItem(1), 0);
    page->LvConditions->setCurrentItem(page->LvConditions->topLevelItem(1));
    page->cmdIfDelete->click();
    EXPECT_EQ(Texts(page->LvConditions), (QStringList{"1", "3"}));
    EXPECT_EQ(page->cboOrder->count(), 2);
}

// With a step's condition or action editor open, in the page's fixed size, every caption, button and list
// entry shows whole, and the editors take the same width whichever is open.
TEST_F(PageFour, EveryTextShowsWholeWithTheEditorsOpen) {
    const long long ret = AddReturnRow(1);
    const long long step = AddStepRow(ret, 1);
    Insert("INSERT INTO functions (FunctionName) VALUES ('GET_PREVIOUS_RETURN_COUNT')", {});
    Open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    std::map<int, std::pair<int, int>> panes; // left and width
    for (int part : {0, 1, 2}) {
        SCOPED_TRACE(part);
        Click(Part(step, part));
        QApplication::processEvents();
        EXPECT_EQ(testsupport::WindowFindings(page, true), std::vector<std::string>{});
        QGroupBox* pane = part == 0 ? page->framIf : part == 1 ? page->framThen : page->framElse;
        panes[part] = {pane->x(), pane->width()};
        for (QComboBox* box : pane->findChildren<QComboBox*>()) {
            // The list opens at least as wide as its widest entry (with the room of a scroll bar).
            int widest = 0;
            for (int i = 0; i < box->count(); ++i)
                widest = std::max(widest, box->view()->fontMetrics().horizontalAdvance(box->itemText(i)));
            EXPECT_GE(std::max(box->width(), box->view()->minimumWidth()), widest + 20)
                << box->objectName().toStdString();
        }
    }
    EXPECT_EQ(panes[0], panes[1]);
    EXPECT_EQ(panes[1], panes[2]);
}

// The value box is one for typing: a click on its text places the cursor and leaves its list shut, so that
// the value typed next is what Save stores.
TEST_F(PageFour, TheValueBoxTakesWhatIsTypedAfterAClickOnIt) {
    const long long ret = AddReturnRow(1);
    const long long step = AddStepRow(ret, 1);
    Open();
    Click(Part(step, 0));
    page->cmdIfAdd->click();
    Choose(page->cboFieldName, "System_Date");
    Choose(page->cboOperator, "equals");
    ASSERT_TRUE(page->cboValue->isEnabled());
    QTest::mouseClick(page->cboValue->lineEdit(), Qt::LeftButton);
    EXPECT_FALSE(page->cboValue->view()->isVisible()) << "the list would take the keys";
    QTest::keyClicks(page->cboValue->lineEdit(), "Dover");
    EXPECT_EQ(page->cboValue->currentText(), "Dover");
    page->cmdIfUpdate->click();
    EXPECT_EQ(Stored("SELECT Subject, Verb, Object FROM Conditions"),
              std::vector<std::string>{"System_Date|equals|Dover"});
}

namespace {

struct NumberAnswer {
    const char* action;
    std::optional<QString> answer;
    const char* message; // the refusal's title, nullptr when none
    const char* target;  // the target box afterwards
};

const NumberAnswer kNumberAnswers[] = {
    {"Do Step", QString("2"), "Invalid Step Selected", "before"},
    {"Do Step", QString("12"), nullptr, "12"},
    {"Do Step", QString("02"), nullptr, "02"},
    {"Do Step", QString("2x"), nullptr, "2x"},
    {"Do Step", QString("x2"), "Invalid Data Entry", "before"},
    {"Do Step", std::nullopt, nullptr, "before"},
    {"Reset to Return", QString("2"), nullptr, "2"},
    {"Reset to Return", QString(""), nullptr, "before"},
    {"Reset to Return", QString("-1"), "Invalid Data Entry", "before"},
};

} // namespace

TEST_F(PageFour, StepAndReturnNumbersAsTargets) {
    const long long ret = AddReturnRow(1);
    AddStepRow(ret, 1);
    const long long step = AddStepRow(ret, 2);
    Open();
    Click(Part(step, 1));
    EXPECT_EQ(page->lblStep->text(), "Step: 2");
    page->cmdThenAdd->click();
    for (const NumberAnswer& c : kNumberAnswers) {
        SCOPED_TRACE(std::string(c.action) + " " + (c.answer ? c.answer->toStdString() : "cancelled"));
        page->txtTargetThen->setText("before");
        common::DialogScript script;
        script.answer(c.answer);
        if (c.message)
            script.answer(common::MsgAnswer::OK);
        Choose(page->cboActionThen, c.action);
        ASSERT_EQ(script.asked().size(), c.message ? 2u : 1u);
        EXPECT_EQ(script.asked()[0].kind, common::DialogKind::Input);
        if (c.message)
            EXPECT_EQ(script.asked()[1].title, c.message);
        EXPECT_EQ(page->txtTargetThen->text(), c.target);
    }
}

TEST_F(PageFour, TargetEditorsOfTheOtherKinds) {
    const long long ret = AddReturnRow(1);
    const long long step = AddStepRow(ret, 1);
    Open();
    Click(Part(step, 2));
    EXPECT_EQ(page->lblSubStep->text(), "Alternative");
    page->cmdElseAdd->click();
    // No mapped fields: the data action is refused and both boxes are emptied.
    page->txtTargetElse->setText("old");
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        Choose(page->cboActionElse, "Save Data (Add or Update on Resubmission)");
        EXPECT_EQ(script.asked()[0].text.left(64), "In order to use this command, the form must be mapped to a datab");
    }
    EXPECT_EQ(page->txtTargetElse->text(), "");
    EXPECT_EQ(page->cboActionElse->currentIndex(), -1);
    // With a mapped field it opens on the stored choice.
    Insert("INSERT INTO FormDatabaseMatch (ConfigurationID, FormTableName, FormFieldName, FormRow, DB_Table) "
           "VALUES (?, 'Main', 'Age', 0, 'Survey_main')",
           {V(config)});
    page->txtTargetElse->setText("OnResubmit=Update");
    WhenModal("frmAddNewOrUpdate", [](QWidget* w) {
        EXPECT_TRUE(w->findChild<QRadioButton*>("optUpdate")->isChecked());
        w->findChild<QRadioButton*>("optAdd")->setChecked(true);
        w->findChild<QPushButton*>("cmdSaveAndClose")->click();
    });
    Choose(page->cboActionElse, "Save Data (Add or Update on Resubmission)");
    EXPECT_EQ(page->txtTargetElse->text(), "Add another record when the form is re-submitted");
    // The table question proposes the first form table; Cancel empties the target.
    {
        common::DialogScript script;
        script.answer(std::optional<QString>(QString("Archive_Table")));
        Choose(page->cboActionElse, "Save a Version of the Data");
        EXPECT_EQ(script.asked()[0].title, "Destination Needed");
        EXPECT_EQ(script.asked()[0].value, "OnResubmit=Add"); // the Else side proposes its own text
    }
    EXPECT_EQ(page->txtTargetElse->text(), "Archive_Table");
    // FTP: the dialog starts from the target and Cancel gives it back.
    page->txtTargetElse->setText("AD=ftp.example|DR=/in|ID=me|PW=pw|PN=21|TM=60000");
    WhenModal("frmSetFTP", [](QWidget* w) {
        auto* ftp = static_cast<console::frmSetFTP*>(w);
        EXPECT_EQ(ftp->txtAddress->text(), "ftp.example");
        ftp->txtDirectory->setText("/out");
        ftp->bttnOK->click();
    });
    Choose(page->cboActionElse, "Send File by FTP");
    EXPECT_EQ(page->txtTargetElse->text(), "AD=ftp.example|DR=/out|ID=me|PW=pw|PN=21|TM=60000");
    // A program from the file dialog; a cancelled dialog leaves the "*.exe" of its file name box.
    {
        common::DialogScript script;
        script.answer(std::optional<QString>(QString("/usr/bin/true"))).answer(std::optional<QString>());
        Choose(page->cboActionElse, "Run Program and Wait");
        EXPECT_EQ(page->txtTargetElse->text(), "/usr/bin/true");
        Choose(page->cboActionElse, "Run Program (Asynchronous)");
        EXPECT_EQ(page->txtTargetElse->text(), "*.exe");
    }
    // Form mail: Cancel empties the target.
    WhenModal("frmFormMail", [](QWidget* w) { w->findChild<QPushButton*>("cmdCancel")->click(); });
    Choose(page->cboActionElse, "Send Form Mail");
    EXPECT_EQ(page->txtTargetElse->text(), "");
    // "Change Form" opens nothing.
    page->txtTargetElse->setText("typed");
    Choose(page->cboActionElse, "Change Form");
    EXPECT_EQ(page->txtTargetElse->text(), "typed");
    page->cmdElseSave->click();
    EXPECT_EQ(Stored("SELECT ElseStep, ElseOrder, ElseAction, ElseActionID, ElseTarget FROM ElseActions"),
              std::vector<std::string>{std::to_string(step) + "|1|Change Form|9|typed"});
    EXPECT_FALSE(page->ThenActionsChanged); // Else actions never arm the check
}

TEST_F(PageFour, TheEmailRefusalMovesToTheFirstEntryOnce) {
    // The first entry is itself an e-mail action: moving there must not refuse again.
    console::RunWorkflow("UPDATE Actions SET ActionName = 'A Mail Notice' WHERE ActionID = 5");
    const long long ret = AddReturnRow(1);
    const long long step = AddStepRow(ret, 1);
    Open();
    Click(Part(step, 1));
    page->cmdThenAdd->click();
    page->txtTargetThen->setText("kept");
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    Choose(page->cboActionThen, "Send Email with File Attached");
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].text, "First you must provide the name of your SMTP server on Page 1.");
    EXPECT_EQ(page->cboActionThen->currentIndex(), 0);
    EXPECT_EQ(page->cboActionThen->currentText(), "A Mail Notice");
    EXPECT_EQ(page->txtTargetThen->text(), "kept");
    EXPECT_FALSE(page->SuppressTargetChooser);
}

TEST_F(PageFour, AFailedItemClickLeavesTheChooserWorking) {
    const long long ret = AddReturnRow(1);
    const long long step = AddStepRow(ret, 1);
    const long long gone = AddThen(step, 1, 11, "3");
    Open();
    Click(Part(step, 1));
    ASSERT_EQ(page->lvThen->topLevelItemCount(), 1);
    console::RunWorkflow("DELETE FROM ThenActions WHERE ThenID = ?", {V(gone)});
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        emit page->lvThen->itemClicked(page->lvThen->topLevelItem(0), 0);
        EXPECT_EQ(script.asked()[0].title, "Error in lvThen_ItemClick");
    }
    EXPECT_FALSE(page->SuppressTargetChooser);
    page->cmdThenAdd->click();
    common::DialogScript script;
    script.answer(std::optional<QString>(QString("4")));
    Choose(page->cboActionThen, "Do Step");
    EXPECT_EQ(page->txtTargetThen->text(), "4");
}

TEST_F(PageFour, LeavingIsRefusedWhileTheLastReturnBreaksTheRule) {
    const long long ret = AddReturnRow(1);
    const long long step = AddStepRow(ret, 1);
    Open();
    Click(Part(step, 1));
    auto add = [&](const char* action, const char* target) {
        page->cmdThenAdd->click();
        page->txtTargetThen->setText(target);
        // chosen without its target editor: the target is typed
        page->SuppressTargetChooser = true;
        Choose(page->cboActionThen, action);
        page->SuppressTargetChooser = false;
        page->txtTargetThen->setText(target);
        page->cmdThenSave->click();
    };
    // Breaking rows stored before the page was loaded do not hold the page: nothing was saved yet.
    add("Move File to Directory", "/srv/done");
    add("Send Email", "TO=a@x|CC=|BC=|SU=|MS=|HT=0|MD=|UF=0");
    EXPECT_TRUE(page->ThenActionsChanged);
    EXPECT_EQ(Texts(page->lvThen), (QStringList{"1", "2"}));
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        page->bttnNext->click();
        Flush();
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].text.toStdString(), rs::FileKeptMessage());
    }
    EXPECT_EQ(console::modContainer::FindPage(4), page);
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        page->cmdAddReturn->click();
        EXPECT_EQ(script.asked().size(), 1u);
    }
    EXPECT_EQ(rs::ListReturns(config).size(), 1u);
    // Deleting the second action keeps the rule; the page may go.
    page->lvThen->setCurrentItem(page->lvThen->topLevelItem(1));
    page->cmdThenDelete->click();
    common::DialogScript none;
    page->bttnNext->click();
    Flush();
    EXPECT_EQ(console::modContainer::FindPage(4), nullptr);
    EXPECT_NE(console::modContainer::FindPage(5), nullptr);
}

TEST_F(PageFour, ActionRowsAreEditedByTheirKeysAndUndoDropsWhatWasTyped) {
    const long long ret = AddReturnRow(1);
    const long long step = AddStepRow(ret, 1);
    Open();
    Click(Part(step, 1));
    EXPECT_EQ(page->ThenMode(), "browse");
    EXPECT_FALSE(page->cmdThenEdit->isEnabled()); // nothing to edit yet
    // Add and Save at once: the first action shows, but without a target nothing is written.
    page->cmdThenAdd->click();
    EXPECT_EQ(page->cboOrderThen->currentText(), "1");
    EXPECT_EQ(page->cboActionThen->currentIndex(), 0);
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        page->cmdThenSave->click();
        EXPECT_EQ(script.asked()[0].title, "Not so fast...");
    }
    EXPECT_EQ(page->ThenMode(), "add");
    EXPECT_TRUE(Stored("SELECT * FROM ThenActions").empty());
    page->txtTargetThen->setText(" "); // blanks are a target
    page->cboOrderThen->setEditText("7");
    page->cmdThenSave->click();
    EXPECT_EQ(page->ThenMode(), "browse");
    EXPECT_EQ(Texts(page->lvThen), QStringList{"7"});
    // Edit the row (its key is past 32 bits) and save it.
    emit page->lvThen->itemClicked(page->lvThen->topLevelItem(0), 0);
    page->cmdThenEdit->click();
    EXPECT_TRUE(page->cmdThenTarget->isEnabled());
    page->txtTargetThen->setText("/srv/archive");
    page->cmdThenSave->click();
    EXPECT_EQ(Stored("SELECT ThenID > 5000000000, ThenOrder, ThenTarget FROM ThenActions"),
              std::vector<std::string>{"1|7|/srv/archive"});
    // Typed and not saved: Undo brings back the stored row in browse.
    page->cmdThenEdit->click();
    page->txtTargetThen->setText("typed");
    page->cmdThenUndo->click();
    EXPECT_EQ(page->ThenMode(), "browse");
    EXPECT_EQ(page->txtTargetThen->text(), "/srv/archive");
    // Keys the page sees first: an apostrophe is dropped, Escape opens the help.
    page->txtTargetThen->setEnabled(true);
    page->txtTargetThen->clear();
    QTest::keyClicks(page->txtTargetThen, "O'K");
    EXPECT_EQ(page->txtTargetThen->text(), "OK");
    ASSERT_TRUE(helpOpened.empty());
    QTest::keyClick(page->txtTargetThen, Qt::Key_Escape);
    EXPECT_EQ(helpOpened.size(), 1u);
}

TEST_F(PageFour, AnActionWithoutATargetSavesAndKeyedTargetsReadInWords) {
    const long long ret = AddReturnRow(1);
    const long long step = AddStepRow(ret, 1);
    Insert("INSERT INTO FormDatabaseMatch (ConfigurationID, FormTableName, FormFieldName, FormRow, DB_Table) "
           "VALUES (?, 'Main', 'Age', 0, 'Survey_main')",
           {V(config)});
    Open();
    Click(Part(step, 1));
    // Deleting the returned file aims at nothing; every other action still needs its target.
    struct Case {
        const char* action;
        bool saved;
    };
    for (const Case& c : {Case{"Delete File", true}, Case{"Change Form", false}}) {
        SCOPED_TRACE(c.action);
        page->cmdThenAdd->click();
        Choose(page->cboActionThen, c.action);
        common::DialogScript script;
        if (!c.saved)
            script.answer(common::MsgAnswer::OK);
        page->cmdThenSave->click();
        EXPECT_EQ(script.asked().size(), c.saved ? 0u : 1u);
        EXPECT_EQ(page->ThenMode(), c.saved ? "browse" : "add");
        if (!c.saved)
            page->cmdThenUndo->click();
    }
    EXPECT_EQ(Stored("SELECT ThenAction, ThenTarget FROM ThenActions"),
              std::vector<std::string>{"Delete File|"});
    // The data action's choice shows in words in the box and the list; the key is what is stored.
    page->cmdThenAdd->click();
    WhenModal("frmAddNewOrUpdate", [](QWidget* w) {
        w->findChild<QRadioButton*>("optUpdate")->setChecked(true);
        w->findChild<QPushButton*>("cmdSaveAndClose")->click();
    });
    Choose(page->cboActionThen, "Save Data (Add or Update on Resubmission)");
    const QString update = "Update the original record when the form is re-submitted";
    EXPECT_EQ(page->txtTargetThen->text(), update);
    page->cmdThenSave->click();
    EXPECT_EQ(Stored("SELECT ThenTarget FROM ThenActions WHERE ThenActionID = 8"),
              std::vector<std::string>{"OnResubmit=Update"});
    ASSERT_EQ(page->lvThen->topLevelItemCount(), 2);
    EXPECT_EQ(page->lvThen->topLevelItem(1)->text(2), update);
    emit page->lvThen->itemClicked(page->lvThen->topLevelItem(1), 0);
    EXPECT_EQ(page->txtTargetThen->text(), update);
    // The chooser opens on the stored choice, read through the words.
    page->cmdThenEdit->click();
    WhenModal("frmAddNewOrUpdate", [](QWidget* w) {
        EXPECT_TRUE(w->findChild<QRadioButton*>("optUpdate")->isChecked());
        w->findChild<QPushButton*>("cmdSaveAndClose")->click();
    });
    page->cmdThenTarget->click();
    EXPECT_EQ(page->txtTargetThen->text(), update);
}

TEST_F(PageFour, TheFolderPickerStartsNearTheTargetAndTakesATypedPath) {
    const long long ret = AddReturnRow(1);
    const long long step = AddStepRow(ret, 1);
    Open();
    Click(Part(step, 1));
    page->cmdThenAdd->click();
    const QString database = QDir::cleanPath(QString::fromStdString(server + "/Database"));
    const QString existing = QDir::cleanPath(tmp.path());
    const QString typed = existing + "/typed/archive";
    // The box's folder, the folder a file of the box lies in, else the workflow database's folder.
    struct Case {
        QString box, opensAt;
    };
    for (const Case& c : {Case{"", database}, Case{existing, existing},
                          Case{existing + "/gone.xml", existing}, Case{"/no/such/folder", database}}) {
        SCOPED_TRACE(c.box.toStdString());
        page->txtTargetThen->setText(c.box);
        QString opened;
        WhenModal("frmDirectory", [&](QWidget* w) {
            auto* path = w->findChild<QLineEdit*>("txtPath");
            ASSERT_TRUE(path);
            opened = path->text();
            w->findChild<QPushButton*>("bttnCancel")->click();
        });
        Choose(page->cboActionThen, "Move File into Archive");
        EXPECT_EQ(opened, c.opensAt);
        EXPECT_EQ(page->txtTargetThen->text(), c.box); // Cancel keeps the box
    }
    WhenModal("frmDirectory", [&](QWidget* w) {
        w->findChild<QLineEdit*>("txtPath")->setText(typed);
        w->findChild<QPushButton*>("bttnOK")->click();
    });
    Choose(page->cboActionThen, "Move File into Archive");
    EXPECT_EQ(page->txtTargetThen->text(), typed);
}
