// The active control record: the tests of windowed elements with their Shift rules, the hit tests of
// shapes, lines and free lines, the set-to routines of the Properties window's chooser, and the
// record's release.
#include "designer/canvas/ActiveControl.h"
#include "designer/canvas/HitGeometry.h"
#include "designer/elements/KindTraits.h"
#include "designer/selection/PageKinds.h"
#include "tests/designer/canvas/CanvasDoubles.h"
#include "tests/designer/elements/PagePopulate.h"

#include <set>

using namespace canvastest;
using designer::CanvasControl;

TEST(HitGeometry, DistancesToSegmentsAndRectangleEdges) {
    struct Case {
        float px, py, x1, y1, x2, y2;
        bool hit;
    };
    const Case cases[] = {
        {50, 11.9f, 0, 10, 100, 10, true},  // 1.9 px above a level line
        {50, 12, 0, 10, 100, 10, false},    // exactly 2 px is a miss
        {101, 10, 0, 10, 100, 10, true},    // 1 px past the end, on the extension
        {101, 11.8f, 0, 10, 100, 10, false}, // past the end: measured to the end point (2.06)
        {31, 41, 30, 40, 30, 40, true},     // a segment of no length: its point
        {32, 40, 30, 40, 30, 40, false},
        {11, 9, 0, 0, 20, 20, true},        // the foot of the perpendicular on a slope (1.41)
        {13, 9, 0, 0, 20, 20, false},       // 2.83 from the slope
    };
    for (const Case& c : cases)
        EXPECT_EQ(designer::GetSegmentDistance(c.px, c.py, c.x1, c.y1, c.x2, c.y2) < designer::kHitDistance,
                  c.hit)
            << c.px << "," << c.py;
    EXPECT_FLOAT_EQ(designer::GetSegmentDistance(3, 4, 0, 0, 0, 0), 5);

    EXPECT_TRUE(designer::IsPointInRect(10, 10, 20, 5, 10, 10));
    EXPECT_TRUE(designer::IsPointInRect(10, 10, 20, 5, 30, 15));
    EXPECT_FALSE(designer::IsPointInRect(10, 10, 20, 5, 31, 15));
    EXPECT_FALSE(designer::IsPointInRect(10, 10, 20, 5, 20, 9));
}

class ActiveControlTest : public CanvasFixture {
protected:
    designer::ActiveControl& record() { return context.ActiveControlRecord(); }
    int Text(float left, float top) {
        return pc().TextBoxes().Add(0, {.Left = left, .Top = top, .Width = 50, .Height = 20})->vbIndex();
    }
    int Shape(float left, float top, float w, float h, int shape = 0) {
        return pc().ArtShapes().Add(0, {.Left = left, .Width = w, .Top = top, .Height = h, .Shape = shape})->vbIndex();
    }
    int Line(float x1, float y1, float x2, float y2) {
        return pc().StraightLines().Add(0, {.X1 = x1, .X2 = x2, .Y1 = y1, .Y2 = y2})->vbIndex();
    }
    // A free line of segments through the points.
    designer::FreeLine* Free(std::vector<QPointF> points) {
        const int first = surface.fln().UBound() + 1;
        for (std::size_t i = 1; i < points.size(); ++i) {
            designer::LineControl& s = *surface.fln().Load(first + int(i) - 1);
            s.Values().X1 = points[i - 1].x();
            s.Values().Y1 = points[i - 1].y();
            s.Values().X2 = points[i].x();
            s.Values().Y2 = points[i].y();
            s.Values().BorderColor = 255;
            s.Visible = true;
        }
        return pc().FreeLines().Add(first, first + int(points.size()) - 2, 0, 1);
    }
};

