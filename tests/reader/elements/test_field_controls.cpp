// The typing and leaving rules of the text, drop-down and check fields, with their exact messages.
#include "reader/elements/ControlArray.h"
#include "reader/elements/Elements.h"
#include "reader/elements/FieldRules.h"
#include "reader/elements/Session.h"
#include "reader/elements/frmDesign.h"

#include "common/dialogs/Dialogs.h"

#include <QApplication>
#include <QAction>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

using namespace reader;

namespace {

// Fixture for the field tests: a surface with its session, and text boxes added to it through the
// same collection a page uses. GoogleTest makes a new fixture for each test, so the lock, the
// title and the hooks set in one test do not reach the next.
class FieldTest : public ::testing::Test {
protected:
    // Counts the session's calls that mark the page changed. The locked-document test reads the
    // count, since a refused key leaves no trace in the text.
    void SetUp() override {
        surface.session().markPageDirty = [this] { ++dirty; };
    }
    // Adds one more box and returns its control. The values fixed here turn up in expected
    // results: two decimal places unless a test changes them, and the name Amount in the
    // reserved-character warnings. A maxChars of 0 leaves a "U" field unlimited, but lets an "L"
    // field take no character at all.
    AXTextBox* Text(const std::string& type, int maxChars, const std::string& text = {}) {
        common::page::TextBoxValues p;
        p.Width = 200;
        p.Height = 60;
        p.FieldType = type;
        p.MaxNumOfChars = maxChars;
        p.DecimalPlaces = 2;
        p.FieldName = "Amount";
        p.Text = text;
        // Index 0 asks for the index after the highest one loaded, so repeated calls in one test
        // get boxes of their own.
        return boxes.Add(0, p)->vbControl;
    }
    frmDesign surface;
    // Stands after the surface because members are built in the order of declaration, and the
    // collection needs the surface when it is built.
    TextBoxes boxes{surface};
    int dirty = 0;
};

// Shared by text boxes and drop-downs, which refuse a key over the limit in the same words.
const QString kLimit = "You have reached the maximum number of characters for this field.";
// The text box's wording, "is in this format". Drop-downs say "conforms to this format" and have
// their own helper in their typing test.
QString TypeField(const char* type) {
    return QString("This is a %1 type field. Please make sure that your answer is in this format.").arg(type);
}
const QString kLocked = "This form is locked: its answers can no longer be changed.";
// The doubled quotes and the two spaces after the comma belong to the message: it is compared
// whole.
QString Reserved(char c) {
    return QString("The character, ''%1'',  is reserved. Please substitute it with another one.").arg(c);
}

// One run of keys: the start text is in the box before the first key, expected is the whole text
// after the last, and title is what the session holds then. An accepted last key therefore hides
// the message of an earlier refusal.
struct TypingCase {
    std::string type;
    int maxChars;
    QString start, typed, expected, title;
};

// Keys are judged one at a time against the text as it stands. In "<b>" the b is refused because
// it would follow "<", and the ">" then goes in, which leaves "<>" and the plain product caption.
// In "3.1,4-" the comma is refused, the 4 taken and the final minus refused, so the Decimal
// message stays. "$12.50" loses its "$" at once, and the digits after it bring the caption back.
TEST_F(FieldTest, TextFieldTypingRules) {
    const std::vector<TypingCase> cases = {
        {"L", 5, "abcde", "f", "abcde", kLimit},
        {"L", 0, "", "a", "", kLimit},
        {"L", 10, "", "a|", "a", Reserved('|')},
        {"L", 10, "", "a^", "a", Reserved('^')},
        {"L", 10, "", "a|b", "ab", kProductCaption},
        {"U", 0, "", "a|b^", "a|b^", kProductCaption},
        {"U", 0, "", "x<5 a < b", "x<5 a < b", kProductCaption},
        {"U", 0, "", "<b", "<", Reserved('<')},
        {"U", 0, "", "<b>", "<>", kProductCaption},
        {"L", 20, "", "</", "<", Reserved('<')},
        {"U", 0, "", "<@", "<", Reserved('<')},
        {"I", 0, "", "1a.-2", "12", kProductCaption},
        {"I", 0, "", "7a", "7", TypeField("Integer")},
        {"D", 0, "", "3.1,4-", "3.14", TypeField("Decimal")},
        {"C", 0, "", "$12.50", "12.50", kProductCaption},
        {"C", 0, "", "1$", "1", TypeField("Currency")},
    };
    surface.show(); // a tip shows only at a field on the screen
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type + " " + c.typed.toStdString());
        AXTextBox* box = Text(c.type, c.maxChars, c.start.toStdString());
        // Puts the caret behind the start text, so that the keys add to it instead of going in
        // front of it.
        box->axText()->moveCursor(QTextCursor::End);
        QTest::keyClicks(box->axText(), c.typed);
        EXPECT_EQ(box->Text(), c.expected);
        EXPECT_EQ(surface.session().Title, c.title);
        // A refusal shows at the field; the next key takes it away.
        if (c.title != kProductCaption)
            EXPECT_EQ(QToolTip::text(), c.title);
    }
}

// A refused key leaves the caption naming the document and tells the status line, which the next key
// clears.
TEST_F(FieldTest, ARefusalGoesToTheStatusLineAndTheCaptionKeepsTheDocument) {
    // The session's Title holds the refusal, but what goes out through titleChanged must stay the
    // document's name and page. The message travels through hintShown, and an empty string there
    // takes it away again.
    Session& s = surface.session();
    QString caption, status = "unset";
    s.DocumentName = "Survey.kwf";
    s.CurrentPageNumber = 2;
    s.titleChanged = [&](const QString& t) { caption = t; };
    s.hintShown = [&](const QString& t) { status = t; };
    AXTextBox* box = Text("I", 0);
    QTest::keyClicks(box->axText(), "x");
    EXPECT_EQ(caption, "Survey.kwf -- Page 2");
    EXPECT_EQ(status, TypeField("Integer"));
    QTest::keyClicks(box->axText(), "4");
    EXPECT_EQ(caption, "Survey.kwf -- Page 2");
    EXPECT_EQ(status, "");
    EXPECT_EQ(box->Text(), "4");
}

