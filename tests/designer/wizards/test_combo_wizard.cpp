// The drop-down box wizard and the saved lists of Lists.xml.
#include "tests/designer/wizards/WizardFixture.h"

#include "designer/wizards/SavedLists.h"
#include "designer/wizards/frmComboWiz.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Drives the drop-down box wizard from a typed list to the stored element and pins down the exact
// text of Lists.xml. Lines typed in txtList are checked at Finish, may be offered for saving under
// a name, and reach the record's List with "|" in place of each line break. WriteLists has to run
// before a wizard is constructed, because the constructor reads the file to fill its chooser.
// Message boxes and name prompts take their answers from a DialogScript in the order they were
// queued.
class ComboWizard : public wizardtest::WizardFixture {
protected:
    void WriteLists(const std::string& text) {
        QFile f(folder.file("Lists.xml"));
        // ASSERT_TRUE returns from this helper only, so the calling test runs on after a failed
        // open. The file is opened without text mode, so "\r\n" is written just as given.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.data(), static_cast<qint64>(text.size()));
    }
    std::string Lists() { return common::GetFileData(folder.str() + "/Lists.xml"); }
    // Lines count from 0. KeepAnchor turns the move into a selection that covers the line without
    // its line break.
    static void SelectLine(designer::frmComboWiz& wiz, int line) {
        QTextCursor c(wiz.txtList->document()->findBlockByNumber(line));
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        wiz.txtList->setTextCursor(c);
    }
};

TEST_F(ComboWizard, HiddenValueListSavedAndHandedOverEndToEnd) {
    // A closing root tag is all the file needs; a new list is put in front of it.
    WriteLists("</Lists.xml>\r\n");
    designer::frmComboWiz wiz(doc);
    EXPECT_EQ(wiz.windowTitle(), "The Most Important Drop-Down Box Options");
    EXPECT_EQ(wiz.cboStyle->currentText(), "1) Select Only");
    EXPECT_EQ(wiz.cboFieldType->currentText(), "Limited Text Field");
    Type(wiz, "cboFieldName", "LETTER");
    // The empty line in the middle is kept as an empty item, which gives "a:=A||b:=B" in the
    // record, and it does not count as a line lacking the ":=" separator.
    wiz.txtList->setPlainText("a:=A\n\nb:=B");
    common::DialogScript script;
    script.answer(common::MsgAnswer::Yes).answer(std::optional<QString>("Letters"));
    Click(wiz, "bttnFinish");
    ASSERT_EQ(script.asked().size(), 2u);
    EXPECT_EQ(script.asked()[0].text, "Would you like to save this list for future use?");
    EXPECT_EQ(script.asked()[0].title, "New List Created.");
    EXPECT_EQ(script.asked()[1].text, "Enter your new list name here.");
    ASSERT_EQ(wiz.result(), QDialog::Accepted);
    // The new entry goes before the closing root tag with a line break ahead of it, and the file
    // ends with one more "\r\n" than it had. Inside the entry the editor's "\n" has become "\r\n".
    EXPECT_EQ(Lists(), "\r\n<Letters>a:=A\r\n\r\nb:=B</Letters>\r\n</Lists.xml>\r\n\r\n");

    const designer::ActiveWizard& w = *designer::CurrentWizard();
    EXPECT_EQ(w.List, "a:=A||b:=B");
    // The ":=" pairs make WhichValue 1, and Style is the number that starts the chosen entry, "1)
    // Select Only".
    EXPECT_EQ(w.WhichValue, 1);
    EXPECT_EQ(w.Style, 1);
    EXPECT_EQ(Key("ForDropDownBox"), "0");
    pc().DropDownBoxes().Add(0, {.Width = 80, .Height = 20, .Text = w.DefaultText, .List = w.List,
                                 .FieldName = w.FieldName, .IsRepeatingField = w.IsRepeatingField,
                                 .RowNumber = w.RowNumber, .FieldType = w.FieldType, .TableName = w.TableName,
                                 .Style = w.Style, .DecimalPlaces = w.DecimalPlaces, .WhichValue = w.WhichValue,
                                 .SelectValue = w.DefaultVal});
    const std::string box = common::GetValue("DropDownBox_1", page().PageText());
    EXPECT_EQ(common::GetValue("List", box), "a:=A||b:=B");
    EXPECT_EQ(common::GetValue("WhichValue", box), "1");
    EXPECT_EQ(common::GetValue("FieldName", box), "LETTER");

    // The saved list comes back through the chooser of the next wizard.
    designer::frmComboWiz next(doc);
    // Constructed after the save, this wizard finds the new name in the file. Picking it loads the
    // text with "\r\n" turned back into plain line breaks, empty line included.
    ASSERT_EQ(next.cboLists->count(), 1);
    Pick(next, "cboLists", "Letters");
    EXPECT_EQ(next.txtList->toPlainText(), "a:=A\n\nb:=B");
}

