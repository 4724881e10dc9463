// The grid wizard: the column editor's modes and messages, and the cell lists of a finished grid.
#include "tests/designer/wizards/WizardFixture.h"

#include "designer/wizards/frmGridWiz.h"

#include <QApplication>
#include <QTest>

namespace {

// Drives one grid wizard window per scenario through its own widgets and checks three things: the
// mode that ConfigMode() reports, the messages it asks, and the record that CurrentWizard()
// returns after Finish. A new window is in "load"; adding a column leads to "add", and saving it
// to "browse". Tests that expect a message queue its answer in a DialogScript before the click
// that raises it. Some tests call SetConfigMode("add") directly to reach the column editor without
// the checks behind the Add button.
class GridWizard : public wizardtest::WizardFixture {
protected:
    // The type is picked before the length is set, because picking "Limited Text" puts 35 into
    // txtMaxChars by itself; in this order the caller's value has the last word. The helper
    // returns void because the ASSERT macros need it, and a failed one leaves only this helper,
    // not the test that called it.
    static void AddColumn(designer::frmGridWiz& wiz, const char* name, const char* type, const char* chars,
                          const char* align, const char* value) {
        Click(wiz, "cmdConfigAdd");
        ASSERT_EQ(wiz.ConfigMode(), "add");
        wiz.txtDBName->setText(name);
        Pick(wiz, "cboDataType", type);
        wiz.txtMaxChars->setText(chars);
        Pick(wiz, "cboAlign", align);
        wiz.txtDefaultVal->setText(value);
        Click(wiz, "cmdConfigSave");
        ASSERT_EQ(wiz.ConfigMode(), "browse");
    }
};

// The two corners differ by 20 across and 10 down. The lists below fit 15 units to one: 20 * 15 /
// 2 columns = 150 from left to left, and 10 * 15 / 2 rows = 75 from top to top.
TEST_F(GridWizard, TwoRowGridOfTwoColumnsEndToEnd) {
    // Drawn from right to left: the size is the same.
    designer::frmGridWiz wiz({40, 30}, {20, 20});
    EXPECT_EQ(wiz.windowTitle(), "The Most Important Grid Options");
    EXPECT_EQ(wiz.ConfigMode(), "load");
    wiz.txtName->setText("items");
    wiz.txtRows->setText("2");
    AddColumn(wiz, "A", "Limited Text", "35", "0) Left", "x");
    AddColumn(wiz, "B", "Integer", "", "1) Right", "5");
    Click(wiz, "bttnFinish");
    ASSERT_EQ(wiz.result(), QDialog::Accepted);
    const designer::ActiveWizard& r = *designer::CurrentWizard();
    EXPECT_EQ(r.TableName, "ITEMS");
    EXPECT_EQ(r.NumRows, 2);
    EXPECT_EQ(r.NumCols, 2);
    // Cell lists run row by row with a "|" before each entry, so the two columns appear once for
    // each of the two rows.
    EXPECT_EQ(r.ColName, "|A|B|A|B");
    EXPECT_EQ(r.ColDataType, "|L|I|L|I");
    // The Integer column has no length, but its empty entry stays in the list. Without it the
    // second row's 35 would move to the cell before.
    EXPECT_EQ(r.ColMaxChars, "|35||35|");
    // Just the digit that starts the alignment's text is kept: "1) Right" gives 1.
    EXPECT_EQ(r.Aligns, "|0|1|0|1");
    EXPECT_EQ(r.CellValue, "|x|5|x|5");
    EXPECT_EQ(r.CellLefts, "|0|150|0|150");
    EXPECT_EQ(r.CellTops, "|0|0|75|75");
    // Each cell is 15 larger than the distance to the next one (165 against 150, 90 against 75),
    // so neighbours overlap by that much.
    EXPECT_EQ(r.CellWidths, "|165|165|165|165");
    EXPECT_EQ(r.CellHeights, "|90|90|90|90");
    // Row and column are counted from 1 and joined by "~"; 2~1 is the first cell of the second
    // row.
    EXPECT_EQ(r.Tag, "|1~1|1~2|2~1|2~2");
    EXPECT_EQ(r.Tip, "|Row1,Col1|Row1,Col2|Row2,Col1|Row2,Col2");
    EXPECT_EQ(r.Formula, "|0|0|0|0");
    // chkNoShow was left alone, so Finish writes "0"; the next test ticks it and gets "1".
    EXPECT_EQ(Key("ForGridBox"), "0");

    // Hands the record's lists to a real grid box, to show that they reach the page text
    // unchanged. Formula, a list of one 0 per cell, also serves here for the bold, italic,
    // mandatory, locked and excluded flags.
    pc().GridBoxes().Add(0, {.Left = 20, .Top = 20, .Width = 20, .Height = 10, .NumberOfColumns = r.NumCols,
                             .NumberOfRows = r.NumRows, .GridFontNames = r.FontNames, .GridFontSizes = r.FontSizes,
                             .GridFontBolds = r.Formula, .GridFontItalics = r.Formula, .GridName = r.TableName,
                             .CellFieldNames = r.ColName, .CellDataType = r.ColDataType,
                             .ColCharWidth = r.ColMaxChars, .CellWidths = r.CellWidths, .CellLefts = r.CellLefts,
                             .CellHeights = r.CellHeights, .CellValues = r.CellValue, .CellTops = r.CellTops,
                             .CellAlignments = r.Aligns, .CellsAreMandatory = r.Formula,
                             .CellBackColors = r.CellColors, .CellsAreLocked = r.Formula,
                             .CellsAreExcluded = r.Formula, .CellTip = r.Tip, .CellTag = r.Tag});
    const std::string text = page().PageText();
    EXPECT_NE(text.find("|0|150|0|150"), std::string::npos);
    EXPECT_NE(text.find("|1~1|1~2|2~1|2~2"), std::string::npos);
}

TEST_F(GridWizard, EditorMessagesAndModes) {
    designer::frmGridWiz wiz({0, 0}, {10, 10});
    struct Step {
        const char *name, *rows, *button, *message, *title;
    };
    // One window goes through all steps, so each refusal must leave it usable for the next. A row
    // count or name of blanks counts as missing, and the last step shows that Finish asks for the
    // name before it asks for a column.
    const Step steps[] = {
        {"", "", "cmdConfigAdd", "First, you must name the grid", "Not so fast . . ."},
        {"G", " ", "cmdConfigAdd", "First, you must enter the row count", "Not so fast . . ."},
        {"G", "2", "bttnFinish", "First, you must create a column", "Not so fast . . ."},
        {"   ", "2", "bttnFinish", "First, you must name the grid", "Not so fast . . ."},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.message);
        wiz.txtName->setText(s.name);
        wiz.txtRows->setText(s.rows);
        // A new script for each step keeps asked() down to that step's message.
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        Click(wiz, s.button);
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].text.toStdString(), s.message);
        EXPECT_EQ(script.asked()[0].title.toStdString(), s.title);
    }
    wiz.txtName->setText("G");
    wiz.txtRows->setText("2");
    Click(wiz, "cmdConfigAdd");
    wiz.txtDBName->setText("A");
    Pick(wiz, "cboDataType", "Limited Text");
    EXPECT_EQ(wiz.txtMaxChars->text(), "35");
    // Takes the 35 out again, so that the length is the one field the save can complain about.
    wiz.txtMaxChars->clear();
    Pick(wiz, "cboAlign", "0) Left");
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        Click(wiz, "cmdConfigSave");
        EXPECT_EQ(script.asked()[0].text, "Please complete all fields first: Max # Chars");
        // This title has one space fewer before the dots than the titles in the steps above, and
        // the comparison is exact.
        EXPECT_EQ(script.asked()[0].title, "Not so fast. . .");
    }
    {
        // Finish while a column is open: the stop-showing key is written first all the same.
        Click(wiz, "chkNoShow");
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        Click(wiz, "bttnFinish");
        EXPECT_EQ(script.asked()[0].text, "Please save the last edited column");
        EXPECT_EQ(Key("ForGridBox"), "1");
    }
    // The refused save left the column open, so a change of type is enough to save it, with both
    // length and default value empty.
    Pick(wiz, "cboDataType", "Decimal"); // no maximum needed
    Click(wiz, "cmdConfigSave");
    EXPECT_EQ(wiz.ConfigMode(), "browse");
    EXPECT_TRUE(wiz.cmdConfigEdit->isEnabled());
    Click(wiz, "cmdConfigDelete"); // the only row is emptied, not removed
    EXPECT_EQ(wiz.grdColumns->rowCount(), 1);
    EXPECT_EQ(wiz.grdColumns->item(0, 0)->text(), "");
}

