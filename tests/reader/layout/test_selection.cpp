// The reader's selection set over a real page: which elements a press selects and what handles each
// gets, when the set lets go of them, and its members (rubber band, offsets, deletion, drags).
#include "LayoutFixture.h"

#include "reader/document/ActiveControl.h"
#include "reader/document/PageContext.h"
#include "reader/document/SelectedObjects.h"
#include "reader/layout/Handles.h"
#include "reader/layout/ReviseCtlSettings.h"

#include <functional>
#include <stdexcept>

using namespace layoutfixture;

namespace {

std::string FreeLineBlock(int n, int x1, int y1, int x2, int y2) {
    auto segment = [](int k, int ax, int ay, int bx, int by) {
        return "<Segment_" + std::to_string(k) + "><Name>lin</Name><BorderWidth>1</BorderWidth>"
               "<BorderStyle>1</BorderStyle><BorderColor>0</BorderColor><X1>" + std::to_string(ax) + "</X1><Y1>" +
               std::to_string(ay) + "</Y1><X2>" + std::to_string(bx) + "</X2><Y2>" + std::to_string(by) +
               "</Y2></Segment_" + std::to_string(k) + ">";
    };
    const int mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
    return "<FreeLine_" + std::to_string(n) + "><FL-Header><ArrayNum>1</ArrayNum><Color>0</Color>"
           "<Thickness>1</Thickness><FirstSegment>1</FirstSegment><LastSegment>2</LastSegment></FL-Header>" +
           segment(1, x1, y1, mx, my) + segment(2, mx, my, x2, y2) + "</FreeLine_" + std::to_string(n) + ">";
}

// One of every kind that a press can select. Text box 1 at (40, 100) 121 x 40.
const std::string kPage =
    TextBox(1, "Name", "T", 20, 40, 100, 1) + TextBox(2, "City", "T", 20, 300, 100, 2) +
    DropDown(1, "|Red|Green") + CheckBox(1, "Agree", "", 400) + Grid(1, 40, 300) +
    Button(1, 600, 0) + Label(1, "Note", 700) + Shape(1, 800) +
    ElementBlock("StraightLine_1", {{"Name", "lin"}, {"X1", "100"}, {"Y1", "900"}, {"X2", "300"}, {"Y2", "900"},
                                    {"BorderWidth", "1"}, {"BorderStyle", "1"}, {"BorderColor", "0"},
                                    {"IsVisible", "True"}}) +
    FreeLineBlock(1, 400, 900, 500, 960);

class SelectionTest : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        Open(kPage, "");
        doc.Context().DiscardSelection();
    }
    void TearDown() override { doc.Context().DiscardSelection(); }

    reader::ActivePage& Page() { return doc.Page(); }
    reader::ActiveControl& Active() { return doc.Context().Active(); }
    reader::SelectedObjects& Set() { return doc.Context().Selection(); }
    int Loaded() {
        int n = 0;
        for (auto& [i, label] : handles.lbl)
            n += i > 0;
        return n;
    }
    const reader::HandleGroup* GroupOf(int position) {
        return dynamic_cast<const reader::HandleGroup*>(Set().Item(position).Handles.get());
    }
    reader::SurfaceControl Txt(int index) { return reader::WidgetOf(surface.txt, index); }

    reader::SurfaceHandles handles{doc};
};

