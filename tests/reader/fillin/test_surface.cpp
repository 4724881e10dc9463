// The fill-in surface driven by real keys and presses: tabbing, the Alt accelerators, Page Up and
// Page Down with the fit test, presses on the page background and the field controls' own rules.
#include "tests/reader/fillin/FillInFixture.h"

#include "reader/grid/AXGridBox.h"

#include "reader/elements/frmAudioMessage.h"
#include "reader/elements/frmSignWithPen.h"

#include "common/dialogs/Dialogs.h"
#include "tests/support/WhenModal.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

using namespace fixture;
using Command = reader::FillInShell::Command;

namespace {

// Two text fields, a drop-down and two check boxes: tab order txt 1, cbo 1, chk 1, chk 2, txt 2.
const std::string kFields = TextBox(1, "First", "L", 20, 40, 40, 1, "Ann") + DropDown(1, "Red|Green|Blue") +
                            CheckBox(1, "Yes", "A", 40) + CheckBox(2, "No", "A", 80) +
                            TextBox(2, "Last", "L", 20, 40, 200, 5, "Lee");

// Adds keyboard and focus helpers to the fill-in fixture. Keys go to the widget that has the
// focus, as from a real keyboard, so a test that expects the focus to move finds its next key
// arriving at the new place.
class SurfaceTest : public FillInTest {
protected:
    void Press(int key, Qt::KeyboardModifiers m = Qt::NoModifier) {
        // With nothing focused the surface itself takes the key, which is where page-level keys
        // are handled too.
        QWidget* target = focus() ? focus() : surface;
        QTest::keyClick(target, static_cast<Qt::Key>(key), m);
    }
    void FocusText(int index) {
        surface->txt[index]->setFocus();
        // Lets queued focus work finish, so that the current element is up to date before the next
        // key.
        QApplication::processEvents();
    }
};

TEST_F(SurfaceTest, TabMovesForwardInTabOrderWrapsAndNeverReachesTheField) {
    Open(kFields);
    FocusText(1);
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* family;
        int index;
        const char* controlType;
    };
    // Shift+Tab moves forward as Tab does; after the last number the focus wraps to number 1.
    const Step steps[] = {
        {Qt::Key_Tab, Qt::NoModifier, "cbo", 1, "DropDownBox"},
        {Qt::Key_Backtab, Qt::ShiftModifier, "chk", 1, "CheckBox"},
        {Qt::Key_Tab, Qt::NoModifier, "chk", 2, "CheckBox"},
        {Qt::Key_Tab, Qt::NoModifier, "txt", 2, "TextBox"},
        {Qt::Key_Tab, Qt::NoModifier, "txt", 1, "TextBox"},
    };
    // The steps form one chain: each starts from the field where the one before left the focus, so
    // their order cannot be changed freely.
    for (const Step& step : steps) {
        Press(step.key, step.modifiers);
        QWidget* control = focusedControl();
        // Stops the test before a null control is read below.
        ASSERT_NE(control, nullptr) << step.family << step.index;
        EXPECT_EQ(control->objectName(), step.family);
        EXPECT_EQ(control->property("Index").toInt(), step.index);
        EXPECT_EQ(current().ControlType, step.controlType);
        EXPECT_EQ(current().FirstIndex, step.index);
    }
    // The texts are unchanged, so the Tab keys moved the focus without also being typed into a
    // field.
    EXPECT_EQ(surface->txt[1]->Text(), "Ann");
    EXPECT_EQ(surface->txt[2]->Text(), "Lee");
}

TEST_F(SurfaceTest, TabPassesOverFieldsThatCannotTakeTheFocus) {
    Open(kFields);
    // From txt 1 the next two stops are cbo 1, now hidden, and chk 1, now disabled. One Tab
    // therefore has to land on chk 2, and the current element has to follow it there rather than
    // stop at a skipped field.
    surface->cbo[1]->hide();
    surface->chk[1]->setEnabled(false);
    FocusText(1);
    Press(Qt::Key_Tab);
    EXPECT_EQ(focusedControl(), surface->chk[2]);
    EXPECT_EQ(current().ControlType, "CheckBox");
    EXPECT_EQ(current().FirstIndex, 2);
    Press(Qt::Key_Tab);
    EXPECT_EQ(focusedControl(), surface->txt[2]);
}

