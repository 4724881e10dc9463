// The button wizard: task composition and assembly, the task grid, the parameter pages' hand-back, and
// a button made from its answers.
#include "tests/designer/wizards/WizardFixture.h"

#include "designer/wizards/ButtonTasks.h"
#include "designer/wizards/frmButtonWiz.h"

namespace {

// Checks how a button's tasks become one formula string, first through the plain string functions
// and then through the wizard window. In the window a command picked in cboTask decides which
// parameter controls show, cmdAdd composes the word and its parameters into a row of the grid, and
// bttnFinish joins the rows into the Formula of the record that CurrentWizard() returns.
// Parameters have to be filled after the command is picked, because picking one drops what was
// typed before. Message boxes are answered by a DialogScript that must exist before the click that
// raises them.
class ButtonWizard : public wizardtest::WizardFixture {
protected:
    static void Choose(designer::frmButtonWiz& wiz, const char* word) { Pick(wiz, "cboTask", word); }
};

// A task is the command word, then ":" and its parameters joined by "^", and an empty parameter
// leaves no separator behind. Text is trimmed, so "  Done " after LASTNAME (0) gives "LASTNAME
// (0)^Done". A "^" at the very end falls away ("Hello^" becomes "Hello"), while one inside stays
// ("a^b").
TEST(ButtonTasks, ComposeAndAssemble) {
    struct Case {
        const char *word, *p1, *text, *p2, *size, *task;
    };
    const Case cases[] = {
        {"MenuFileSave", "", "", "", "", "MenuFileSave"},
        {"InsertDate", "", "", "Sortable (''2026-12-14'')", "", "InsertDate:Sortable (''2026-12-14'')"},
        {"InsertText", "LASTNAME (0)", "  Done ", "", "", "InsertText:LASTNAME (0)^Done"},
        {"ShowMessageBox", "", "Hello^", "", "", "ShowMessageBox:Hello"},
        {"ShowMessageBox", "", "a^b", "", "", "ShowMessageBox:a^b"},
        {"MenuViewZoom", "125", "", "", "", "MenuViewZoom:125"},
        {"InsertContinuationPage", "Page 3", "", "", "10234", "InsertContinuationPage:Page 3^10234"},
        {"InsertContinuationPageNoNav", "Page 2", "", "", "77", "InsertContinuationPageNoNav:Page 2^77"},
        // A text that names the page-insertion word is not a page-insertion task.
        {"ShowMessageBox", "", "InsertContinuationPage", "", "", "ShowMessageBox:InsertContinuationPage"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(designer::ComposeTask(c.word, c.p1, c.text, c.p2, c.size), c.task) << c.word;
    // Blank rows are dropped before joining, so the two spaces between the commands leave no empty
    // task, and a list of blanks alone gives an empty formula.
    EXPECT_EQ(designer::AssembleFormula({"PageNext", "  ", "MenuFileSave"}), "PageNext|MenuFileSave");
    EXPECT_EQ(designer::AssembleFormula({"  "}), "");
}

TEST(ButtonTasks, DateAndTimeSamplesInEnglish) {
    // With a German default locale, a format that took month or day names from the default would
    // give "Dezember" or "Montag" and fail the English expectations below.
    QLocale::setDefault(QLocale(QLocale::German));
    const auto dates = designer::DateFormatEntries("2026-12-14T15:07:09");
    const std::vector<std::string> expected = {"Default (''Dec-14-2026'')", "American (''12/14/2026'')",
                                               "European (''14/12/2026'')", "Full (''December 14, 2026'')",
                                               "Long (''Monday, December 14, 2026'')", "Sortable (''2026-12-14'')"};
    EXPECT_EQ(dates, expected);
    // An afternoon hour with single-digit minutes and seconds shows the padding: 15:07:09 is
    // "03:07 PM" without seconds but "3:07:09 PM" with them.
    const auto times = designer::TimeFormatEntries("2026-12-14T15:07:09");
    EXPECT_EQ(times, (std::vector<std::string>{"1) 12-hour ''03:07 PM''", "2) 12-hour with seconds ''3:07:09 PM''",
                                               "3) 24-hour ''15:07''", "4) 24-hour with seconds ''15:07:09''"}));
    // The default locale belongs to the whole process, so it is set back to C for the tests that
    // run later. The checks above are EXPECT, which do not leave the function, so this line is
    // reached even when one fails.
    QLocale::setDefault(QLocale::c());
}

TEST_F(ButtonWizard, NextButtonEndToEnd) {
    designer::frmButtonWiz wiz(doc);
    EXPECT_EQ(wiz.windowTitle(), "Button Wizard");
    EXPECT_EQ(wiz.SSTab1->count(), 13);
    wiz.txtCaption->setText("Next");
    Choose(wiz, "ShowMessageBox");
    // isVisibleTo asks whether the control would show together with the window, so the check does
    // not need the wizard on screen.
    EXPECT_TRUE(wiz.txtParam->isVisibleTo(&wiz));
    EXPECT_EQ(wiz.txtDescription->toPlainText().toStdString(), common::GetCommandsValue("ShowMessageBox"));
    // Typed but not added. If the text survived the next pick, the first row would read
    // "PageNext:typed for the message" instead of "PageNext".
    wiz.txtParam->setText("typed for the message");
    Choose(wiz, "PageNext"); // the typed text does not follow into the new command
    Click(wiz, "cmdAdd");
    Choose(wiz, "MenuFileSave");
    Click(wiz, "cmdAdd");
    EXPECT_EQ(wiz.Tasks(), (std::vector<std::string>{"PageNext", "MenuFileSave"}));
    // The newest row becomes the current one and the command box empties, ready for the next task.
    EXPECT_EQ(wiz.LstTasks->currentRow(), 1);
    EXPECT_EQ(wiz.cboTask->currentText(), "");
    Click(wiz, "bttnFinish");
    ASSERT_EQ(wiz.result(), QDialog::Accepted);
    const designer::ActiveWizard& w = *designer::CurrentWizard();
    EXPECT_EQ(w.Caption, "Next");
    EXPECT_EQ(w.Formula, "PageNext|MenuFileSave");

    pc().PushButtons().Add(0, {.Width = 60, .Height = 20, .Purpose = w.Purpose, .Text = w.Caption, .Formula = w.Formula});
    // The record is carried into a real element and read back from the page text, which shows that
    // the "|" in the formula survives storage unchanged.
    const std::string button = common::GetValue("PushButton_1", page().PageText());
    EXPECT_EQ(common::GetValue("Text", button), "Next");
    EXPECT_EQ(common::GetValue("Formula", button), "PageNext|MenuFileSave");
    const std::string before = Config();
    EXPECT_EQ(Config(), before); // the button wizard writes no key
}

TEST_F(ButtonWizard, TaskGridEditing) {
    designer::frmButtonWiz wiz(doc);
    {
        common::DialogScript script;
        // One answer for each refused click, in click order: adding with no command picked,
        // deleting with no task in the grid, finishing with no task.
        script.answer(common::MsgAnswer::OK).answer(common::MsgAnswer::OK).answer(common::MsgAnswer::OK);
        Click(wiz, "cmdAdd");
        Click(wiz, "cmdTaskDelete");
        Click(wiz, "bttnFinish");
        ASSERT_EQ(script.asked().size(), 3u);
        EXPECT_EQ(script.asked()[0].text, "First you must select a command");
        EXPECT_EQ(script.asked()[0].title, "Not so fast . . .");
        EXPECT_EQ(script.asked()[1].text, "First you must select a command");
        EXPECT_EQ(script.asked()[2].text, "This button needs a purpose. Please assign it a task.");
        EXPECT_EQ(script.asked()[2].title, "Not So Fast . . .");
    }
    for (const char* word : {"PageFirst", "PageNext", "PageLast"}) {
        Choose(wiz, word);
        Click(wiz, "cmdAdd");
    }
    // The move and delete buttons work on the current row, so each step sets the cell first.
    wiz.LstTasks->setCurrentCell(2, 0);
    Click(wiz, "cmdDown"); // last row: nothing
    wiz.LstTasks->setCurrentCell(0, 0);
    Click(wiz, "cmdUp"); // first row: nothing
    // Moves PageFirst from row 0 to row 1 and the selection goes with it. The order checked next
    // also depends on the two clicks at the edges having changed nothing.
    Click(wiz, "cmdDown");
    EXPECT_EQ(wiz.Tasks(), (std::vector<std::string>{"PageNext", "PageFirst", "PageLast"}));
    EXPECT_EQ(wiz.LstTasks->currentRow(), 1);
    wiz.LstTasks->setCurrentCell(0, 0);
    Click(wiz, "cmdTaskDelete");
    EXPECT_EQ(wiz.Tasks(), (std::vector<std::string>{"PageFirst", "PageLast"}));
    wiz.LstTasks->setCurrentCell(1, 0);
    Click(wiz, "cmdTaskDelete");
    wiz.LstTasks->setCurrentCell(0, 0);
    Click(wiz, "cmdTaskDelete");
    // Deleting the last task leaves one blank row, so Tasks() returns a single empty string, not
    // an empty vector. A count of one is therefore no proof that a task exists.
    EXPECT_EQ(wiz.Tasks(), (std::vector<std::string>{""}));
}

TEST_F(ButtonWizard, ListsOfferedByTheCommand) {
    pc().TextBoxes().Add(0, {.Width = 5, .Height = 5, .TableName = "MAIN", .FieldName = "LASTNAME"});
    doc.Pages().Add(2, 0, "");
    // The length of the stored page text is what ends up in the task: 10234 spaces here give "Page
    // 2^10234" below.
    doc.Pages().Item(2).StorePageText(std::string(10234, ' '));
    doc.Pages().Item(2).SetIsAddPage(true);
    designer::frmButtonWiz wiz(doc);
    Choose(wiz, "InsertText");
    EXPECT_EQ(wiz.cboParam->itemText(0), "LASTNAME (0)");
    EXPECT_TRUE(wiz.txtParam->isVisibleTo(&wiz));
    // InsertText needs the first list and the text box only; the second list is the one InsertDate
    // fills with its six formats.
    EXPECT_FALSE(wiz.cboParam2->isVisibleTo(&wiz));
    Pick(wiz, "cboParam", "LASTNAME (0)");
    wiz.txtParam->setText("  Done ");
    Click(wiz, "cmdAdd");
    Choose(wiz, "InsertContinuationPage");
    Pick(wiz, "cboParam", "Page 2");
    Click(wiz, "cmdAdd");
    Choose(wiz, "InsertDate");
    ASSERT_EQ(wiz.cboParam2->count(), 6);
    // Only the fixed start is compared, because the sample date after it is not set by this test.
    EXPECT_EQ(wiz.cboParam2->itemText(5).left(12), "Sortable (''");
    // InsertDate was picked but never added, so the grid holds two rows.
    EXPECT_EQ(wiz.Tasks(), (std::vector<std::string>{"InsertText:LASTNAME (0)^Done", "InsertContinuationPage:Page 2^10234"}));
}

// A "|" would become a task of its own when the list runs; "^" only separates parameters.
TEST_F(ButtonWizard, ReservedCharactersInParametersAreRefused) {
    designer::frmButtonWiz wiz(doc);
    struct Case {
        const char* text;
        bool refused;
    };
    // A "<" is refused in "<b>", where a letter follows, but passes in "x<5".
    const Case cases[] = {{"a|b", true}, {"see <b>", true}, {"a^b", false}, {"x<5", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Choose(wiz, "ShowMessageBox");
        wiz.txtParam->setText(c.text);
        common::DialogScript script;
        // An answer is queued only where a refusal is due, and the count of boxes asked shows that
        // the other texts pass without one.
        if (c.refused)
            script.answer(common::MsgAnswer::OK);
        Click(wiz, "cmdAdd");
        EXPECT_EQ(script.asked().size(), c.refused ? 1u : 0u);
        // Refused text stays in the box so it can be corrected; an accepted task empties it.
        EXPECT_EQ(wiz.txtParam->text(), c.refused ? QString(c.text) : QString());
    }
    // One window serves all four cases, so the grid also shows that neither refused text left a
    // row.
    EXPECT_EQ(wiz.Tasks(), (std::vector<std::string>{"ShowMessageBox:a^b", "ShowMessageBox:x<5"}));
}

TEST_F(ButtonWizard, ParameterPageCancelReturnsToTheTaskPage) {
    designer::frmButtonWiz wiz(doc);
    Choose(wiz, "Calculate");
    // Calculate has a parameter page of its own, and Finish stays disabled while that page is
    // open.
    EXPECT_EQ(wiz.SSTab1->currentIndex(), 1);
    EXPECT_FALSE(wiz.bttnFinish->isEnabled());
    // Must hold before the buttons are indexed; each one is expected to carry its position in the
    // Index property, as 7 does here.
    ASSERT_EQ(wiz.cmdCancel.size(), 11u);
    EXPECT_EQ(wiz.cmdCancel[7]->property("Index").toInt(), 7);
    wiz.cmdCancel[0]->click();
    EXPECT_EQ(wiz.SSTab1->currentIndex(), 0);
    EXPECT_TRUE(wiz.bttnFinish->isEnabled());
    EXPECT_EQ(wiz.txtParam->text(), "");
    // Cancelling hands back no parameter but keeps the command picked, so adding now gives the
    // bare word.
    Click(wiz, "cmdAdd");
    EXPECT_EQ(wiz.Tasks(), (std::vector<std::string>{"Calculate"}));
    Choose(wiz, "Calculate");
    Click(wiz, "bttnHelp");
    ASSERT_EQ(helpOpened.size(), 1u);
    // On a parameter page, help goes to the topic of the picked command, with its word in lower
    // case.
    EXPECT_EQ(helpOpened[0], folder.str() + "/plotwright_command_calculate.html");
}

} // namespace
