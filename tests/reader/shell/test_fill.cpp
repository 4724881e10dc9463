// One form filled end to end through the real main window: typing, a drop-down chosen by mouse, an
// option group, grid cells, signing by voice and pen, paging, zoom, Ctrl+S, closing and reopening
// from the recent-file menu.
#include "tests/reader/shell/ShellFixture.h"

#include "tests/reader/elements/AudioFixture.h"
#include "tests/support/WhenModal.h"

#include "reader/document/ActiveControl.h"
#include "reader/elements/AudioSign.h"
#include "reader/elements/frmAudioMessage.h"
#include "reader/elements/frmSignWithPen.h"

#include "reader/grid/AXGridBox.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <tuple>

namespace {

using shelltest::ShellTest;

void Hover(QWidget* w, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

void TypeInCell(reader::AXGridBox* grid, int cell, const QString& text) {
    const auto& c = grid->Cell(cell);
    const QPoint mid(static_cast<int>((c.Left + c.Width / 2) / 15), static_cast<int>((c.Top + c.Height / 2) / 15));
    Hover(grid, mid);
    QTest::mousePress(grid, Qt::LeftButton, Qt::NoModifier, mid);
    QTest::keyClicks(grid->axText, text);
}

// Records the whole microphone, stops, and keeps the recording on the closing question.
void RecordAndSign(audiotest::TestDevices& devices, QWidget* shown) {
    auto* recorder = qobject_cast<reader::frmAudioMessage*>(shown);
    if (!recorder) {
        ADD_FAILURE() << "no recorder";
        shown->close();
        return;
    }
    recorder->cmdRecord->click();
    EXPECT_TRUE(QTest::qWaitFor([&devices] { return devices.lastMicrophone && devices.lastMicrophone->Quiet(); },
                                testsupport::kGuardMs));
    recorder->cmdStop->click();
    common::DialogScript keep;
    keep.answer(common::MsgAnswer::Yes);
    recorder->cmdClose->click();
}

// Draws one stroke on the pen pad and submits it.
void SignByPen(QWidget* shown) {
    auto* pen = qobject_cast<reader::frmSignWithPen*>(shown);
    if (!pen) {
        ADD_FAILURE() << "no pen pad";
        shown->close();
        return;
    }
    auto send = [pen](QEvent::Type t, QPoint at, Qt::MouseButtons held) {
        QMouseEvent e(t, at, pen->pctBegin->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(pen->pctBegin, &e);
    };
    send(QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton);
    send(QEvent::MouseMove, {20, 20}, Qt::LeftButton);
    send(QEvent::MouseMove, {220, 80}, Qt::LeftButton);
    pen->bttnSubmit->click();
}

reader::Bitmap& SignatureArea(reader::frmMain& w) {
    return *w.Document()->Page().PageControls().Bitmaps().Item(1);
}

std::vector<std::string> EveryKind() {
    using namespace fixture;
    // Zip, Age and Note follow the grid in tab order.
    return {PageText(TextBox(1, "FirstName", "L", 20, 40, 40, 1) + TextBox(2, "Zip", "L", 5, 400, 40, 7) +
                     TextBox(3, "Age", "I", 3, 400, 80, 8) + TextBox(4, "Note", "L", 40, 400, 120, 9) +
                     DropDown(1, "A:=Alpha|B:=Beta|") +
                     CheckBox(1, "Yes", "G", 80) + CheckBox(2, "No", "G", 120) + Grid(1) + RichText(1) +
                     Signature(1, "", false, "", 100, 700) + Picture(1, "Signature.bmp", "")),
            PageText(TextBox(1, "City", "L", 30, 60, 60, 1))};
}

TEST_F(ShellTest, AFormFilledSavedAndReopenedKeepsEveryValue) {
    const std::string form = Form(EveryKind());
    reader::frmMain& w = StartWith(form);
    w.tmrPage->stop();
    ASSERT_TRUE(w.SurfaceLoaded());
    reader::frmDesign& s = w.Surface();

    // Refused characters never reach the value; the status line says why, and the caption keeps
    // naming the document.
    struct Refusal {
        int box;
        QString typed, kept, status;
    };
    const std::vector<Refusal> refusals = {
        {1, "Ada|", "Ada", "The character, ''|'',  is reserved. Please substitute it with another one."},
        {2, "123456", "12345", "You have reached the maximum number of characters for this field."},
        {3, "4x", "4", "This is a Integer type field. Please make sure that your answer is in this format."},
        {4, "x^", "x", "The character, ''^'',  is reserved. Please substitute it with another one."},
        {4, "<b", "x<", "The character, ''<'',  is reserved. Please substitute it with another one."},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.typed.toStdString());
        Type(r.box, r.typed);
        EXPECT_EQ(Text(r.box).Text(), r.kept);
        EXPECT_EQ(w.statusBar()->currentMessage(), r.status);
        EXPECT_EQ(w.windowTitle(), "Intake.kwf -- Page 1");
    }

    // Tab walks the fields in tab order; the focused field takes the keys.
    auto focusIn = [&w](QWidget* control) {
        return w.focusWidget() == control || control->isAncestorOf(w.focusWidget());
    };
    Text(2).axText()->setFocus();
    QTest::keyClick(w.focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(focusIn(&Text(3)));
    QTest::keyClicks(w.focusWidget(), "42"); // entering by Tab selects the text: it is replaced
    QTest::keyClick(w.focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(focusIn(&Text(4)));
    EXPECT_EQ(Text(3).Text(), "42");
    EXPECT_EQ(w.Document()->Context().Active().FirstIndex, 4);
    Text(1).axText()->setFocus();
    QTest::keyClick(w.focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(focusIn(&s.cbo(1))) << "the drop-down follows the first name";

    QTest::mouseClick(s.cbo(1).pctButton, Qt::LeftButton);
    ASSERT_TRUE(s.LstMenu->isVisible());
    QListWidgetItem* beta = s.LstMenu->item(1);
    ASSERT_NE(beta, nullptr);
    const QPoint at = s.LstMenu->visualItemRect(beta).center();
    QTest::mousePress(s.LstMenu->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(s.LstMenu->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(s.cbo(1).Text(), "Beta");

    QTest::mouseClick(&s.chk(1), Qt::LeftButton);
    QTest::mouseClick(&s.chk(2), Qt::LeftButton);
    EXPECT_EQ(s.chk(1).Value(), 0);
    EXPECT_NE(s.chk(2).Value(), 0);

    auto* grid = dynamic_cast<reader::AXGridBox*>(s.grd[1]);
    ASSERT_NE(grid, nullptr);
    TypeInCell(grid, 1, "12");
    TypeInCell(grid, 2, "Pens");
    TypeInCell(grid, 3, "x"); // an integer column refuses letters
    TypeInCell(grid, 1, "");

    audiotest::TestDevices devices; // a 12 s tone as the microphone: the first 10 s are kept
    reader::SetAudioDevices(&devices);
    testsupport::WhenModal("frmAudioMessage", [&devices](QWidget* shown) { RecordAndSign(devices, shown); });
    s.sgn[1]->cmdGO->click();
    reader::SetAudioDevices(nullptr);
    audiotest::WaveData kept = audiotest::Tone(12);
    kept.pcm.resize(10 * 8000 * 2);
    const std::string wav = reader::WaveFile(kept);
    EXPECT_EQ(s.sgn[1]->AudioSignature, wav);

    testsupport::WhenModal("frmSignWithPen", SignByPen);
    QTest::mouseClick(s.pic[SignatureArea(w).vbIndex], Qt::LeftButton, Qt::NoModifier, {5, 5});
    const std::string bmp = SignatureArea(w).values.Data;
    ASSERT_EQ(bmp.substr(0, 2), "BM");
    // The signing dialogs had the keys; closing them gives the keys back to the window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    w.cmdNext->click();
    Type(1, "Paris");
    w.cmdPrevious->click();
    EXPECT_EQ(Text(1).Text(), "Ada");

    const QRect at100 = Text(1).geometry();
    w.mnu150->trigger();
    EXPECT_EQ(Text(1).geometry().width(), qRound(121 * 1.5));
    w.mnu100->trigger();
    EXPECT_EQ(Text(1).geometry(), at100);

    {
        common::DialogScript script; // the file it came from takes the save without a question
        QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(script.asked().size(), 0u);
    }
    {
        common::DialogScript none; // saved: no prompt
        ASSERT_TRUE(w.mnuFileClose_Click());
    }
    w.mnuFileMMRU[1]->trigger();
    ASSERT_TRUE(w.SurfaceLoaded());
    reader::frmDesign& r = w.Surface();
    EXPECT_EQ(Text(1).Text(), "Ada");
    EXPECT_EQ(std::make_tuple(Text(2).Text(), Text(3).Text(), Text(4).Text()),
              std::make_tuple(QString("12345"), QString("42"), QString("x<")));
    EXPECT_EQ(r.cbo(1).Text(), "Beta");
    EXPECT_EQ(r.chk(1).Value(), 0);
    EXPECT_NE(r.chk(2).Value(), 0);
    auto* again = dynamic_cast<reader::AXGridBox*>(r.grd[1]);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->CellGetValue(1), "12");
    EXPECT_EQ(again->CellGetValue(2), "Pens");
    EXPECT_FALSE(again->CellGetValue(3).contains("x"));
    EXPECT_EQ(r.sgn[1]->AudioSignature, wav);
    EXPECT_TRUE(r.sgn[1]->IsSigned);
    EXPECT_EQ(SignatureArea(w).values.ImageFile, "SIGNED");
    EXPECT_EQ(SignatureArea(w).values.Data, bmp);
    w.cmdNext->click();
    EXPECT_EQ(Text(1).Text(), "Paris");
}

} // namespace
