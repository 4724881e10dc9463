// The text box and check box wizards driven through their controls, their answers turned into the new
// element as the canvas does, and the page text that results.
#include "tests/designer/wizards/WizardFixture.h"

#include "designer/wizards/CreationWizard.h"
#include "designer/wizards/frmCheckWiz.h"
#include "designer/wizards/frmTextWiz.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace {

using wizardtest::WizardFixture;

// Runs the text box and check box wizards through their controls and follows each answer into the
// record that CurrentWizard() returns, then into an element whose stored page text is read back.
// Finish checks the input first and fills the record only when everything passes; a refusal shows
// a message and leaves the window open. Each test builds its wizard after putting on the page what
// the wizard should offer, and queues dialog answers before the action that needs them. The last
// test goes through RunCreationWizard, where the window runs modally and the record is handed back
// as the result.
class FieldWizards : public WizardFixture {
protected:
    // The canvas's text box from a finished record.
    void AddTextBox(const designer::ActiveWizard& w) {
        pc().TextBoxes().Add(0, {.Left = 10, .Top = 20, .Width = 100, .Height = 20, .Text = w.DefaultText,
                                 .IsRepeatingField = w.IsRepeatingField, .RowNumber = w.RowNumber,
                                 .FieldType = w.FieldType, .TableName = w.TableName, .FieldName = w.FieldName,
                                 .DecimalPlaces = w.DecimalPlaces, .MaxNumOfChars = w.MaxNumOfChars});
    }
    // Puts the text first, so that reads can be nested: the element is cut out of the page text,
    // then its fields out of the element.
    static std::string Tag(const std::string& text, const char* name) { return common::GetValue(name, text); }
};

TEST_F(FieldWizards, TextBoxLimitedRepeatingFieldEndToEnd) {
    designer::frmTextWiz wiz(doc);
    EXPECT_EQ(wiz.windowTitle(), "The Most Important Text Box Options");
    // Without a close button in the frame, the window is left through its own buttons.
    EXPECT_FALSE(wiz.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(wiz.chkNoShow->text(), "Check here to stop showing this wizard");
    // A table can be chosen only for a repeating field, so the box stays disabled until that
    // option is ticked.
    EXPECT_FALSE(wiz.cboTableName->isEnabled());
    Type(wiz, "cboFieldName", "ITEM_NAME");
    Pick(wiz, "cboFieldType", "Limited Text Field");
    // Picking this type fills in a length of 50, which the next pick replaces with 35.
    EXPECT_EQ(wiz.cboLength->currentText(), "50");
    EXPECT_EQ(wiz.lblLength->text(), "Maximum Num. of Characters");
    Pick(wiz, "cboLength", "35");
    Click(wiz, "chkIsRepeatingField");
    EXPECT_TRUE(wiz.cboTableName->isEnabled());
    // No element on the page uses ITEMS yet, so the name is typed in, not picked from the list.
    wiz.cboTableName->setEditText("ITEMS");
    wiz.cboRowNum->setCurrentText("1");
    Type(wiz, "txtDefault", "none yet");
    Click(wiz, "bttnFinish");
    EXPECT_EQ(wiz.result(), QDialog::Accepted);

    const designer::ActiveWizard& w = *designer::CurrentWizard();
    EXPECT_FALSE(w.CancelFlag);
    AddTextBox(w);
    const std::string box = Tag(page().PageText(), "TextBox_1");
    EXPECT_EQ(Tag(box, "FieldName"), "ITEM_NAME");
    // The page text stores the type as a letter, not as the wording shown in the list.
    EXPECT_EQ(Tag(box, "FieldType"), "L");
    EXPECT_EQ(Tag(box, "MaxNumOfChars"), "35");
    EXPECT_EQ(Tag(box, "DecimalPlaces"), "0");
    EXPECT_EQ(Tag(box, "IsRepeatingField"), "1");
    EXPECT_EQ(Tag(box, "TableName"), "ITEMS");
    EXPECT_EQ(Tag(box, "RowNumber"), "1");
    EXPECT_EQ(Tag(box, "Text"), "none yet");
    EXPECT_EQ(Key("ForTextBox"), "0");
}

TEST_F(FieldWizards, TextBoxTypesGiveTheirLengthsAndPlaces) {
    struct Case {
        const char* type; // nullptr: none picked
        const char* places;
        const char* letter;
        int decimals, chars;
    };
    // Only the limited type carries a length, the 50 it is preset to. Currency brings its two
    // places without a pick, Decimal takes the 3 that is picked, and Finish also accepts a field
    // with no type at all, leaving the letter empty.
    const Case cases[] = {
        {"Limited Text Field", nullptr, "L", 0, 50}, {"Unlimited Text Field", nullptr, "U", 0, 0},
        {"Integer", nullptr, "I", 0, 0},             {"Decimal", "3", "D", 3, 0},
        {"Currency", nullptr, "C", 2, 0},            {nullptr, nullptr, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type ? c.type : "none");
        designer::frmTextWiz wiz(doc);
        Type(wiz, "cboFieldName", "F");
        if (c.type) {
            // Currency sets two places, so a leftover would show at once: Integer after it must
            // give 0 decimals, not 2.
            Pick(wiz, "cboFieldType", "Currency"); // another type first: the picks start afresh
            Pick(wiz, "cboFieldType", c.type);
        }
        // Decimal is the one type here that needs a pick, as Finish refuses it without places.
        if (c.places)
            Pick(wiz, "cboPlaces", c.places);
        Click(wiz, "bttnFinish");
        const designer::ActiveWizard& w = *designer::CurrentWizard();
        EXPECT_EQ(w.FieldType, c.letter);
        EXPECT_EQ(w.DecimalPlaces, c.decimals);
        EXPECT_EQ(w.MaxNumOfChars, c.chars);
    }
}

TEST_F(FieldWizards, DecimalWithoutPlacesStaysOpen) {
    designer::frmTextWiz wiz(doc);
    Type(wiz, "cboFieldName", "AMOUNT");
    Pick(wiz, "cboFieldType", "Decimal");
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    Click(wiz, "bttnFinish");
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].text,
              "If you select a decimal, you need to specify the maximum number of places allowed.");
    EXPECT_EQ(script.asked()[0].title, "INCOMPLETE");
    EXPECT_EQ(wiz.result(), 0);
    // The refusal comes before the record is filled, so the name typed above has not reached it.
    EXPECT_EQ(designer::CurrentWizard()->FieldName, "");
    EXPECT_EQ(Key("ForTextBox"), "0"); // the seed value, untouched
}