TEST_F(GridWizard, SingleRowOffer) {
    struct Case {
        common::MsgAnswer answer;
        const char* count;
        int columns;
    };
    // A null count means that the offer is declined and no second question follows, so no second
    // answer is queued. A count of "abc" or "0" is asked for and answered, but creates no columns.
    const Case cases[] = {{common::MsgAnswer::Yes, "4", 4}, {common::MsgAnswer::Yes, "abc", 0},
                          {common::MsgAnswer::Yes, "0", 0}, {common::MsgAnswer::No, nullptr, 0}};
    for (const Case& c : cases) {
        designer::frmGridWiz wiz({0, 0}, {10, 10});
        wiz.txtName->setText("CHARS");
        wiz.txtRows->setText("1");
        common::DialogScript script;
        script.answer(c.answer);
        if (c.count)
            script.answer(std::optional<QString>(c.count));
        Click(wiz, "cmdConfigAdd");
        EXPECT_EQ(script.asked()[0].title, "Are you making a single-row grid?");
        // With one row, the Add button never opens the column editor in these cases, not even
        // after a No.
        EXPECT_EQ(wiz.ConfigMode(), "load");
        // Without columns, the first cell may have no item at all or an empty one; both count as
        // an empty list.
        if (c.columns == 0) {
            EXPECT_TRUE(wiz.grdColumns->item(0, 0) == nullptr || wiz.grdColumns->item(0, 0)->text().isEmpty());
            continue;
        }
        EXPECT_EQ(script.asked()[1].title, "Character Field Option Selected");
        ASSERT_EQ(wiz.grdColumns->rowCount(), c.columns);
        // Index 3 is the last of the four created columns, whose names count from 1. The index is
        // fixed, so a new case with fewer columns would find no item here.
        EXPECT_EQ(wiz.grdColumns->item(3, 0)->text(), "col4");
        EXPECT_EQ(wiz.grdColumns->item(3, 1)->text(), "Limited Text");
        EXPECT_EQ(wiz.grdColumns->item(3, 3)->text(), "2) Center");
    }
}

