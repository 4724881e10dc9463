// Answers given in the text-reader window: Enter stores them in the page's own fields after the field's
// rules, grid cells one by one, row buttons, push buttons and signing; and a save from the bar keeps
// every answer in the document.
#include "tests/reader/accessible/TextReaderFixture.h"

#include <QSignalSpy>

using namespace readerfixture;

namespace {

// Tab orders 1 to 7 are a text box limited to 5 characters, the drop-down, the check box, the
// grid, the push button, a text box with a placeholder and the signature. The last 1 in the lock
// list locks cell 4, the second cell of row 2.
std::string AnswerPage() {
    return PageText(TextBox(1, "first_name", "L", 5, 40, 40, 1) + DropDown(1, "CA:=California|NY:=New York") +
                    CheckBox(1, "Agree", "", 40) +
                    Tagged(Tagged(Grid(1, 40, 400), "TabIndex", "4"), "CellsAreLocked", "|0|0|0|1") +
                    Button(1, 5, "Go", 300) +
                    Tagged(TextBox(2, "note", "L", 20, 40, 500, 6), "TipText", "Type here") +
                    Tagged(Signature(1, "0", false, "0", 100, 600), "TabIndex", "7"));
}

class AnswerTest : public TextReaderTest {
protected:
    // The field of that tab order, as the walk presents it.
    void Present(int tab) {
        // Clears the previous field's controls first. TabPosition is set to match the field,
        // because Enter walks on from it: after Present(1) a stored answer leads to 2.
        w().UnloadControls();
        w().LoadControl(tab);
        w().TabPosition = tab;
    }
    // Uses the box at index 0, which serves single text fields; grid cells have their boxes from
    // index 1 up.
    void Answer(const QString& text) {
        w().txt(0).setFocus();
        w().txt(0).setPlainText(text);
        QTest::keyClick(&w().txt(0), Qt::Key_Return);
    }
    reader::AXTextBox& Text(int n) { return *page().TextBoxes().Item(n)->vbControl; }
    reader::AXGridBox& Grid() { return *page().GridBoxes().Item(1)->vbControl; }
};

TEST_F(AnswerTest, EnterStoresATextAnswerThroughTheFieldsRulesAndWalksOn) {
    Open({AnswerPage()});
    struct Case {
        const char* name;
        int tab;
        QString typed, stored;
    };
    // Adalbert has 8 letters and the field takes 5, so Adalb is stored without any dialog.
    const std::vector<Case> cases = {
        {"an answer", 1, "Ada", "Ada"},
        {"longer than the field's limit of 5", 1, "Adalbert", "Adalb"},
        {"blank", 1, "", ""},
        {"the placeholder itself", 6, "Type here", "Type here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Present(c.tab);
        reader::AXTextBox& field = Text(c.tab == 1 ? 1 : 2);
        // Set anew for each case: Ada leaves the field black, and without the reset the blank case
        // could not show that the colour was kept.
        field.SetForeColor(0x808080);
        Answer(c.typed);
        EXPECT_EQ(field.Text(), c.stored);
        // Only a filled-in answer turns the text black.
        EXPECT_EQ(field.ForeColor(), c.stored.isEmpty() || c.stored == field.TipText() ? 0x808080 : 0);
        // Empty because the walk has moved on, from 1 to the drop-down or from 6 to the signature,
        // and not because the answer was lost.
        EXPECT_EQ(w().txt(0).toPlainText(), "");
        EXPECT_EQ(w().TabPosition, c.tab + 1);
    }
    EXPECT_TRUE(doc.Page().IsDirty());
}

TEST_F(AnswerTest, AnAnswerThatWouldBreakThePageTextIsRefusedAndTheFieldStays) {
    Open({AnswerPage()});
    for (const QString& typed : {QString("a|b"), QString("a^b"), QString("x<b>")}) {
        SCOPED_TRACE(typed.toStdString());
        Present(1);
        const QString before = Instruction();
        // The reply is queued before the key is sent, since the dialog is asked while Return is
        // being handled; keyClick comes back only after that.
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        Answer(typed);
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].title, "Reserved Character.");
        EXPECT_EQ(Text(1).Text(), "");
        // A refusal leaves the typed text in the box for correction, while the page's field stays
        // empty and the walk stays at 1.
        EXPECT_EQ(w().txt(0).toPlainText(), typed);
        EXPECT_EQ(Instruction(), before);
        EXPECT_EQ(w().TabPosition, 1);
    }
}