// Setting a text leaves the box as a fresh set does, also when the box shows that text already.
TEST_F(FieldTest, SettingATextReplacesWhatTheBoxShowsAndEndsTheEdit) {
    // shown is set first and edited, set is the text under test, and raw is what the document must
    // hold afterwards, character for character.
    struct Case {
        QString shown, set, raw;
    };
    // Qt's raw text keeps no-break spaces and marks a paragraph break with U+2029, while the plain
    // text turns them into a space and a newline. Comparing raw text is what tells "a b" from the
    // same letters around a no-break space.
    const QChar nbsp(0x00A0), mark(QChar::ParagraphSeparator);
    const std::vector<Case> cases = {
        {"same", "same", "same"},
        {"one\r\ntwo", "one\r\ntwo", QString("one") + mark + "two"},
        {"one\r\ntwo", "one two", "one two"},
        {QString("a") + nbsp + "b", "a b", "a b"}, // reads back as "a b" but shows the no-break space
        {"a b", QString("a") + nbsp + "b", QString("a") + nbsp + "b"},
        {"x", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString() + " -> " + c.set.toStdString());
        AXTextBox* box = Text("U", 0);
        box->SetText(c.shown);
        box->axText()->moveCursor(QTextCursor::End);
        // A letter typed and deleted again gives back the shown text but leaves undo steps behind.
        // A set that did nothing because the texts are equal would fail the undo check below.
        QTest::keyClicks(box->axText(), "z");
        QTest::keyClick(box->axText(), Qt::Key_Backspace);
        // Leaves a selection, so that the set has to drop it as well as bring the caret back to
        // the start.
        box->axText()->selectAll();
        box->SetText(c.set);
        EXPECT_EQ(box->axText()->document()->toRawText(), c.raw);
        EXPECT_EQ(box->axText()->textCursor().position(), 0);
        EXPECT_FALSE(box->axText()->textCursor().hasSelection());
        EXPECT_FALSE(box->axText()->document()->isUndoAvailable());
        EXPECT_FALSE(box->axText()->document()->isModified());
    }
}

// A set keeps no history of its own, yet what is typed after it is undone as before, back to the set
// text and no further.
TEST_F(FieldTest, TypingAfterASetIsUndoneBackToTheSetText) {
    // The undo steps made by typing "ab" before the set must be gone afterwards: undoing may not
    // bring "first" or "firstab" back.
    AXTextBox* box = Text("U", 0, "first");
    box->axText()->moveCursor(QTextCursor::End);
    QTest::keyClicks(box->axText(), "ab");
    box->SetText("one\r\ntwo");
    box->axText()->moveCursor(QTextCursor::End);
    QTest::keyClicks(box->axText(), "xy");
    EXPECT_EQ(box->Text(), "one\r\ntwoxy");
    ASSERT_TRUE(box->axText()->document()->isUndoAvailable());
    // Qt may join neighbouring typed letters into one undo step, so the loop runs until nothing is
    // left instead of counting two undos for "xy".
    while (box->axText()->document()->isUndoAvailable())
        box->axText()->undo();
    EXPECT_EQ(box->Text(), "one\r\ntwo");
    // Undo must still be switched on after a set. Clearing the history by turning undo off and
    // leaving it off would make later typing impossible to take back.
    EXPECT_TRUE(box->axText()->document()->isUndoRedoEnabled());
}

// Each of the three refused keys still marks the page changed, hence a count of 3 beside an empty
// text. The reason goes both to the session's title and to the status line.
TEST_F(FieldTest, ALockedDocumentRefusesEveryCharacterButMarksThePageChangedAndSaysWhy) {
    AXTextBox* box = Text("U", 0);
    QString status;
    surface.session().hintShown = [&](const QString& t) { status = t; };
    surface.session().IsLocked = true;
    QTest::keyClicks(box->axText(), "abc");
    EXPECT_EQ(box->Text(), "");
    EXPECT_EQ(dirty, 3);
    EXPECT_EQ(surface.session().Title, kLocked);
    EXPECT_EQ(status, kLocked);
}

// Keys that change the text without typing a character are refused as typed ones are.
TEST_F(FieldTest, ALockedDocumentTakesNoDeletePasteCutOrUndo) {
    AXTextBox* box = Text("U", 0);
    // Typed while the document is still open, so that Ctrl+Z has a step to undo and the deleting
    // keys have text to remove.
    QTest::keyClicks(box->axText(), "keep");
    QString status;
    surface.session().hintShown = [&](const QString& t) { status = t; };
    surface.session().IsLocked = true;
    // Without text on the clipboard a paste would change nothing even if it were let through.
    QApplication::clipboard()->setText("pasted");
    // Besides the usual editing keys the list has Ctrl+K, which deletes to the end of the line in
    // Qt's editor, and Ctrl+Delete, which deletes a word.
    const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> edits = {
        {Qt::Key_Delete, Qt::NoModifier}, {Qt::Key_V, Qt::ControlModifier}, {Qt::Key_X, Qt::ControlModifier},
        {Qt::Key_Z, Qt::ControlModifier}, {Qt::Key_K, Qt::ControlModifier}, {Qt::Key_Delete, Qt::ControlModifier}};
    for (const auto& [key, modifiers] : edits) {
        // Emptied before each key, so that the message found afterwards was given for this key and
        // not for the one before.
        status.clear();
        box->axText()->selectAll();
        QTest::keyClick(box->axText(), key, modifiers);
        EXPECT_EQ(box->Text(), "keep") << QKeySequence(key | modifiers).toString().toStdString();
        EXPECT_EQ(status, kLocked) << QKeySequence(key | modifiers).toString().toStdString();
    }
}

