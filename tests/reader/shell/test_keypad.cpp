// The touch keypad on a real main window with a form open: touches type into the current field,
// the layers and the number block switch their captions, and the keypad keeps its proportions.
#include "tests/reader/shell/ShellFixture.h"

#include "reader/document/ActiveControl.h"
#include "reader/document/PageContext.h"
#include "reader/elements/AXCombo.h"
#include "reader/shell/frmKeypad.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>

using namespace shelltest;
using reader::frmKeypad;

namespace {

class KeypadTest : public ShellTest {
protected:
    // Captions: "a" "&&" and a blank key on the plain layer, "A" "%" on the shifted one; numbers and
    // cursor moves on the number block.
    // `shippedMoves` keeps the number block's cursor moves as the installation brings them.
    reader::frmMain& Open(const std::string& form = {}, bool shippedMoves = false) {
        reader::frmMain& w = StartWith(form.empty() ? Form() : form);
        w.tmrPage->stop();
        for (auto [section, key, value] :
             {std::tuple{"KEYBOARD_SHIFT_UP", "10", "a"}, {"KEYBOARD_SHIFT_UP", "11", "&&"},
              {"KEYBOARD_SHIFT_DOWN", "10", "A"}, {"KEYBOARD_SHIFT_DOWN", "11", "%"},
              {"KEYPAD_NUMBERS", "7", "7"}})
            common::WriteIniValue(section, key, value);
        if (!shippedMoves)
            for (auto [key, value] : {std::pair{"7", "Home"}, {"8", "End"}, {"4", "Left"}, {"6", "Right"}})
                common::WriteIniValue("KEYPAD_UP_DOWN", key, value);
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        // A window that has not shown the keypad has not built it.
        EXPECT_EQ(w.findChild<frmKeypad*>("pctKeyboard"), nullptr);
        w.mnuKeyboard->trigger();
        EXPECT_TRUE(w.mnuKeyboard->isChecked());
        EXPECT_TRUE(w.pctKeyboardShell->isVisible());
        keypad = w.findChild<frmKeypad*>("pctKeyboard");
        EXPECT_NE(keypad, nullptr);
        return w;
    }

    void FocusName() {
        QTest::mouseClick(Text(1).axText()->viewport(), Qt::LeftButton, Qt::NoModifier, {3, 3});
        ASSERT_EQ(window->Document()->Context().Active().ControlName, "txt");
    }

    // "k<n>" touches key n; a function tile by its caption.
    void Touch(const QString& step) {
        QLabel* label = nullptr;
        if (step.startsWith('k'))
            label = keypad->lblKey[step.mid(1).toInt()];
        for (int t = 0; t < frmKeypad::kTiles && !label; ++t)
            if (keypad->lblNav[t]->objectName() == "lbl" + step)
                label = keypad->lblNav[t];
        ASSERT_NE(label, nullptr) << step.toStdString();
        QTest::mouseClick(label, Qt::LeftButton);
    }

    frmKeypad* keypad = nullptr;
};

TEST_F(KeypadTest, TouchesTypeTheirCaptionsIntoTheCurrentField) {
    Open();
    FocusName();
    struct Case {
        const char* what;
        QStringList steps;
        QString typed;
    } cases[] = {
        {"plain keys", {"k10", "k11"}, "a&"},
        {"a blank key types nothing", {"k10", "k12", "k10"}, "aa"},
        {"the number block", {"k7", "k10"}, "7a"},
        {"space and back", {"k10", "Space", "k10", "Back"}, "a "},
        {"shifted layer, then the plain one again", {"Shift", "k10", "k11", "Shift", "k10"}, "A%a"},
    };
    for (const Case& c : cases) {
        Text(1).SetText("");
        for (const QString& step : c.steps)
            Touch(step);
        EXPECT_EQ(Text(1).Text(), c.typed) << c.what;
    }
    EXPECT_EQ(keypad->lblKey[11]->text(), "&");

    // Focus elsewhere in the window: a character key gives it back to the page's field first.
    Text(1).SetText("");
    window->cboAddress->setFocus();
    window->cboAddress->setEditText("");
    Touch("k10");
    EXPECT_EQ(Text(1).Text(), "a");
    EXPECT_EQ(window->cboAddress->currentText(), "");

    Touch("Tab"); // the next field in tab order becomes current and takes the touches
    EXPECT_EQ(window->Document()->Context().Active().ControlName, "cbo");
    reader::AXCombo& colour = window->Surface().cbo(1);
    colour.SetText("");
    Touch("k10"); // this drop-down refuses typing
    EXPECT_EQ(colour.Text(), "");
    colour.Values().Style = 0;
    Touch("k10");
    EXPECT_EQ(colour.Text(), "a");
}

TEST_F(KeypadTest, TheNumberBlockMovesTheCaretInNavigationMode) {
    Open();
    FocusName();
    Text(1).SetText("Ada");
    Touch("UpDown");
    EXPECT_EQ(keypad->lblNav[frmKeypad::Navigate]->text(), "Numbers");
    EXPECT_EQ(keypad->lblKey[7]->text(), "Home");
    for (const char* step : {"k7", "k10", "k8", "k11", "k4", "k10"}) // Home a End & Left a
        Touch(step);
    EXPECT_EQ(Text(1).Text(), "aAdaa&");
    EXPECT_EQ(window->txtStaging->text(), "aAda");
    Touch("k7");
    Touch("Delete");
    EXPECT_EQ(Text(1).Text(), "Adaa&");

    // No field current: a move key asks nothing and stays as it is; Delete still acts on the focus.
    window->Document()->Context().ClearActive();
    common::DialogScript none;
    Touch("k8");
    EXPECT_EQ(none.asked().size(), 0u);

    Touch("UpDown");
    EXPECT_EQ(keypad->lblNav[frmKeypad::Navigate]->text(), "Navigate");
    EXPECT_EQ(keypad->lblKey[7]->text(), "7");
}

TEST_F(KeypadTest, KeysWithNoFieldCurrentAskForOneAndStillType) {
    reader::frmMain& w = Open();
    FocusName();
    Text(1).SetText("");
    w.Document()->Context().ClearActive();
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    QTest::mousePress(keypad->lblKey[10], Qt::LeftButton);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].text, "Please touch or click on a text box");
    EXPECT_NE(keypad->pctKey[10]->palette().color(QPalette::Window), QColor(255, 0, 0));
    QTest::mouseRelease(keypad->lblKey[10], Qt::LeftButton);
    EXPECT_EQ(Text(1).Text(), "a");
}

