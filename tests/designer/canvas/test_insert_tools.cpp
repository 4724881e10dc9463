// Every insert tool: the kind it inserts, its wizard, the values of the element drawn over one
// rectangle, the surface set it counts, the figure and the gesture of its drag.
#include "designer/canvas/Gestures.h"
#include "designer/canvas/InsertTool.h"
#include "designer/elements/frmDesign.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <sstream>
#include <string>

using namespace designer;
using common::page::Kind;

namespace {

// A drag up and to the left: the press point stays the top-left corner.
const CanvasDrag kUpLeft{100, 80, 40, 50};
// Checks the insert tools against one table holding a row per tool. Each row's tool is asked for
// its identity, its new values, the index of its surface set and the gesture a press starts;
// Describe and GestureOf turn the typed answers into short strings the table can hold. A final
// pass compares the table with the tool list and the list of kinds, so a tool added without a row
// fails. The shared facts feed the expected strings: index 6 ends up in names such as txt_6, and
// strokes 3 to 9 in the free line.
const InsertionFacts kFacts{.nextIndex = 6,
                            .nextTabOrder = 4,
                            .defaultTable = "MAIN",
                            .pageColour = 0x123456,
                            .strokeFirst = 3,
                            .strokeLast = 9};

// The new element in one line: its values' type, its box or line ends, and its field name if it has one.
std::string Describe(const NewElement& element) {
    // Whole floats stream without decimals, so a width of 60 prints as 60 and the table can hold
    // plain text.
    std::ostringstream out;
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            // The branches must be if constexpr: each value type has different fields, and a
            // branch reading a missing one would not compile. An empty result and a free-line span
            // are named by hand, the others by the block name of their page kind.
            if constexpr (std::is_same_v<V, std::monostate>)
                out << "none";
            else if constexpr (std::is_same_v<V, FreeLineSpan>)
                out << "FreeLine";
            else
                out << common::page::Facts(common::page::kKindOf<V>).block;
            // A line prints its two ends as they are, a free line its segment range, and whatever
            // has a box its corner and size. An empty result matches no branch and stays "none".
            if constexpr (std::is_same_v<V, StraightLineValues>)
                out << " " << v.X1 << "," << v.Y1 << " to " << v.X2 << "," << v.Y2;
            else if constexpr (std::is_same_v<V, FreeLineSpan>)
                out << " " << v.FirstSegment << ".." << v.LastSegment;
            else if constexpr (requires { v.Left + v.Top + v.Width + v.Height; })
                out << " " << v.Left << "," << v.Top << " " << v.Width << "x" << v.Height;
            // An empty name prints nothing, so a name appearing where the table has none changes
            // the string and fails the row.
            if constexpr (requires { v.FieldName; })
                if (!v.FieldName.empty())
                    out << " " << v.FieldName;
        },
        element);
    return out.str();
}

// Tells gestures apart by their dynamic type. A null pointer fails each cast and gives "none". The
// results are string literals, so they remain valid after the gesture is gone.
const char* GestureOf(const CanvasGesture* g) {
    if (dynamic_cast<const RubberBand*>(g))
        return "band";
    if (dynamic_cast<const FreehandStroke*>(g))
        return "stroke";
    if (dynamic_cast<const DrawingDrag*>(g))
        return "drag";
    return "none";
}

} // namespace