// Nor does it take text dropped on the box or pasted from its menu, whose changing entries are gone.
TEST_F(FieldTest, ALockedDocumentTakesNoDropAndItsMenuChangesNothing) {
    surface.show();
    AXTextBox* box = Text("U", 0);
    QTest::keyClicks(box->axText(), "keep");
    QString status;
    surface.session().hintShown = [&](const QString& t) { status = t; };
    surface.session().IsLocked = true;
    // A QTextEdit is a scroll area, and drag, drop and context-menu events arrive at its viewport
    // rather than at the editor itself.
    QWidget* page = box->axText()->viewport();
    QMimeData dragged;
    dragged.setText("dropped");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page, &enter);
    EXPECT_FALSE(enter.isAccepted());
    EXPECT_EQ(status, kLocked);
    // Sent although the drag was refused on entering. A real drop would not follow such a refusal,
    // so this shows that the drop is turned down on its own account.
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page, &drop);
    EXPECT_EQ(box->Text(), "keep");

    // The menu opens without blocking: sendEvent returns while it is still up, and it is then
    // found among the application's top-level windows.
    QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(5, 5), page->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(page, &right);
    QStringList offered;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* menu = qobject_cast<QMenu*>(w);
        if (!menu || !menu->isVisible())
            continue;
        // Collects the entries a user could choose by object name, which unlike their captions
        // does not change with the language. An entry that is present but disabled counts as not
        // offered.
        for (QAction* a : menu->actions())
            if (a->isEnabled() && !a->isSeparator())
                offered << a->objectName();
        // Closes the popup, so that it does not stay open over the tests that follow.
        menu->close();
    }
    for (const char* changing : {"edit-undo", "edit-redo", "edit-cut", "edit-paste", "edit-delete"})
        EXPECT_FALSE(offered.contains(changing)) << changing << " in " << offered.join(' ').toStdString();
    // Guards the loop above: had no menu opened, the list would be empty and the checks for absent
    // entries would all pass.
    EXPECT_TRUE(offered.contains("select-all")) << offered.join(' ').toStdString();
    // The lock works by refusing single edits. The editor itself is not switched to read-only.
    EXPECT_FALSE(box->axText()->isReadOnly());
}

// One field being left: places is its number of decimals, and an empty title means that leaving it
// gave no message.
struct LeavingCase {
    std::string type;
    int maxChars;
    int places;
    QString text, expected, title;
};

// Halves round to the even neighbour: 7.5 becomes 8 but 6.5 becomes 6. The number 99999999999 is
// beyond a 32-bit integer, so it stays as typed and is reported like "12a". With no decimal places
// a Decimal 5 still gets its point, "5.". Text that is no number passes without a message in "D"
// and "C" fields. For "1^" the reserved-character warning is shown and not the Integer one.
TEST_F(FieldTest, LeavingATextFieldFormatsAndWarns) {
    const QString integerMsg =
        "This is a Integer type field. Please make sure that your answer is in this format.";
    const std::vector<LeavingCase> cases = {
        {"L", 5, 0, "abcdefgh", "abcde",
         "You have exceeded the maximum number of characters for this field."},
        {"I", 0, 0, " 42 ", "42", ""},
        {"I", 0, 0, "7.5", "8", ""},
        {"I", 0, 0, "6.5", "6", ""},
        {"I", 0, 0, "12a", "12a", integerMsg},
        {"I", 0, 0, "99999999999", "99999999999", integerMsg},
        {"D", 0, 2, "3.14159", "3.14", ""},
        {"D", 0, 2, "5", "5.00", ""},
        {"D", 0, 0, "5", "5.", ""},
        {"D", 0, 2, "abc", "abc", ""},
        {"C", 0, 0, "1234.5", "$1,234.50", ""},
        {"C", 0, 0, "-3", "($3.00)", ""},
        {"C", 0, 0, "abc", "abc", ""},
        {"U", 0, 0, "a|b", "a|b",
         "This field, Amount contains the reserved character, ''|''. Please use another character, or your "
         "data may not be processed correctly."},
        {"I", 0, 0, "1^", "1^",
         "This field, Amount contains the reserved character, ''^''. Please use another character, or your "
         "data may not be processed correctly."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type + " " + c.text.toStdString());
        // Cases that format without a message expect an empty title, so what the last case left
        // there has to go first.
        surface.session().Title.clear();
        AXTextBox* box = Text(c.type, c.maxChars);
        // The helper gives each box two places; the case's own number is put in before the text is
        // formatted.
        box->Values().DecimalPlaces = c.places;
        // Setting a text skips the typing rules, which is how eight letters get into a field
        // limited to five and "|" into the box.
        box->SetText(c.text);
        bool cancel = false;
        // Calls the leaving rule directly, without moving the focus. cancel is an output that
        // would hold the user in the field; in these cases it stays false even when a message is
        // given.
        box->axText_Validate(cancel);
        EXPECT_FALSE(cancel);
        EXPECT_EQ(box->Text(), c.expected);
        EXPECT_EQ(surface.session().Title, c.title);
    }
}

// A concealed field hides its normal editor and is typed into a line edit in password mode. A mask
// of one character is used as it is, while "ab", being longer, gives "*".
TEST_F(FieldTest, ConcealedTextIsMaskedButKeptWhole) {
    for (const auto& [conceal, mask] : std::vector<std::pair<std::string, QChar>>{{"#", '#'}, {"ab", '*'}}) {
        common::page::TextBoxValues p;
        p.Width = 100;
        p.Height = 20;
        p.FieldType = "U";
        p.ConcealChar = conceal;
        AXTextBox* box = boxes.Add(0, p)->vbControl;
        EXPECT_TRUE(box->axText()->isHidden());
        EXPECT_EQ(box->axSecret()->echoMode(), QLineEdit::Password);
        // The five characters show as five masks, yet the box's text is the typed one, with the
        // "|" that a "U" field allows.
        QTest::keyClicks(box->axSecret(), "pa|ss");
        EXPECT_EQ(box->axSecret()->displayText(), QString(5, mask)) << conceal;
        EXPECT_EQ(box->Text(), "pa|ss");
        // Locked, the box keeps its background beside the masked text.
        const QColor open = box->axSecret()->grab().toImage().pixelColor(box->axSecret()->width() - 2, 2);
        box->setEnabled(false);
        EXPECT_EQ(box->axSecret()->grab().toImage().pixelColor(box->axSecret()->width() - 2, 2), open);
        // Ties the sampled pixel to the palette's colour for an enabled box. Comparing the two
        // grabs alone would also pass if both showed the same wrong colour.
        EXPECT_EQ(open, box->axSecret()->palette().color(QPalette::Active, QPalette::Base));
    }
}