// A 2 x 2 grid between two text fields: Tab walks the cells in cell order, the keys typed after it land
// in the cell it opened, and the last cell's Tab goes on to the field after the grid.
TEST_F(SurfaceTest, TabInAGridCellMovesToTheNextCellAndLeavesAfterTheLast) {
    Open(TextBox(1, "First", "L", 20, 40, 40, 1, "Ann") + Grid(1, 40, 160) +
         TextBox(2, "Last", "L", 20, 40, 300, 7, "Lee"));
    auto* grid = qobject_cast<reader::AXGridBox*>(surface->grd[1]);
    ASSERT_NE(grid, nullptr);
    const reader::GridCell& first = grid->Cell(1);
    // Cells are measured in twips, 15 to a pixel, while mouse events want widget pixels, hence the
    // division.
    const QPoint mid(static_cast<int>((first.Left + first.Width / 2) / 15),
                     static_cast<int>((first.Top + first.Height / 2) / 15));
    QMouseEvent hover(QEvent::MouseMove, mid, grid->mapToGlobal(mid), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(grid, &hover); // the I-beam over a cell lets the press open it
    QTest::mousePress(grid, Qt::LeftButton, Qt::NoModifier, mid);
    QTest::mouseRelease(grid, Qt::LeftButton, Qt::NoModifier, mid);
    ASSERT_EQ(grid->CellCurrent(), 1);
    const char* typed[] = {"3", "pen", "4", "ink"};
    // The checks at the top of a pass confirm what the Tab of the pass before did. The Tab in the
    // fourth pass has no next cell and leaves the grid, which is checked after the loop. The typed
    // list needs one entry per cell.
    for (int cell = 1; cell <= grid->CellCount(); ++cell) {
        SCOPED_TRACE(cell);
        EXPECT_EQ(focusedControl(), grid);
        EXPECT_EQ(grid->CellCurrent(), cell);
        // The text is sent to whatever has the focus, not to the grid's edit box by name, so a Tab
        // that opened the cell without focusing it would show up as a lost value.
        QTest::keyClicks(focus(), typed[cell - 1]);
        Press(Qt::Key_Tab);
    }
    EXPECT_EQ(grid->CellGetValue(1), "3");
    EXPECT_EQ(grid->CellGetValue(2), "pen");
    EXPECT_EQ(grid->CellGetValue(3), "4");
    EXPECT_EQ(grid->CellGetValue(4), "ink");
    EXPECT_EQ(focusedControl(), surface->txt[2]) << "the field after the grid in tab order";
    EXPECT_EQ(current().ControlType, "TextBox");
    EXPECT_EQ(current().FirstIndex, 2);
    EXPECT_EQ(surface->txt[1]->Text(), "Ann");
    EXPECT_EQ(surface->txt[2]->Text(), "Lee");
}

TEST_F(SurfaceTest, TabInADialogOverThePageStaysWithTheDialog) {
    Open(kFields);
    FocusText(1);
    // The dialog is a child of the shell's window, so its keys pass close to the page's own Tab
    // handling, which must leave them alone. Qt's default tab order follows creation, so Tab leads
    // from the first line edit to the second.
    QDialog dialog(&shell.window);
    auto* one = new QLineEdit(&dialog);
    auto* two = new QLineEdit(&dialog);
    two->move(0, 40);
    dialog.show();
    one->setFocus();
    QTest::keyClick(one, Qt::Key_Tab);
    EXPECT_EQ(dialog.focusWidget(), two);
    EXPECT_EQ(current().ControlType, "TextBox") << "the page's current element stays";
    EXPECT_EQ(current().FirstIndex, 1);
}

TEST_F(SurfaceTest, ArrowKeysMoveOnFromADropDownButStayInATextField) {
    Open(kFields);
    FocusText(1);
    Press(Qt::Key_Right);
    EXPECT_EQ(focusedControl(), surface->txt[1]) << "arrows stay with a text field";
    surface->cbo[1]->setFocus();
    reader::ActiveControl& c = current();
    c.DropDownBoxTest(page(), 1);
    // The next stop after cbo 1 is chk 1, the same field that Tab would reach from there.
    Press(Qt::Key_Right);
    EXPECT_EQ(focusedControl(), surface->chk[1]);
}

TEST_F(SurfaceTest, AltAcceleratorsRunTheirCommandOnceAndFocusItsControl) {
    // Buttons whose mnemonics are the same letters: a press of theirs would be a second run.
    int mnemonicRuns = 0;
    for (const char* name : {"cmdFile_Save", "cmdFile_Open", "cmdFile_Print"}) {
        // Dropping the first 8 characters, "cmdFile_", leaves the captions "&Save", "&Open" and
        // "&Print", which Qt turns into Alt+S, Alt+O and Alt+P. The window owns the buttons.
        auto* b = new QPushButton(QString("&") + QString(name).mid(8), &shell.window);
        b->setObjectName(name);
        QObject::connect(b, &QPushButton::clicked, [&mnemonicRuns] { ++mnemonicRuns; });
    }
    Open(kFields);
    struct Row {
        Qt::Key key;
        // Empty for Alt+T, which moves the focus to the page list and runs no command.
        std::optional<Command> command;
        const char* focusTo;
    };
    const Row rows[] = {
        {Qt::Key_N, Command::Open, "cmdFile_Open"},   {Qt::Key_S, Command::Save, "cmdFile_Save"},
        {Qt::Key_A, Command::SaveAs, "cmdFile_SaveAs"}, {Qt::Key_P, Command::Print, "cmdFile_Print"},
        {Qt::Key_M, Command::Email, "cmdFile_Email"}, {Qt::Key_E, Command::Close, "bttnClose"},
        {Qt::Key_G, Command::GetForm, "bttnGetForm"}, {Qt::Key_I, Command::First, "cmdFirst"},
        {Qt::Key_R, Command::Previous, "cmdPrevious"}, {Qt::Key_Y, Command::Next, "cmdNext"},
        {Qt::Key_L, Command::Last, "cmdLast"},        {Qt::Key_T, std::nullopt, "cmbPage"},
    };
    for (const Row& row : rows) {
        // Both records are emptied for each row, so the comparison with a one-item vector fails on
        // a second run as well as on a missing one.
        shell.commands.clear();
        shell.focused.clear();
        FocusText(1);
        // The widget is kept because the accelerator may move the focus, and the release of Alt
        // should go to the widget that saw it pressed.
        QWidget* field = focus();
        // Alt is sent as a key of its own around the letter, since the modifier flag on the letter
        // does not show when Alt went down or came up.
        QTest::keyPress(field, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyClick(field, row.key, Qt::AltModifier);
        QTest::keyRelease(field, Qt::Key_Alt);
        if (row.command)
            EXPECT_EQ(shell.commands, std::vector<Command>{*row.command}) << row.focusTo;
        else
            EXPECT_TRUE(shell.commands.empty());
        EXPECT_EQ(shell.focused, std::vector<QString>{row.focusTo});
    }
    EXPECT_EQ(mnemonicRuns, 0);
    EXPECT_EQ(surface->txt[1]->Text(), "Ann") << "an accelerator letter is not typed";
}

TEST_F(SurfaceTest, AltReleasedBeforeTheLetterOrAnOtherLetterIsNoAccelerator) {
    Open(kFields);
    FocusText(2);
    QWidget* field = focus();
    // Two sequences follow. In the first, Alt is already up when S arrives, so S is a plain
    // letter. In the second, Alt is held but X belongs to no command. Neither may leave a trace in
    // the shell's records.
    QTest::keyPress(field, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(field, Qt::Key_Alt);
    QTest::keyClick(field, Qt::Key_S);
    QTest::keyPress(field, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(field, Qt::Key_X, Qt::AltModifier);
    QTest::keyRelease(field, Qt::Key_Alt);
    EXPECT_TRUE(shell.commands.empty());
    EXPECT_TRUE(shell.focused.empty());
}

TEST_F(SurfaceTest, PageKeysTurnAPageThatFitsAndScrollATallerOne) {
    struct Case {
        int pageHeight;
        std::vector<QString> navigated;
        std::vector<int> scrolled;
    };
    // The window is 900 pixels high: 13500 twips less 770 is more than 600 pixels' worth, less than 1000.
    const Case cases[] = {{600, {"next", "previous"}, {}}, {1000, {}, {1, -1}}};
    Open(kFields);
    // The limit is 13500 - 770 = 12730 twips, which at 15 twips to a pixel is about 848 pixels. A
    // page of 600 pixels fits, so the keys turn the page; one of 1000 does not, so they scroll.
    for (const Case& c : cases) {
        shell.navigated.clear();
        shell.scrolled.clear();
        // The size is set directly on the surface, because the fit test goes by its current
        // height.
        surface->resize(700, c.pageHeight);
        FocusText(1);
        Press(Qt::Key_PageDown);
        Press(Qt::Key_PageUp);
        // The order counts: Page Down gives "next" or 1, then Page Up gives "previous" or -1. The
        // list that does not apply has to stay empty.
        EXPECT_EQ(shell.navigated, c.navigated) << c.pageHeight;
        EXPECT_EQ(shell.scrolled, c.scrolled) << c.pageHeight;
    }
}

TEST_F(SurfaceTest, APressOnTheBackgroundMakesThePageCurrentUnlessAShapeIsHit) {
    Open(kFields + ElementBlock("ArtShape_1", {{"Name", "shp"},
                                               {"Left", "300"},
                                               {"Top", "300"},
                                               {"Width", "100"},
                                               {"Height", "50"},
                                               {"Shape", "0"},
                                               {"BackColor", "16777215"},
                                               {"FillColor", "0"},
                                               {"BorderColor", "0"},
                                               {"FillStyle", "1"},
                                               {"BorderStyle", "1"},
                                               {"BorderWidth", "1"},
                                               {"BackStyle", "0"},
                                               {"IsVisible", "True"}}));
    // Making the page or a shape current depends on the document tools being on, so they are
    // switched on explicitly for the first half.
    shell.toolsEnabled = true;
    FocusText(1);
    ASSERT_EQ(current().ControlType, "TextBox");
    // This point lies clear of the fields and of the shape, so the press falls on bare background.
    QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, QPoint(600, 500));
    EXPECT_EQ(current().ControlType, "Form");
    EXPECT_EQ(current().ControlName, "Form");
    EXPECT_EQ(current().ControlObject.Widget, surface);

    // The shape covers 300 to 400 across and 300 to 350 down, so this point is on its left border.
    QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, QPoint(300, 320));
    EXPECT_EQ(current().ControlType, "ArtShape");

    // With the tools off the press only sets the mouse-down state.
    shell.toolsEnabled = false;
    QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, QPoint(600, 500));
    EXPECT_TRUE(shell.mouseDown);
    // The shape from the press before is still current, so "Form" here could only come from this
    // press.
    EXPECT_NE(current().ControlType, "Form");
    // A nonzero insert mode is put in so that the reset to 0 on release can be seen.
    shell.insertMode = 3;
    QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, QPoint(600, 500));
    EXPECT_FALSE(shell.mouseDown);
    EXPECT_EQ(shell.insertMode, 0);
}

