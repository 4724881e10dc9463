// The handles around a selected text box and the stretch of a box by its bottom-middle handle, driven
// by real mouse events on the handle labels.
#include "LayoutFixture.h"

#include "reader/layout/Handles.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <set>
#include <tuple>

using namespace layoutfixture;

namespace {

// A stretchable box at T = 100, H = 40; at and below its lower edge (140) a box, a label, a shape, a
// fixed and a free button and a grid; above it a box and a label that stay.
const std::string kPage =
    With(TextBox(1, "Story", "T", 200, 40, 100, 1), {{"Height", "40"}, {"CanStretch", "1"}}) +
    TextBox(2, "Below", "T", 20, 40, 140, 2) + TextBox(3, "Plain", "T", 20, 300, 20, 3) + Label(1, "Under", 200) +
    Label(2, "Above", 139) + Shape(1, 300) + Button(1, 400, 1) + Button(2, 410, 0) + Grid(1, 40, 500);

class HandlesTest : public LayoutTest {
protected:
    reader::SurfaceHandles handles{doc};

    void Drag(reader::HandleLabel* grip, int pixels) {
        QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(0, 0));
        QMouseEvent move(QEvent::MouseMove, QPointF(0, pixels), grip->mapToGlobal(QPointF(0, pixels)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grip, &move);
    }
};

TEST_F(HandlesTest, ABoxGetsEightBlueHandlesAroundIt) {
    Open(kPage, "");
    ASSERT_TRUE(handles.SelectTextBox(1));
    struct Place {
        int tag, left, top;
    };
    // L 40, T 100, W 121, H 40: W/2 = 60.5.
    const std::vector<Place> places{{1, 34, 94},   {3, 98, 94},  {5, 161, 94}, {6, 161, 117},
                                    {7, 161, 140}, {9, 98, 140}, {11, 34, 140}, {12, 34, 117}};
    for (int i = 1; i <= 8; ++i) {
        SCOPED_TRACE(i);
        reader::HandleLabel* label = handles.lbl[i];
        EXPECT_EQ(label->Tag, places[i - 1].tag);
        EXPECT_EQ(std::make_tuple(label->x(), label->y(), label->width(), label->height()),
                  std::make_tuple(places[i - 1].left, places[i - 1].top, 6, 6));
        EXPECT_EQ(label->palette().color(QPalette::Window), QColor(0, 0, 255));
    }
    EXPECT_EQ(std::make_pair(handles.Group()->FirstSegment(), handles.Group()->LastSegment()), std::make_pair(1, 8));
    handles.ReleaseSelection();
    EXPECT_EQ(handles.lbl.UBound(), 0);
}

TEST_F(HandlesTest, AMultipleSelectionsHandlesAreWhiteAndTakeTheNextIndexes) {
    Open(kPage, "");
    reader::HandleGroup first(handles.lbl, surface.txt[2], false);
    reader::HandleGroup second(handles.lbl, surface.txt[3], true);
    EXPECT_EQ(std::make_pair(second.FirstSegment(), second.LastSegment()), std::make_pair(9, 16));
    EXPECT_EQ(handles.lbl[9]->palette().color(QPalette::Window), QColor(Qt::white));
    first.Clear();
    reader::HandleGroup third(handles.lbl, surface.txt[2], false); // takes 17 to 24; 1 to 8 stay free
    first.Clear(); // a cleared group never unloads its range again
    EXPECT_TRUE(handles.lbl.IsLoaded(9));
    EXPECT_EQ(third.FirstSegment(), 17);
}

// A group's labels are kept when it goes and loaded again for the next group: a kept label shows nothing
// of its last use (the grip's tip and cursor, a white fill, its place), and the next group colours and
// places it as its own.
TEST_F(HandlesTest, ReleasedHandlesComeBackAsFreshLabels) {
    Open(kPage, "");
    ASSERT_TRUE(handles.SelectTextBox(1));
    std::set<reader::HandleLabel*> used;
    for (int i = 1; i <= 8; ++i)
        used.insert(handles.lbl[i]);
    reader::HandleLabel* grip = handles.lbl[6];
    Drag(grip, 10);
    ASSERT_FALSE(grip->toolTip().isEmpty());
    QTest::mouseRelease(grip, Qt::LeftButton, {}, QPoint(0, 10));
    ASSERT_EQ(handles.lbl.UBound(), 0);
    EXPECT_TRUE(grip->isHidden());
    {
        reader::HandleGroup white(handles.lbl, surface.txt[2], true);
        for (int i = 1; i <= 8; ++i)
            EXPECT_EQ(used.count(handles.lbl[i]), 1u) << i;
        EXPECT_EQ(handles.lbl[1]->palette().color(QPalette::Window), QColor(Qt::white));
    }

    const reader::HandleLabel fresh(&surface);
    for (int i = 1; i <= 8; ++i) {
        SCOPED_TRACE(i);
        reader::HandleLabel* label = handles.lbl.Load(i);
        EXPECT_EQ(used.count(label), 1u);
        EXPECT_TRUE(label->isHidden());
        EXPECT_EQ(label->property("Index").toInt(), i);
        EXPECT_EQ(label->Tag, 0);
        EXPECT_EQ(label->geometry(), fresh.geometry());
        EXPECT_EQ(label->frameStyle(), fresh.frameStyle());
        EXPECT_EQ(label->palette().color(QPalette::Window), fresh.palette().color(QPalette::Window));
        EXPECT_TRUE(label->text().isEmpty());
        EXPECT_TRUE(label->toolTip().isEmpty());
        EXPECT_FALSE(label->testAttribute(Qt::WA_SetCursor));
    }
    handles.lbl.UnloadAll();

    // A single box's group after a white one is blue again, each label where its number puts it.
    ASSERT_TRUE(handles.SelectTextBox(3));
    const QRect box = surface.txt[3]->geometry();
    for (int i = 1; i <= 8; ++i) {
        SCOPED_TRACE(i);
        reader::HandleLabel* label = handles.lbl[i];
        EXPECT_EQ(label->palette().color(QPalette::Window), QColor(0, 0, 255));
        const QPointF at = reader::HandlePlace(label->Tag, box.x(), box.y(), box.width(), box.height());
        EXPECT_EQ(label->geometry(), QRect(qRound(at.x()), qRound(at.y()), 6, 6));
        EXPECT_TRUE(label->isVisible());
    }
}

class StretchTest : public HandlesTest, public ::testing::WithParamInterface<float> {};

TEST_P(StretchTest, DraggingTheGripStretchesTheBoxAndTheReleaseMovesWhatLayBelow) {
    Open(kPage, "");
    const float z = GetParam();
    if (z != 1.0f)
        doc.ResizeDisplay(static_cast<int>(z * 100));
    ASSERT_TRUE(handles.SelectTextBox(1));
    reader::HandleLabel* grip = handles.lbl[6];
    const int top = surface.txt[1]->y(), height = surface.txt[1]->height();
    Drag(grip, 10); // 150 twips
    EXPECT_EQ(grip->y(), top + height + 10);
    EXPECT_EQ(surface.txt[1]->height(), height + 10);
    EXPECT_EQ(handles.lbl[4]->y(), static_cast<int>(std::lround(top + (height + 10) / 2.0 - 3)));
    EXPECT_EQ(handles.lbl[8]->y(), handles.lbl[4]->y());
    EXPECT_EQ(handles.lbl[5]->y(), top + height + 10);
    EXPECT_EQ(grip->toolTip(), "Click here to enlarge or shrink this box");
    QTest::mouseRelease(grip, Qt::LeftButton, {}, QPoint(0, 10));

    auto& pc = doc.Page().PageControls();
    // The shown move of 10 is 10 / z at 100 %.
    const int d = static_cast<int>(std::lround(10 / z));
    EXPECT_EQ(std::make_tuple(pc.TextBoxes().Item(1)->values.Top, pc.TextBoxes().Item(1)->values.Height), std::make_tuple(100, 40 + d));
    EXPECT_EQ(std::make_tuple(pc.TextBoxes().Item(2)->values.Top, pc.TextBoxes().Item(3)->values.Top), std::make_tuple(140 + d, 20));
    EXPECT_EQ(std::make_tuple(pc.LabelBoxes().Item(1)->values.Top, pc.LabelBoxes().Item(2)->values.Top),
              std::make_tuple(200 + d, 139));
    EXPECT_EQ(pc.ArtShapes().Item(1)->values.Top, 300 + d);
    EXPECT_EQ(std::make_tuple(pc.PushButtons().Item(1)->values.Top, pc.PushButtons().Item(2)->values.Top),
              std::make_tuple(400, 410 + d));
    SaveAndReopen();
    EXPECT_EQ(Value("GridBox_1", "Top"), std::to_string(500 + d));
    EXPECT_EQ(Value("TextBox_1", "Height"), std::to_string(40 + d));
}

INSTANTIATE_TEST_SUITE_P(Zooms, StretchTest, ::testing::Values(1.0f, 1.5f));

// The pointer resting on a handle, no button held, as the window system reports it.
void Hover(reader::HandleLabel* label) {
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(label, &move);
}

TEST_F(HandlesTest, RestingThePointerOnTheGripShowsItsTipAndTheUpDownPointer) {
    struct Case {
        const char* what;
        int box, label;
        bool grip;
    };
    const Case cases[] = {
        {"the grip of a box that may stretch", 1, 6, true},
        {"another handle of that box", 1, 5, false},
        {"the bottom-middle handle of a box that may not", 3, 6, false},
    };
    Open(kPage, "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(handles.SelectTextBox(c.box));
        reader::HandleLabel* label = handles.lbl[c.label];
        const QRect place = label->geometry(), box = surface.txt[c.box]->geometry();
        Hover(label);
        EXPECT_EQ(label->toolTip(), c.grip ? "Click here to enlarge or shrink this box" : "");
        EXPECT_TRUE(label->testAttribute(Qt::WA_SetCursor));
        EXPECT_EQ(label->cursor().shape(), c.grip ? Qt::SizeVerCursor : Qt::ArrowCursor);
        // Resting is no drag: nothing moves.
        EXPECT_EQ(label->geometry(), place);
        EXPECT_EQ(surface.txt[c.box]->geometry(), box);
        handles.ReleaseSelection();
    }
}

TEST_F(HandlesTest, ABoxThatMayNotStretchIgnoresTheDrag) {
    Open(kPage, "");
    ASSERT_TRUE(handles.SelectTextBox(3));
    reader::HandleLabel* grip = handles.lbl[6];
    const int y = grip->y();
    Drag(grip, 10);
    EXPECT_EQ(grip->y(), y);
    EXPECT_TRUE(grip->toolTip().isEmpty());
    QTest::mouseRelease(grip, Qt::LeftButton, {}, QPoint(0, 10));
    EXPECT_EQ(doc.Page().PageControls().TextBoxes().Item(2)->values.Top, 140);
}

} // namespace