// Loading turns the code "0" into "L" and "1" into "I". An "L" box from code "0" gets a limit of
// 250 when it has none and keeps its own 80 otherwise, and it drops its decimal places. The "1"
// box loses both its limit of 40 and its places, while "D" passes through unchanged.
TEST_F(FieldTest, OldTypeCodesAndThePlaceholderOnLoading) {
    struct Case {
        std::string type;
        int maxChars, places;
        QString wantType;
        int wantMax, wantPlaces;
    };
    for (const Case& c : std::vector<Case>{{"0", 0, 2, "L", 250, 0},
                                           {"0", 80, 0, "L", 80, 0},
                                           {"1", 40, 2, "I", 0, 0},
                                           {"D", 0, 2, "D", 0, 2}}) {
        common::page::TextBoxValues p;
        p.FieldType = c.type;
        p.MaxNumOfChars = c.maxChars;
        p.DecimalPlaces = c.places;
        AXTextBox* box = boxes.Add(0, p)->vbControl;
        EXPECT_EQ(box->FieldType(), c.wantType);
        EXPECT_EQ(box->MaxNumOfChars(), c.wantMax);
        EXPECT_EQ(box->DecimalPlaces(), c.wantPlaces);
    }
    // A text of blanks counts as empty, so the tip stands in the box as a placeholder. It is read
    // back as the box's text and drawn in mid grey, 128 in each colour part, whatever font colour
    // was asked for.
    common::page::TextBoxValues p;
    p.Text = "  ";
    p.TipText = "Your name";
    p.FontColor = 255;
    AXTextBox* box = boxes.Add(0, p)->vbControl;
    EXPECT_EQ(box->Text(), "Your name");
    EXPECT_EQ(box->ForeColor(), 128 + 128 * 256 + 128 * 65536);
    // The first key replaces the whole placeholder; otherwise the letter would be joined to "Your
    // name".
    QTest::keyClicks(box->axText(), "B");
    EXPECT_EQ(box->Text(), "B");
}

// The stored values stay at full size and the control alone is scaled. The left edge is scaled
// before it is rounded: 100.5 times 2 is 201, whereas the stored 100 would have given 200.
TEST_F(FieldTest, ZoomShowsScaledAndKeepsFullSize) {
    // Set before the box is added, because the factor is applied while the box is being set up.
    surface.session().SizeFactor = 2.0f;
    common::page::TextBoxValues p;
    p.Left = 100.5f;
    p.Width = 120;
    p.Height = 20;
    p.FontSize = 10;
    auto e = boxes.Add(0, p);
    EXPECT_EQ(e->values.Left, 100);
    EXPECT_EQ(e->values.Width, 120);
    EXPECT_EQ(e->values.FontSize, 10);
    EXPECT_EQ(e->vbControl->x(), 201);
    EXPECT_EQ(e->vbControl->width(), 240);
    EXPECT_DOUBLE_EQ(e->vbControl->FontSize(), 20.0);
}

// ---- Drop-down ----

class ComboTest : public FieldTest {
protected:
    // Adds a drop-down to the fixture's surface. Style 0 takes typed text; style 1 only picks from
    // the list.
    AXCombo* Combo(const std::string& list, const std::string& type = "U", int style = 0) {
        common::page::DropDownBoxValues p;
        p.Width = 120;
        p.Height = 20;
        p.List = list;
        p.FieldType = type;
        p.Style = style;
        p.FieldName = "Colour";
        p.DecimalPlaces = 2;
        return combos.Add(0, p)->vbControl;
    }
    DropDownBoxes combos{surface};
};

// Entries are split at "|", and the first ":=" in an entry parts the hidden value from what is
// shown. So "G:=Green:=Lime" shows "Green:=Lime". The "|" at the end adds no empty fourth entry
// and is gone when the list is read back.
TEST_F(ComboTest, HiddenValuesShowTheirTextAndKeepTheWholeEntry) {
    AXCombo* c = Combo("R:=Red|G:=Green:=Lime|Blue|");
    EXPECT_EQ(c->ShownEntries(), (QStringList{"Red", "Green:=Lime", "Blue"}));
    EXPECT_EQ(c->List(), "R:=Red|G:=Green:=Lime|Blue");
    struct Case {
        int entry;
        QString text, selectValue;
    };
    for (const Case& k :
         std::vector<Case>{{0, "Red", "R:=Red"}, {1, "Green:=Lime", "G:=Green:=Lime"}, {2, "Blue", "Blue"}}) {
        c->Choose(k.entry);
        // Text is what the user sees; SelectValue is the full entry with its hidden value, or the
        // shown text where the entry has none.
        EXPECT_EQ(c->Text(), k.text);
        EXPECT_EQ(c->SelectValue(), k.selectValue);
    }
}

// Choosing an entry can press a button by its caption. Each rule is entry=caption, and both sides
// match without regard to case: choosing B presses the button "Next" through "b=NEXT". "B=Other"
// finds no button and "a=next" is for another entry, so exactly one press of index 1 is heard.
TEST_F(ComboTest, TheListOpensClosesAndPressesNamedButtons) {
    AXCombo* c = Combo("A|B|C");
    ButtonControl* ok = surface.cmd.Load(1);
    ok->SetText("Next");
    std::vector<int> pressed;
    QObject::connect(&surface, &frmDesign::OptionClick, [&](int i) { pressed.push_back(i); });
    c->Values().PressButton = "a=next|B=Other|b=NEXT";
    QTest::mousePress(c->pctButton, Qt::LeftButton);
    ASSERT_FALSE(surface.LstMenu->isHidden());
    // Positions in the list count from 0, so 1 is B. Choosing also closes the list.
    surface.ChooseFromList(1);
    EXPECT_TRUE(surface.LstMenu->isHidden());
    EXPECT_EQ(c->Text(), "B");
    EXPECT_EQ(pressed, std::vector<int>{1});
    // The same button opens the list and closes it: the second press must leave it hidden.
    QTest::mousePress(c->pctButton, Qt::LeftButton);
    QTest::mousePress(c->pctButton, Qt::LeftButton);
    EXPECT_TRUE(surface.LstMenu->isHidden());
}