TEST_F(SelectionTest, EachKindIsSelectedWithItsOwnHandles) {
    auto& pc = Page().PageControls();
    const auto& line = pc.FreeLines().Item(1);
    const reader::LineControl* first = surface.fln[line->values.FirstSegment];
    const reader::LineControl* last = surface.fln[line->values.LastSegment];
    using K = common::page::Kind;
    struct Case {
        K kind;
        std::function<void()> press;
        std::vector<int> tags;
    };
    const std::vector<int> box{1, 3, 5, 6, 7, 9, 11, 12};
    const Case cases[] = {
        {K::TextBox, [&] { Active().TextBoxTest(Page(), 1); }, box},
        {K::DropDownBox, [&] { Active().DropDownBoxTest(Page(), 1); }, box},
        {K::CheckBox, [&] { Active().CheckBoxTest(Page(), 1); }, box},
        {K::GridBox, [&] { Active().GridBoxTest(Page(), pc.GridBoxes().Item(1)->vbIndex, 5, 5); }, box},
        {K::PushButton, [&] { Active().PushButtonTest(Page(), 1); }, box},
        {K::LabelBox, [&] { Active().LabelBoxTest(Page(), 1); }, {}},
        {K::ArtShape, [&] { ASSERT_TRUE(Active().ArtShapeTest(Page(), 610, 810)); }, {}},
        {K::StraightLine, [&] { ASSERT_TRUE(Active().StraightLineTest(Page(), 200, 900)); }, {}},
        {K::FreeLine, [&] { ASSERT_TRUE(Active().FreeLineTest(Page(), 400, 900)); }, {15, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(common::page::Facts(c.kind).block);
        doc.Context().DiscardSelection();
        ASSERT_EQ(Loaded(), 0);
        c.press();
        ASSERT_EQ(Set().Count(), 1);
        EXPECT_EQ(Set().Item(1).ctlObject.Kind, c.kind);
        const reader::HandleGroup* group = GroupOf(1);
        ASSERT_NE(group, nullptr);
        // No labels: the range is empty just above the highest index.
        EXPECT_EQ(std::make_pair(group->FirstSegment(), group->LastSegment()),
                  std::make_pair(1, static_cast<int>(c.tags.size())));
        std::vector<int> tags;
        for (auto& [i, label] : handles.lbl)
            if (i > 0) {
                tags.push_back(label->Tag);
                EXPECT_EQ(label->palette().color(QPalette::Window), QColor(0, 0, 255));
                EXPECT_EQ(label->size(), QSize(6, 6));
            }
        EXPECT_EQ(tags, c.tags);
    }
    // The free line's handles sit centred on its first segment's start and its last segment's end.
    EXPECT_EQ(handles.lbl[1]->pos(), QPoint(qRound(first->Values().X1) - 3, qRound(first->Values().Y1) - 3));
    EXPECT_EQ(handles.lbl[2]->pos(), QPoint(qRound(last->Values().X2) - 3, qRound(last->Values().Y2) - 3));
}

TEST_F(SelectionTest, ShiftAddsWhiteHandlesAndTakesASelectedFieldOutAgain) {
    Active().TextBoxTest(Page(), 1);
    Page().ShiftDown = true;
    Active().CheckBoxTest(Page(), 1);
    ASSERT_EQ(Set().Count(), 2);
    EXPECT_EQ(std::make_pair(GroupOf(2)->FirstSegment(), GroupOf(2)->LastSegment()), std::make_pair(9, 16));
    EXPECT_EQ(handles.lbl[1]->palette().color(QPalette::Window), QColor(0, 0, 255));
    EXPECT_EQ(handles.lbl[9]->palette().color(QPalette::Window), QColor(Qt::white));
    // The text box's group is still the current one's only while it is current.
    EXPECT_EQ(handles.Group(), nullptr);

    // Shift on a field already selected removes it with its labels; the other stays.
    Active().TextBoxTest(Page(), 1);
    ASSERT_EQ(Set().Count(), 1);
    EXPECT_EQ(Set().Item(1).ctlObject.Kind, common::page::Kind::CheckBox);
    EXPECT_FALSE(handles.lbl.IsLoaded(1));
    EXPECT_TRUE(handles.lbl.IsLoaded(9));

    // Without Shift a new field replaces everything.
    Page().ShiftDown = false;
    Active().TextBoxTest(Page(), 2);
    ASSERT_EQ(Set().Count(), 1);
    EXPECT_EQ(Loaded(), 8);
    EXPECT_EQ(handles.Group()->Control(), surface.txt[2]);
}

TEST_F(SelectionTest, TheSetLetsGoOfItsHandlesWhenItIsReleased) {
    struct Case {
        const char* when;
        std::function<void()> release;
    };
    const Case cases[] = {
        {"the current element ends", [&] { doc.Context().ClearActive(); }},
        {"the write-back of the shown geometry", [&] { reader::ReviseCtlSettings(doc); }},
        {"the handles are released", [&] { handles.ReleaseSelection(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        Active().CheckBoxTest(Page(), 1);
        ASSERT_EQ(Loaded(), 8);
        c.release();
        // The write-back makes the page's first field current again, with handles of its own.
        if (doc.Context().HasSelection()) {
            ASSERT_EQ(Set().Count(), 1);
            EXPECT_EQ(Set().Item(1).ctlObject.Kind, common::page::Kind::TextBox);
        }
        EXPECT_EQ(Loaded(), doc.Context().HasSelection() ? 8 : 0);
        doc.Context().DiscardSelection();
        ASSERT_EQ(Loaded(), 0);
    }
    // A multiple selection outlives the end of the current element.
    Active().CheckBoxTest(Page(), 1);
    Set().MultiSelectMode = true;
    doc.Context().ClearActive();
    ASSERT_TRUE(doc.Context().HasSelection());
    EXPECT_EQ(Loaded(), 8);
}

TEST_F(SelectionTest, HidingDeselectingAndPlacingAgain) {
    Active().TextBoxTest(Page(), 1);
    Page().ShiftDown = true;
    Active().TextBoxTest(Page(), 2);
    Page().ShiftDown = false;
    Set().SetShouldHide(true);
    for (auto& [i, label] : handles.lbl)
        if (i > 0)
            EXPECT_FALSE(label->isVisible()) << i;
    // Every release shows them again where their boxes now stand.
    surface.txt[1]->resize(surface.txt[1]->width(), 60);
    handles.PlaceHandles();
    EXPECT_FALSE(Set().ShouldHide());
    EXPECT_EQ(handles.lbl[6]->y(), surface.txt[1]->y() + 60);
    EXPECT_EQ(handles.lbl[4]->y(), surface.txt[1]->y() + 27);
    surface.show();
    EXPECT_TRUE(handles.lbl[14]->isVisible());

    // Deselect unloads one entry's labels and keeps the entry; DeselectAll does so for every entry.
    Set().Deselect(Txt(2));
    EXPECT_EQ(Set().Count(), 2);
    EXPECT_EQ(Loaded(), 8);
    Set().Deselect(Txt(3)); // not selected: nothing
    Set().DeselectAll();
    EXPECT_EQ(std::make_pair(Set().Count(), Loaded()), std::make_pair(2, 0));
    // A removed group does not unload its range again when the set ends, whoever holds it now.
    reader::HandleGroup other(handles.lbl, surface.txt[2], false);
    ASSERT_EQ(other.FirstSegment(), 1);
    doc.Context().DiscardSelection();
    EXPECT_EQ(Loaded(), 8);
}

TEST(SelectionMembers, CornersEndsAndTheEdgeOfTheBand) {
    reader::SelectedObjects set;
    QWidget box;
    box.setGeometry(100, 100, 50, 20); // corners (100, 100) and (150, 120)
    using K = common::page::Kind;
    const reader::SurfaceControl b{K::TextBox, 1, &box, nullptr, nullptr, {}};
    reader::LineControl l;
    l.Values() = {.X1 = 10, .X2 = 90, .Y1 = 10, .Y2 = 90};
    const reader::SurfaceControl line{K::StraightLine, 1, nullptr, nullptr, &l, {}};
    reader::ShapeControl s;
    s.Values() = {.Left = 200, .Width = 10, .Top = 200, .Height = 10};
    const reader::SurfaceControl shape{K::ArtShape, 1, nullptr, &s, nullptr, {}};
    struct Case {
        const reader::SurfaceControl* control;
        float x1, y1, x2, y2;
        bool inside;
    };
    const Case cases[] = {
        {&b, 100, 100, 100, 100, true},  // the top-left corner on the edge
        {&b, 150, 120, 200, 200, true},  // the bottom-right corner on the edge
        {&b, 140, 90, 160, 110, false},  // only the top-right corner inside
        {&b, 200, 200, 0, 0, false},     // a band drawn backwards holds nothing
        {&line, 80, 80, 95, 95, true},   // either end point will do
        {&line, 40, 40, 60, 60, false},  // the middle is not enough
        {&shape, 205, 205, 220, 220, true},
        {&shape, 0, 0, 199, 199, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(set.IsInLoop(*c.control, c.x1, c.y1, c.x2, c.y2), c.inside)
            << reader::LoggedName(*c.control) << " " << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    const reader::SurfaceControl gone{K::TextBox, 2, nullptr, nullptr, nullptr, {}};
    EXPECT_FALSE(set.IsInLoop(gone, 0, 0, 1000, 1000)); // a control that is not there

    // The running counter: each entry draws the next number; past 32767 an Add fails and adds nothing.
    set.Add(1, b, 1, 1);
    set.Add(1, b, 1, 1); // no duplicate check
    EXPECT_EQ(set.Count(), 2);
    EXPECT_EQ(set.Counter(), 3);
    while (set.Count() < 32766)
        set.Add(1, b, 1, 1);
    EXPECT_THROW(set.Add(1, b, 1, 1), std::overflow_error);
    EXPECT_EQ(set.Count(), 32766);
    EXPECT_THROW(set.Item(0), std::out_of_range);
    // Remove takes the last entry of the control and only that one.
    set.Remove(gone);
    EXPECT_EQ(set.Count(), 32766);
    set.Remove(b);
    EXPECT_EQ(set.Count(), 32765);
}

TEST(SelectionMembers, SegmentTagsRoundHalfToEven) {
    const std::pair<float, int> values[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {7.25f, 7}, {-0.6f, -1}};
    for (auto [value, whole] : values)
        EXPECT_EQ(reader::ReadSegmentTag(reader::SegmentTag(value, 0, 0, value))[3], whole) << value;
    EXPECT_EQ(reader::SegmentTag(1.5f, -2, 0, 10), "1.5|-2|0|10");
    EXPECT_THROW(reader::ReadSegmentTag("1|2|x|4"), std::invalid_argument);
    EXPECT_THROW(reader::ReadSegmentTag("1|2|3"), std::invalid_argument);
}

TEST_F(SelectionTest, OffsetsAndTheRubberBand) {
    auto& pc = Page().PageControls();
    doc.ResizeDisplay(150);
    const auto& line = pc.FreeLines().Item(1);
    // A free line pressed at a point: each of its segments keeps its offsets from that point, shown.
    ASSERT_TRUE(Active().FreeLineTest(Page(), 600, 1350));
    const reader::LineControl* s = surface.fln[line->values.FirstSegment];
    const auto& v = s->Values();
    EXPECT_EQ(s->Tag, reader::SegmentTag(v.X1 * 1.5f - 600, v.Y1 * 1.5f - 1350, v.X2 * 1.5f - 600,
                                         v.Y2 * 1.5f - 1350));
    // The page itself takes no offsets.
    Set().Add(0, reader::SurfaceControl{std::nullopt, 0, &surface, nullptr, nullptr, {}, true}, 0, 0);
    Set().SetDiffs(Page(), 10, 10);
    EXPECT_EQ(std::make_pair(Set().Item(2).DiffX1, Set().Item(2).DiffY1), std::make_pair(0.0f, 0.0f));
    // Dragging from a windowless element places every entry from the pointer.
    Set().MultiMoveFromLightObject(Page(), 20, 30);
    const auto t = reader::ReadSegmentTag(s->Tag);
    EXPECT_FLOAT_EQ(v.X1 * 1.5f, 20.0f + t[0]);
    doc.Context().DiscardSelection();
    doc.ResizeDisplay(100);

    // The rubber band takes everything with a corner inside, but never a grid.
    Set().MultiSelect(Page(), 0, 0, 2000, 2000);
    EXPECT_TRUE(Set().MultiSelectMode);
    using K = common::page::Kind;
    std::vector<std::optional<K>> kinds;
    for (const auto& e : Set())
        kinds.push_back(e.ctlObject.Kind);
    EXPECT_EQ(kinds, (std::vector<std::optional<K>>{K::ArtShape, K::StraightLine, K::TextBox, K::TextBox,
                                                    K::LabelBox, K::DropDownBox, K::PushButton, K::CheckBox,
                                                    K::FreeLine}));
    // Multiple selections draw white handles.
    EXPECT_EQ(handles.lbl[1]->palette().color(QPalette::Window), QColor(Qt::white));
}

TEST_F(SelectionTest, DeletingTheSelectionFindsElementsByControlIndex) {
    auto& pc = Page().PageControls();
    Page().ShiftDown = true;
    Active().TextBoxTest(Page(), 2);
    Active().TextBoxTest(Page(), 1);
    ASSERT_TRUE(Active().FreeLineTest(Page(), 400, 900));
    Set().Add(0, reader::SurfaceControl{std::nullopt, 0, &surface, nullptr, nullptr, {}, true}, 0, 0);
    Page().ShiftDown = false;
    Page().SetIsDirty(false);
    Set().DeleteSelection(Page());
    EXPECT_FALSE(doc.Context().HasSelection());
    EXPECT_EQ(Loaded(), 0);
    EXPECT_EQ(pc.TextBoxes().Count(), 0);
    EXPECT_EQ(pc.FreeLines().Count(), 0);
    EXPECT_FALSE(surface.txt.IsLoaded(1));
    EXPECT_EQ(pc.CheckBoxes().Count(), 1);
    EXPECT_TRUE(Page().IsDirty());
    // An empty set still marks the page changed and ends.
    Page().SetIsDirty(false);
    Set().DeleteSelection(Page());
    EXPECT_TRUE(Page().IsDirty());
    EXPECT_FALSE(doc.Context().HasSelection());
}

} // namespace
