// Moving the selection: the grab point stays under the mouse, a group follows the dragged element by
// the same whole pixels, a drag from a drawing places each element at its recorded offset, and the
// press rules that decide when the selection is cleared.
#include "tests/designer/selection/SelectionFixture.h"

namespace {

using seltest::SelectionFixture;
using designer::CanvasControl;

class MoveTest : public SelectionFixture {
protected:
    // A left press at (x, y) pixels inside the control, then the element made active (Shift as given).
    void Press(const CanvasControl& c, float x, float y, int shift = 0) {
        page().SetShift(shift);
        float tx = x * 15, ty = y * 15;
        context.Selection().SingleMouseDown(c, c.Index, 1, shift, tx, ty);
        record.KindTest(common::page::Kind::TextBox, c.Index);
    }
    void MoveTo(const CanvasControl& c, float x, float y, int button = 1) {
        context.Selection().MouseMoveEventForHeavyObjects(c, c.Index, button, 0, x * 15, y * 15);
    }
};

TEST_F(MoveTest, TheGrabPointStaysUnderTheMouse) {
    const CanvasControl box = Text(100, 50, 100, 20);
    Press(box, 25, 5);
    EXPECT_FLOAT_EQ(shell.grabX, 0.25f);
    EXPECT_FLOAT_EQ(shell.grabY, 0.25f);
    MoveTo(box, 35, 5); // the mouse 10 px right of the grab point
    EXPECT_EQ(Box(box).Left, 110);
    EXPECT_EQ(Box(box).Top, 50);
    EXPECT_TRUE(sel().ShouldHide());
    EXPECT_TRUE(page().IsDirty());
}

TEST_F(MoveTest, AMoveThatKeepsTheRoundedPlaceHidesNothingButMarksThePage) {
    const CanvasControl box = Text(100, 50, 100, 20);
    Press(box, 25, 5);
    page().SetIsDirty(false);
    MoveTo(box, 25.2f, 5);
    EXPECT_FALSE(sel().ShouldHide());
    EXPECT_TRUE(page().IsDirty());
}

TEST_F(MoveTest, OnlyARichTextBoxMovesWithTheRightButton) {
    const CanvasControl box = Text(100, 50, 100, 20);
    Press(box, 25, 5);
    MoveTo(box, 60, 5, 2);
    EXPECT_EQ(Box(box).Left, 100);
    const CanvasControl rich = Rich(10, 200, 100, 40);
    context.ReleaseSelection();
    Pick(rich);
    MoveTo(rich, 35, 5, 2); // the grab ratios of the last left press (0.25, 0.25)
    EXPECT_EQ(Box(rich).Left, 20);
}

TEST_F(MoveTest, AGroupDraggedByATextBoxKeepsEveryOffset) {
    const CanvasControl box = Text(100, 50, 100, 20);
    const CanvasControl line = Line(10, 20, 110, 70);
    const CanvasControl picture = Picture(300, 300, 40, 30);
    designer::FreeLine& f = Free({{0, 100}, {10, 110}, {20, 100}});
    Pick(line);
    Pick(picture);
    sel().Add(1, designer::CanvasControl::Of(common::page::Kind::FreeLine, f.FirstSegment), f.FirstSegment,
              f.LastSegment);
    Press(box, 25, 5, 1); // Shift: joins the group
    ASSERT_EQ(sel().Count(), 4);
    MoveTo(box, 32, 8.4f); // 7 right, 3.4 down: the group follows by whole pixels
    EXPECT_EQ(Box(box).Left, 107);
    EXPECT_FLOAT_EQ(Box(box).Top, 53.4f);
    const designer::LineControl& l = surface.lin()(line.Index);
    EXPECT_EQ((std::array<float, 4>{l.Values().X1, l.Values().Y1, l.Values().X2, l.Values().Y2}),
              (std::array<float, 4>{17, 23, 117, 73}));
    EXPECT_EQ(Box(picture).Left, 307);
    EXPECT_EQ(Box(picture).Top, 303);
    for (int k = f.FirstSegment; k <= f.LastSegment; ++k) {
        const designer::LineControl& s = surface.fln()(k);
        EXPECT_EQ(s.Values().X1, (k - f.FirstSegment) * 10 + 7);
        EXPECT_EQ(s.Values().Y1, k == f.FirstSegment ? 103 : 113);
    }
}

TEST_F(MoveTest, AGroupChangedDuringADragMovesItsMembersOfNow) {
    const CanvasControl box = Text(100, 50, 100, 20);
    const CanvasControl picture = Picture(300, 300, 40, 30), other = Text(10, 400, 50, 20);
    Pick(picture);
    Press(box, 25, 5, 1);
    MoveTo(box, 30, 5); // 5 right, the picture with it
    EXPECT_EQ(Box(picture).Left, 305);
    sel().Remove(picture);
    Pick(other);
    MoveTo(box, 30, 5); // the pointer 5 px on again, from the box where it is now
    EXPECT_EQ(Box(box).Left, 110);
    EXPECT_EQ(Box(picture).Left, 305) << "no longer in the group";
    EXPECT_EQ(Box(other).Left, 15) << "joined during the drag";
}

TEST_F(MoveTest, ADragFromADrawingPlacesEachElementAtItsOffset) {
    const CanvasControl box = Text(100, 50, 100, 20);
    const CanvasControl line = Line(10, 20, 110, 70);
    designer::FreeLine& f = Free({{0, 100}, {10, 110}});
    Pick(box);
    Pick(line);
    sel().Add(3, designer::CanvasControl::Of(common::page::Kind::FreeLine, f.FirstSegment), f.FirstSegment,
              f.LastSegment);
    sel().SetDiffs(10, 20, 0); // pressed at the line's first end
    // Every segment keeps its own line's group number, whatever group was passed.
    EXPECT_EQ(surface.fln()(f.FirstSegment).Tag, "-10|80|0|90|003");
    sel().MultiMoveFromLightObject(60, 70);
    EXPECT_EQ(Box(box).Left, 150);
    EXPECT_EQ(Box(box).Top, 100);
    const designer::LineControl& l = surface.lin()(line.Index);
    EXPECT_EQ((std::array<float, 4>{l.Values().X1, l.Values().Y1, l.Values().X2, l.Values().Y2}),
              (std::array<float, 4>{60, 70, 160, 120}));
    const designer::LineControl& s = surface.fln()(f.FirstSegment);
    EXPECT_EQ((std::array<float, 4>{s.Values().X1, s.Values().Y1, s.Values().X2, s.Values().Y2}),
              (std::array<float, 4>{50, 150, 60, 160}));
}

TEST_F(MoveTest, APressClearsTheSelectionOnlyWithoutModifiersAndWithoutAGroup) {
    const CanvasControl a = Text(10, 10), b = Text(200, 10), c = Text(400, 10);
    struct Case {
        const char* what;
        int shift;
        bool group;
        int left; // records left after the press itself
    } cases[] = {
        {"plain press, one selected", 0, false, 0},
        {"plain press on a group", 0, true, 2},
        {"Shift press", 1, false, 1},
        {"Ctrl press", 2, false, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        context.ReleaseSelection();
        Pick(a);
        if (k.group)
            Pick(b);
        float x = 15, y = 15;
        context.Selection().SingleMouseDown(c, c.Index, 1, k.shift, x, y);
        EXPECT_EQ(context.Selection().Count(), k.left);
        EXPECT_EQ(x, 1) << "twips turned into pixels";
    }
}

// A left press on a windowed element writes the selected free lines' offsets from the pressed point
// (in the element's own pixels) into their segment tags, before the press may clear the selection;
// the group number that ties each segment to its free line survives, and other presses leave the tags.
TEST_F(MoveTest, AWindowedLeftPressRewritesTheSelectedFreeLinesTagsKeepingTheirGroups) {
    struct Case {
        const char* what;
        int button, shift;
        const char* tagBefore; // of the free line's first segment
        bool group;            // a second element selected, so the press keeps the selection
        const char* tagAfter;
    } cases[] = {
        {"plain press clears the selection, the tags are written first", 1, 0, "0|0|0|0|002", false,
         "-25|95|-15|105|002"},
        {"Shift press on a group", 1, 1, "0|0|0|0|002", true, "-25|95|-15|105|002"},
        {"a group number other than the position stays", 1, 0, "3|3|3|3|007", true, "-25|95|-15|105|007"},
        {"a tag without a group number takes the free line's", 1, 0, "", true, "-25|95|-15|105|002"},
        {"a right press writes nothing", 2, 0, "0|0|0|0|002", true, "0|0|0|0|002"},
    };
    const CanvasControl box = Text(100, 50, 100, 20), other = Text(400, 50);
    Free({{500, 500}, {510, 510}});
    designer::FreeLine& f = Free({{0, 100}, {10, 110}, {20, 100}});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        context.ReleaseSelection();
        surface.fln()(f.FirstSegment).Tag = k.tagBefore;
        surface.fln()(f.LastSegment).Tag = "0|0|0|0|002";
        sel().Add(2, designer::CanvasControl::Of(common::page::Kind::FreeLine, f.FirstSegment),
                  f.FirstSegment, f.LastSegment);
        if (k.group)
            Pick(other);
        float x = 25 * 15, y = 5 * 15;
        sel().SingleMouseDown(box, box.Index, k.button, k.shift, x, y);
        EXPECT_EQ(surface.fln()(f.FirstSegment).Tag, k.tagAfter);
        if (k.button == 1) {
            EXPECT_EQ(surface.fln()(f.LastSegment).Tag, "-15|105|-5|95|002");
        }
        EXPECT_EQ(surface.fln()(1).Tag, "0|0|0|0|001") << "a free line not selected keeps its tags";
    }
}

} // namespace
