// What a person does to an element on the canvas reaches the page text: a drag, a handle drag, an
// alignment and the tab numbering of each kind of element leave its new values in the entry that the
// page writes, as the control shows them.
#include "tests/designer/selection/SelectionFixture.h"

#include <cmath>
#include <string>

namespace {

using designer::CanvasControl;
using seltest::SelectionFixture;

// The text of a tag in one entry of a page text; "missing" when the entry or the tag is not there.
std::string TagOf(const std::string& text, const std::string& entry, const std::string& tag) {
    const std::size_t open = text.find("\t<" + entry + ">");
    if (open == std::string::npos)
        return "missing";
    const std::string body = text.substr(open, text.find("\t</" + entry + ">", open) - open);
    const std::size_t at = body.find("<" + tag + ">");
    if (at == std::string::npos)
        return "missing";
    const std::size_t start = at + tag.size() + 2;
    return body.substr(start, body.find("</" + tag + ">", start) - start);
}

std::string Number(float v) {
    return common::NumberText(v);
}

struct Kind {
    const char* array; // the canvas set
    const char* entry; // its first entry in the page text
};

// Every kind that a person places on the canvas, each at (100, 50), 80 wide and 40 high; the line
// runs from (100, 50) to (180, 90).
const Kind kKinds[] = {
    {"txt", "TextBox_1"},     {"lab", "LabelBox_1"},   {"cbo", "DropDownBox_1"}, {"chk", "CheckBox_1"},
    {"cmd", "PushButton_1"},  {"sgn", "AudioSignBox_1"}, {"pic", "Bitmap_1"},    {"rtb", "RichTextBox_1"},
    {"shp", "ArtShape_1"},    {"lin", "StraightLine_1"},
};

class CanvasValues : public SelectionFixture {
protected:
    CanvasControl Make(const std::string& array) {
        const float l = 100, t = 50, w = 80, h = 40;
        if (array == "txt")
            return Text(l, t, w, h);
        if (array == "lab")
            return designer::CanvasControl::Of(
                common::page::Kind::LabelBox,
                pc().LabelBoxes()
                    .Add(0, {.Left = l, .Top = t, .Width = w, .Height = h, .Text = "A"})
                    ->vbIndex());
        if (array == "cbo")
            return designer::CanvasControl::Of(
                common::page::Kind::DropDownBox,
                pc().DropDownBoxes().Add(0, {.Left = l, .Top = t, .Width = w, .Height = h})->vbIndex());
        if (array == "chk")
            return designer::CanvasControl::Of(
                common::page::Kind::CheckBox,
                pc().CheckBoxes().Add(0, {.Left = l, .Top = t, .Width = w, .Height = h})->vbIndex());
        if (array == "cmd")
            return designer::CanvasControl::Of(
                common::page::Kind::PushButton,
                pc().PushButtons().Add(0, {.Left = l, .Top = t, .Width = w, .Height = h})->vbIndex());
        if (array == "sgn")
            return designer::CanvasControl::Of(
                common::page::Kind::AudioSignBox,
                pc().AudioSignBoxes().Add(0, {.Left = l, .Top = t, .Width = w, .Height = h})->vbIndex());
        if (array == "pic")
            return Picture(l, t, w, h);
        if (array == "rtb")
            return Rich(l, t, w, h);
        if (array == "shp")
            return Shape(l, t, w, h);
        return Line(l, t, l + w, t + h);
    }

    // The place the page text gives the element, and the one its control shows, as page-text numbers.
    std::vector<std::string> Written(const Kind& k) {
        const std::string text = page().PageText();
        if (std::string(k.array) == "lin")
            return {TagOf(text, k.entry, "X1"), TagOf(text, k.entry, "Y1"), TagOf(text, k.entry, "X2"),
                    TagOf(text, k.entry, "Y2")};
        return {TagOf(text, k.entry, "Left"), TagOf(text, k.entry, "Top"), TagOf(text, k.entry, "Width"),
                TagOf(text, k.entry, "Height")};
    }
    std::vector<std::string> Shown(const CanvasControl& c) {
        if (c.ArrayName() == "lin") {
            const designer::LineControl& l = surface.lin()(c.Index);
            return {Number(l.Values().X1), Number(l.Values().Y1), Number(l.Values().X2),
                    Number(l.Values().Y2)};
        }
        const designer::ControlBox b = Box(c);
        return {Number(b.Left), Number(b.Top), Number(b.Width), Number(b.Height)};
    }
    // The release of the mouse on the canvas.
    void Release() { sel().SetShouldHide(false); }
};

TEST_F(CanvasValues, ADragOfAnyKindIsWrittenAtItsNewPlace) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.array);
        const CanvasControl c = Make(k.array);
        const std::vector<std::string> before = Shown(c);
        Pick(c);
        sel().SetDiffs(100, 50, 0);               // pressed at the element's corner
        sel().MultiMoveFromLightObject(130, 57); // dragged 30 right, 7 down
        Release();
        EXPECT_NE(Shown(c), before) << "the drag moved nothing";
        EXPECT_EQ(Written(k), Shown(c));
        context.ReleaseSelection();
    }
}