TEST_F(SurfaceTest, ChoosingFromTheListSetsTheFieldPressesItsButtonAndMakesItCurrent) {
    Open(kFields);
    // The button is added to the page after loading. Its caption is "Continue" while the drop-down
    // names "CONTINUE", so the match has to ignore case.
    common::page::PushButtonValues p;
    p.Left = 400;
    p.Top = 40;
    p.Width = 80;
    p.Height = 24;
    p.Text = "Continue";
    p.TabIndex = 9;
    page().PageControls().PushButtons().Add(1, p);
    reader::AXCombo* combo = surface->cbo[1];
    combo->Values().PressButton = "CONTINUE";
    std::vector<int> pressed;
    // Records the index of each button pressed through the surface, so a double press would give
    // two entries.
    QObject::connect(surface, &reader::frmDesign::OptionClick, [&pressed](int i) { pressed.push_back(i); });
    surface->ToggleList(1);
    ASSERT_TRUE(surface->LstMenu->isVisible());
    QListWidget* list = surface->LstMenu;
    // List rows count from 0, so row 1 is "Green", the second choice. The rectangle is in viewport
    // coordinates, which is why the click goes to the viewport and not to the list.
    const QRect row = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    EXPECT_EQ(combo->Text(), "Green");
    EXPECT_EQ(combo->SelectValue(), "Green");
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(pressed, std::vector<int>{1});
    EXPECT_EQ(current().ControlType, "DropDownBox");
    // The flag must be down again once the choice is made, or later events would still be taken as
    // part of a press on the list.
    EXPECT_FALSE(events->ListMenuPressed);
    EXPECT_EQ(focusedControl(), combo);
}

