// Pages that grow in the real main window: push buttons add and remove rows of a repeating group
// through the interpreter, a press on a text box puts the sizing handles around it, and the grip of a
// stretchable box makes it taller while the page below follows.
#include "tests/reader/shell/ShellFixture.h"

#include "tests/reader/layout/LayoutFixture.h"

#include "reader/document/ActiveControl.h"
#include "reader/fillin/CommandInterpreter.h"
#include "reader/layout/Handles.h"

#include <QMouseEvent>
#include <tuple>

namespace {

using namespace layoutfixture;
using shelltest::ShellTest;

const std::string kInsert = "ControlGroupInsert:GroupName=Items^PosType=3^Padding=10^MaxNumOfGroups=5^"
                            "AnchorCaption=More^PushControlsDown=True";
const std::string kRemove = "ControlGroupRemove:GroupName=Items^GroupType=Child^TopLabel=^Anchor=More^RaiseControls=True";

// The group template spans Top 40 to 100 and Left 40 to 481.
const std::string kItems = Footer("Items", ItemField(1, "Qty", 40, 40) + ItemField(2, "Item", 200, 40) +
                                               ItemField(3, "Price", 360, 40));

// Name above the anchor "More", Notes below it; a stretchable Story with a label under it; the two
// buttons keep their places above the anchor.
std::vector<std::string> Pages() {
    const std::string page1 =
        TextBox(1, "Name", "T", 20, 40, 20, 1) + TextBox(2, "Notes", "T", 20, 40, 400, 2) +
        With(TextBox(3, "Story", "T", 200, 40, 600, 3), {{"Height", "40"}, {"CanStretch", "1"}}) +
        Label(1, "More", 300) + Label(2, "Under", 700) + Button(1, 20, 1, kInsert) + Button(2, 60, 1, kRemove);
    return {PageText(page1, 768, 1024), PageText(TextBox(1, "City", "T", 20, 40, 40, 1))};
}

class LayoutWindowTest : public ShellTest {
protected:
    reader::frmMain& Open() {
        reader::frmMain& w = StartWith(Form(Pages()));
        w.tmrPage->stop();
        // The start's last timer makes the page's first field current on its tenth tick. Left to the
        // clock, that tick lands in whatever the test does four seconds on (a page turn on a loaded
        // machine); its ticks run here instead, as they do before a person's first press.
        for (int tick = 0; tick < 100 && w.tmrFix->isActive(); ++tick)
            w.tmrFix_Timer();
        EXPECT_FALSE(w.tmrFix->isActive());
        EXPECT_TRUE(w.SurfaceLoaded());
        w.Document()->DocumentFooter = kItems;
        return w;
    }
    reader::PageControls& Controls() { return window->Document()->Page().PageControls(); }
    // The control index of the unique text box of that field and row.
    int Box(const std::string& field, int row = 0) {
        for (auto& e : Controls().TextBoxes())
            if (common::ToAnsi(e->vbControl->FieldName()) == field && e->vbControl->RowNumber() == row)
                return e->vbIndex;
        return 0;
    }
    int TopOf(const std::string& field, int row = 0) {
        for (auto& e : Controls().TextBoxes())
            if (common::ToAnsi(e->vbControl->FieldName()) == field && e->vbControl->RowNumber() == row)
                return static_cast<int>(e->values.Top);
        return -1;
    }
    // (field, row, Top) of every text box of the group, in collection order.
    std::vector<std::tuple<std::string, int, int>> Rows() {
        std::vector<std::tuple<std::string, int, int>> rows;
        for (auto& e : Controls().TextBoxes())
            if (e->values.BlockName == "Items")
                rows.emplace_back(common::ToAnsi(e->vbControl->FieldName()), e->vbControl->RowNumber(),
                                  static_cast<int>(e->values.Top));
        return rows;
    }
    int MoreTop() {
        for (auto& e : Controls().LabelBoxes())
            if (e->vbControl->text() == "More")
                return static_cast<int>(e->values.Top);
        return -1;
    }
    void Click(int cmdIndex) { QTest::mouseClick(&window->Surface().cmd(cmdIndex), Qt::LeftButton); }
    void Press(int txtIndex) {
        QTest::mouseClick(window->Surface().txt(txtIndex).axText()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    }
    reader::HandleLabel* HandleNumbered(int number) {
        for (auto& [i, label] : window->Handles()->lbl)
            if (i > 0 && label->Tag == number)
                return label;
        return nullptr;
    }
    int LoadedHandles() { return window->Handles()->lbl.UBound(); }
};

TEST_F(LayoutWindowTest, PushButtonsAddAndRemoveRowsBelowTheAnchor) {
    reader::frmMain& w = Open();
    Click(1);
    EXPECT_EQ(Rows(), (std::vector<std::tuple<std::string, int, int>>{{"Qty", 1, 310}, {"Item", 1, 310}, {"Price", 1, 310}}));
    EXPECT_EQ(MoreTop(), 370);
    EXPECT_EQ(std::make_tuple(TopOf("Name"), TopOf("Notes")), std::make_tuple(20, 470));
    EXPECT_EQ(shelltest::ReadAll(dataFolder + "ControlGroupAddLog.txt"), "1|40|481|300|370|70|More|10\r\n");
    // The first field of the new row is the current element.
    EXPECT_EQ(w.Document()->Context().Active().ControlObject.Widget.data(), &w.Surface().txt(Box("Qty", 1)));

    Click(1);
    QTest::keyClicks(w.Surface().txt(Box("Qty", 2)).axText(), "4");
    EXPECT_EQ(std::make_tuple(TopOf("Qty", 2), MoreTop(), TopOf("Notes")), std::make_tuple(380, 440, 540));
    Click(2);
    EXPECT_EQ(Box("Qty", 2), 0);
    EXPECT_EQ(std::make_tuple(TopOf("Qty", 1), MoreTop(), TopOf("Notes")), std::make_tuple(310, 370, 470));
    EXPECT_TRUE(w.Document()->Page().IsDirty());
    // The buttons work again once their lists have run.
    EXPECT_TRUE(w.Surface().cmd(1).isEnabled());
    EXPECT_FALSE(w.Commands().State().ScriptStopFlag);
}

TEST_F(LayoutWindowTest, APressOnATextBoxShowsItsHandlesWhichFollowTheZoomAndGoWithThePage) {
    reader::frmMain& w = Open();
    const int name = Box("Name");
    Press(name);
    ASSERT_EQ(LoadedHandles(), 8);
    const QRect box = w.Surface().txt(name).geometry();
    reader::HandleLabel* bottom = HandleNumbered(reader::BottomMiddle);
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(bottom->pos(), QPoint(qRound(box.x() + box.width() / 2.0 - 3), box.y() + box.height()));
    EXPECT_TRUE(bottom->isVisible());

    // Another box takes the handles over; the zoom moves them with it.
    const int notes = Box("Notes");
    Press(notes);
    EXPECT_EQ(LoadedHandles(), 8); // the old group went first
    EXPECT_EQ(w.Handles()->Group()->Control(), &w.Surface().txt(notes));
    // A zoom lets go of the selection and makes the page's first field current: its handles stand
    // around it at its zoomed place.
    w.mnu150->trigger();
    QWidget* first = w.Document()->Page().DefaultControl;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(LoadedHandles(), 8);
    const QRect zoomed = first->geometry();
    EXPECT_EQ(HandleNumbered(reader::BottomMiddle)->pos(),
              QPoint(qRound(zoomed.x() + zoomed.width() / 2.0 - 3), zoomed.y() + zoomed.height()));
    w.mnu100->trigger();

    // A press on the page background releases them; so does turning the page.
    QTest::mouseClick(&w.Surface(), Qt::LeftButton, {}, QPoint(700, 900));
    EXPECT_EQ(w.Handles()->Group(), nullptr);
    Press(name);
    ASSERT_NE(w.Handles()->Group(), nullptr);
    w.cmdNext->click();
    EXPECT_EQ(w.Handles()->Group(), nullptr);
    for (auto& [i, label] : w.Handles()->lbl)
        EXPECT_EQ(i, 0) << "a handle stayed behind on page 2";
}

TEST_F(LayoutWindowTest, TheGripOfAStretchableBoxMakesItTallerAndThePageBelowFollows) {
    reader::frmMain& w = Open();
    const int story = Box("Story");
    Press(story);
    reader::HandleLabel* grip = HandleNumbered(reader::BottomMiddle);
    ASSERT_NE(grip, nullptr);
    EXPECT_EQ(grip->y(), 640);
    QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(0, 0));
    QMouseEvent move(QEvent::MouseMove, QPointF(0, 10), grip->mapToGlobal(QPointF(0, 10)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grip, &move);
    EXPECT_EQ(w.Surface().txt(story).height(), 50);
    EXPECT_EQ(grip->toolTip(), "Click here to enlarge or shrink this box");
    QTest::mouseRelease(grip, Qt::LeftButton, {}, QPoint(0, 10));

    EXPECT_EQ(Controls().TextBoxes().Item(3)->values.Height, 50);
    int under = -1;
    for (auto& e : Controls().LabelBoxes())
        if (e->vbControl->text() == "Under")
            under = static_cast<int>(e->values.Top);
    EXPECT_EQ(under, 710);
    EXPECT_EQ(std::make_tuple(TopOf("Name"), TopOf("Notes"), MoreTop()), std::make_tuple(20, 400, 300));
    EXPECT_TRUE(w.Document()->Page().IsDirty());
}

} // namespace
