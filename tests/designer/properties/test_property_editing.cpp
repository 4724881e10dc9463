// Typing into the Properties window's value cells, what they refuse, and when and where an edited
// value is committed.
#include "tests/designer/properties/PropertiesFixture.h"

using common::page::Kind;
using propstest::PropertiesFixture;

namespace {

// Follows a value from the keyboard to the element. A test presses a row, types into its value
// cell and then leaves it by key, by focus or by a direct commit. The window notes the row as
// pending while it is being typed into, and commits it when the focus goes. The element is read
// back to see what it really took, as the cell's text alone does not show that. The page's dirty
// flag and the repaint count tell whether a commit happened at all, so both must start from a
// known state.
class PropertyEditing : public PropertiesFixture {
protected:
    void SetUp() override {
        PropertiesFixture::SetUp();
        // Two text boxes that differ in Top alone, 30 and 60. A commit that reaches the wrong one
        // therefore shows up as a change from a known value.
        for (int k = 1; k <= 2; ++k)
            pc().TextBoxes().Add(0, {.Left = 10,
                                     .Top = 30.f * k,
                                     .Width = 120,
                                     .Height = 21,
                                     .FontName = "Arial",
                                     .FontSize = 10,
                                     .Text = "",
                                     .TableName = "ORDERS",
                                     .FieldName = "AMOUNT",
                                     .TabIndex = 5,
                                     .ConcealChar = "*"});
        pc().LabelBoxes().Add(0, {.Left = 5, .Top = 200, .Width = 80, .Height = 18});
        Open();
        Activate(Kind::TextBox, 1);
        // Cleared after all the setup, so that a dirty page in a test comes from the edit under
        // test.
        page().SetIsDirty(false);
    }
    // Presses the row, so the help line shows its note, and puts the focus into its value cell.
    QLineEdit* Edit(const QString& name) {
        // Order matters: pressing selects the row and its note, and the value cell takes the focus
        // after that. Typing then goes to the row the window regards as current.
        Press(name);
        QLineEdit* cell = Value(name);
        cell->setFocus();
        return cell;
    }
};

// Covers refusals that come with the keystroke itself, before any commit. A refused key leaves the
// old text and shows one information box; an accepted one changes the text and shows none.
TEST_F(PropertyEditing, ValueCellsRefuseWhatTheirPropertyCannotHold) {
    struct Case {
        const char* what;
        QString property;
        std::function<void(QLineEdit&)> type;
        QString shown;       // the cell's text afterwards
        QString title, text; // the box, empty for none
    };
    const auto keys = [](std::initializer_list<int> ks) {
        // Copying an initializer_list does not copy its values, so the returned function has to be
        // called within the same expression that made it, as keys({...})(c) does. Storing it for
        // later would leave it reading values that are gone.
        return [ks](QLineEdit& c) {
            for (int k : ks)
                QTest::keyClick(&c, static_cast<Qt::Key>(k));
        };
    };
    // Appending 2 to the size 10 gives 102. In the one-character cell Backspace is refused but
    // Delete is not, so a new character is entered by deleting the old one first.
    const Case cases[] = {
        {"a letter over a selected number", "Width",
         [](QLineEdit& c) {
             c.selectAll();
             QTest::keyClick(&c, 'a');
         },
         "120", "FYI . . .", "Only numbers are acceptable here. Please redo."},
        {"a letter into an empty number cell", "Width",
         [](QLineEdit& c) {
             c.clear();
             QTest::keyClick(&c, 'a');
         },
         "a", "", ""},
        {"digits into a number cell", "FontSize",
         [](QLineEdit& c) {
             c.end(false);
             QTest::keyClicks(&c, "2");
         },
         "102", "", ""},
        {"Backspace in a one-character cell", "ConcealChar",
         [](QLineEdit& c) {
             c.end(false);
             QTest::keyClick(&c, Qt::Key_Backspace);
         },
         "*", "FYI . . .", "This is a single-character field."},
        {"Delete empties it, then one new character goes in", "ConcealChar",
         [&](QLineEdit& c) {
             c.home(false);
             keys({Qt::Key_Delete})(c);
             QTest::keyClick(&c, '#');
         },
         "#", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Refills the cells from the element, so each case starts with the stored values and not
        // with what the last case typed. The cell must be looked up after this.
        Activate(Kind::TextBox, 1);
        common::DialogScript script;
        // An answer is queued just for the cases that expect a box.
        if (!c.title.isEmpty())
            script.answer(common::MsgAnswer::OK);
        QLineEdit* cell = Edit(c.property);
        c.type(*cell);
        EXPECT_EQ(cell->text(), c.shown);
        if (c.title.isEmpty()) {
            EXPECT_TRUE(script.asked().empty());
        } else {
            ASSERT_EQ(script.asked().size(), 1u);
            EXPECT_EQ(script.asked()[0].title, c.title);
            EXPECT_EQ(script.asked()[0].text, c.text);
            EXPECT_EQ(script.asked()[0].icon, common::MsgIcon::Information);
        }
    }
}

// The row's note doubles as the lock: "Read Only" is both the help text and the message in the
// box. The refused key must leave no trace, so neither a change mark nor a pending row remains for
// a later commit to pick up.
TEST_F(PropertyEditing, ARowMarkedReadOnlyTakesNoTyping) {
    ShowPage();
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    QLineEdit* cell = Edit("PageNumber");
    const QString before = cell->text();
    QTest::keyClick(cell, '7');
    EXPECT_EQ(cell->text(), before);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "Data Entry Prohibited.");
    EXPECT_EQ(script.asked()[0].text, "Read Only");
    EXPECT_EQ(window->ChangeMark(Row("PageNumber")), "0");
    EXPECT_EQ(window->PendingRow(), -1);
}

// A zero can be typed and is judged on leaving, since a digit such as the 0 in 10 is fine halfway
// through. The refusal empties the cell, while the element keeps its 5.
TEST_F(PropertyEditing, ATabIndexOfZeroIsRefusedOnLeavingAndNothingIsCommitted) {
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    QLineEdit* cell = Edit("TabIndex");
    cell->selectAll();
    QTest::keyClick(cell, Qt::Key_Backspace);
    QTest::keyClick(cell, '0');
    Leave();
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].text, "The minimum value for this property is 1. Please redo.");
    EXPECT_EQ(cell->text(), "");
    EXPECT_FALSE(page().IsDirty());
    // Reads the element again, because the emptied cell says nothing about what is stored.
    EXPECT_EQ(Reread("TabIndex"), "5");

    // "00" is no zero to this rule.
    cell = Edit("TabIndex");
    cell->selectAll();
    QTest::keyClick(cell, Qt::Key_Backspace);
    QTest::keyClicks(cell, "00");
    Leave();
    // The script counts over the whole test, so the 1 is the earlier refusal and "00" added no
    // box.
    EXPECT_EQ(script.asked().size(), 1u);
    EXPECT_TRUE(page().IsDirty());
}