// A free line's entry gives each segment's ends: dragged, every segment is written where it now lies.
TEST_F(CanvasValues, ADraggedFreeLineIsWrittenWithEverySegmentAtItsNewPlace) {
    designer::FreeLine& f = Free({{100, 50}, {110, 60}, {125, 50}});
    sel().Add(1, designer::CanvasControl::Of(common::page::Kind::FreeLine, f.FirstSegment + 1),
              f.FirstSegment, f.LastSegment);
    sel().SetDiffs(100, 50, 0);
    sel().MultiMoveFromLightObject(130, 57);
    Release();
    const std::string text = page().PageText();
    const auto ends = [&](int k) {
        const std::string segment = TagOf(text, "FreeLine_1", "Segment_" + std::to_string(k));
        std::vector<std::string> out;
        for (const std::string tag : {"X1", "Y1", "X2", "Y2"}) {
            const std::size_t at = segment.find("<" + tag + ">");
            out.push_back(at == std::string::npos
                              ? "missing"
                              : segment.substr(at + 4, segment.find("</" + tag + ">", at) - at - 4));
        }
        return out;
    };
    EXPECT_EQ(ends(f.FirstSegment), (std::vector<std::string>{"130", "57", "140", "67"}));
    EXPECT_EQ(ends(f.LastSegment), (std::vector<std::string>{"140", "67", "155", "57"}));
}

TEST_F(CanvasValues, ADragByTheElementItselfIsWrittenAtItsNewPlace) {
    const CanvasControl box = Text(100, 50, 80, 40);
    Pick(box);
    shell.grabX = shell.grabY = 0;
    sel().MouseMoveEventForHeavyObjects(box, box.Index, 1, 0, 30 * 15, 7 * 15);
    Release();
    EXPECT_EQ(Written({"txt", "TextBox_1"}), (std::vector<std::string>{"130", "57", "80", "40"}));
}

TEST_F(CanvasValues, AHandleDragOfAnyKindIsWrittenWithItsNewSize) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.array);
        const CanvasControl c = Make(k.array);
        const std::vector<std::string> before = Shown(c);
        designer::SelectedObject& r = Pick(c);
        // The last handle of the element's set: a box's bottom-left or right-middle, a line's second end.
        const designer::Handle& last = *std::prev(r.Handles().NewEnum().end());
        context.ProgramHandles().MouseMove(last.HandleObject, 1, 0, 150, 75); // 10 right, 5 down
        Release();
        EXPECT_NE(Shown(c), before) << "the handle drag changed nothing";
        EXPECT_EQ(Written(k), Shown(c));
        context.ReleaseSelection();
    }
}

TEST_F(CanvasValues, AnAlignmentIsWrittenForEveryAlignedKind) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.array);
        const CanvasControl c = Make(k.array);
        Pick(c);
        Pick(Text(60, 20, 30, 10));
        sel().AlignVertical();
        sel().AlignHorizontal();
        EXPECT_EQ(Written(k)[0], "60");
        EXPECT_EQ(Written(k), Shown(c));
        context.ReleaseSelection();
    }
}

TEST_F(CanvasValues, TabNumbersAndALabelsFieldNameAreWritten) {
    const CanvasControl a = Text(10, 10), b = Text(10, 100);
    const CanvasControl label = Label(10, 200, "Date of birth");
    Pick(a);
    Pick(b);
    {
        common::DialogScript script;
        script.answer(std::optional<QString>("4")).answer(common::MsgAnswer::OK);
        sel().SetTabs();
    }
    Pick(label);
    sel().LabelFieldName();
    const std::string text = page().PageText();
    EXPECT_EQ(TagOf(text, "TextBox_1", "TabIndex"), "4");
    EXPECT_EQ(TagOf(text, "TextBox_2", "TabIndex"), "5");
    EXPECT_EQ(TagOf(text, "TextBox_1", "FieldName"), surface.txt()(a.Index).FieldName());
    EXPECT_NE(TagOf(text, "TextBox_1", "FieldName"), "");
    EXPECT_EQ(TagOf(text, "TextBox_2", "Sec508Refs"), surface.txt()(b.Index).Sec508Refs());
}

} // namespace