TEST_F(ComboWizard, SavedListFileExactly) {
    WriteLists("</Lists.xml>\r\n");
    designer::SaveList("Colours", "Red\r\nGreen");
    EXPECT_EQ(Lists(), "\r\n<Colours>Red\r\nGreen</Colours>\r\n</Lists.xml>\r\n\r\n");
    // Reading gives back the text with its "\r\n" untouched; the conversion for the editor happens
    // outside this function.
    EXPECT_EQ(designer::ReadSavedList("Colours"), "Red\r\nGreen");
    std::vector<std::string> names;
    designer::ReadListNames(names);
    // The closing root tag is not mistaken for a list name.
    EXPECT_EQ(names, std::vector<std::string>{"Colours"});
}

// A file without its closing root tag is reported where it is read and where a list would be saved,
// and is left as it was.
TEST_F(ComboWizard, ListsFileWithoutRootEndIsReported) {
    WriteLists("<A>x</A>\r\n<B>y");
    std::vector<std::string> names;
    EXPECT_THROW(designer::ReadListNames(names), std::runtime_error);
    // Names are added to the vector while the file is read, so a caller that catches the exception
    // still holds those found before the failure. B has no closing tag and is not among them.
    EXPECT_EQ(names, std::vector<std::string>{"A"});
    EXPECT_THROW(designer::SaveList("C", "1\r\n2"), std::runtime_error);
    EXPECT_EQ(Lists(), "<A>x</A>\r\n<B>y");

    // The script has to exist before the wizard, since it is the constructor that reads the file
    // and shows the message.
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    designer::frmComboWiz wiz(doc);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "Error in GetFieldList");
    // The window still opens and offers A, the one list read before the error.
    EXPECT_EQ(wiz.cboLists->count(), 1);
}

TEST_F(ComboWizard, LayoutBreakingNamesAreAskedAgainAndUsedNamesOfferRetry) {
    // This file has an opening root tag as well; the other tests do with the closing one alone.
    WriteLists("<Lists.xml>\r\n<Sizes>S\r\nM</Sizes>\r\n</Lists.xml>\r\n");
    const std::string before = Lists();
    designer::frmComboWiz wiz(doc);
    Type(wiz, "cboFieldName", "SHADE");
    wiz.txtList->setPlainText("Dark\nLight");
    common::DialogScript script;
    script.answer(common::MsgAnswer::Yes);
    // Each of these names is met with a message and then a new prompt, so every one needs two
    // answers. The empty name is refused, so is the root tag's own name, and "<" or ">" would
    // break the tags around the list.
    for (const char* bad : {"", "Lists.xml", "a<b", "x>"})
        script.answer(std::optional<QString>(bad)).answer(common::MsgAnswer::OK);
    // "Sizes" is already in the file. Cancel gives up saving here, where a retry would have
    // prompted for another name.
    script.answer(std::optional<QString>("Sizes")).answer(common::MsgAnswer::Cancel);
    Click(wiz, "bttnFinish");
    // All eleven answers were used: one Yes, two for each of the four bad names, and two for the
    // used name.
    EXPECT_EQ(script.pending(), 0u);
    EXPECT_EQ(script.asked().back().title, "Not so Fast -- This name is used.");
    EXPECT_EQ(Lists(), before);
    EXPECT_EQ(wiz.result(), QDialog::Accepted); // Finish goes on without saving
}