TEST_F(AnswerTest, DropDownAnswersAreTheListsChoicesAndCheckBoxesKeepTheirState) {
    Open({AnswerPage()});
    reader::AXCombo& combo = *page().DropDownBoxes().Item(1)->vbControl;
    Present(2);
    ASSERT_EQ(w().cbo(0).count(), 2);
    EXPECT_EQ(w().cbo(0).itemText(0), "CA:=California");
    // A list-only drop-down takes nothing but its entries.
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        w().cbo(0).setEditText("Texas");
        QTest::keyClick(&w().cbo(0), Qt::Key_Return);
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].text, "Please choose one of the answers in the list.");
        EXPECT_EQ(combo.Text(), "");
    }
    w().cbo(0).setCurrentIndex(0);
    QTest::keyClick(&w().cbo(0), Qt::Key_Return);
    // The entry is split at the := sign: the page's field shows the part after it, while
    // SelectValue keeps the whole entry.
    EXPECT_EQ(combo.Text(), "California");
    EXPECT_EQ(combo.SelectValue(), "CA:=California");
    EXPECT_EQ(w().cbo(0).currentText(), "");
    // The first 18 characters are enough to show that Enter has walked on to the check box at tab
    // order 3.
    EXPECT_EQ(Instruction().left(18), "This check box is ");

    // The check box shows the field's state: Enter on a ticked field keeps it ticked.
    reader::AXCheckBox& check = *page().CheckBoxes().Item(1)->vbControl;
    // The field holds -1 for ticked and 0 for unticked. It is set before Present, which copies the
    // state into the window's check box.
    check.SetValue(-1);
    Present(3);
    EXPECT_TRUE(w().chk(0).isChecked());
    QTest::keyClick(&w().chk(0), Qt::Key_Return);
    EXPECT_EQ(check.Value(), -1);
    // Unticked again because the walk has left the field; the stored -1 above is untouched.
    EXPECT_FALSE(w().chk(0).isChecked());
    Present(3);
    // Space only toggles the window's check box; the page's field changes when Return stores it,
    // here from -1 to 0.
    QTest::keyClick(&w().chk(0), Qt::Key_Space);
    QTest::keyClick(&w().chk(0), Qt::Key_Return);
    EXPECT_EQ(check.Value(), 0);
}

TEST_F(AnswerTest, GridCellsAreAnsweredOneByOneAndRowsBrowsed) {
    Open({AnswerPage()});
    // The tag is row~column, so this fills the second cell of row 1, which is cell 2 when counted
    // through the grid.
    Grid().SetCellValueByTagData("1~2", "Pens");
    Present(4);
    // Row 1: its two cells, each a label and an answer box that shows what the cell holds.
    EXPECT_EQ(w().txt(1).property("Tag").toString(), "1~1");
    EXPECT_EQ(w().txt(2).toPlainText(), "Pens");
    EXPECT_EQ(w().lbx(2).toPlainText(), "Item field");

    w().txt(1).setFocus();
    w().txt(1).setPlainText("12");
    QTest::keyClick(&w().txt(1), Qt::Key_Return);
    EXPECT_EQ(Grid().CellGetValue(1), "12");
    // The focus goes to the next cell's label and not to its answer box, so box 2 has to be
    // focused by hand below.
    EXPECT_EQ(Focused(), &w().lbx(2));
    w().txt(2).setFocus();
    w().txt(2).setPlainText("Ink");
    QTest::keyClick(&w().txt(2), Qt::Key_Return);
    EXPECT_EQ(Grid().CellGetValue(2), "Ink");
    EXPECT_EQ(Focused(), &w().txt(2)) << "the last cell of the row keeps the focus";

    struct Refusal {
        int cell;
        QString typed, message;
    };
    const std::vector<Refusal> refusals = {
        {1, "abc", "Sorry, this field only accepts numbers."},
        {1, "12345", "Sorry, this field is only 4 characters long."},
        {4, "x", "This cell is locked and cannot be changed."},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.typed.toStdString());
        // Boxes carry the cell's number in the whole grid: with two columns, row 2 holds cells 3
        // and 4. Row 2 must therefore be laid out before txt(4) exists.
        w().GridRow = r.cell == 4 ? 2 : 1;
        w().UnloadControls();
        w().ControlSetup(&Grid(), w().GridRow);
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        w().txt(r.cell).setPlainText(r.typed);
        QTest::keyClick(&w().txt(r.cell), Qt::Key_Return);
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].text, r.message);
        // A refused entry changes nothing: cell 1 keeps the 12 stored earlier and the locked cell
        // 4 stays empty.
        EXPECT_EQ(Grid().CellGetValue(r.cell), r.cell == 1 ? "12" : "");
    }

    // Row buttons by the arrow keys: a second row, no row past the last, and back.
    w().GridRow = 0;
    // GridRow was left at 2 by the last refusal; from 0 the grid opens at row 1, so a single Down
    // reaches row 2.
    Present(4);
    w().lbx(0).setFocus();
    Press(Qt::Key_Down);
    EXPECT_EQ(Instruction(), "Row 2");
    // Box 3 is the first cell of row 2; box 1 is gone because moving to a row unloads the one
    // before.
    EXPECT_TRUE(w().txt.IsLoaded(3));
    EXPECT_FALSE(w().txt.IsLoaded(1));
    Press(Qt::Key_Down);
    EXPECT_EQ(w().GridRow, 2);
    Press(Qt::Key_Up);
    EXPECT_EQ(Instruction().left(23), " Grid Box Items, Row 1.");
    Press(Qt::Key_Up);
    EXPECT_EQ(w().GridRow, 1);
    QPushButton* last = nullptr;
    for (auto& [i, b] : w().cmd)
        if (b->property("Tag").toString() == "LastRow")
            last = b;
    ASSERT_NE(last, nullptr);
    last->click();
    EXPECT_EQ(Instruction(), "Row 2");
}