TEST_F(KeypadTest, HomeOnADropDownThatRefusesTypingSaysSo) {
    reader::frmMain& w = Open();
    reader::AXCombo& colour = w.Surface().cbo(1);
    colour.SetText("Red");
    ASSERT_TRUE(w.Document()->Context().Active().DropDownBoxTest(w.Document()->Page(), 1));
    ASSERT_EQ(w.txtStaging->property("Tag").toString(), "1");
    Touch("UpDown");

    colour.Values().Style = 1;
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    Touch("k7");
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "This control is set to prohibit data entry.");
    EXPECT_EQ(colour.Text(), "Red");

    colour.Values().Style = 0;
    w.txtStaging->setText("stale");
    Touch("k8");
    EXPECT_EQ(w.txtStaging->text(), "Red");
    EXPECT_EQ(colour.Text(), "Red");
}

TEST_F(KeypadTest, EachDocumentOpenedWhileTheOptionIsOnShowsFreshCaptions) {
    reader::frmMain& w = Open();
    Touch("Shift");
    EXPECT_EQ(keypad->lblKey[10]->text(), "A");
    ASSERT_TRUE(w.mnuFileClose_Click());
    EXPECT_FALSE(w.pctKeyboardShell->isVisible());

    common::WriteIniValue("KEYBOARD_SHIFT_UP", "10", "b");
    w.OpenFile(Form(TwoPages(), "Second.kwf"));
    ASSERT_TRUE(w.HasDocument());
    EXPECT_TRUE(w.pctKeyboardShell->isVisible());
    EXPECT_EQ(keypad->lblKey[10]->text(), "b");
    EXPECT_EQ(keypad->ShiftLayer, "L"); // kept: the next Shift only confirms the plain layer
}

TEST_F(KeypadTest, AWindowStartedWithTheOptionOnShowsTheKeypadWithItsCaptions) {
    common::WriteProfileString(program + "config.ini", "GENERAL", "ShowTouchscreenKeys", "True");
    common::WriteProfileString(program + "config.ini", "KEYBOARD_SHIFT_UP", "10", "q");
    reader::frmMain& w = StartWith(Form());
    w.tmrPage->stop();
    EXPECT_TRUE(w.mnuKeyboard->isChecked());
    EXPECT_TRUE(w.pctKeyboardShell->isVisible());
    keypad = w.findChild<frmKeypad*>("pctKeyboard");
    ASSERT_NE(keypad, nullptr);
    EXPECT_EQ(keypad->lblKey[10]->text(), "q");
    // Scaled to the window as it first showed.
    const double wr = w.width() / static_cast<double>(w.KeypadReferenceWidth);
    EXPECT_NEAR(keypad->pctKey[10]->width(), 795 * wr / 15, 1);
    w.mnuKeyboard->trigger(); // off, so that the next window starts without it
}