TEST_F(FieldWizards, NumericTypesRefuseOtherDefaultTexts) {
    struct Case {
        const char *type, *text;
        bool kept;
    };
    // The check looks at characters, not at the form of the number: "1.2.3" passes, while the
    // minus in "-5" and the space in "1 2" fail. With ":=" only the part before it counts, so
    // "12:=twelve" is kept and "x:=1" is not. The text types accept even "<x" at this point, since
    // "<" is looked at only on Finish.
    const Case cases[] = {
        {"Integer", "123", true},          {"Integer", "-5", false},           {"Integer", "1 2", false},
        {"Integer", "1.2.3", true},        {"Currency", "12:=twelve", true},   {"Decimal", "x:=1", false},
        {"Limited Text Field", "abc", true}, {"Unlimited Text Field", "<x", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + ": " + c.text);
        designer::frmTextWiz wiz(doc);
        Pick(wiz, "cboFieldType", c.type);
        common::DialogScript script;
        // The box appears while the text is being entered, so its answer has to be waiting before
        // Type runs.
        if (!c.kept)
            script.answer(common::MsgAnswer::OK);
        Type(wiz, "txtDefault", c.text);
        // Refused text is wiped, unlike in a refusal at Finish, which leaves the input for
        // correction.
        EXPECT_EQ(wiz.txtDefault->text(), c.kept ? QString(c.text) : QString());
        if (!c.kept) {
            ASSERT_EQ(script.asked().size(), 1u);
            EXPECT_EQ(script.asked()[0].text, "You cannot have non-numeric characters in a numeric field.");
            EXPECT_EQ(script.asked()[0].title, "Please fix this.");
            EXPECT_EQ(script.asked()[0].icon, common::MsgIcon::Critical);
        }
    }
    // Switching to a numeric type checks the text typed so far, once.
    designer::frmTextWiz wiz(doc);
    Pick(wiz, "cboFieldType", "Limited Text Field");
    Type(wiz, "txtDefault", "abc");
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    Pick(wiz, "cboFieldType", "Integer");
    // A count of one shows that emptying the box after the refusal does not set off the check
    // again.
    EXPECT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(wiz.txtDefault->text(), "");
}