TEST_F(GridWizard, DefaultValuesFollowTheDataType) {
    struct Case {
        const char *type, *typed, *result;
    };
    // Currency is rounded to two decimals, Integer turns 2.5 into 2 and not 3, and Decimal keeps
    // its fraction. Text with a dot in it is left as typed.
    const Case cases[] = {{"Currency", "3.456", "3.46"}, {"Integer", "2.5", "2"}, {"Decimal", "1.25", "1.25"},
                          {"Limited Text", "a.b", "a.b"}};
    for (const Case& c : cases) {
        designer::frmGridWiz wiz({0, 0}, {10, 10});
        wiz.SetConfigMode("add");
        Pick(wiz, "cboDataType", c.type);
        wiz.txtDefaultVal->setText(c.typed);
        // setText does not emit editingFinished, so the signal that a user's leaving the field
        // would send is emitted by hand.
        emit wiz.txtDefaultVal->editingFinished();
        EXPECT_EQ(wiz.txtDefaultVal->text(), c.result) << c.type;
    }
    designer::frmGridWiz wiz({0, 0}, {10, 10});
    wiz.show();
    wiz.SetConfigMode("add");
    Pick(wiz, "cboDataType", "Integer");
    wiz.txtDefaultVal->setFocus();
    // Real key events are needed to see the filter on typing: for an Integer the "a" and the "."
    // are dropped and "12" remains.
    QTest::keyClicks(wiz.txtDefaultVal, "1a.2");
    EXPECT_EQ(wiz.txtDefaultVal->text(), "12");
}