TEST_F(KeypadTest, ResizingKeepsTheDesignProportions) {
    reader::frmMain& w = Open();
    const double refW = w.KeypadReferenceWidth, refH = w.KeypadReferenceHeight;
    w.resize(static_cast<int>(refW * 1.5), static_cast<int>(refH * 0.6));
    QApplication::processEvents();
    const double wr = w.width() / refW, hr = w.height() / refH;
    const QRect key = keypad->pctKey[10]->geometry(), nav = keypad->pctNav[frmKeypad::Navigate]->geometry();
    EXPECT_NEAR(key.width(), 795 * wr / 15, 1);
    EXPECT_NEAR(key.height(), 735 * hr / 15, 1);
    EXPECT_NEAR(nav.x(), 11700 * wr / 15, 1);
    EXPECT_NEAR(keypad->lblKey[10]->font().pointSizeF(), 26 * std::min(wr, hr), 0.01);
    EXPECT_EQ(w.pctKeyboardShell->height(), nav.y() + nav.height() + 8);

    w.mnuKeyboard->trigger(); // off: a resize leaves the keypad alone
    EXPECT_FALSE(w.pctKeyboardShell->isVisible());
    w.resize(static_cast<int>(refW), static_cast<int>(refH * 0.8));
    QApplication::processEvents();
    EXPECT_EQ(keypad->pctKey[10]->geometry(), key);
}

// A page taller than the window: a field of four lines, a one-line field and a drop-down.
std::vector<std::string> TallPage(int height) {
    using namespace fixture;
    std::string notes = TextBox(1, "Notes", "L", 200, 40, 40, 1);
    notes.replace(notes.find("<Height>21<"), 11, "<Height>80<");
    return {PageText(notes + TextBox(2, "Name", "L", 30, 40, 140, 2), 600, height),
            PageText(TextBox(1, "City", "L", 30, 40, 40, 1), 600, 300)};
}

TEST_F(KeypadTest, EnterAndTheCursorMovesOfTheNumberBlockActOnTheCurrentField) {
    // The number block as installed: 0 Home, 1 End, 2 Up, 3 Pg Up, 7 Pg Dn, 8 Down.
    Open(Form(TallPage(3000), "Tall.kwf"), true);
    Touch("UpDown");
    struct Case {
        const char* what;
        int field;
        QString start;
        int caret;
        bool focusElsewhere;
        QStringList steps;
        QString result;
    } cases[] = {
        {"Enter breaks the line at the caret", 1, "abcd", 2, false, {"Enter"}, "ab\ncd"},
        {"Enter with the address bar focused goes to the field", 1, "", 0, true, {"Enter", "k10"}, "\na"},
        {"Enter in a one-line field adds no line", 2, "ab", 2, false, {"Enter", "k10"}, "aba"},
        {"Up goes to the line above", 1, "ab\ncd", 5, false, {"k2", "k10"}, "aba\ncd"},
        {"Down goes to the line below", 1, "ab\ncd", 0, false, {"k8", "k10"}, "ab\nacd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QPlainTextEdit* edit = Text(c.field).axText();
        QTest::mouseClick(edit->viewport(), Qt::LeftButton, Qt::NoModifier, {3, 3});
        edit->setPlainText(c.start);
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(c.caret);
        edit->setTextCursor(cursor);
        if (c.focusElsewhere)
            window->cboAddress->setFocus();
        window->cboAddress->setEditText("");
        for (const QString& step : c.steps)
            Touch(step);
        EXPECT_EQ(edit->toPlainText(), c.result);
        EXPECT_EQ(window->cboAddress->currentText(), ""); // the address bar never took the keys
    }
    EXPECT_EQ(window->Document()->CurrentPageNumber(), 1);
}

TEST_F(KeypadTest, PageKeysScrollATallPageAndLeaveTheKeyboardsPageKeysWorking) {
    Open(Form(TallPage(3000), "Tall.kwf"), true);
    FocusName();
    Touch("UpDown");
    QScrollBar* bar = window->findChild<QScrollArea*>("surfaceArea")->verticalScrollBar();
    ASSERT_GT(bar->maximum(), bar->pageStep());
    bar->setValue(0);
    Touch("k7");
    EXPECT_EQ(bar->value(), bar->pageStep());
    Touch("k7");
    EXPECT_EQ(bar->value(), 2 * bar->pageStep());
    Touch("k3");
    EXPECT_EQ(bar->value(), bar->pageStep());
    EXPECT_EQ(window->Document()->CurrentPageNumber(), 1); // a tall page scrolls; it does not turn

    // On a page that fits, the keypad's Pg Dn has nothing to scroll; the keyboard's Page Down after it
    // still turns the page.
    window->mnuKeyboard->trigger(); // off, so that the next window starts without it
    window.reset();
    Open(Form(TallPage(300), "Short.kwf"), true);
    FocusName();
    Touch("UpDown");
    Touch("k7");
    EXPECT_EQ(window->Document()->CurrentPageNumber(), 1);
    QTest::keyClick(Text(1).axText(), Qt::Key_PageDown);
    EXPECT_EQ(window->Document()->CurrentPageNumber(), 2);
}

} // namespace