TEST_F(ActiveControlTest, APressWithoutShiftReplacesTheSelectionUnlessThePressedElementIsInIt) {
    const int a = Text(10, 10), b = Text(100, 40), c = Text(200, 80), t = Text(300, 120);
    for (int i : {a, b, c})
        link.Add(i, designer::CanvasControl::Of(common::page::Kind::TextBox, i), i, 0);
    props.loaded = true;

    ASSERT_TRUE(record().KindTest(common::page::Kind::TextBox, t));
    EXPECT_EQ(link.Selected(),
              (std::vector<CanvasControl>{designer::CanvasControl::Of(common::page::Kind::TextBox, t)}));
    ASSERT_EQ(link.diffs.size(), 1u);
    EXPECT_EQ(std::make_tuple(link.diffs[0].x, link.diffs[0].y), std::make_tuple(300.f, 120.f));
    EXPECT_EQ(std::make_tuple(record().ControlType(), record().ControlName(), record().FirstIndex(),
                              record().LastIndex, record().CollectionIndex()),
              std::make_tuple(std::string("TextBox"), std::string("txt"), t, t, 4));
    EXPECT_EQ(record().ControlObject, (designer::CanvasControl::Of(common::page::Kind::TextBox, t)));
    EXPECT_EQ(props.refreshes, 1);
    EXPECT_EQ(props.backToItem, 1);

    // A press on a member of a larger selection changes nothing and takes no offsets.
    link.Add(a, designer::CanvasControl::Of(common::page::Kind::TextBox, a), a, 0);
    ASSERT_TRUE(record().KindTest(common::page::Kind::TextBox, a));
    EXPECT_EQ(link.records.size(), 2u);
    EXPECT_EQ(link.diffs.size(), 1u);
    EXPECT_EQ(record().FirstIndex(), a);

    EXPECT_FALSE(record().KindTest(common::page::Kind::TextBox, 99)); // no such control
}

TEST_F(ActiveControlTest, AShiftPressTakesAnElementOutOnlyWhereItsKindSaysSo) {
    const int pic = pc().Bitmaps().Add(0, {.Width = 10, .Height = 10, .Data = pagetest::PictureBytes(Qt::red)})
                        ->vbIndex();
    const int txt = Text(50, 50);
    const int lab = pc().LabelBoxes().Add(0, {.Left = 90, .Width = 20, .Height = 10})->vbIndex();
    page().ShiftDown = true;
    ASSERT_TRUE(record().KindTest(common::page::Kind::Bitmap, pic));
    ASSERT_TRUE(record().KindTest(common::page::Kind::TextBox, txt));
    ASSERT_TRUE(record().KindTest(common::page::Kind::LabelBox, lab));
    EXPECT_EQ(link.records.size(), 3u); // each joined with Shift
    EXPECT_EQ(link.diffs.size(), 3u);

    ASSERT_TRUE(record().KindTest(common::page::Kind::Bitmap, pic)); // pictures stay selected
    ASSERT_TRUE(record().KindTest(common::page::Kind::TextBox, txt));
    ASSERT_TRUE(record().KindTest(common::page::Kind::LabelBox, lab));
    EXPECT_EQ(link.Selected(),
              (std::vector<CanvasControl>{designer::CanvasControl::Of(common::page::Kind::Bitmap, pic)}));
    EXPECT_EQ(record().ControlName(), "lab"); // the record still names the last one pressed
}

TEST_F(ActiveControlTest, ShapeHitsTakeTheLastDrawnAndAnyPointOfTheRectangle) {
    const int under = Shape(10, 10, 100, 50);
    const int over = Shape(60, 30, 100, 50, 2); // an oval
    ASSERT_TRUE(record().ArtShapeTest(80, 40));
    EXPECT_EQ(record().ControlObject, (designer::CanvasControl::Of(common::page::Kind::ArtShape, over)));
    EXPECT_EQ(record().CollectionIndex(), 2);
    ASSERT_TRUE(record().ArtShapeTest(160, 80)); // the oval's corner, on its edge
    EXPECT_EQ(record().FirstIndex(), over);
    ASSERT_TRUE(record().ArtShapeTest(10, 10));
    EXPECT_EQ(record().FirstIndex(), under);
    EXPECT_EQ(link.Selected(),
              (std::vector<CanvasControl>{designer::CanvasControl::Of(common::page::Kind::ArtShape, under)}));

    // Shift on a selected shape: it stays, and every offset is taken again from the point.
    page().ShiftDown = true;
    const std::size_t before = link.diffs.size();
    ASSERT_TRUE(record().ArtShapeTest(12, 14));
    EXPECT_EQ(link.records.size(), 1u);
    ASSERT_EQ(link.diffs.size(), before + 1);
    EXPECT_EQ(std::make_tuple(link.diffs.back().x, link.diffs.back().y), std::make_tuple(12.f, 14.f));

    // A miss changes nothing.
    const int releases = link.releases;
    EXPECT_FALSE(record().ArtShapeTest(9, 9));
    EXPECT_FALSE(record().ArtShapeTest(161, 80));
    EXPECT_EQ(record().FirstIndex(), under);
    EXPECT_EQ(link.releases, releases);
}