// The row becomes pending through typing alone. No name or value cell is pressed, so a commit that
// relied on a mouse press to know its row would fail here.
TEST_F(PropertyEditing, TabbingThroughACellCommitsItsRowWithoutAPress) {
    const int width = Row("Width");
    ASSERT_GT(width, 0);
    window->txtProp[static_cast<std::size_t>(width)]->setFocus();
    QTest::keyClick(window->txtProp[static_cast<std::size_t>(width)], Qt::Key_Tab);
    QLineEdit* cell = window->txtValue[static_cast<std::size_t>(width)];
    // Tab leads from the name cell to the value cell of the same row. Were the focus elsewhere,
    // the typed digits would go to another property.
    ASSERT_TRUE(cell->hasFocus());
    cell->selectAll();
    QTest::keyClicks(cell, "150");
    EXPECT_EQ(window->PendingRow(), width);
    QTest::keyClick(cell, Qt::Key_Tab);
    EXPECT_FALSE(cell->hasFocus());
    // -1 means that no row is waiting. It is back to that after the focus leaves, so the same edit
    // is not committed a second time.
    EXPECT_EQ(window->PendingRow(), -1);
    EXPECT_TRUE(page().IsDirty());
    EXPECT_EQ(Reread("Width"), "150");
}

TEST_F(PropertyEditing, ARowTypedIntoIsCommittedWhenTheWindowLosesTheFocus) {
    QLineEdit* cell = Edit("Height");
    cell->selectAll();
    QTest::keyClicks(cell, "44");
    QWidget elsewhere; // another window of the designer, as the canvas is
    elsewhere.show();
    elsewhere.activateWindow();
    // Activation comes from the window system some time later, and the focus leaves the value cell
    // with it. The checks would run too early without the wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    EXPECT_EQ(window->PendingRow(), -1);
    EXPECT_TRUE(page().IsDirty());
    EXPECT_EQ(Reread("Height"), "44");
}