TEST_F(SurfaceTest, KeysTypedIntoADropDownOfALockedDocumentAreRefusedYetMarkThePage) {
    Open(kFields);
    reader::AXCombo* combo = surface->cbo[1];
    combo->Values().Style = 0;
    doc->SetIsLocked(-1);
    // Loading and the set-up above may have marked the page, so the mark is cleared to let the
    // typed key alone account for it.
    page().SetIsDirty(false);
    combo->txtEdit->setFocus();
    const QString before = combo->Text();
    // The refusal protects the text but does not stop the key from marking the page as changed.
    // Both halves are checked below.
    QTest::keyClicks(combo->txtEdit, "x");
    EXPECT_EQ(combo->Text(), before);
    EXPECT_TRUE(page().IsDirty());
}

TEST_F(SurfaceTest, ReservedCharactersAreRefusedInRichTextAndWarnedOfWhenPasted) {
    Open(kFields + RichText(1));
    common::DialogScript dialogs;
    // Three answers are queued for three message boxes: one for the typed "|", one for the typed
    // "^", and one when the focus leaves the box after the paste.
    dialogs.answer(common::MsgAnswer::OK).answer(common::MsgAnswer::OK).answer(common::MsgAnswer::OK);
    reader::RichTextControl* box = surface->rtb[1];
    box->clear();
    box->setFocus();
    // A refused character is dropped and typing goes on, so the four keys leave "ab".
    QTest::keyClicks(box, "a|b^");
    EXPECT_EQ(box->PlainText().toStdString(), "ab");
    ASSERT_GE(dialogs.asked().size(), 2u);
    EXPECT_EQ(dialogs.asked()[0].title, "Reserved Character.");
    EXPECT_EQ(dialogs.asked()[0].text,
              "The character, ''|'',  is reserved. Please substitute it with another one.");
    EXPECT_EQ(dialogs.asked()[1].text,
              "The character, ''^'',  is reserved. Please substitute it with another one.");
    // The insert bypasses the key handling, so nothing is refused at this point.
    box->insertPlainText("x^y"); // a paste is not typed
    // Moving the focus away triggers the check of the whole text. It warns but does not remove
    // anything, so "x^y" is still there at the end.
    FocusText(1);
    ASSERT_EQ(dialogs.asked().size(), 3u);
    EXPECT_EQ(dialogs.asked()[2].text, "This rich text box  contains the reserved character, ''^''. Please use "
                                       "another character, or your data may not be processed correctly.");
    EXPECT_TRUE(box->PlainText().contains("x^y"));
}