TEST_F(ActiveControlTest, StraightLineHitsAndTheOneRestartPastMissingControls) {
    const int a = Line(0, 10, 100, 10);
    Line(0, 50, 100, 50);
    const int c = Line(0, 90, 100, 90);
    ASSERT_TRUE(record().StraightLineTest(50, 11.5f));
    EXPECT_EQ(record().ControlObject, (designer::CanvasControl::Of(common::page::Kind::StraightLine, a)));
    EXPECT_EQ(record().CollectionIndex(), 1);

    // The first line's control goes without the collection hearing of it: the count of `lin` now
    // stops the walk below the third line, which the restart from the highest member reaches.
    surface.lin().Unload(a);
    ASSERT_TRUE(record().StraightLineTest(50, 90));
    EXPECT_EQ(record().ControlObject, (designer::CanvasControl::Of(common::page::Kind::StraightLine, c)));
    EXPECT_EQ(record().CollectionIndex(), 3);

}

TEST_F(ActiveControlTest, AStraightLineTestOverMissingControlsEndsWithAMiss) {
    // Three lines on members 5 to 7, whose controls all go, and one member that no line names: the
    // walk passes every line, restarts from the highest member once and ends there.
    for (int i : {5, 6, 7})
        pc().StraightLines().Add(i, {.X1 = 0, .X2 = 100, .Y1 = 50, .Y2 = 50});
    for (int i : {5, 6, 7})
        surface.lin().Unload(i);
    surface.lin().Load(2);
    EXPECT_FALSE(record().StraightLineTest(50, 50));
    EXPECT_TRUE(link.records.empty());
}

TEST_F(ActiveControlTest, AFreeLineHitRewritesOnlyItsOwnSegmentTags) {
    designer::FreeLine* first = Free({{0, 100}, {50, 100}});
    designer::FreeLine* second = Free({{110, 45}, {130.5f, 45}, {130.5f, 80}});
    surface.fln()(first->FirstSegment).Tag = "keep";
    ASSERT_TRUE(record().FreeLineTest(100, 50) == false);
    ASSERT_TRUE(record().FreeLineTest(130, 60));
    EXPECT_EQ(record().ControlType(), "FreeLine");
    EXPECT_EQ(std::make_tuple(record().FirstIndex(), record().LastIndex, record().CollectionIndex()),
              std::make_tuple(second->FirstSegment, second->LastSegment, 2));
    EXPECT_EQ(record().Color, 255);
    ASSERT_EQ(link.records.size(), 1u);
    EXPECT_EQ(link.records[0].control, (designer::CanvasControl::Of(common::page::Kind::FreeLine,
                                                                    second->LastSegment))); // the segment hit
    EXPECT_EQ(std::make_tuple(link.records[0].first, link.records[0].last),
              std::make_tuple(long(second->FirstSegment), long(second->LastSegment)));

    ASSERT_TRUE(record().FreeLineTest(120, 46));
    EXPECT_EQ(link.records.size(), 1u);
    // Offsets from the point, seven significant digits at most, the group of the line's position.
    record().FreeLineTest(100, 50);
    ASSERT_TRUE(record().FreeLineTest(115, 45));
    EXPECT_EQ(surface.fln()(second->FirstSegment).Tag, "-5|0|15.5|0|002");
    EXPECT_EQ(surface.fln()(first->FirstSegment).Tag, "keep");
}

TEST_F(ActiveControlTest, TheChooserNamesAnElementByPositionEvenAfterADelete) {
    const int a = Text(10, 10), b = Text(100, 20), c = Text(200, 30);
    surface.txt()(c).Values().IsMandatory = -1;
    pc().TextBoxes().Remove(1); // position 1 is now the box of control b
    ASSERT_EQ(pc().TextBoxes().Item(1)->vbIndex(), b);
    record().SetTo(common::page::Kind::TextBox, 2);
    EXPECT_EQ(record().ControlObject, (designer::CanvasControl::Of(common::page::Kind::TextBox, c)));
    EXPECT_EQ(std::make_tuple(record().FirstIndex(), record().CollectionIndex()), std::make_tuple(c, 2));
    EXPECT_TRUE(record().IsMandatory);
    EXPECT_EQ(link.Selected(),
              (std::vector<CanvasControl>{designer::CanvasControl::Of(common::page::Kind::TextBox, c)}));
    ASSERT_EQ(link.diffs.size(), 1u);
    EXPECT_EQ(link.diffs[0].x, 200.f);
    EXPECT_THROW(record().SetTo(common::page::Kind::TextBox, 3), std::out_of_range);
    (void)a;

    // A push button chosen without Shift replaces the selection; the others join it.
    const int button = pc().PushButtons().Add(0, {.Width = 10, .Height = 10, .Formula = "Print"})->vbIndex();
    context.ReleaseActiveControl();
    link.multiSelect = true;
    link.Add(1, designer::CanvasControl::Of(common::page::Kind::TextBox, b), b, 0);
    record().SetTo(common::page::Kind::TextBox, 1);
    record().SetTo(common::page::Kind::PushButton, 1);
    EXPECT_EQ(record().Formula, "Print");
    EXPECT_EQ(link.Selected(), (std::vector<CanvasControl>{
                                   designer::CanvasControl::Of(common::page::Kind::PushButton, button)}));
    EXPECT_EQ(props.refreshes, 0); // the set-to routines leave the window to the chooser
}