TEST_F(AnswerTest, ButtonsPressThePagesPushButtonAndSignatureField) {
    Open({AnswerPage()});
    // The page's push button reports through the surface, passing its index, so the spy listens
    // there and not on the button.
    QSignalSpy pushed(&surface, &reader::frmDesign::OptionClick);
    Present(5);
    EXPECT_EQ(Instruction(), "This button is: Go. Press the space bar to activate this button. Press F4 to go to "
                             "the next control. Press F3 to go back. ");
    EXPECT_EQ(w().cmd(0).property("Tag").toString(), "1");
    w().cmd(0).setFocus();
    QTest::keyClick(&w().cmd(0), Qt::Key_Space);
    ASSERT_EQ(pushed.count(), 1);
    EXPECT_EQ(pushed[0][0].toInt(), page().PushButtons().Item(1)->vbIndex);

    reader::AudioSign& field = *page().AudioSignBoxes().Item(1)->vbControl;
    QSignalSpy signing(&field, &reader::AudioSign::Click);
    Present(7);
    EXPECT_EQ(w().cmd(0).property("Tag").toString(), "AudioSign");
    w().cmd(0).click();
    EXPECT_EQ(signing.count(), 1);
    EXPECT_EQ(w().CurrentField.data(), &field) << "the field is presented again after signing";
    EXPECT_EQ(Instruction().left(32), "This audio signature control is ");
}

TEST_F(AnswerTest, FileSaveFromTheBarKeepsEveryAnswer) {
    Open({AnswerPage()});
    // Folder and name together decide where the save goes: Filled.kwf in the test's folder, the
    // file reopened below.
    doc.PathOfDocument = folder.str() + "/";
    doc.SetNameOfDocument("Filled");
    // The walk itself is used here instead of Present: F4 reaches tab order 1, and each Enter
    // stores an answer and moves on, so the answers must follow the order text, drop-down, check
    // box, grid.
    Press(Qt::Key_F4);
    Answer("Grace");
    w().cbo(0).setCurrentIndex(1);
    QTest::keyClick(&w().cbo(0), Qt::Key_Return);
    QTest::keyClick(&w().chk(0), Qt::Key_Space);
    QTest::keyClick(&w().chk(0), Qt::Key_Return);
    w().txt(1).setPlainText("3");
    QTest::keyClick(&w().txt(1), Qt::Key_Return);
    w().bttnFileSave->click();
    EXPECT_EQ(owner.calls, std::vector<std::string>{"FileSave"});
    EXPECT_FALSE(doc.IsDirty());

    // Closed first, so that the values checked below come from the saved file and not from the
    // document in memory.
    doc.CloseDocument();
    ASSERT_TRUE(doc.DocumentSetUp(folder.str() + "/Filled.kwf"));
    EXPECT_EQ(Text(1).Text(), "Grace");
    EXPECT_EQ(page().DropDownBoxes().Item(1)->vbControl->Text(), "New York");
    EXPECT_EQ(page().CheckBoxes().Item(1)->vbControl->Value(), -1);
    EXPECT_EQ(Grid().CellGetValue(1), "3");
}

} // namespace