// A cell looked at and left commits once, and changes nothing that a save would keep.
TEST_F(PropertyEditing, LeavingACellNeverTypedIntoCommitsItOnceOnly) {
    ClickValue("Left");
    Leave();
    EXPECT_FALSE(page().IsDirty());
    // The repaint is the sign of the commit here, as the page stays clean and the mark stays "0".
    EXPECT_EQ(context.repaints, 1);
    EXPECT_EQ(window->ChangeMark(Row("Left")), "0");

    page().SetIsDirty(false);
    ClickValue("Left");
    Leave();
    EXPECT_FALSE(page().IsDirty());
    // Still 1 after the second visit, so the same untouched cell is not committed again.
    EXPECT_EQ(context.repaints, 1);
}

TEST_F(PropertyEditing, DataNamesAreCleanedBeforeTheCommitCarriesThem) {
    struct Case {
        QString property, typed, stored;
    };
    // Names are put in capitals, and a blank or hyphen becomes an underscore: "my-orders" gives
    // MY_ORDERS. Plain text loses just its outer blanks and keeps its case.
    const Case cases[] = {
        {"FieldName", "last name", "LAST_NAME"},
        {"TableName", "my-orders", "MY_ORDERS"},
        {"Text", "  hello  ", "hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property.toStdString());
        QLineEdit* cell = Edit(c.property);
        cell->selectAll();
        QTest::keyClicks(cell, c.typed);
        Leave();
        // The cell and the element are both compared, so a cleanup that changed the display but
        // committed the raw text would be caught.
        EXPECT_EQ(cell->text(), c.stored);
        EXPECT_EQ(Reread(c.property), c.stored); // what the element took
    }
}

TEST_F(PropertyEditing, AChoiceForAMultipleSelectionGoesToEverySelectedElement) {
    // Mixed kinds and not in page order, so neither the first element's kind nor the numbering can
    // stand in for going through the selection.
    context.selection = {{Kind::TextBox, 2}, {Kind::LabelBox, 1}, {Kind::TextBox, 1}};
    window->Populate("Multiple Selection");
    Press("IsBold");
    ASSERT_TRUE(window->cboValues->isVisible());
    window->cboValues->setCurrentIndex(window->cboValues->findText("True"));
    emit window->cboValues->activated(window->cboValues->currentIndex());
    EXPECT_TRUE(page().IsDirty());
    // Walks a copy, because Activate works on the same context while the loop runs, and changing
    // the vector would invalidate the loop's position in it.
    for (const designer::SelectedEntry& e : std::vector<designer::SelectedEntry>(context.selection)) {
        SCOPED_TRACE(std::string(common::page::Facts(*e.kind).block) + std::to_string(e.collectionIndex));
        Activate(*e.kind, e.collectionIndex);
        EXPECT_EQ(Value("IsBold")->text(), "True");
    }
}

// The commit goes by the selection and not by the chooser's text. The row is set by hand and
// ColumnUpdate called directly, so no focus event takes part; box 2 gets 99 and box 1 keeps 120.
TEST_F(PropertyEditing, OneSelectedElementTakesTheCommitWhateverTheChooserSays) {
    Activate(Kind::TextBox, 2);
    Value("Width")->setText("99");
    window->iIndex = Row("Width");
    window->cboObjects->setEditText("Multiple Selection");
    window->ColumnUpdate();
    EXPECT_EQ(Reread("Width"), "99");
    Activate(Kind::TextBox, 1);
    EXPECT_EQ(Value("Width")->text(), "120");
}

// An index can outlive its row when a rebuild leaves fewer rows. ColumnUpdate must check it
// against the rows before touching a cell: it falls back to row 0 and neither marks the page nor
// repaints.
TEST_F(PropertyEditing, ACommitOfARowThatWentWithARebuildChangesNothing) {
    window->iIndex = window->RowCount() + 3;
    window->ColumnUpdate();
    EXPECT_EQ(window->iIndex, 0);
    EXPECT_FALSE(page().IsDirty());
    EXPECT_EQ(context.repaints, 0);
}

} // namespace