TEST_F(ActiveControlTest, ReleasingTheRecordClearsTheSelectionUnlessInMultiSelectMode) {
    const int t = Text(10, 10);
    ASSERT_TRUE(record().KindTest(common::page::Kind::TextBox, t));
    link.multiSelect = true;
    context.ReleaseActiveControl();
    EXPECT_EQ(link.records.size(), 1u);
    ASSERT_TRUE(record().KindTest(common::page::Kind::TextBox, t));
    link.multiSelect = false;
    context.ReleaseActiveControl();
    EXPECT_TRUE(link.records.empty());
    EXPECT_EQ(record().ControlType(), ""); // a fresh record
    EXPECT_TRUE(record().ControlObject.IsNone());
}

// Every kind through the one test and the one chooser routine: the record names it by its words, a
// second Shift press drops it only where its kind says so, and the chooser reaches it by position
// with what the record copies of it (a picture's caption, a field's mandatory flag, a button's formula).
TEST_F(ActiveControlTest, EveryKindIsTestedAndChosenByItsKindAlone) {
    using common::page::Kind;
    // Shapes and lines are hit by a point; pictures and rich text boxes stay selected at a second
    // Shift press.
    const std::set<Kind> drawings{Kind::ArtShape, Kind::StraightLine, Kind::FreeLine};
    const std::set<Kind> staySelected{Kind::Bitmap, Kind::RichTextBox};
    pagetest::Populate(page());
    for (const Kind kind : common::page::AllKinds()) {
        const common::page::KindFacts& facts = common::page::Facts(kind);
        SCOPED_TRACE(std::string(facts.block));
        const designer::ShownRun run = designer::KindRun(pc(), kind, 2);
        context.ReleaseActiveControl();
        link.records.clear();
        page().ShiftDown = true;
        const bool drawn = drawings.count(kind) != 0;
        EXPECT_EQ(designer::RunElementTest(record(), kind, run.first), !drawn);
        if (!drawn) {
            EXPECT_EQ(record().ControlType(), facts.block);
            EXPECT_EQ(record().ControlName(), facts.array);
            EXPECT_EQ(record().NamedKind(), kind);
            EXPECT_EQ(record().CollectionIndex(), 2);
            EXPECT_EQ(link.Selected(), (std::vector<CanvasControl>{CanvasControl::Of(kind, run.first)}));
            ASSERT_TRUE(record().KindTest(kind, run.first));
            EXPECT_EQ(link.records.empty(), staySelected.count(kind) == 0);
        } else {
            EXPECT_TRUE(link.records.empty());
        }

        context.ReleaseActiveControl();
        link.records.clear();
        page().ShiftDown = false;
        record().Caption = record().Formula = "";
        record().IsMandatory = false;
        record().SetTo(kind, 2);
        EXPECT_EQ(record().ControlType(), facts.block);
        EXPECT_EQ(record().ControlName(), facts.array);
        EXPECT_EQ(record().ControlObject, CanvasControl::Of(kind, run.first));
        EXPECT_EQ(std::make_tuple(record().FirstIndex(), record().LastIndex, record().CollectionIndex()),
                  std::make_tuple(run.first, run.last, 2));
        ASSERT_EQ(link.records.size(), 1u);
        EXPECT_EQ(link.records[0].control, CanvasControl::Of(kind, run.first));
        EXPECT_EQ(std::make_tuple(link.records[0].first, link.records[0].last),
                  std::make_tuple(long(run.first), long(facts.placing == common::page::Placing::Segments
                                                            ? run.last
                                                            : 0)));
        EXPECT_EQ(record().Caption, kind == Kind::Bitmap ? "Logo 2" : "");
        EXPECT_EQ(record().Formula.empty(), kind != Kind::PushButton);
        bool mandatory = false;
        pc().WithCollection(kind, [&](auto& coll) {
            if constexpr (requires { coll.Item(2)->Values().IsMandatory; })
                mandatory = coll.Item(2)->Values().IsMandatory != 0;
        });
        EXPECT_EQ(record().IsMandatory, mandatory);
        EXPECT_THROW(record().SetTo(kind, 4), std::out_of_range);
    }
}
