// Sizing handles: where each layout puts them, their colours, hiding and showing them again at the
// element's new place, clearing them; and resizing by a handle drag, step by step.
#include "tests/designer/selection/SelectionFixture.h"

namespace {

using seltest::SelectionFixture;
using designer::CanvasControl;

using Places = std::vector<std::pair<float, float>>;

// The helpers take the first and last label index from a group and read everything else from
// canvas.handles, so the tests check the labels on the canvas and not a copy kept by the group.
class HandleTest : public SelectionFixture {
protected:
    // The places of a group's handles, in the order of their labels.
    Places PlacesOf(const designer::Handles& group) {
        // Both indexes are inclusive. A group without handles has its last index one below its
        // first, so the loop does not run and the result is empty.
        Places out;
        for (int i = group.FirstSegment(); i <= group.LastSegment(); ++i)
            out.emplace_back(canvas.handles(i).Left, canvas.handles(i).Top);
        return out;
    }
    // A label's Tag is its position number as text. Around a box the numbers run clockwise: 1 top
    // left, 3 top middle, 5 top right, 6 right middle, 7 bottom right, 9 bottom middle, 11 bottom
    // left, 12 left middle. The two ends of a straight line are 13 and 14.
    std::vector<std::string> Tags(const designer::Handles& group) {
        std::vector<std::string> out;
        for (int i = group.FirstSegment(); i <= group.LastSegment(); ++i)
            out.push_back(canvas.handles(i).Tag);
        return out;
    }
};

// Handles are 6 px squares that sit outside the box. For 100,50 80x40 the left column is at 100 -
// 6 = 94, the right one at 100 + 80 = 180 and the middle one at 100 + 40 - 3 = 137. A width of 51
// gives 25.5 - 3 = 22.5, kept as a fraction. On a line the handle is centred on the end, so 10,20
// gives 7,17.
TEST_F(HandleTest, EachLayoutPlacesItsHandlesAroundTheElement) {
    // The element is made by a callback, so it comes into being when its own case runs and not
    // while the table is built.
    struct Case {
        const char* what;
        std::function<CanvasControl()> make;
        Places places;
        std::vector<std::string> tags;
    } cases[] = {
        {"text box 100,50 80x40", [&] { return Text(100, 50, 80, 40); },
         {{94, 44}, {137, 44}, {180, 44}, {180, 67}, {180, 90}, {137, 90}, {94, 90}, {94, 67}},
         {"1", "3", "5", "6", "7", "9", "11", "12"}},
        {"51 px wide: middles not rounded", [&] { return Text(0, 10, 51, 20); },
         {{-6, 4}, {22.5f, 4}, {51, 4}, {51, 17}, {51, 30}, {22.5f, 30}, {-6, 30}, {-6, 17}},
         {"1", "3", "5", "6", "7", "9", "11", "12"}},
        {"straight line", [&] { return Line(10, 20, 110, 70); }, {{7, 17}, {107, 67}}, {"13", "14"}},
        {"oval shape", [&] { return Shape(10, 10, 40, 20, 2); }, {{27, 4}, {50, 17}, {27, 30}, {4, 17}},
         {"3", "6", "9", "12"}},
        {"circle shape: corners", [&] { return Shape(10, 10, 40, 40, 3); },
         {{4, 4}, {50, 4}, {50, 50}, {4, 50}}, {"1", "5", "7", "11"}},
        {"shape 6: none", [&] { return Shape(10, 10, 40, 20, 6); }, {}, {}},
        {"check box: corners", [&] {
             auto* c = pc().CheckBoxes().Add(0, {.Left = 20, .Top = 30, .Width = 13, .Height = 13});
             return designer::CanvasControl::Of(common::page::Kind::CheckBox, c->vbIndex());
         },
         {{14, 24}, {33, 24}, {33, 43}, {14, 43}}, {"1", "5", "7", "11"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the groups of earlier cases would stay selected, and the new element would
        // join them instead of standing alone.
        context.ReleaseSelection();
        designer::SelectedObject& r = Pick(c.make());
        EXPECT_EQ(PlacesOf(r.Handles()), c.places);
        EXPECT_EQ(Tags(r.Handles()), c.tags);
        EXPECT_EQ(r.Handles().Count(), static_cast<int>(c.places.size()));
        // This must also hold for the shape without handles, where the count is 0 and the last
        // index falls one below the first. The loops over a group rely on it.
        EXPECT_EQ(r.Handles().LastSegment(), r.Handles().FirstSegment() + r.Handles().Count() - 1);
        for (int i = r.Handles().FirstSegment(); i <= r.Handles().LastSegment(); ++i) {
            EXPECT_EQ(canvas.handles(i).Width, 6);
            EXPECT_EQ(canvas.handles(i).Height, 6);
            EXPECT_TRUE(canvas.handles(i).Visible);
        }
    }
}

TEST_F(HandleTest, AFreeLineGetsHandlesAtItsOwnEnds) {
    // Three points make two segments. The handles belong to the outer ends, 10 - 3 = 7 and 40 - 3
    // = 37 across; the inner point 20,30 gets none.
    designer::FreeLine& f = Free({{10, 10}, {20, 30}, {40, 35}});
    designer::SelectedObject& r =
        sel().Add(1, designer::CanvasControl::Of(common::page::Kind::FreeLine, f.FirstSegment),
                  f.FirstSegment, f.LastSegment);
    EXPECT_EQ(PlacesOf(r.Handles()), (Places{{7, 7}, {37, 32}}));
    // Moved while hidden, the handles come back at the ends of its own first and last segment.
    const CanvasControl other = Text(300, 300);
    // A second element is selected so that showing again has to place two groups, each by its own
    // element.
    Pick(other);
    sel().SetShouldHide(true);
    // The segments are changed directly while the handles are hidden, so the new places can come
    // only from reading the segments again: 7 + 5 = 12 and 37 + 5 = 42.
    for (int k = f.FirstSegment; k <= f.LastSegment; ++k)
        surface.fln()(k).Values().X1 += 5, surface.fln()(k).Values().X2 += 5;
    // With the left edge at 0 the first handle belongs at 0 - 6 = -6, while its top stays at 300 -
    // 6 = 294.
    surface.txt()(other.Index).SetLeft(0);
    sel().SetShouldHide(false);
    EXPECT_EQ(PlacesOf(sel().Item(1).Handles()), (Places{{12, 7}, {42, 32}}));
    EXPECT_EQ(PlacesOf(sel().Item(2).Handles()).front(), (std::pair<float, float>{-6, 294}));
    EXPECT_TRUE(canvas.handles(sel().Item(2).Handles().FirstSegment()).Visible);
}

TEST_F(HandleTest, APlainFirstElementIsBlueAndAGroupOrShiftAddIsWhite) {
    const CanvasControl a = Text(10, 10), b = Text(100, 10), c = Text(200, 10);
    // The first label stands for its whole group here; the colour of the others is not looked at.
    auto colour = [&](designer::SelectedObject& r) { return canvas.handles(r.Handles().FirstSegment()).BackColor; };
    EXPECT_EQ(colour(Pick(a)), designer::kHandleBlue);
    EXPECT_EQ(colour(Pick(b)), designer::kHandleBlue) << "the set held one element before this one";
    // Two elements were already selected before this one, which is what turns the handles white.
    EXPECT_EQ(colour(Pick(c)), designer::kHandleWhite);
    context.ReleaseSelection();
    // The set is empty again, so the white colour below comes from Shift alone.
    page().ShiftDown = true;
    EXPECT_EQ(colour(Pick(a)), designer::kHandleWhite);
}

TEST_F(HandleTest, ARichTextBoxInAGroupShowsAsAFakeBoxUntilAnyGroupEnds) {
    auto* rtb = pc().RichTextBoxes().Add(
        0, {.Left = 50, .Top = 50, .Width = 100, .Height = 40, .TextRTF = "{\\rtf1 Terms}"});
    const CanvasControl box = designer::CanvasControl::Of(common::page::Kind::RichTextBox, rtb->vbIndex()),
                        text = Text(10, 10);
    Pick(text);
    Pick(text); // a second record: the set now holds two, so the next one comes as a group member
    designer::SelectedObject& r = Pick(box);
    ASSERT_EQ(canvas.fakeBoxes.size(), 1u);
    EXPECT_EQ(canvas.fakeBoxes[0], rtb->vbControl());
    // isVisibleTo asks whether the control itself is hidden relative to the surface, so the check
    // works even when the surface is not on screen.
    EXPECT_FALSE(rtb->vbControl()->isVisibleTo(&surface));
    EXPECT_EQ(r.Handles().Count(), 8);
    sel().Remove(text); // one group ends: every fake box goes, every rich text box shows again
    EXPECT_TRUE(canvas.fakeBoxes.empty());
    EXPECT_TRUE(rtb->vbControl()->isVisibleTo(&surface));
}

TEST_F(HandleTest, ReleasingTheSelectionUnloadsEveryHandle) {
    Pick(Text(10, 10));
    Pick(Line(0, 0, 50, 50));
    // Eight handles for the text box and two for the line make 10. Loaded labels start at index 1,
    // so an upper bound of 0 means that none is left.
    EXPECT_EQ(canvas.handles.UBound(), 10);
    context.ReleaseSelection();
    EXPECT_EQ(canvas.handles.UBound(), 0);
    // A canvas without handles keeps its fake boxes as they are.
    canvas.fakeBoxes.push_back(nullptr);
    // This group has loaded no labels, so its Clear has nothing to unload and must not touch the
    // list of fake boxes.
    designer::Handles lone(context);
    lone.Clear();
    EXPECT_EQ(canvas.fakeBoxes.size(), 1u);
}

// Handles taken off by Remove free their labels; the group's later end leaves alone the handles that
// another element has loaded there since.
TEST_F(HandleTest, AGroupEndingAfterRemoveKeepsTheHandlesLoadedSince) {
    const CanvasControl a = Text(10, 10), b = Text(100, 100);
    // Only the handles go; the element keeps its record in the selection, which is why it can
    // still be removed further down.
    Pick(a).Handles().Remove();
    EXPECT_EQ(canvas.handles.UBound(), 0);
    designer::SelectedObject& second = Pick(b);
    // The second group has taken over the freed labels 1 to 8, the same indexes the first group
    // had. The test means nothing without this overlap, hence the ASSERT.
    ASSERT_EQ(second.Handles().FirstSegment(), 1);
    sel().Remove(a);
    EXPECT_EQ(canvas.handles.UBound(), 8);
    EXPECT_EQ(PlacesOf(second.Handles()).front(), (std::pair<float, float>{94, 94}));
}

// --- Resizing by handle drag ------------------------------------------------------------------------

class HandleDrag : public HandleTest {
protected:
    // The label of the handle at a position number in an element's group.
    int LabelAt(const designer::SelectedObject& r, int position) {
        // The search goes by Tag because the place of a label within its group depends on the
        // layout: position 5 is the third handle of a text box but the second of a check box.
        for (const designer::Handle& h : const_cast<designer::SelectedObject&>(r).Handles().NewEnum())
            if (canvas.handles(h.HandleObject).Tag == std::to_string(position))
                return h.HandleObject;
        // The failure is not fatal, so the caller goes on with label 0 and further mismatches may
        // follow from this one.
        ADD_FAILURE() << "no handle at position " << position;
        return 0;
    }
    std::pair<float, float> At(const designer::SelectedObject& r, int position) {
        const designer::HandleLabel& h = canvas.handles(LabelAt(r, position));
        return {h.Left, h.Top};
    }
    void Drag(const designer::SelectedObject& r, int position, float x, float y, int button = 1) {
        // The pointer offset is in twips, measured from the handle's own corner, at 15 twips to
        // the pixel: 60,30 means 4 px right and 2 px down.
        context.ProgramHandles().MouseMove(LabelAt(r, position), button, 0, x, y);
    }
};

struct Step {
    const char* what;
    int position;       // the dragged handle's position number
    float x, y;         // the pointer inside the handle, in twips
    designer::ControlBox after;
    // Only the positions listed are compared, so a step can name just the handles it is about.
    std::map<int, std::pair<float, float>> handles; // position -> expected place
};

// The handles must follow the new box as well as the box the pointer. Dragging the bottom right by
// 60,30 twips turns 80x40 into 84x42, so the top middle handle moves to 100 + 42 - 3 = 139 and the
// right middle one to 50 + 21 - 3 = 68.
TEST_F(HandleDrag, AHandleDragResizesTheBoxStepByStep) {
    const Step steps[] = {
        {"bottom-right 4 right 2 down", 7, 60, 30, {100, 50, 84, 42},
         {{7, {184, 92}}, {3, {139, 44}}, {5, {184, 44}}, {6, {184, 68}}, {9, {139, 92}}, {11, {94, 92}},
          {12, {94, 68}}}},
        {"top-left 10 right", 1, 150, 0, {110, 50, 70, 40},
         {{1, {104, 44}}, {3, {142, 44}}, {9, {142, 90}}, {11, {104, 90}}, {12, {104, 67}}}},
        {"left middle 100 right: past the right edge", 12, 1500, 0, {200, 50, 20, 40},
         {{12, {194, 67}}, {1, {194, 44}}, {5, {180, 44}}, {6, {180, 67}}, {7, {180, 90}}}},
        {"right middle left of the left edge", 6, -1500, 0, {100, 50, 20, 40},
         {{6, {80, 67}}, {3, {107, 44}}, {5, {120, 44}}, {7, {120, 90}}}},
        {"top-right straight down: nothing", 5, 0, 300, {100, 50, 80, 40}, {{5, {180, 44}}}},
        {"top-right sideways: the width", 5, 150, 0, {100, 50, 90, 40}, {{5, {190, 44}}, {6, {190, 67}}}},
        {"top middle 5 up", 3, 0, -75, {100, 45, 80, 45}, {{3, {137, 39}}, {1, {94, 39}}, {6, {180, 64.5f}}}},
        {"bottom middle 10 down", 9, 0, 150, {100, 50, 80, 50}, {{9, {137, 100}}, {7, {180, 100}}, {6, {180, 72}}}},
        {"bottom-left 5 left 5 down", 11, -75, 75, {95, 50, 85, 45},
         {{11, {89, 95}}, {1, {89, 44}}, {3, {134.5f, 44}}, {7, {180, 95}}, {12, {89, 69.5f}}}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        context.ReleaseSelection();
        // Each step gets a new box at the same starting place, so the sizes in the table do not
        // build on one another.
        const CanvasControl box = Text(100, 50, 80, 40);
        designer::SelectedObject& r = Pick(box);
        Drag(r, s.position, s.x, s.y);
        const designer::ControlBox b = Box(box);
        EXPECT_EQ(b.Left, s.after.Left);
        EXPECT_EQ(b.Top, s.after.Top);
        EXPECT_EQ(b.Width, s.after.Width);
        EXPECT_EQ(b.Height, s.after.Height);
        for (const auto& [position, place] : s.handles)
            EXPECT_EQ(At(r, position), place) << "handle " << position;
    }
}

TEST_F(HandleDrag, SquareOvalAndLineHandles) {
    auto* chk = pc().CheckBoxes().Add(0, {.Left = 20, .Top = 30, .Width = 13, .Height = 13});
    designer::SelectedObject& check =
        Pick(designer::CanvasControl::Of(common::page::Kind::CheckBox, chk->vbIndex()));
    // -75 twips are 5 px up: the top goes from 30 to 25 and the height from 13 to 18, so the
    // bottom edge stays at 43. The top left handle follows to 25 - 6 = 19.
    Drag(check, 5, 0, -75); // top-right up 5
    EXPECT_EQ(Box(designer::CanvasControl::Of(common::page::Kind::CheckBox, chk->vbIndex())).Top, 25);
    EXPECT_EQ(Box(designer::CanvasControl::Of(common::page::Kind::CheckBox, chk->vbIndex())).Height, 18);
    EXPECT_EQ(At(check, 1), (std::pair<float, float>{14, 19}));

    context.ReleaseSelection();
    const CanvasControl oval = Shape(10, 10, 40, 20, 2);
    designer::SelectedObject& o = Pick(oval);
    // The width grows from 40 to 50, so the top middle handle moves to 10 + 25 - 3 = 32.
    Drag(o, 6, 150, 0); // right middle 10 right
    EXPECT_EQ(Box(oval).Width, 50);
    EXPECT_EQ(At(o, 3), (std::pair<float, float>{32, 4}));

    context.ReleaseSelection();
    const CanvasControl line = Line(10, 20, 110, 70);
    designer::SelectedObject& l = Pick(line);
    // The line's end goes to the pointer itself, not by the distance dragged. The handle stood at
    // 107,67 and the pointer is 5,1 px inside it, so the end becomes 112,68 and the handle is
    // centred there again at 109,65.
    Drag(l, 14, 75, 15);
    EXPECT_EQ(At(l, 14), (std::pair<float, float>{109, 65}));
    EXPECT_EQ(surface.lin()(line.Index).Values().X2, 112);
    EXPECT_EQ(surface.lin()(line.Index).Values().Y2, 68);
    EXPECT_EQ(surface.lin()(line.Index).Values().X1, 10);
}

TEST_F(HandleDrag, OnlyTheLeftButtonResizesAndFreeLinesDoNot) {
    const CanvasControl box = Text(100, 50, 80, 40);
    designer::SelectedObject& r = Pick(box);
    // In this numbering of buttons 3 is left and right together, so the left button has to be down
    // alone.
    for (int button : {2, 3, 4})
        Drag(r, 7, 60, 30, button);
    EXPECT_EQ(Box(box).Width, 80);
    EXPECT_EQ(At(r, 7), (std::pair<float, float>{180, 90}));

    designer::FreeLine& f = Free({{10, 10}, {50, 50}});
    designer::SelectedObject& free =
        sel().Add(1, designer::CanvasControl::Of(common::page::Kind::FreeLine, f.FirstSegment),
                  f.FirstSegment, f.LastSegment);
    // Position 16 is the handle at the free line's last end, 50 - 3 = 47. The drag would be 10 px
    // each way, yet neither the segment nor the handle moves.
    Drag(free, 16, 150, 150);
    EXPECT_EQ(surface.fln()(f.FirstSegment).Values().X2, 50);
    EXPECT_EQ(At(free, 16), (std::pair<float, float>{47, 47}));
}

// With several elements selected, the handle dragged belongs to the first one while the element
// pressed last is another: the drag resizes the handle's own element.
TEST_F(HandleDrag, AHandleResizesItsOwnElementNotTheLastPressed) {
    const CanvasControl first = Text(100, 50, 80, 40), last = Text(300, 50, 80, 40);
    designer::SelectedObject& a = Pick(first);
    record.KindTest(common::page::Kind::TextBox, first.Index);
    // Shift keeps the first box selected while the second press makes another element active.
    page().ShiftDown = true;
    record.KindTest(common::page::Kind::TextBox, last.Index); // the active element is now the second box
    // This confirms the setup: the active element and the owner of the dragged handle now differ.
    EXPECT_EQ(record.FirstIndex(), last.Index);
    Drag(a, 7, 60, 30);
    EXPECT_EQ(Box(first).Width, 84);
    EXPECT_EQ(Box(first).Height, 42);
    EXPECT_EQ(Box(last).Width, 80);
    EXPECT_EQ(At(a, 7), (std::pair<float, float>{184, 92}));
}

} // namespace