TEST(InsertTools, EachToolKnowsItsKindWizardValuesSetAndDrag) {
    // A surface whose sets each end at a different index, so a tool counting the wrong set shows.
    frmDesign surface;
    // Each set gets one control at a high index, so the expected number is the highest index in
    // use, not a count.
    surface.pic().Load(2);
    surface.sgn().Load(3);
    surface.cbo().Load(4);
    surface.txt().Load(5);
    surface.lab().Load(6);
    surface.cmd().Load(7);
    surface.chk().Load(8);
    surface.rtb().Load(9);
    surface.grd().Load(10);
    surface.shp().Load(11);
    surface.lin().Load(12);
    surface.fln().Load(13);

    // The tool is held by reference because the checks below compare addresses.
    struct Case {
        const InsertTool& tool;
        const char* name;
        std::optional<Kind> kind;
        std::optional<WizardKind> wizard;
        const char* values; // drawn over kUpLeft, without wizard answers
        int uBound;
        DragFigure figure;
        const char* gesture;
    };
    // The return type is spelled out because a plain lambda would return the tool by value, and
    // its address would then match nothing in the tool list.
    const auto F = [](Kind k) -> const InsertTool& { return InsertTool::For(k); };
    // Signature and Bitmap share a kind, a set and their values; they differ in name and in
    // placing a signature.
    const Case cases[] = {
        {InsertTool::Pointer(), "Pointer", {}, {}, "none", 0, DragFigure::None, "drag"},
        {InsertTool::MultiSelect(), "MultiSelect", {}, {}, "none", 0, DragFigure::Box, "band"},
        {F(Kind::Bitmap), "Bitmap", Kind::Bitmap, {}, "Bitmap 100,80 60x30", 2, DragFigure::Box, "drag"},
        {F(Kind::AudioSignBox), "AudioSignBox", Kind::AudioSignBox, WizardKind::AudioSignBox,
         "AudioSignBox 100,80 60x30 sgn_6", 3, DragFigure::Box, "drag"},
        {F(Kind::DropDownBox), "DropDownBox", Kind::DropDownBox, WizardKind::DropDownBox,
         "DropDownBox 100,80 60x30 cbo_6", 4, DragFigure::Box, "drag"},
        {F(Kind::TextBox), "TextBox", Kind::TextBox, WizardKind::TextBox, "TextBox 100,80 60x30 txt_6", 5,
         DragFigure::Box, "drag"},
        {F(Kind::LabelBox),
         "LabelBox",
         Kind::LabelBox,
         {},
         "LabelBox 100,80 60x30",
         6,
         DragFigure::Box,
         "drag"},
        {F(Kind::PushButton), "PushButton", Kind::PushButton, WizardKind::Button, "PushButton 100,80 60x30",
         7, DragFigure::Box, "drag"},
        {F(Kind::CheckBox), "CheckBox", Kind::CheckBox, WizardKind::CheckBox, "CheckBox 100,80 60x30 chk_6",
         8, DragFigure::Box, "drag"},
        {F(Kind::RichTextBox),
         "RichTextBox",
         Kind::RichTextBox,
         {},
         "RichTextBox 100,80 60x30",
         9,
         DragFigure::Box,
         "drag"},
        // A grid exists only through its wizard's answers.
        {F(Kind::GridBox), "GridBox", Kind::GridBox, WizardKind::GridBox, "none", 10, DragFigure::Box,
         "drag"},
        {F(Kind::ArtShape),
         "ArtShape",
         Kind::ArtShape,
         {},
         "ArtShape 100,80 60x30",
         11,
         DragFigure::Box,
         "drag"},
        {F(Kind::StraightLine),
         "StraightLine",
         Kind::StraightLine,
         {},
         "StraightLine 100,80 to 40,50",
         12,
         DragFigure::Line,
         "drag"},
        {F(Kind::FreeLine), "FreeLine", Kind::FreeLine, {}, "FreeLine 3..9", 13, DragFigure::None, "stroke"},
        {InsertTool::Signature(),
         "GraphicSignature",
         Kind::Bitmap,
         {},
         "Bitmap 100,80 60x30",
         2,
         DragFigure::Box,
         "drag"},
    };
    // With equal counts, a tool entered twice here leaves another without a row, and the pass over
    // the tool list below reports it.
    ASSERT_EQ(std::size(cases), InsertTool::All().size());
    std::set<const InsertTool*> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const InsertTool& t = c.tool;
        seen.insert(&t);
        EXPECT_EQ(t.Name(), c.name);
        EXPECT_EQ(t.ElementKind(), c.kind);
        EXPECT_EQ(t.Wizard(), c.wizard);
        // No wizard is passed, so these are the built-in values.
        EXPECT_EQ(Describe(t.NewValues(kUpLeft, kFacts)), c.values);
        EXPECT_EQ(t.UBound(surface), c.uBound);
        EXPECT_EQ(t.Figure(), c.figure);
        // Each press works on its own copy, since the constant is shared by all rows.
        CanvasDrag drag = kUpLeft;
        // The gesture is a temporary that lives to the end of this statement, long enough for its
        // type to be read. The texts are compared by content, not by address.
        EXPECT_STREQ(GestureOf(t.Press(drag, surface).get()), c.gesture);
        // The three flags are tied to one tool each by address, so a second tool claiming one of
        // them fails as well.
        EXPECT_EQ(t.IsPointer(), &t == &InsertTool::Pointer());
        EXPECT_EQ(t.SelectsByBand(), &t == &InsertTool::MultiSelect());
        EXPECT_EQ(t.PlacesSignature(), &t == &InsertTool::Signature());
    }
    // Every tool is listed once, and each kind's tool is the one that inserts it, named by its block.
    for (const InsertTool& t : InsertTool::All())
        EXPECT_TRUE(seen.count(&t)) << t.Name();
    for (Kind k : common::page::AllKinds()) {
        EXPECT_EQ(InsertTool::For(k).ElementKind(), k);
        // Two tools insert a bitmap; the name check makes sure the lookup by kind gives the plain
        // one and not the signature tool.
        EXPECT_EQ(InsertTool::For(k).Name(), common::page::Facts(k).block);
    }
}