// Every way of changing a drop-down's answer without typing is refused in a locked document, with the
// reason, in both styles: the arrows, the list, Delete and the editing keys.
TEST_F(ComboTest, ALockedDocumentsDropDownTakesNoChoiceAndSaysWhy) {
    for (int style : {0, 1}) {
        AXCombo* c = Combo("A|B|C", "U", style);
        // Picked before the lock goes on. It is the middle entry, so that an arrow key let through
        // in either direction would show as a change.
        ASSERT_TRUE(c->Choose(1));
        QString status;
        surface.session().hintShown = [&](const QString& t) { status = t; };
        surface.session().IsLocked = true;
        QApplication::clipboard()->setText("pasted");
        const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys = {
            {Qt::Key_Down, Qt::NoModifier}, {Qt::Key_Up, Qt::NoModifier},        {Qt::Key_Delete, Qt::NoModifier},
            {Qt::Key_V, Qt::ControlModifier}, {Qt::Key_X, Qt::ControlModifier}, {Qt::Key_Backspace, Qt::NoModifier}};
        for (const auto& [key, modifiers] : keys) {
            status.clear();
            c->txtEdit->selectAll();
            QTest::keyClick(c->txtEdit, key, modifiers);
            const std::string what = QKeySequence(key | modifiers).toString().toStdString();
            EXPECT_EQ(c->Text(), "B") << style << " " << what;
            EXPECT_EQ(status, kLocked) << style << " " << what;
        }
        status.clear();
        QTest::mousePress(c->pctButton, Qt::LeftButton);
        EXPECT_TRUE(surface.LstMenu->isHidden()) << style;
        EXPECT_EQ(status, kLocked) << style;
        status.clear();
        // A refused choice made from code reports failure by its return value, besides giving the
        // same message as the keys.
        EXPECT_FALSE(c->Choose(2));
        EXPECT_EQ(c->Text(), "B") << style;
        EXPECT_EQ(status, kLocked) << style;
        // The next round picks an entry before it locks, which would fail if the lock were still
        // on.
        surface.session().IsLocked = false;
        // The hook refers to this round's status string, which ends with the round, so it is taken
        // off before the next box is made.
        surface.session().hintShown = nullptr;
    }
}

TEST_F(ComboTest, TypingRules) {
    const auto ListFormat = [](const char* type) {
        return QString("This is a %1 type field. Please make sure that your answer conforms to this format.").arg(type);
    };
    struct Case {
        std::string type;
        int style;
        QString typed, expected, title;
    };
    // A refused key's message stays after a good one here: "1x.2" ends with an accepted 2 and
    // still has the Integer message, where a text box would show the product caption again. A box
    // that only picks ignores letters without a message, and the empty list gives it nothing to
    // pick.
    const std::vector<Case> cases = {
        {"U", 1, "abc", "", ""},
        {"U", 0, "a|", "a", Reserved('|')},
        {"L-10", 0, "a^", "a", Reserved('^')},
        {"U", 0, "<i", "<", Reserved('<')},
        {"I", 0, "1x.2", "12", ListFormat("Integer")},
        {"D", 0, "1.5e", "1.5", ListFormat("Decimal")},
        {"C", 0, "2,", "2", ListFormat("Currency")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed.toStdString());
        // Needed for each case, as neither an accepted key nor a pick-only box clears the title
        // left by the case before.
        surface.session().Title.clear();
        AXCombo* c = Combo("", k.type, k.style);
        QTest::keyClicks(c->txtEdit, k.typed);
        EXPECT_EQ(c->Text(), k.expected);
        EXPECT_EQ(surface.session().Title, k.title);
    }
    AXCombo* longOne = Combo("", "L");
    // Setting a text is not held to the limit, so the box starts out above it and the next key is
    // refused.
    longOne->SetText(QString(251, 'x'));
    // Moves to the end without selecting; a key typed over a selection would replace text instead
    // of adding to it.
    longOne->txtEdit->end(false);
    QTest::keyClicks(longOne->txtEdit, "y");
    EXPECT_EQ(longOne->Text().size(), 251);
    EXPECT_EQ(surface.session().Title, kLimit);
    // A locked document takes nothing, and says why.
    AXCombo* locked = Combo("", "U");
    surface.session().IsLocked = true;
    QTest::keyClicks(locked->txtEdit, "a");
    EXPECT_EQ(locked->Text(), "");
    EXPECT_EQ(surface.session().Title, kLocked);
}

// A box that only picks takes no typed text: each letter picks the next entry that starts with it,
// coming round to the first again, and one that starts no entry changes nothing.
TEST_F(ComboTest, ASelectOnlyBoxPicksTheNextEntryByItsFirstLetter) {
    // Each row starts from the entry the last one left, so their order matters. From Green, "g"
    // passes Blue and takes Grey, and "G" comes round to Green again. In "ggb", starting at Blue,
    // the picks are Grey, Green and Blue.
    AXCombo* c = Combo("R:=Red|G:=Green|B:=Blue|Grey", "U", 1);
    struct Case {
        QString typed, text, selectValue;
    };
    for (const Case& k : std::vector<Case>{{"g", "Green", "G:=Green"},
                                           {"g", "Grey", "Grey"},
                                           {"G", "Green", "G:=Green"},
                                           {"b", "Blue", "B:=Blue"},
                                           {"x", "Blue", "B:=Blue"},
                                           {"ggb", "Blue", "B:=Blue"}}) {
        QTest::keyClicks(c->txtEdit, k.typed);
        EXPECT_EQ(c->Text(), k.text) << k.typed.toStdString();
        EXPECT_EQ(c->SelectValue(), k.selectValue) << k.typed.toStdString();
    }
}