TEST_F(SurfaceTest, ARichTextBoxWhoseTextDoesNotFitOpensAtItsFirstLine) {
    Open(kFields + RichText(1));
    reader::RichTextControl* box = surface->rtb[1];
    std::string rtf = "{\\rtf1 First line";
    // Forty lines make the text taller than the box, which the test needs for a scroll range to
    // exist.
    for (int i = 2; i <= 40; ++i)
        rtf += "\\par line " + std::to_string(i);
    rtf += "}";
    box->ShowRtf(rtf, 1);
    box->show();
    // Showing and layout work through posted events, and the scroll range is not reliable until
    // they have run.
    QCoreApplication::processEvents();
    // Without this guard the test would prove nothing: a range of 0 holds the scroll value at 0
    // wherever the box opened.
    ASSERT_GT(box->verticalScrollBar()->maximum(), 0) << "the text fits: nothing to scroll";
    EXPECT_EQ(box->verticalScrollBar()->value(), 0);
    EXPECT_EQ(box->textCursor().position(), 0);
}

TEST_F(SurfaceTest, APressMakesItsElementCurrentAndAnOptionGroupActsAsRadioButtons) {
    Open(kFields + Grid(1, 300, 400) + RichText(1));
    struct Case {
        QWidget* target;
        QPoint at;
        const char* controlType;
        int index;
    };
    reader::AXGridBox* grid = qobject_cast<reader::AXGridBox*>(surface->grd[1]);
    ASSERT_NE(grid, nullptr);
    // The order of the rows matters. Check box 2 is pressed before check box 1 and both are in
    // group "A", so the second press has to clear the first. Text and rich text are pressed on
    // their viewports, where Qt delivers mouse events for scrolling widgets.
    const Case cases[] = {
        {surface->txt[1]->axText()->viewport(), {5, 5}, "TextBox", 1},
        {surface->chk[2], {8, 8}, "CheckBox", 2},
        {surface->chk[1], {8, 8}, "CheckBox", 1},
        {grid, {5, 5}, "GridBox", 1},
        {surface->rtb[1]->viewport(), {5, 5}, "RichTextBox", 1},
    };
    for (const Case& c : cases) {
        QTest::mouseClick(c.target, Qt::LeftButton, Qt::NoModifier, c.at);
        EXPECT_EQ(current().ControlType, c.controlType);
        EXPECT_EQ(current().FirstIndex, c.index) << c.controlType;
    }
    // Group "A": the last press wins.
    EXPECT_NE(surface->chk[1]->Value(), 0);
    EXPECT_EQ(surface->chk[2]->Value(), 0);
}