// A default text that would open a tag in the page text is refused at Finish; "a < b" is not.
TEST_F(FieldWizards, DefaultTextThatBreaksThePageIsRefused) {
    designer::frmTextWiz wiz(doc);
    Type(wiz, "cboFieldName", "NOTE");
    Pick(wiz, "cboFieldType", "Unlimited Text Field");
    // Default texts go into the page text between tags, so this one would be read as the end of
    // its own element and cut it short.
    Type(wiz, "txtDefault", "see </TextBox_1>");
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    Click(wiz, "bttnFinish");
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].text, "The character, ''<'',  is reserved. Please substitute it with another one.");
    EXPECT_EQ(wiz.result(), 0);
    // The window stayed open after the refusal, so the same wizard can be corrected and finished.
    // A "<" followed by a space opens no tag and passes.
    Type(wiz, "txtDefault", "a < b");
    Click(wiz, "bttnFinish");
    EXPECT_EQ(designer::CurrentWizard()->DefaultText, "a < b");
}

TEST_F(FieldWizards, FieldNameKeysAndHelp) {
    designer::frmTextWiz wiz(doc);
    // Shown because setFocus and the simulated keys need a window that can hold the focus.
    wiz.show();
    wiz.cboFieldName->setFocus();
    // The space is swallowed while typing, which turns "A B" into "AB".
    QTest::keyClicks(wiz.cboFieldName, "A B");
    EXPECT_EQ(wiz.cboFieldName->currentText(), "AB");
    // At 31 characters both keys are expected to do nothing. If Backspace had removed one, the Y
    // would have taken its place and the text would end in Y.
    wiz.cboFieldName->setEditText(QString(31, 'X'));
    QTest::keyClick(wiz.cboFieldName, Qt::Key_Backspace);
    QTest::keyClicks(wiz.cboFieldName, "Y");
    EXPECT_EQ(wiz.cboFieldName->currentText(), QString(31, 'X'));
    // Pick-only boxes ignore keys.
    QTest::keyClick(wiz.cboFieldType, Qt::Key_Down);
    EXPECT_EQ(wiz.cboFieldType->currentIndex(), -1);

    Click(wiz, "bttnHelp");
    ASSERT_EQ(helpOpened.size(), 1u);
    EXPECT_EQ(helpOpened[0], folder.str() + "/plotwright_textwiz.html");
    // Esc asks for help for the focused control (no key of its own) and does not close the window.
    wiz.txtDefault->setFocus();
    // QDialog closes on Esc by default, so the window has to catch the key itself for this to
    // hold.
    QTest::keyClick(wiz.txtDefault, Qt::Key_Escape);
    EXPECT_TRUE(wiz.isVisible());
    ASSERT_EQ(helpOpened.size(), 2u);
    EXPECT_EQ(helpOpened[1], folder.str() + "/plotwright_.html");
    // F1 does the same as Esc here and adds a third help call.
    QTest::keyClick(wiz.txtDefault, Qt::Key_F1);
    EXPECT_EQ(helpOpened.size(), 3u);
}

TEST_F(FieldWizards, CheckBoxJoinsAGroupOnThePage) {
    // Colour is used by two boxes and Size by one, while the last box has no group. The wizard
    // should offer each group once and no blank entry, hence the count of 2.
    pc().CheckBoxes().Add(0, {.Width = 10, .Height = 10, .FieldName = "RED", .OptionGroup = "Colour", .TableName = "MAIN"});
    pc().CheckBoxes().Add(0, {.Width = 10, .Height = 10, .FieldName = "BIG", .OptionGroup = "Size", .TableName = "MAIN"});
    pc().CheckBoxes().Add(0, {.Width = 10, .Height = 10, .FieldName = "BLUE", .OptionGroup = "Colour", .TableName = "MAIN"});
    pc().CheckBoxes().Add(0, {.Width = 10, .Height = 10, .FieldName = "ALONE", .TableName = "MAIN"});

    designer::frmCheckWiz wiz(doc);
    EXPECT_EQ(wiz.windowTitle(), "The Most Important Check Box Options");
    ASSERT_EQ(wiz.cboGroup->count(), 2);
    EXPECT_EQ(wiz.cboGroup->itemText(0), "Colour");
    EXPECT_EQ(wiz.cboGroup->itemText(1), "Size");
    EXPECT_EQ(wiz.cboFieldName->itemText(0), "");
    // The expected name is the part of the stored "|" list before its first separator. Without a
    // separator, find returns npos and substr takes the whole string.
    EXPECT_EQ(wiz.cboFieldName->itemText(1).toStdString(),
              common::GetCommandsValue("CheckBoxFieldList").substr(0, common::GetCommandsValue("CheckBoxFieldList").find('|')));
    Type(wiz, "cboFieldName", "GREEN");
    Pick(wiz, "cboGroup", "Colour");
    Click(wiz, "chkDefault");
    Click(wiz, "chkNoShow");
    Click(wiz, "bttnFinish");
    const designer::ActiveWizard& w = *designer::CurrentWizard();
    EXPECT_EQ(w.FieldName, "GREEN");
    EXPECT_EQ(w.GroupName, "Colour");
    // No table or row was chosen, so a field that does not repeat goes to MAIN with row 0.
    EXPECT_EQ(w.TableName, "MAIN");
    EXPECT_EQ(w.RowNumber, 0);
    EXPECT_EQ(w.IsRepeatingField, 0);
    EXPECT_EQ(w.DefaultVal, 1);
    // Ticking chkNoShow is what writes the 1; where the box is left alone, as in the text box
    // test, the key reads 0.
    EXPECT_EQ(Key("ForCheckBox"), "1");

    pc().CheckBoxes().Add(0, {.Width = 10, .Height = 10, .Value = w.DefaultVal, .FieldName = w.FieldName,
                              .OptionGroup = w.GroupName, .IsRepeatingField = w.IsRepeatingField,
                              .TableName = w.TableName, .RowNumber = w.RowNumber});
    // Four check boxes were on the page already, so the new one is number 5.
    const std::string box = common::GetValue("CheckBox_5", page().PageText());
    EXPECT_EQ(common::GetValue("OptionGroup", box), "Colour");
    EXPECT_EQ(common::GetValue("FieldName", box), "GREEN");
    EXPECT_EQ(common::GetValue("Value", box), "1");
}