// Unlike a text box, which puts its message in the title, a drop-down that cannot format its
// number opens a message box. Numbers round as in text boxes: 12.5 becomes 12 and 13.5 becomes 14,
// and 2.6 without places becomes "3.".
TEST_F(ComboTest, LeavingFormatsOrSaysItCannot) {
    struct Case {
        std::string type;
        int places;
        QString text, expected;
        bool box;
    };
    const std::vector<Case> cases = {
        {"I", 0, "12.5", "12", false},      {"I", 0, "13.5", "14", false}, {"I", 0, "abc", "abc", true},
        {"D", 2, "3.14159", "3.14", false}, {"D", 0, "2.6", "3.", false},  {"C", 0, "7", "$7.00", false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text.toStdString());
        AXCombo* c = Combo("", k.type);
        c->Values().DecimalPlaces = k.places;
        c->SetText(k.text);
        // A script for each case, so that the list of questions asked starts empty. The answer has
        // to be lined up before Validate runs.
        common::DialogScript script;
        if (k.box)
            script.answer(common::MsgAnswer::OK);
        c->Validate();
        EXPECT_EQ(c->Text(), k.expected);
        // An assertion and not an expectation, because the first question is read just below and
        // must exist.
        ASSERT_EQ(script.asked().size(), k.box ? 1u : 0u);
        if (k.box) {
            EXPECT_EQ(script.asked()[0].title, "Unable to format");
            EXPECT_EQ(
                script.asked()[0].text,
                "This is a Integer type field. Please make sure that your answer conforms to this format.");
        }
    }
    AXCombo* c = Combo("", "L");
    // Set from code, the text can be 300 long. Leaving the field cuts it to 250, and this message
    // goes to the title rather than to a message box.
    c->SetText(QString(300, 'z'));
    c->Validate();
    EXPECT_EQ(c->Text().size(), 250);
    EXPECT_EQ(surface.session().Title, "You have exceeded the maximum number of characters for this field. "
                                       "Only the first 250 characters will be saved.");
}

// Pins the text after each key. The first Down on an untouched box takes the first entry, and the
// first Up after B gives C before the next one gives B.
TEST_F(ComboTest, ArrowKeysStepThroughTheEntries) {
    AXCombo* c = Combo("A|B|C");
    QTest::mousePress(c->txtEdit, Qt::LeftButton);
    QStringList seen;
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up}) {
        QTest::keyClick(c->txtEdit, key);
        seen << c->Text();
    }
    EXPECT_EQ(seen, (QStringList{"A", "B", "C", "B"}));
}

// ---- Check boxes ----

class CheckTest : public FieldTest {
protected:
    // Adds a check box and keeps a shared pointer to it in the fixture. The returned reference
    // stays good while more boxes are added, since the list's growth moves the pointers and not
    // the boxes.
    CheckBox& Box(const std::string& group) {
        common::page::CheckBoxValues p;
        p.Width = 16;
        p.Height = 16;
        p.OptionGroup = group;
        auto e = checks.Add(0, p);
        all.push_back(e);
        return *e;
    }
    void SetUp() override {
        FieldTest::SetUp();
        // The surface asks through these two hooks which group a clicked box is in and which boxes
        // share it. Here they answer from the fixture's list; a box not found there has the empty
        // group.
        surface.optionGroupOf = [this](AXCheckBox* c) {
            for (auto& e : all)
                if (e->vbControl == c)
                    return QString::fromStdString(e->values.OptionGroup);
            return QString();
        };
        surface.checkBoxesOfGroup = [this](const QString& g) {
            // Names are compared exactly, blanks included, so "A" and "A " are two groups.
            std::vector<AXCheckBox*> out;
            for (auto& e : all)
                if (QString::fromStdString(e->values.OptionGroup) == g)
                    out.push_back(e->vbControl);
            return out;
        };
    }
    CheckBoxes checks{surface};
    std::vector<std::shared_ptr<CheckBox>> all;
};

// Whatever counts as true is stored as -1, be it 1, 2 or the text "True", and the rest as 0.
TEST_F(CheckTest, ValuesReadBackAsMinusOneOrZero) {
    AXCheckBox* c = Box("").vbControl;
    for (const auto& [v, want] : std::vector<std::pair<QVariant, int>>{{1, -1},
                                                                       {-1, -1},
                                                                       {2, -1},
                                                                       {QString("1"), -1},
                                                                       {QString("True"), -1},
                                                                       {0, 0},
                                                                       {QString("0"), 0},
                                                                       {QString("False"), 0}}) {
        c->SetValue(v);
        EXPECT_EQ(c->Value(), want) << v.toString().toStdString();
    }
    // Ticked first, so that the check after the exception can tell an untouched value from one
    // reset to 0.
    c->SetValue(-1);
    EXPECT_THROW(c->SetValue(QString()), std::invalid_argument);
    EXPECT_EQ(c->Value(), -1);
}

// A click in a group ticks the clicked box and clears the others of the same name, so b goes to 0
// while "A " keeps its tick. Clicking the ticked box again does not clear it. A name of blanks is
// no group, and two clicks there bring the box back to 0.
TEST_F(CheckTest, OptionGroupsLeaveOnlyTheClickedBoxChecked) {
    CheckBox& a = Box("A");
    CheckBox& b = Box("A");
    CheckBox& c = Box("A");
    CheckBox& spaced = Box("A ");
    CheckBox& alone = Box("  ");
    b.vbControl->SetValue(-1);
    spaced.vbControl->SetValue(-1);
    QTest::mouseClick(c.vbControl, Qt::LeftButton);
    EXPECT_EQ(a.vbControl->Value(), 0);
    EXPECT_EQ(b.vbControl->Value(), 0);
    EXPECT_EQ(c.vbControl->Value(), -1);
    EXPECT_EQ(spaced.vbControl->Value(), -1);
    QTest::mouseClick(c.vbControl, Qt::LeftButton);
    EXPECT_EQ(c.vbControl->Value(), -1);
    QTest::mouseClick(alone.vbControl, Qt::LeftButton);
    QTest::mouseClick(alone.vbControl, Qt::LeftButton);
    EXPECT_EQ(alone.vbControl->Value(), 0);
    // The space bar toggles a box alone, group or not.
    QTest::keyClick(b.vbControl, Qt::Key_Space);
    EXPECT_EQ(b.vbControl->Value(), -1);
    EXPECT_EQ(c.vbControl->Value(), -1);
    // The refused click must leave the whole group alone: a stays clear, and b keeps the tick that
    // a click on a would have taken away.
    surface.session().IsLocked = true;
    QTest::mouseClick(a.vbControl, Qt::LeftButton);
    EXPECT_EQ(a.vbControl->Value(), 0);
    EXPECT_EQ(b.vbControl->Value(), -1);
    EXPECT_EQ(surface.session().Title, kLocked);
}

