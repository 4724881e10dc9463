// Choosing elements in bulk: the rubber band's corner rule, Select All and selection by kind, and the
// alignment on the leftmost left edge or the topmost top edge.
#include "tests/designer/selection/SelectionFixture.h"
#include "tests/designer/elements/PagePopulate.h"

namespace {

using seltest::SelectionFixture;
using designer::CanvasControl;

// Drives bulk selection through the fixture and checks what ends up selected. The tests place
// elements, call one bulk operation on sel(), and read the outcome from the selection, the canvas
// controls or the shell. Kinds() turns a selection into kind words in selection order, so one
// comparison covers membership, order and repeats. Case loops that pick or select release the
// selection first, because selecting adds to what is already there. The later tests cover how
// labels name the fields selected with them.
std::vector<std::string> Kinds(designer::SelectedObjects& s) {
    std::vector<std::string> out;
    for (const auto& r : s.NewEnum())
        out.push_back(designer::KindWordOf(r->ctlObject));
    return out;
}

// The box covers x 100 to 180 and y 100 to 120, so the points that count are (100, 100) and (180,
// 120). The band 170..200 by 90..110 holds the top-right corner (180, 100) and still misses. A
// line is judged by its ends: the band around (400, 300) catches it, while the one around x 350
// holds just a middle stretch.
TEST_F(SelectionFixture, TheBandCatchesATopLeftOrBottomRightCornerOrALineEnd) {
    const CanvasControl box = Text(100, 100, 80, 20);
    const CanvasControl line = Line(300, 300, 400, 300);
    struct Case {
        const char* what;
        float x1, y1, x2, y2;
        CanvasControl control;
        bool caught;
    } cases[] = {
        {"top-left inside", 90, 90, 110, 110, box, true},
        {"bottom-right inside", 170, 110, 200, 130, box, true},
        {"top-right only", 170, 90, 200, 110, box, false},
        {"bottom-left only", 90, 110, 110, 130, box, false},
        {"corner on the edge", 100, 100, 150, 150, box, true},
        {"band across the middle", 120, 90, 140, 130, box, false},
        {"a line end inside", 390, 290, 410, 310, line, true},
        {"a line crossing the band", 340, 290, 360, 310, line, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sel().IsInLoop(c.control, c.x1, c.y1, c.x2, c.y2), c.caught);
    }
}

// The elements are created in mixed order, yet the selection comes out grouped by kind. Changing
// the order in which MultiSelect visits the kinds breaks the comparison even when the same
// elements are caught.
TEST_F(SelectionFixture, TheBandAddsKindByKindAndAFreeLineOnce) {
    Text(20, 20);
    Line(30, 30, 40, 40);
    Label(10, 10);
    Picture(50, 50, 10, 10);
    // Four points make three segments, each with an end inside the band, so adding per segment
    // would list this line three times.
    designer::FreeLine& f = Free({{12, 12}, {14, 14}, {16, 16}, {18, 18}});
    Text(500, 500); // outside
    sel().MultiSelect(0, 0, 100, 100);
    EXPECT_EQ(Kinds(sel()), (std::vector<std::string>{"Bitmap", "StraightLine", "TextBox", "LabelBox", "FreeLine"}));
    // Item() counts from 1, so 5 is the free line. Its first segment stands for it as the control,
    // and LastSegment completes the range.
    const designer::SelectedObject& free = sel().Item(5);
    EXPECT_EQ(free.ctlObject, (designer::CanvasControl::Of(common::page::Kind::FreeLine, f.FirstSegment)));
    EXPECT_EQ(free.LastSegment, f.LastSegment);
    EXPECT_EQ(canvas.handles(sel().Item(1).Handles().FirstSegment()).BackColor, designer::kHandleWhite);
}

// Catching nothing leaves the group mode on, and catching exactly one turns it off, although that
// element still gets a fake box. MultiSelectMode() therefore can't be read as "more than one
// element is selected".
TEST_F(SelectionFixture, ABandThatCatchesNothingOrOneLeavesTheModeAsAddSetsIt) {
    Text(20, 20);
    sel().MultiSelect(300, 300, 400, 400);
    EXPECT_EQ(sel().Count(), 0);
    EXPECT_TRUE(sel().MultiSelectMode());
    EXPECT_TRUE(shell.MultiMenus());
    context.ReleaseSelection();
    const CanvasControl rich = Rich(200, 200, 50, 30);
    sel().MultiSelect(190, 190, 300, 300);
    EXPECT_FALSE(sel().MultiSelectMode()) << "one element caught";
    ASSERT_EQ(canvas.fakeBoxes.size(), 1u) << "drawn as a group member all the same";
    EXPECT_EQ(canvas.fakeBoxes[0], &surface.rtb()(rich.Index));
}

// SelectAll neither clears the selection nor skips what is in it: the text box picked beforehand
// comes first and then again in its kind's turn, after the straight line.
TEST_F(SelectionFixture, SelectAllAndByKindAddToTheSelection) {
    const CanvasControl text = Text(20, 20);
    Label(10, 10);
    Line(1, 1, 2, 2);
    Free({{5, 5}, {6, 6}});
    // The range runs from 50 to 49, so no segment can stand for this line, and SelectAll leaves it
    // out.
    pc().FreeLines().Add(50, 49, 0, 1); // a free line without segments
    Pick(text);
    sel().SelectAll();
    EXPECT_EQ(Kinds(sel()),
              (std::vector<std::string>{"TextBox", "StraightLine", "TextBox", "LabelBox", "FreeLine"}));
    struct Case {
        const char* prefix;
        std::vector<std::string> kinds;
    } cases[] = {{"txt", {"TextBox"}}, {"lab", {"LabelBox"}}, {"fln", {"FreeLine"}}, {"TXT", {}}, {"xyz", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        context.ReleaseSelection();
        shell.propertyWindow = true;
        // Reset for each case, so that exactly one refresh can be expected per call, even for a
        // prefix that matches nothing.
        shell.refreshed = 0;
        // The prefix is matched with its case: "txt" finds the text box, while "TXT" finds as
        // little as the unknown "xyz".
        sel().SelectSome(c.prefix);
        EXPECT_EQ(Kinds(sel()), c.kinds);
        EXPECT_EQ(shell.refreshed, 1);
        if (c.kinds.empty())
            EXPECT_TRUE(sel().MultiSelectMode());
    }
}

// A straight line's edge is X1, whichever end lies further left. In the second case the candidates
// are 100, 120 and 300, so the edge is 100 although X2 is at 20. Only X1 moves, so the line
// changes length: 300 to 20 becomes 100 to 20.
TEST_F(SelectionFixture, AlignmentTakesTheSmallestEdgeOfThoseThatHaveOne) {
    struct Case {
        const char* what;
        bool vertical;
        float textLeft, labelLeft, lineX1, lineX2;
        float textEnd, labelEnd, lineX1End, lineX2End;
    } cases[] = {
        {"left edges: the line's X1 counts", true, 40, 25, 10, 300, 10, 10, 10, 300},
        {"left edges: a line drawn leftwards moves its X1", true, 100, 120, 300, 20, 100, 100, 100, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        context.ReleaseSelection();
        const CanvasControl t = Text(c.textLeft, 50), l = Label(c.labelLeft, 80), line = Line(c.lineX1, 5, c.lineX2, 5);
        Pick(t), Pick(l), Pick(line);
        sel().AlignVertical();
        EXPECT_EQ(Box(t).Left, c.textEnd);
        EXPECT_EQ(Box(l).Left, c.labelEnd);
        EXPECT_EQ(surface.lin()(line.Index).Values().X1, c.lineX1End);
        EXPECT_EQ(surface.lin()(line.Index).Values().X2, c.lineX2End);
    }
    // Top edges: the line neither counts nor moves; free lines never move.
    context.ReleaseSelection();
    // The smallest text top is 70.4, and both boxes land on the whole number 70. The line at 2 and
    // the free line at 1 lie higher, so counting either would give a different target.
    const CanvasControl a = Text(10, 70.4f), b = Text(100, 90), line = Line(0, 2, 50, 2);
    designer::FreeLine& f = Free({{0, 1}, {5, 1}});
    Pick(a), Pick(b), Pick(line);
    sel().Add(1, designer::CanvasControl::Of(common::page::Kind::FreeLine, f.FirstSegment), f.FirstSegment,
              f.LastSegment);
    sel().AlignHorizontal();
    EXPECT_EQ(Box(a).Top, 70);
    EXPECT_EQ(Box(b).Top, 70);
    EXPECT_EQ(surface.lin()(line.Index).Values().Y1, 2);
    EXPECT_EQ(surface.fln()(f.FirstSegment).Values().Y1, 1);
}

// --- Field name from labels -------------------------------------------------------------------------

TEST(FieldNameFromCaptions, FollowsTheNamingRules) {
    // The trailing space leaves no underscore. A line break vanishes without a separator, so "one"
    // and "Line" run together as ONELINE. Two spaces give one underscore but three give two, as a
    // single pass over pairs would. The percent sign becomes PCT; a caption of other punctuation
    // alone gives an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"Amount (%) ", "AMOUNT_PCT"},
        {"Date of Birth: ", "DATE_OF_BIRTH"},
        {"First Name ", "FIRST_NAME"},
        {"Line one\r\nLine two ", "LINE_ONELINE_TWO"},
        {"First  Name ", "FIRST_NAME"},
        {"First   Name ", "FIRST__NAME"},
        {"% ", "PCT"},
        {"$#@!*() ", ""},
        {"1st Payment ", "1ST_PAYMENT"},
        {"Owner\x92s \"own\" ", "OWNERS_OWN"},
    };
    for (const auto& [captions, name] : cases)
        EXPECT_EQ(designer::FieldNameFromCaptions(captions), name) << captions;
}

TEST_F(SelectionFixture, LabelsNameTheSelectedFieldsAndReferToTheirPlaceOnThePage) {
    const CanvasControl gone = Label(0, 0, "Old");
    const CanvasControl first = Label(10, 10, "First"), name = Label(80, 10, "Name");
    const CanvasControl t1 = Text(10, 40), t2 = Text(100, 40);
    auto* button = pc().PushButtons().Add(0, {.Left = 1, .Top = 1, .Width = 5, .Height = 5});
    // A label deleted since the page was loaded: control indexes and places now differ.
    Pick(gone);
    // Deleting also releases the selection, so the picks below start a new one without the old
    // label.
    sel().DeleteSelection();
    Pick(first), Pick(name), Pick(t1), Pick(t2),
        Pick(designer::CanvasControl::Of(common::page::Kind::PushButton, button->vbIndex()));
    // The captions join in the order picked, and both text boxes get the same name. The references
    // use the labels' places 1 and 2 after the deletion. The push button selected with them does
    // not disturb the result.
    sel().LabelFieldName();
    for (const CanvasControl& t : {t1, t2}) {
        EXPECT_EQ(surface.txt()(t.Index).FieldName(), "FIRST_NAME");
        EXPECT_EQ(surface.txt()(t.Index).Sec508Refs(), "LBL^LabelBox (1)|LBL^LabelBox (2)");
    }
    EXPECT_EQ(shell.fullPath, "Field name is FIRST_NAME");
}

// The name and the references reach every kind bound to one field of its own; a grid names its cells.
TEST_F(SelectionFixture, LabelsNameEveryKindOfField) {
    const CanvasControl label = Label(10, 10, "Total due");
    const CanvasControl combo = designer::CanvasControl::Of(
        common::page::Kind::DropDownBox,
        pc().DropDownBoxes().Add(0, {.Top = 40, .Width = 50, .Height = 20})->vbIndex());
    const CanvasControl check = designer::CanvasControl::Of(
        common::page::Kind::CheckBox,
        pc().CheckBoxes().Add(0, {.Top = 70, .Width = 13, .Height = 13})->vbIndex());
    const CanvasControl sign = designer::CanvasControl::Of(
        common::page::Kind::AudioSignBox,
        pc().AudioSignBoxes().Add(0, {.Top = 100, .Width = 50, .Height = 20})->vbIndex());
    designer::GridBoxValues g = pagetest::TwoByTwoGrid("G");
    const CanvasControl grid =
        designer::CanvasControl::Of(common::page::Kind::GridBox, pc().GridBoxes().Add(0, g)->vbIndex());
    // Saved before the call, because the grid's references are expected to stay as they were,
    // whatever they are.
    const std::string gridRefs = surface.grd()(grid.Index).GridSec508Refs;
    for (const CanvasControl& c : {label, combo, check, sign, grid})
        Pick(c);
    sel().LabelFieldName();
    const std::string refs = "LBL^LabelBox (1)";
    // The values are copied here, so the table has to be built after LabelFieldName() has run.
    struct Case {
        const char* kind;
        std::string fieldName, sec508Refs;
    } cases[] = {
        {"cbo", surface.cbo()(combo.Index).FieldName(), surface.cbo()(combo.Index).Sec508Refs()},
        {"chk", surface.chk()(check.Index).FieldName(), surface.chk()(check.Index).Sec508Refs()},
        {"sgn", surface.sgn()(sign.Index).FieldName(), surface.sgn()(sign.Index).Sec508Refs()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(c.fieldName, "TOTAL_DUE");
        EXPECT_EQ(c.sec508Refs, refs);
    }
    EXPECT_EQ(surface.grd()(grid.Index).GridSec508Refs, gridRefs);
    // The cases above read the controls on the surface; this reads the page's own entry, which
    // must hold the name too.
    EXPECT_EQ(pc().CheckBoxes().Item(1)->Values().FieldName, "TOTAL_DUE");
}

TEST_F(SelectionFixture, ABlankLabelOrNoLabelWritesNothing) {
    // The caption "!?" is not empty, but no field name can be made from it, so it counts as an
    // empty label.
    const CanvasControl blank = Label(10, 10, "!?"), t = Text(10, 40);
    Pick(blank), Pick(t);
    // Set up before the call, because LabelFieldName() puts up a message that needs an answer.
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    shell.fullPath = "kept";
    sel().LabelFieldName();
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "Label is empty.");
    EXPECT_TRUE(script.asked()[0].text.startsWith("This button uses a label's text"));
    EXPECT_EQ(surface.txt()(t.Index).FieldName(), "");
    context.ReleaseSelection();
    shell.fullPath = "kept";
    Pick(t);
    // With no label selected the call ends silently: the shell's text stays and the count of
    // messages remains at the one from above.
    sel().LabelFieldName();
    EXPECT_EQ(shell.fullPath, "kept");
    EXPECT_EQ(script.asked().size(), 1u);
}

} // namespace