TEST_F(ComboWizard, NoSaveOfferForShortOrChosenLists) {
    WriteLists("<Lists.xml>\r\n<Sizes>S\r\nM</Sizes>\r\n</Lists.xml>\r\n");
    // A single line brings no offer, nor do two lines as short as "ab" and "c", while "Dark" and
    // "Light" in the test above do.
    for (const char* list : {"OneLine", "a\nb", "ab\nc"}) {
        designer::frmComboWiz wiz(doc);
        Type(wiz, "cboFieldName", "F");
        wiz.txtList->setPlainText(list);
        // Nothing is queued, as Finish is expected to go through without a question.
        common::DialogScript none;
        Click(wiz, "bttnFinish");
        EXPECT_EQ(wiz.result(), QDialog::Accepted) << list;
    }
    designer::frmComboWiz wiz(doc);
    Type(wiz, "cboFieldName", "F");
    Pick(wiz, "cboLists", "Sizes");
    // Edited after the pick, because picking loads the stored text over whatever the box holds.
    // The name left in the chooser keeps the save question away, and the edited lines, not the
    // stored ones, reach the record.
    wiz.txtList->setPlainText("Small\nMedium");
    common::DialogScript none;
    Click(wiz, "bttnFinish");
    EXPECT_EQ(designer::CurrentWizard()->List, "Small|Medium");
}

TEST_F(ComboWizard, FinishRefusals) {
    WriteLists("</Lists.xml>");
    struct Case {
        const char *type, *style, *list, *message;
    };
    // Each row breaks one rule: ":=" on some lines only, ":=" with a style that lets the user
    // write, a character other than a digit ("-5" fails for its minus sign), and a "<" that opens
    // a tag.
    const Case cases[] = {
        {"Limited Text Field", "1) Select Only", "a:=A\nb",
         "Either your list must have the hidden value separator (:=) on all lines or on no lines."},
        {"Limited Text Field", "0) Select/Write", "a:=A\nb:=B",
         "If you use the hidden value separator (:=) in your list, then the drop-down box style must be ''Select "
         "only.'' Please change it now."},
        {"Integer", "0) Select/Write", "12\n-5", "You cannot have non-numeric characters in a numeric field."},
        {"Limited Text Field", "0) Select/Write", "x\n<b>y", "The character, ''<'',  is reserved. Please substitute it with another one."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        designer::frmComboWiz wiz(doc);
        Type(wiz, "cboFieldName", "F");
        Pick(wiz, "cboFieldType", c.type);
        Pick(wiz, "cboStyle", c.style);
        wiz.txtList->setPlainText(c.list);
        // Any text in the chooser keeps the save question away. It matters here because the script
        // holds a single answer, meant for the refusal.
        wiz.cboLists->setEditText("none"); // no save offer
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        Click(wiz, "bttnFinish");
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].text.toStdString(), c.message);
        // 0 is the value a QDialog starts with, so Finish has not accepted the window.
        EXPECT_EQ(wiz.result(), 0);
    }
}

TEST_F(ComboWizard, DefaultItemFromTheSelectedLine) {
    WriteLists("</Lists.xml>");
    designer::frmComboWiz wiz(doc);
    Type(wiz, "cboFieldName", "F");
    wiz.cboLists->setEditText("none");
    wiz.txtList->setPlainText("1:=One\n2:=Two");
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        Click(wiz, "cmdDefault");
        EXPECT_EQ(script.asked()[0].text, "Please select a line from your list on the right.");
    }
    SelectLine(wiz, 1);
    Click(wiz, "cmdDefault");
    // The same button now clears the default, and its caption tells which of the two it will do.
    EXPECT_EQ(wiz.cmdDefault->text(), "Click to clear defaults");
    EXPECT_EQ(wiz.txtDefaultText->text(), "Two");
    EXPECT_EQ(wiz.txtDefaultVal->text(), "2");
    Click(wiz, "bttnFinish");
    EXPECT_EQ(designer::CurrentWizard()->DefaultText, "Two");
    EXPECT_EQ(designer::CurrentWizard()->DefaultVal, 2);

    // With a numeric type the shown part fails the check and no default is set.
    designer::frmComboWiz num(doc);
    // The hidden part "1" is numeric, but the shown part "One" is what gets tested, so Integer
    // refuses this line.
    Pick(num, "cboFieldType", "Integer");
    num.txtList->setPlainText("1:=One");
    SelectLine(num, 0);
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    Click(num, "cmdDefault");
    EXPECT_EQ(num.txtDefaultText->text(), "");
    EXPECT_EQ(num.cmdDefault->text(), "Click to set default item, if needed");
    // Currency shows two places; another numeric type empties them.
    Pick(num, "cboFieldType", "Currency");
    EXPECT_EQ(num.cboPlaces->currentText(), "2");
    Pick(num, "cboFieldType", "Decimal Number");
    // The 2 set by Currency must not carry over to a type whose places the user has to choose.
    EXPECT_EQ(num.cboPlaces->currentText(), "");
}

} // namespace