// A box shows its colour inside a one-pixel outline, black or, for the flat look, dark grey; a ticked
// box lays a black cross-hatch over its inside, never over the outline. A box too small to have an
// inside is its outline alone.
TEST_F(CheckTest, ABoxShowsItsColourInsideItsOutlineAndItsTickAsAHatch) {
    // Appearance 0 is the look with the black outline and 1 the one with dark grey. The sizes
    // include an oblong box and one of two by two pixels, where each pixel lies on the edge.
    struct Case {
        int width, height, appearance, value;
    };
    const QColor yellow(255, 255, 0);
    for (const Case& c : std::vector<Case>{{16, 16, 0, 0}, {16, 16, 0, -1}, {16, 16, 1, 0}, {16, 16, 1, -1},
                                           {13, 7, 0, -1}, {6, 6, 1, -1}, {2, 2, 0, 0}}) {
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + ", look " +
                                 std::to_string(c.appearance) + ", value " + std::to_string(c.value);
        CheckBox& box = Box("");
        box.values.Width = c.width;
        box.values.Height = c.height;
        box.values.Appearance = c.appearance;
        // The lowest byte is red, so 0x00FFFF is full red and green without blue.
        box.values.BackColor = 0x00FFFF; // yellow, as the document writes its colours
        box.values.Value = c.value;
        // Shown at factor 1, so that a pixel of the picture stands for one unit of the box's size.
        box.vbControl->Show(box.values, 1.0f);
        const QImage shown = box.vbControl->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The loops below read pixels by these sizes, so a picture of another size ends the test
        // here.
        ASSERT_EQ(shown.size(), QSize(c.width, c.height)) << name;
        const QColor outline = c.appearance == 0 ? QColor(Qt::black) : QColor(Qt::darkGray);
        // These count inside pixels only. The edge is tested first, because a black outline would
        // otherwise be taken for hatch.
        int black = 0, back = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const QColor pixel = shown.pixelColor(x, y);
                if (x == 0 || y == 0 || x == c.width - 1 || y == c.height - 1)
                    EXPECT_EQ(pixel, outline) << name << " at " << x << "," << y;
                else if (pixel == QColor(Qt::black))
                    ++black;
                else if (pixel == yellow)
                    ++back;
                else
                    ADD_FAILURE() << name << ": " << pixel.name().toStdString() << " at " << x << "," << y;
            }
        if (c.width > 2 && c.height > 2) {
            // Black inside must appear exactly when the box is ticked, and some of the box's
            // colour must still show between the hatch lines.
            EXPECT_EQ(black > 0, c.value != 0) << name;
            EXPECT_GT(back, 0) << name;
        }
    }
}

// A taken index moves on to the next free one, so asking for 5 three times gives 5, 6 and 7.
// Asking for 0 gives 8, one past the highest, although 1 to 4 are free.
TEST(ControlArrays, LoadAtTheRequestedOrNextFreeIndexAndKeepTheTemplate) {
    frmDesign surface;
    TextBoxes boxes(surface);
    common::page::TextBoxValues p;
    EXPECT_EQ(boxes.Add(5, p)->vbIndex, 5);
    EXPECT_EQ(boxes.Add(5, p)->vbIndex, 6);
    EXPECT_EQ(boxes.Add(5, p)->vbIndex, 7);
    EXPECT_EQ(boxes.Add(0, p)->vbIndex, 8);
    // Remove and Item count positions from 1, not array indexes: position 2 is the box at index 6.
    // The box that moves up into its place keeps its ArrayNum of 3.
    boxes.Remove(2);
    EXPECT_EQ(boxes.Count(), 3);
    EXPECT_EQ(boxes.Item(2)->ArrayNum, 3);
    EXPECT_FALSE(surface.txt.IsLoaded(6));
    EXPECT_THROW(boxes.Item(4), std::out_of_range);
    // Loading into the array directly does not look for a free index: a taken one is an error.
    EXPECT_THROW(surface.txt.Load(5), ControlIndexInUse);
    // Clears the page's boxes but leaves the array's hidden template at index 0, which is why the
    // count is 1 and not 0.
    surface.ClearPage();
    EXPECT_EQ(surface.txt.Count(), 1);
    EXPECT_TRUE(surface.txt.IsLoaded(0));
    EXPECT_EQ(surface.txt[0]->objectName(), "txt");
    EXPECT_TRUE(surface.txt[0]->isHidden());
}

