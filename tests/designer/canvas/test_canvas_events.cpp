// The canvas driven through real mouse and key events on the surface: drawing each kind by its
// insert mode, the rubber band and the free-hand stroke, presses and drags on the bare page and on
// elements, the push-button rule, the handles and the keys the canvas previews.
#include "designer/canvas/ActiveControl.h"
#include "designer/canvas/DesignCanvas.h"
#include "designer/wizards/ActiveWizard.h"
#include "tests/designer/canvas/CanvasDoubles.h"

#include "common/dialogs/Dialogs.h"

#include <QFile>
#include <QTextEdit>
#include <QAction>
#include <QClipboard>
#include <QApplication>
#include <QTest>

using namespace canvastest;
using common::page::Kind;
using designer::CanvasControl;
using designer::InsertTool;

// Runs a DesignCanvas over the fixture's surface and sends it Qt test events. Wizards are replaced
// by a hook, so no dialog waits for a person: the hook notes the kind asked for and hands back
// whatever the test put in wizardAnswer.
class CanvasEvents : public CanvasFixture {
protected:
    void SetUp() override {
        CanvasFixture::SetUp();
        // The points used by the tests lie inside this size, and the surface is shown before the
        // canvas is built over it.
        surface.resize(600, 400);
        surface.show();
        canvas = std::make_unique<designer::DesignCanvas>(context);
        // An empty wizardAnswer, which is the default, stands for a cancelled wizard. A test that
        // expects an element from a wizard has to set an answer first.
        canvas->runWizard = [this](designer::WizardKind kind) -> std::optional<designer::ActiveWizard> {
            wizardsShown.push_back(kind);
            return wizardAnswer;
        };
    }
    void TearDown() override {
        // The canvas is built on the context, so it is destroyed before the base teardown releases
        // the active control.
        canvas.reset();
        CanvasFixture::TearDown();
    }
    // Opening for writing empties the file, so each call replaces all earlier settings. A failed
    // ASSERT_TRUE leaves just this helper, not the test that called it.
    void Settings(const std::string& text) {
        QFile f(folder.file("config.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.c_str());
    }
    // Sends two moves, one to the midpoint and one to the end, so a drag on an element logs two
    // move calls. The points are relative to the widget given, not to the page.
    void Drag(QWidget* w, QPoint from, QPoint to, Qt::KeyboardModifiers mods = {}, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mousePress(w, b, mods, from);
        QTest::mouseMove(w, (from + to) / 2);
        QTest::mouseMove(w, to);
        QTest::mouseRelease(w, b, mods, to);
    }
    // Sets the tool by its field, so the mouse pointer does not turn into a cross first.
    void Draw(const InsertTool& tool, QPoint from, QPoint to) {
        shell.tool = &tool;
        Drag(&surface, from, to);
    }
    // Counts the files in the undo folder, which the tests use as the number of saved steps.
    int Snapshots() const { return static_cast<int>(QDir(QString::fromStdString(Undo(""))).entryList(QDir::Files).size()); }

    std::unique_ptr<designer::DesignCanvas> canvas;
    std::vector<designer::WizardKind> wizardsShown;
    std::optional<designer::ActiveWizard> wizardAnswer;
};

TEST_F(CanvasEvents, ADrawnTextBoxWithoutItsWizardTakesTheBuiltInValuesAndIsSelected) {
    // The value 1 turns the text box wizard off. With it on, the hook's empty answer would count
    // as a cancel and no box would be made.
    Settings("[Wizards]\r\nForTextBox=1\r\n");
    doc.SetDatabaseTableName("MAIN");
    pc().TextBoxes().Add(5, {.Width = 10, .Height = 10}); // the next member is 6
    // The drag runs up and to the left. The expected box keeps the pressed point as its Left and
    // Top, and its size is the distance covered: 100 to 40 gives 60, and 80 to 50 gives 30.
    Draw(InsertTool::For(Kind::TextBox), {100, 80}, {40, 50});
    ASSERT_EQ(surface.txt().UBound(), 6);
    designer::AXTextBox& box = surface.txt()(6);
    EXPECT_EQ(std::make_tuple(box.Left(), box.Top(), box.Width(), box.Height()),
              std::make_tuple(100.f, 80.f, 60.f, 30.f));
    // The built-in field name is made with the member number, here 6, and the table name comes
    // from the document.
    EXPECT_EQ(box.FieldName(), "TXT_6");
    EXPECT_EQ(box.TableName(), "MAIN");
    EXPECT_TRUE(wizardsShown.empty());
    EXPECT_EQ(link.Selected(),
              (std::vector<CanvasControl>{designer::CanvasControl::Of(common::page::Kind::TextBox, 6)}));
    EXPECT_EQ(context.ActiveControlRecord().ControlType(), "TextBox");
    // From here on the checks show that the gesture has ended completely: the pointer tool is
    // back, the mouse flag is down, one undo step is saved and no gesture object is left.
    EXPECT_TRUE(shell.tool->IsPointer());
    EXPECT_FALSE(shell.mouseDown);
    EXPECT_EQ(shell.pointer, designer::ShellPointer::Default);
    EXPECT_TRUE(page().IsDirty());
    EXPECT_EQ(Snapshots(), 1);
    EXPECT_EQ(canvas->Gesture(), nullptr);
}

// A click with a box's tool, not a drag, places a box of the kind's usual size at the point clicked,
// not one too small to be seen or picked; a drag keeps the size drawn.
TEST_F(CanvasEvents, AClickWithABoxToolPlacesABoxOfTheUsualSize) {
    // Both wizards are off, since these clicks should go straight to placing a box.
    Settings("[Wizards]\r\nForTextBox=1\r\nForCheckBox=1\r\n");
    const QPoint at(50, 60);
    shell.tool = &InsertTool::For(Kind::TextBox);
    QTest::mouseClick(&surface, Qt::LeftButton, {}, at);
    ASSERT_EQ(surface.txt().UBound(), 1);
    designer::AXTextBox& box = surface.txt()(1);
    EXPECT_EQ(std::make_tuple(box.Left(), box.Top(), box.Width(), box.Height()), std::make_tuple(50.f, 60.f, 121.f, 21.f));
    EXPECT_EQ(link.Selected(), (std::vector<CanvasControl>{designer::CanvasControl::Of(Kind::TextBox, 1)}));

    // A press that slips a pixel or two is a click too.
    Draw(InsertTool::For(Kind::CheckBox), {200, 60}, {201, 62});
    ASSERT_EQ(surface.chk().UBound(), 1);
    // The slip was 1 by 2 pixels, yet the box measures 17 by 17, so the distance moved was
    // ignored.
    EXPECT_EQ(std::make_tuple(surface.chk()(1).Width(), surface.chk()(1).Height()), std::make_tuple(17.f, 17.f));
    // Small, but a drag all the same: 108 less 100 gives a width of 8, and 206 less 200 a height
    // of 6. The limit between a click and a drag lies somewhere between this and the slip above.
    Draw(InsertTool::For(Kind::TextBox), {100, 200}, {108, 206});
    ASSERT_EQ(surface.txt().UBound(), 2);
    EXPECT_EQ(std::make_tuple(surface.txt()(2).Width(), surface.txt()(2).Height()), std::make_tuple(8.f, 6.f));
}

TEST_F(CanvasEvents, WizardKindsTakeTheAnswersAndACancelCreatesNothing) {
    // A button setting of 0 lets its wizard appear. The grid's setting is 1, which would silence
    // the wizard of a text box.
    Settings("[Wizards]\r\nForGridBox=1\r\nForButton=0\r\n");
    designer::ActiveWizard answers;
    answers.Caption = "Send";
    answers.Formula = "Print";
    wizardAnswer = answers;
    Draw(InsertTool::For(Kind::PushButton), {10, 10}, {90, 40});
    ASSERT_EQ(surface.cmd().UBound(), 1);
    EXPECT_EQ(surface.cmd()(1).Caption(), "Send");
    EXPECT_EQ(surface.cmd()(1).Formula(), "Print");

    wizardAnswer.reset(); // the author cancels
    // The grid wizard shows whatever ForGridBox holds.
    Draw(InsertTool::For(Kind::GridBox), {200, 200}, {300, 260});
    EXPECT_EQ(wizardsShown, (std::vector<designer::WizardKind>{designer::WizardKind::Button,
                                                               designer::WizardKind::GridBox}));
    // An upper bound of 0 means that no grid control was loaded.
    EXPECT_EQ(surface.grd().UBound(), 0);
    EXPECT_TRUE(shell.tool->IsPointer());
    // The one step belongs to the button. A cancelled wizard saves none.
    EXPECT_EQ(Snapshots(), 1);
}

TEST_F(CanvasEvents, ShapesLinesAndLabelsAreDrawnAndSelectedByTheirPoint) {
    // An unusual colour, so that the check below can tell that a new shape takes its back colour
    // from the surface.
    surface.SetBackColor(0x00ABCDEF);
    Draw(InsertTool::For(Kind::ArtShape), {20, 20}, {120, 70});
    Draw(InsertTool::For(Kind::StraightLine), {200, 50}, {300, 150});
    Draw(InsertTool::For(Kind::LabelBox), {300, 300}, {350, 320});
    ASSERT_EQ(pc().ArtShapes().Count(), 1);
    EXPECT_EQ(surface.shp()(1).Values().BackColor, 0x00ABCDEF);
    designer::LineControl& line = surface.lin()(1);
    EXPECT_EQ(std::make_tuple(line.Values().X1, line.Values().Y1, line.Values().X2, line.Values().Y2),
              std::make_tuple(200.f, 50.f, 300.f, 150.f));
    // Each of the three was drawn without Shift and replaced the one before it in the selection,
    // so the label alone is left.
    EXPECT_EQ(link.Selected(),
              (std::vector<CanvasControl>{designer::CanvasControl::Of(common::page::Kind::LabelBox, 1)}));
    // Shift alone at the press adds the new element to the selection.
    shell.tool = &InsertTool::For(Kind::ArtShape);
    Drag(&surface, {400, 20}, {450, 60}, Qt::ShiftModifier);
    EXPECT_EQ(link.Selected(),
              (std::vector<CanvasControl>{designer::CanvasControl::Of(common::page::Kind::LabelBox, 1),
                                          designer::CanvasControl::Of(common::page::Kind::ArtShape, 2)}));
    // One step for each of the four elements drawn, with or without Shift.
    EXPECT_EQ(Snapshots(), 4);
}

TEST_F(CanvasEvents, TheRubberBandPassesItsCornersInOrderWhicheverWayItWasDrawn) {
    Draw(InsertTool::MultiSelect(), {10, 20}, {110, 90});
    Draw(InsertTool::MultiSelect(), {110, 90}, {10, 20});
    // Both axes are sorted separately: from (10, 90) to (110, 20) the left is 10, the top 20, the
    // right 110 and the bottom 90.
    Draw(InsertTool::MultiSelect(), {10, 90}, {110, 20});
    Draw(InsertTool::MultiSelect(), {50, 50}, {50, 90}); // no width: nothing is selected
    EXPECT_EQ(link.calls, (std::vector<std::string>{"band 10,20,110,90", "band 10,20,110,90", "band 10,20,110,90"}));
    // Choosing elements is not an edit, so the page stays unchanged.
    EXPECT_FALSE(page().IsDirty());
}

TEST_F(CanvasEvents, AFreeHandStrokeAddsOneBlackSegmentPerMove) {
    surface.SetBackColor(0x00FFFFFF);
    shell.tool = &InsertTool::For(Kind::FreeLine);
    QTest::mousePress(&surface, Qt::LeftButton, {}, {10, 10});
    for (QPoint p : {QPoint(20, 15), QPoint(30, 25), QPoint(45, 25)})
        QTest::mouseMove(&surface, p);
    QTest::mouseRelease(&surface, Qt::LeftButton, {}, {45, 25});
    ASSERT_EQ(pc().FreeLines().Count(), 1);
    const designer::FreeLine& stroke = *pc().FreeLines().Item(1);
    // Three moves give segments 1 to 3. The release at the point of the last move adds none.
    EXPECT_EQ(std::make_tuple(stroke.FirstSegment, stroke.LastSegment), std::make_tuple(1, 3));
    const designer::LineControl& first = surface.fln()(1);
    EXPECT_EQ(std::make_tuple(first.Values().X1, first.Values().Y1, first.Values().X2, first.Values().Y2),
              std::make_tuple(10.f, 10.f, 20.f, 15.f));
    EXPECT_EQ(surface.fln()(3).Values().BorderColor, 0);
    EXPECT_EQ(context.ActiveControlRecord().ControlType(), "FreeLine");

    // A press and release without a move makes a free line with no segments.
    shell.tool = &InsertTool::For(Kind::FreeLine);
    QTest::mouseClick(&surface, Qt::LeftButton, {}, {200, 200});
    ASSERT_EQ(pc().FreeLines().Count(), 2);
    // A last segment below the first marks the empty run, so a loop from first to last does not
    // run at all. Code that uses the last segment as an index has to allow for this.
    EXPECT_LT(pc().FreeLines().Item(2)->LastSegment, pc().FreeLines().Item(2)->FirstSegment);
}

TEST_F(CanvasEvents, APressOnTheBarePageSelectsADrawingOrMakesThePageActive) {
    pc().ArtShapes().Add(0, {.Left = 10, .Width = 100, .Top = 10, .Height = 50});
    pc().StraightLines().Add(0, {.X1 = 200, .X2 = 200, .Y1 = 10, .Y2 = 200, .Orientation = 2});
    // A value other than "Form", so that the change made by the click can be seen.
    shell.propertyKind = "TextBox";
    props.loaded = true;
    // The point lies inside the shape, which reaches from 10 to 110 across and from 10 to 60 down.
    QTest::mouseClick(&surface, Qt::LeftButton, {}, {50, 30});
    EXPECT_EQ(link.Selected(),
              (std::vector<CanvasControl>{designer::CanvasControl::Of(common::page::Kind::ArtShape, 1)}));
    EXPECT_EQ(link.calls.back(), "unhide"); // the release shows the handles and saves
    EXPECT_FALSE(shell.MenuEnabled(designer::ShellMenuItem::SetTabs));
    EXPECT_TRUE(shell.MenuEnabled(designer::ShellMenuItem::EditGroupMake));
    EXPECT_EQ(shell.propertyKind, "Form"); // the click that follows the release

    // Neither the shape nor the line is near this point, so the selection is emptied and the page
    // itself becomes the active element.
    QTest::mouseClick(&surface, Qt::LeftButton, {}, {400, 300});
    EXPECT_TRUE(link.records.empty());
    EXPECT_EQ(context.ActiveControlRecord().ControlType(), "Form");
    EXPECT_EQ(context.ActiveControlRecord().ControlObject, (designer::CanvasControl::Page()));

    // A vertical line dragged alone keeps X1 = X2.
    QTest::mousePress(&surface, Qt::LeftButton, {}, {201, 100});
    // Offsets of the line's ends from the pressed point, set by hand because the link returns this
    // field as it is. The two X offsets differ on purpose of the check: the move to (250, 120)
    // must give 250 + 4 = 254 for both X1 and X2, not 249 for X1, while Y becomes 120 - 90 = 30
    // and 120 + 100 = 220.
    link.first = {designer::CanvasControl::Of(common::page::Kind::StraightLine, 1), -1, -90, 4, 100, 0, 0};
    QTest::mouseMove(&surface, {250, 120});
    designer::LineControl& line = surface.lin()(1);
    EXPECT_EQ(std::make_tuple(line.Values().X1, line.Values().X2, line.Values().Y1, line.Values().Y2),
              std::make_tuple(254.f, 254.f, 30.f, 220.f));
    QTest::mouseRelease(&surface, Qt::LeftButton, {}, {250, 120});

    // Locked positions: the press still selects, the drag moves nothing but marks the page.
    doc.SetSuspendMoves(true);
    // Cleared first, so that the dirty flag checked below can come from the locked drag alone.
    page().SetIsDirty(false);
    Drag(&surface, {254, 100}, {300, 150});
    EXPECT_EQ(line.Values().X1, 254.f);
    EXPECT_TRUE(page().IsDirty());
    EXPECT_EQ(link.Selected(),
              (std::vector<CanvasControl>{designer::CanvasControl::Of(common::page::Kind::StraightLine, 1)}));
}

TEST_F(CanvasEvents, ElementEventsGoToTheSelectionAndTheRecord) {
    const int t = pc().TextBoxes().Add(0, {.Left = 50, .Top = 50, .Width = 80, .Height = 20})->vbIndex();
    designer::AXTextBox& box = surface.txt()(t);
    Drag(&box, {5, 5}, {25, 15});
    // One press, the two moves that Drag sends, and the release, which logs "unhide".
    EXPECT_EQ(link.calls, (std::vector<std::string>{"down txt1 b1 s0", "heavy txt1 b1", "heavy txt1 b1", "unhide"}));
    EXPECT_EQ(link.Selected(),
              (std::vector<CanvasControl>{designer::CanvasControl::Of(common::page::Kind::TextBox, 1)}));
    // A right-button press selects too; moving without a button does nothing.
    link.calls.clear();
    QTest::mousePress(&box, Qt::RightButton, {}, {5, 5});
    QTest::mouseRelease(&box, Qt::RightButton, {}, {5, 5});
    QTest::mouseMove(&box, {9, 9});
    // Button 2 is the right button. The release logs "unhide" again, and the move without a button
    // adds nothing.
    EXPECT_EQ(link.calls, (std::vector<std::string>{"down txt1 b2 s0", "unhide"}));
    // A double click shows the Properties window for the element.
    QTest::mouseDClick(&box, Qt::LeftButton, {}, {5, 5});
    EXPECT_TRUE(props.shown);
    // A lower bound, because a simulated double click also sends presses of its own, which may
    // refresh the window too.
    EXPECT_GE(props.refreshes, 1);
}

TEST_F(CanvasEvents, TwoButtonClicksOpenThePropertiesOnlyBeforeTheTimerFires) {
    pc().PushButtons().Add(0, {.Left = 10, .Top = 10, .Width = 60, .Height = 20});
    pc().PushButtons().Add(0, {.Left = 100, .Top = 10, .Width = 60, .Height = 20});
    QTest::mouseClick(&surface.cmd()(1), Qt::LeftButton, {}, {5, 5});
    EXPECT_TRUE(canvas->ButtonClickPending);
    EXPECT_TRUE(canvas->tmrBttn.isActive());
    EXPECT_EQ(canvas->tmrBttn.interval(), 500);
    EXPECT_FALSE(props.shown);
    // Called directly instead of waiting. The handler stops the timer and ends the pending click,
    // so the next click counts as a first one.
    canvas->tmrBttn_Timer(); // 500 ms have passed
    EXPECT_FALSE(canvas->tmrBttn.isActive());
    QTest::mouseClick(&surface.cmd()(2), Qt::LeftButton, {}, {5, 5});
    EXPECT_FALSE(props.shown);
    QTest::mouseClick(&surface.cmd()(1), Qt::LeftButton, {}, {5, 5}); // within 500 ms, another button
    EXPECT_TRUE(props.shown);
    // The record names the button clicked last, not the one whose click started the wait.
    EXPECT_EQ(context.ActiveControlRecord().FirstIndex(), 1);
}

TEST_F(CanvasEvents, DeleteActsOnceAndAFocusedGridAsksFirst) {
    pc().TextBoxes().Add(0, {.Left = 10, .Top = 10, .Width = 60, .Height = 20});
    pc().GridBoxes().Add(0, {.Left = 100, .Top = 100, .Width = 100, .Height = 50});
    QTest::mouseClick(&surface.txt()(1), Qt::LeftButton, {}, {5, 5});
    // Drops what the selecting click logged, so that the list compared below holds the key's
    // effect alone.
    link.calls.clear();
    QTest::keyClick(&surface.txt()(1), Qt::Key_Delete);
    // Lets queued events run, so that a deletion put off to the event loop is counted, and a
    // second one would be too.
    QTest::qWait(0);
    EXPECT_EQ(link.calls, (std::vector<std::string>{"delete"}));
    EXPECT_TRUE(page().IsDirty());

    designer::AXGridBox& grid = surface.grd()(1);
    QTest::mouseClick(&grid, Qt::LeftButton, {}, {5, 5});
    common::DialogScript dialogs;
    // The answers are used in order: No for the first Delete on the grid, Yes for the second.
    dialogs.answer(common::MsgAnswer::No).answer(common::MsgAnswer::Yes);
    link.calls.clear();
    QTest::keyClick(&grid, Qt::Key_Delete);
    QTest::qWait(0);
    EXPECT_TRUE(std::find(link.calls.begin(), link.calls.end(), "delete") == link.calls.end());
    QTest::keyClick(&grid, Qt::Key_Delete);
    QTest::qWait(0);
    EXPECT_EQ(std::count(link.calls.begin(), link.calls.end(), "delete"), 1);
    // One question for each key press on the grid, whether or not the deletion went ahead.
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(dialogs.asked()[0].text, "You just hit the DELETE button.This will delete the ENTIRE grid.Do you "
                                       "want to do this?\r\n\r\nIf not, then use the BACKSPACE button.");
    EXPECT_EQ(dialogs.asked()[0].buttons, common::MsgButtons::YesNo);
}

TEST_F(CanvasEvents, F1OpensTheTopicOfTheActiveElement) {
    pc().Bitmaps().Add(0, {.Width = 20, .Height = 20, .ImageFile = "/x/SIGNA171.bmp",
                           .Data = pagetest::PictureBytes(Qt::red)});
    const int sign = surface.pic().UBound();
    pc().Bitmaps().Add(0, {.Left = 100, .Width = 20, .Height = 20, .Data = pagetest::PictureBytes(Qt::red)});
    pc().Bitmaps().Item(1)->KeepPictureFile("/x/SIGNA171.bmp");
    QTest::keyClick(&surface, Qt::Key_F1); // nothing was ever pressed
    QTest::mouseClick(&surface.pic()(sign), Qt::LeftButton, {}, {5, 5});
    QTest::keyClick(&surface, Qt::Key_F1);
    QTest::mouseClick(&surface.pic()(sign + 1), Qt::LeftButton, {}, {5, 5});
    QTest::keyClick(&surface, Qt::Key_F1);
    QTest::mouseClick(&surface, Qt::LeftButton, {}, {400, 300});
    QTest::keyClick(&surface, Qt::Key_F1);
    // The topic is the record's type followed by " Control", which leaves a bare " Control" before
    // the first press. The picture with the signature file has a topic of its own, and the page is
    // plain "Form".
    EXPECT_EQ(shell.helpTopics, (std::vector<std::string>{" Control", "Graphic Signature Control", "Bitmap Control",
                                                          "Form"}));
}

TEST_F(CanvasEvents, AHandleDragGoesToTheHandlesWithTheLeftButtonAlone) {
    // The handle's corner is put at (200, 100), so the drags from (202, 103) start on it.
    designer::HandleLabel& h = *canvas->lbl().Load(1);
    h.Left = 200;
    h.Top = 100;
    h.Visible = true;
    Drag(&surface, {202, 103}, {230, 120});
    EXPECT_EQ(link.calls.front(), "handle 1 b1");
    EXPECT_TRUE(page().IsDirty());
    link.calls.clear();
    Drag(&surface, {202, 103}, {230, 120}, {}, Qt::RightButton);
    doc.SetSuspendMoves(true);
    Drag(&surface, {202, 103}, {230, 120});
    // Covers both the right-button drag and the locked one. Calls are matched by their first word
    // because a press may log other things as well.
    EXPECT_EQ(std::count_if(link.calls.begin(), link.calls.end(), [](const std::string& c) { return c.rfind("handle", 0) == 0; }), 0);
    // The pointer merely passing over a handle changes nothing.
    page().SetIsDirty(false);
    QTest::mouseMove(&surface, {203, 103});
    EXPECT_FALSE(page().IsDirty());
}

TEST_F(CanvasEvents, TypingInARichTextBoxRefusesTheStartOfATag) {
    designer::RichTextBox* e = pc().RichTextBoxes().Add(
        0, {.Left = 10, .Top = 10, .Width = 200, .Height = 60, .BackColor = "16777215", .TextRTF = "{\\rtf1 x\\par}"});
    QTextEdit& editor = *surface.rtb()(e->vbIndex()).editor;
    // Removes the starting text, so the final comparison holds just the typed characters.
    editor.clear();
    common::DialogScript dialogs;
    dialogs.answer(common::MsgAnswer::OK).answer(common::MsgAnswer::OK);
    QTest::keyClicks(&editor, "a<");
    QTest::keyClicks(&editor, "b"); // "<b" would start a tag
    QTest::keyClicks(&editor, " 5<");
    QTest::keyClicks(&editor, "/");
    QTest::keyClicks(&editor, "7");
    // The letter after the first "<" and the slash after the second are refused, each with a
    // message. A space or a digit after "<" cannot start a tag and goes in, which leaves "a< 5<7".
    EXPECT_EQ(editor.toPlainText(), "a< 5<7");
    EXPECT_EQ(dialogs.asked().size(), 2u);
}

// Adds a rich text box reading "plain bold", where characters 0 to 6 are plain and 6 to 10 are
// bold. The positions in the tests below count on that text.
class RichTextTools : public CanvasEvents {
protected:
    QTextEdit& Box() {
        designer::RichTextBox* e = pc().RichTextBoxes().Add(
            0, {.Left = 10, .Top = 10, .Width = 300, .Height = 80, .BackColor = "16777215",
                .TextRTF = "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 plain {\\b bold}\\par}"});
        index = e->vbIndex();
        // The click makes the box the active element, which the toolbar tests rely on. Each call
        // of Box adds another box, and index names the latest.
        QTest::mouseClick(&surface.rtb()(index), Qt::LeftButton, {}, {2, 2});
        return *surface.rtb()(index).editor;
    }
    // The first move sets the anchor and the second stretches the selection from it. The cursor is
    // a copy, so nothing changes in the editor until it is set back. Equal positions just place
    // the caret.
    void Select(QTextEdit& editor, int from, int to) {
        QTextCursor c = editor.textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        editor.setTextCursor(c);
    }
    int index = 0;
};

TEST_F(RichTextTools, BoldOnAHalfBoldSelectionSwitchesItOffAndTheToolbarFollowsTheSelection) {
    QTextEdit& editor = Box();
    designer::frmRtbCtls& tools = canvas->RichTextTools();
    EXPECT_EQ(context.ActiveControlRecord().ControlName(), "rtb");
    Select(editor, 6, 10); // "bold"
    EXPECT_EQ(tools.Value("Bold"), 1);
    EXPECT_EQ(tools.Value("Left"), 1);
    Select(editor, 3, 10); // "in bold": half bold reads as not set
    EXPECT_EQ(tools.Value("Bold"), 0);
    tools.Button("Bold")->trigger();
    Select(editor, 0, 10);
    EXPECT_EQ(tools.Value("Bold"), 0); // now plain throughout
    // This press also proves the one before it: had some bold been left, the selection would have
    // been mixed and switched off again, and the value would be 0.
    tools.Button("Bold")->trigger();
    EXPECT_EQ(tools.Value("Bold"), 1);
    tools.Button("Center")->trigger();
    // The three alignments exclude each other, so choosing Center also clears Left, which was set
    // at the start.
    EXPECT_EQ(std::make_tuple(tools.Value("Left"), tools.Value("Center"), tools.Value("Right")),
              std::make_tuple(0, 1, 0));
}

TEST_F(RichTextTools, CopyAndPasteCarryTheFormattingThroughTheClipboardAsRtf) {
    QTextEdit& editor = Box();
    designer::frmRtbCtls& tools = canvas->RichTextTools();
    Select(editor, 6, 10);
    tools.Button("Copy")->trigger();
    // The clipboard's plain text holds the RTF source itself, and that is how the bold survives
    // the paste.
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith("{\\rtf"));
    Select(editor, 10, 10); // after "bold"

    tools.Button("Paste")->trigger();
    EXPECT_TRUE(editor.toPlainText().startsWith("plain boldbold")) << editor.toPlainText().toStdString();
    // The four pasted characters start at the caret, so they take up positions 10 to 14.
    Select(editor, 10, 14);
    EXPECT_EQ(tools.Value("Bold"), 1);
    tools.Button("Cut")->trigger();
    EXPECT_EQ(editor.toPlainText().left(10), "plain bold");

    link.calls.clear();
    // Unlike Cut, this button deletes the selected element, not text, so the call shows up in the
    // link's log.
    QTest::mouseClick(tools.bttnDelete, Qt::LeftButton);
    QTest::qWait(0);
    EXPECT_EQ(link.calls, (std::vector<std::string>{"delete"}));
}

TEST_F(CanvasEvents, AResizeDrawsTheLayoutGridThatTheSettingsName) {
    struct Case {
        std::string settings;
        std::vector<int> dots;
        std::vector<std::string> rules;
    };
    // The density is read from the number at the start of the value: 12.5 gives 12, "7 px" gives 7
    // and a missing entry gives 0. The grid names match by exact case, so "Dots" and "LINES" draw
    // nothing, and neither does an empty file.
    const Case cases[] = {
        {"[GENERAL]\r\nLayoutGrid=dots\r\nDotDensity=12.5\r\n", {12}, {}},
        {"[GENERAL]\r\nLayoutGrid=dots\r\nDotDensity=7 px\r\n", {7}, {}},
        {"[GENERAL]\r\nLayoutGrid=dots\r\n", {0}, {}},
        {"[GENERAL]\r\nLayoutGrid=Dots\r\nDotDensity=5\r\n", {}, {}},
        {"[GENERAL]\r\nLayoutGrid=lines\r\nRuleLines=inches\r\n", {}, {"inches"}},
        {"[GENERAL]\r\nLayoutGrid=LINES\r\nRuleLines=inches\r\n", {}, {}},
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        Settings(c.settings);
        shell.dots.clear();
        shell.rules.clear();
        // The file was rewritten just before, so this also shows that the settings are read afresh
        // at each resize.
        canvas->Form_Resize();
        EXPECT_EQ(shell.dots, c.dots);
        EXPECT_EQ(shell.rules, c.rules);
    }
    // A density beyond the 16-bit range is the resize's error.
    Settings("[GENERAL]\r\nLayoutGrid=dots\r\nDotDensity=40000\r\n");
    common::DialogScript dialogs;
    dialogs.answer(common::MsgAnswer::OK);
    // 40000 is above 32767, the largest 16-bit value. The error does not leave the routine but
    // ends in a message box with the routine's name in its title.
    canvas->Form_Resize();
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].title, "Error in Form_Resize");

    // The drawing routines paint into the backing image under the drawings.
    canvas->PaintGridDots(10);
    // With a density of 10 the dots sit on multiples of 10, so (20, 30) is black and its neighbour
    // stays transparent.
    EXPECT_EQ(canvas->Drawing().pixelColor(20, 30), QColor(Qt::black));
    EXPECT_EQ(canvas->Drawing().pixelColor(21, 30).alpha(), 0);
    canvas->PaintRuleLines("centimeters");
    EXPECT_EQ(canvas->Drawing().pixelColor(36, 5), QColor(200, 200, 200));
    // The dot painted earlier is gone, so drawing rule lines replaces the grid instead of adding
    // to it.
    EXPECT_EQ(canvas->Drawing().pixelColor(20, 30).alpha(), 0);
}