// A "|" in a column field would split the grid's cell lists.
TEST_F(GridWizard, ColumnFieldsThatBreakTheCellListsAreRefused) {
    designer::frmGridWiz wiz({0, 0}, {10, 10});
    wiz.txtName->setText("G");
    wiz.txtRows->setText("1");
    // Opens the editor directly, since the Add button would make the single-row offer for a row
    // count of 1.
    wiz.SetConfigMode("add");
    wiz.txtDBName->setText("A");
    Pick(wiz, "cboDataType", "Limited Text");
    Pick(wiz, "cboAlign", "0) Left");
    wiz.txtDefaultVal->setText("x|y");
    // The column is saved before the script exists, so the one message counted below comes from
    // Finish.
    Click(wiz, "cmdConfigSave");
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    Click(wiz, "bttnFinish");
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].text, "The character, ''|'',  is reserved. Please substitute it with another one.");
    // 0 is QDialog::Rejected and also the result of a dialog that has not been closed: the wizard
    // was not accepted.
    EXPECT_EQ(wiz.result(), 0);
    // The refusal has to come before the cell lists reach the record, or a split list would be
    // left there.
    EXPECT_EQ(designer::CurrentWizard()->ColName, "");
}

// Typing into a pre-filled entry replaces it; a refused save leads to the field still to be filled in.
TEST_F(GridWizard, TypingReplacesPrefilledEntryAndRefusedSaveFocusesEmptyField) {
    designer::frmGridWiz wiz({0, 0}, {10, 10});
    wiz.show();
    wiz.activateWindow();
    // A widget gets keyboard focus only in an active window, and the focus checks below depend on
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&wiz));
    wiz.txtName->setText("G");
    wiz.txtRows->setText("2");
    Click(wiz, "cmdConfigAdd");
    wiz.txtDBName->setText("A");
    Pick(wiz, "cboDataType", "Limited Text");
    ASSERT_EQ(wiz.txtMaxChars->text(), "35");
    QTest::mouseClick(wiz.txtMaxChars, Qt::LeftButton, {}, wiz.txtMaxChars->rect().center());
    // Lets whatever the click has queued run before the typing starts.
    QCoreApplication::processEvents();
    ASSERT_TRUE(wiz.txtMaxChars->hasFocus());
    QTest::keyClicks(wiz.txtMaxChars, "20");
    // The 35 must be replaced as a whole; keys added at its end would give "3520".
    EXPECT_EQ(wiz.txtMaxChars->text(), "20");

    struct Case {
        const char *dbName, *maxChars;
        bool pickAlign;
        const char* focused;
        const char* message; // names the field that the focus goes to
    };
    // Each case leaves one required field empty. The default value is empty in all three and is
    // not complained about, so it is optional.
    const Case cases[] = {
        {"", "20", true, "txtDBName", "Please complete all fields first: Database Field Name"},
        {"A", "", true, "txtMaxChars", "Please complete all fields first: Max # Chars"},
        {"A", "20", false, "cboAlign", "Please complete all fields first: Alignment"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focused);
        wiz.txtDBName->setText(c.dbName);
        wiz.txtMaxChars->setText(c.maxChars);
        if (c.pickAlign)
            Pick(wiz, "cboAlign", "0) Left");
        else
            wiz.cboAlign->setCurrentIndex(-1);
        // Moves the focus to a field that no case expects, so that a focus left over from the case
        // before cannot pass the check.
        wiz.txtDefaultVal->setFocus();
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        Click(wiz, "cmdConfigSave");
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].text, c.message);
        // A refused save stays in "add", which lets the same window serve the next case.
        EXPECT_EQ(wiz.ConfigMode(), "add");
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focused);
    }
}

} // namespace