// An array that keeps its unloaded members hands the same widget out again, as a fresh member stands;
// an array that does not keep them deletes each one it unloads.
TEST(ControlArrays, AKeptMemberComesBackAsAFreshOne) {
    QWidget page;
    page.resize(400, 400);
    page.show();
    auto factory = [&page](int) { return new QLabel(&page); };
    ControlArray<QLabel> kept("lbl", factory);
    // The place a label has when just made, noted as the standard a reused one must get back to.
    const QRect fresh = kept.Load(1)->geometry();
    int resetFor = 0;
    // Runs on a kept label when it is loaded again. It puts back the text and the place but does
    // not hide the label, so the hidden state checked below comes from the array.
    kept.KeepUnloaded([&](QLabel* label, int index) {
        resetFor = index;
        label->clear();
        label->setGeometry(fresh);
    });
    QLabel* used = kept.Load(2);
    used->setText("left over");
    used->setGeometry(50, 60, 70, 80);
    used->show();
    kept.Unload(2);
    EXPECT_TRUE(used->isHidden());
    EXPECT_FALSE(kept.IsLoaded(2));
    EXPECT_EQ(kept.KeptCount(), 1);

    // Asks for another index than the label had, to show that the reset, the lookup and the Index
    // property all follow the new 5 and not the old 2.
    QLabel* again = kept.Load(5);
    EXPECT_EQ(again, used);
    EXPECT_EQ(resetFor, 5);
    EXPECT_EQ(kept.KeptCount(), 0);
    EXPECT_EQ(kept.IndexOf(again), 5);
    EXPECT_EQ(again->property("Index").toInt(), 5);
    EXPECT_EQ(again->objectName(), "lbl");
    EXPECT_TRUE(again->isHidden());
    EXPECT_TRUE(again->text().isEmpty());
    EXPECT_EQ(again->geometry(), fresh);
    EXPECT_NE(kept.Load(6), again); // none kept: the factory makes one

    // A failed reset leaves the member kept and the index free.
    kept.Unload(6);
    // Replacing the reset keeps the labels already waiting: the one unloaded from 6 is still there
    // for the load that fails.
    kept.KeepUnloaded([](QLabel*, int) { throw std::runtime_error("no reset"); });
    EXPECT_THROW(kept.Load(7), std::runtime_error);
    EXPECT_FALSE(kept.IsLoaded(7));
    EXPECT_EQ(kept.KeptCount(), 1);

    // Giving the keeping up deletes what is kept; the array's end deletes the kept members too.
    kept.Unload(5);
    // Follows the label without owning it: a QPointer turns null when its object is deleted, so it
    // can be asked safely afterwards.
    QPointer<QLabel> waiting = used;
    // An empty reset switches the keeping off. Two labels are waiting at this point, and both go.
    kept.KeepUnloaded({});
    EXPECT_TRUE(waiting.isNull());
    EXPECT_EQ(kept.KeptCount(), 0);
    QPointer<QLabel> unloaded = kept.Load(8);
    kept.Unload(8);
    EXPECT_TRUE(unloaded.isNull());
    {
        // The page that owns the labels as their parent outlives this block, so a label gone at
        // its end was deleted by the array and not by its parent.
        ControlArray<QLabel> scoped("lbl", factory);
        scoped.KeepUnloaded([](QLabel*, int) {});
        waiting = scoped.Load(1);
        scoped.Unload(1);
        EXPECT_FALSE(waiting.isNull());
    }
    EXPECT_TRUE(waiting.isNull());
}

// A load may clear a kept member in its own way in place of the array's: only a kept member is given
// to it, named and numbered as any other, at the free index found; a failed one keeps the member.
TEST(ControlArrays, ALoadMayClearAKeptMemberItsOwnWay) {
    QWidget page;
    ControlArray<QLabel> kept("lbl", [&page](int) { return new QLabel(&page); });
    QStringList resets;
    kept.KeepUnloaded([&](QLabel*, int index) { resets << "array " + QString::number(index); });
    // Leaves two traces, a line in resets and a text on the label, so that the test sees which
    // reset ran and on which label.
    auto own = [&](QLabel* label, int index) {
        resets << "own " + QString::number(index);
        label->setText("own");
    };
    int at = 0;
    QLabel* made = kept.LoadFree(3, &at, own);
    EXPECT_EQ(at, 3);
    EXPECT_TRUE(resets.isEmpty()) << "a new member needs no clearing";
    // Shown so that the later check for a hidden label proves something; a label never shown would
    // be hidden anyway.
    made->show();
    kept.Load(4);
    kept.Unload(3);
    // Index 4 is taken, so the search goes on to 5. The reset must be given that found index and
    // not the one asked for.
    QLabel* again = kept.LoadFree(4, &at, own);
    EXPECT_EQ(again, made);
    EXPECT_EQ(at, 5);
    EXPECT_EQ(resets, QStringList({"own 5"}));
    EXPECT_EQ(again->text(), "own");
    EXPECT_EQ(again->property("Index").toInt(), 5);
    EXPECT_EQ(again->objectName(), "lbl");
    EXPECT_TRUE(again->isHidden());

    // An empty one stands for the array's own.
    kept.Unload(5);
    resets.clear();
    EXPECT_EQ(kept.LoadFree(1, &at, {}), made);
    EXPECT_EQ(resets, QStringList({"array 1"}));

    kept.Unload(1);
    // A load's own reset that throws is handled like the array's: the index stays free and the
    // label stays kept for another try.
    EXPECT_THROW(kept.LoadFree(1, &at, [](QLabel*, int) { throw std::runtime_error("no reset"); }),
                 std::runtime_error);
    EXPECT_FALSE(kept.IsLoaded(1));
    EXPECT_EQ(kept.KeptCount(), 1);
}

} // namespace

namespace {

// A "<" only breaks the tag text next to what is typed: where the caret is and what the selection
// leaves on either side of it.
TEST(TagOpening, TypingAtTheCaretLooksAtBothNeighbours) {
    // The selection is the number of characters after the caret that the typed one replaces, so
    // the right-hand neighbour is the character behind it.
    struct Case {
        const char* text;
        int caret, selection;
        char typed;
        bool opens;
    };
    // In "<5" with the 5 selected, typing "a" puts it straight after "<" and opens a tag. In "ab"
    // with both selected, a typed "<" has nothing left behind it and opens none. In "a<b" the "/"
    // goes after b, so the earlier "<" does not count.
    const Case cases[] = {
        {"abc", 1, 0, '<', true}, {"a c", 1, 0, '<', false}, {"x<", 2, 0, 'y', true},
        {"x<", 2, 0, '5', false}, {"<5", 1, 1, 'a', true},   {"<5", 1, 0, ' ', false},
        {"ab", 0, 2, '<', false}, {"a<b", 3, 0, '/', false}, {"", 0, 0, '<', false},
        {"q", 0, 0, '<', true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WouldOpenTag(c.text, c.caret, c.selection, QChar(c.typed)), c.opens)
            << c.text << " caret " << c.caret << " typed " << c.typed;
}

} // namespace