TEST_F(FieldWizards, RepeatingCheckBoxInAChildTable) {
    // The wizard offers tables that elements on the page already use, so this text box is what
    // makes ITEMS available to pick.
    pc().TextBoxes().Add(0, {.Width = 5, .Height = 5, .RowNumber = 1, .TableName = "ITEMS", .FieldName = "QTY"});
    designer::frmCheckWiz wiz(doc);
    Type(wiz, "cboFieldName", "DONE");
    Click(wiz, "chkIsRepeatingField");
    Pick(wiz, "cboTableName", "ITEMS");
    // The row box reads 1 without being touched, and that value goes into the record.
    EXPECT_EQ(wiz.cboRowNum->currentText(), "1");
    Click(wiz, "bttnFinish");
    EXPECT_EQ(designer::CurrentWizard()->IsRepeatingField, 1);
    EXPECT_EQ(designer::CurrentWizard()->RowNumber, 1);
    EXPECT_EQ(designer::CurrentWizard()->TableName, "ITEMS");
}

// The seam runs the window modally; answers come from the running window.
TEST_F(FieldWizards, CreationWizardHandsBackTheRecordOrNothing) {
    // The whole configuration is compared after the cancel, so a write to any key would be
    // noticed.
    const std::string before = Config();
    // RunCreationWizard does not return until its window closes, so the click must be scheduled
    // beforehand. A zero timer fires once the modal event loop is running, and by then the window
    // can be found as the active modal widget.
    QTimer::singleShot(0, [] {
        auto* wiz = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(wiz, nullptr);
        EXPECT_EQ(wiz->objectName(), "frmTextWiz");
        wiz->findChild<QPushButton*>("bttnCancel")->click();
    });
    EXPECT_FALSE(designer::RunCreationWizard(designer::WizardKind::TextBox, {10, 10}, {90, 30}, nullptr, doc));
    // The current record is gone as soon as the call returns, after a cancel and after a finish
    // alike, so callers have to use the returned value.
    EXPECT_EQ(designer::CurrentWizard(), nullptr);
    EXPECT_EQ(Config(), before);

    QTimer::singleShot(0, [] {
        auto* wiz = QApplication::activeModalWidget();
        ASSERT_NE(wiz, nullptr);
        // Controls are looked up by object name, so the names set in the windows have to match
        // these strings.
        auto* name = wiz->findChild<QComboBox*>("cboFieldName");
        name->setEditText("CHECKED");
        wiz->findChild<QPushButton*>("bttnFinish")->click();
    });
    const auto record = designer::RunCreationWizard(designer::WizardKind::CheckBox, {0, 0}, {9, 9}, nullptr, doc);
    // Stops the test before the dereferences below if nothing was handed back.
    ASSERT_TRUE(record);
    EXPECT_EQ(record->FieldName, "CHECKED");
    // Only the field name was entered; MAIN is filled in by the wizard.
    EXPECT_EQ(record->TableName, "MAIN");
    EXPECT_EQ(designer::CurrentWizard(), nullptr);
}

} // namespace