// A text field's concealed box is made when a conceal character is first set, after the page is
// wired; a press on it still makes the field current, and so does the focus coming into it.
TEST_F(SurfaceTest, AFieldConcealedAfterLoadingStillReachesTheHandlers) {
    Open(kFields);
    // Setting the character makes the concealed box now, after loading wired the page, so it has
    // to be connected at this moment.
    surface->txt[2]->SetConcealChar("*");
    QTest::mouseClick(surface->txt[2]->axSecret(), Qt::LeftButton, Qt::NoModifier, {5, 5});
    EXPECT_EQ(current().ControlType, "TextBox");
    EXPECT_EQ(current().FirstIndex, 2);
    FocusText(1);
    // The current element must have moved to field 1 first, or the focus check below would pass on
    // what the press left behind.
    ASSERT_EQ(current().FirstIndex, 1);
    surface->txt[2]->axSecret()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(current().ControlType, "TextBox");
    EXPECT_EQ(current().FirstIndex, 2);
}

TEST_F(SurfaceTest, ASignatureFieldOpensTheRecorderAndASignatureAreaThePenOnce) {
    Open(kFields);
    common::page::AudioSignBoxValues voice;
    voice.Left = 400;
    voice.Top = 100;
    voice.Width = 100;
    voice.Height = 21;
    voice.TabIndex = 8;
    voice.MessageToBeRead = "I agree.";
    // Adding to the page's collection also makes the control, which is then reached as sgn[1] on
    // the surface.
    page().PageControls().AudioSignBoxes().Add(1, voice);
    common::page::BitmapValues area;
    area.Left = 400;
    area.Top = 300;
    area.Width = 200;
    area.Height = 60;
    area.ImageFile = "Signature.bmp";
    // The returned entry is kept for its vbIndex, which finds the picture's widget on the surface,
    // and for its values, which the signing changes.
    auto picture = page().PageControls().Bitmaps().Add(1, area);

    // A machine with a speaker, whatever this one has; nothing is recorded here.
    struct Speaker : reader::AudioDevices {
        int OutputCount() override { return 1; }
        std::unique_ptr<reader::AudioInput> OpenInput() override { return nullptr; }
        std::unique_ptr<reader::AudioOutput> OpenOutput() override { return nullptr; }
    } speaker;
    reader::SetAudioDevices(&speaker);
    QString shown;
    {
        // Read once the recorder's opening tick has filled in its script.
        testsupport::ModalWatch recorderShown("frmAudioMessage", [&shown](QWidget* w) {
            auto* recorder = qobject_cast<reader::frmAudioMessage*>(w);
            // While the timer still runs the script is not filled in yet. Returning leaves the
            // recorder open for a later look by the watch.
            if (!recorder || recorder->Timer1->isActive())
                return;
            shown = recorder->txtScript->toPlainText();
            // Closing the recorder is what lets the click that opened it return.
            recorder->close();
        });
        // The recorder is modal, so this call blocks until the watch has closed it, and the text
        // is in place on the next line. The watch therefore has to be set up first.
        surface->sgn[1]->cmdGO->click();
    }
    // The pointer refers to a local object, so it is taken back before that object goes out of
    // scope.
    reader::SetAudioDevices(nullptr);
    EXPECT_EQ(shown.toStdString(), "I agree.");
    EXPECT_EQ(current().ControlType, "AudioSignBox");

    // Cleared after the recorder part, so that the mark checked at the end comes from the
    // signature.
    page().SetIsDirty(false);
    int pens = 0;
    auto signAtOpening = [&pens](QWidget* w) {
        auto* pen = qobject_cast<reader::frmSignWithPen*>(w);
        if (!pen)
            return;
        ++pens;
        // Sends a mouse event straight to the drawing area, with the global position worked out
        // from the local one so that the two agree.
        auto send = [pen](QEvent::Type t, QPoint at, Qt::MouseButtons held) {
            QMouseEvent e(t, at, pen->pctBegin->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(pen->pctBegin, &e);
        };
        // A press, a move on the spot and a move to (220, 80) draw one slanted stroke, so there is
        // a signature to submit.
        send(QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton);
        send(QEvent::MouseMove, {20, 20}, Qt::LeftButton);
        send(QEvent::MouseMove, {220, 80}, Qt::LeftButton);
        pen->bttnSubmit->click();
    };
    {
        // The pad opens within the press and is gone when it returns: a second pad would be counted here.
        testsupport::ModalWatch padShown("frmSignWithPen", signAtOpening);
        // The first press opens the pad and signs. The second finds the area signed and must not
        // open another, so the count stays at 1.
        for (int click = 0; click < 2; ++click)
            QTest::mouseClick(surface->pic[picture->vbIndex], Qt::LeftButton, Qt::NoModifier, {5, 5});
    }
    EXPECT_EQ(pens, 1) << "a signed area is not signed again";
    EXPECT_EQ(picture->values.ImageFile, "SIGNED");
    // "BM" are the first two bytes of a Windows bitmap file, so the signature is stored as a whole
    // image file and not as bare pixels.
    EXPECT_EQ(picture->values.Data.substr(0, 2), "BM");
    EXPECT_TRUE(page().IsDirty());
    EXPECT_EQ(current().ControlType, "Bitmap");
}

TEST_F(SurfaceTest, TheBackgroundPictureFollowsTheSurfacesSize) {
    Open(kFields);
    // 875 by 750 is 700 by 600 enlarged by a quarter. The picture gets no call of its own; it has
    // to follow the resize.
    surface->resize(875, 750); // as a zoom to 125 % makes it
    EXPECT_EQ(surface->img->geometry(), QRect(0, 0, 875, 750));
}

TEST_F(SurfaceTest, LoadingAndUnloadingSwitchTheDocumentTools) {
    Open(kFields);
    EXPECT_TRUE(shell.toolsEnabled);
    EXPECT_TRUE(shell.documentButtons);
    // One entry means that loading set the bars a single time.
    EXPECT_EQ(shell.bars, std::vector<int>{-1});
    // Destroying the event handlers is what unloads the page: it turns the tools off, blanks the
    // page label and removes the Tab hook, which would otherwise outlive the page it serves.
    events.reset();
    EXPECT_FALSE(shell.toolsEnabled);
    EXPECT_EQ(shell.pageLabel, "");
    EXPECT_FALSE(reader::modTabbing::Hooked());
}

} // namespace
