/*
 * Draws the sizing handles around one selected element and turns a drag on one of them into a new
 * size for that element. AddGroup picks a layout from the element's kind, loads one label per
 * position number, and keeps both a record per label and the first and last index of the run.
 * Unhide reads the position number back from each label's Tag to place it again, and MouseMove
 * reads it to choose the resize step. MouseMove works on the group in the selection that owns the
 * dragged label, not on its own records. Remove and Clear go by the index run, Hide and Unhide by
 * the records.
 */
#include "designer/selection/Handles.h"

#include "designer/document/LoggedStep.h"
#include "designer/elements/ActivePage.h"
#include "designer/elements/frmDesign.h"
#include "designer/selection/SelectionContext.h"

#include "common/page/Kinds.h"

#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>

namespace designer {

// The order inside each list is a contract: a handle's place in it, counted from 1, is its number
// for Item and for the BoxStep tables. In the rectangle list position 6 stands fourth, so it is
// handle 4 there, while in the oval list it is handle 2. Reordering a list without its table would
// move the wrong handles.
const std::vector<int>& LayoutPositions(HandleLayout layout) {
    static const std::vector<int> none, rectangle{1, 3, 5, 6, 7, 9, 11, 12}, square{1, 5, 7, 11},
        oval{3, 6, 9, 12}, line{13, 14}, free{15, 16};
    switch (layout) {
    case HandleLayout::Rectangle: return rectangle;
    case HandleLayout::Square: return square;
    case HandleLayout::Oval: return oval;
    case HandleLayout::StraightLine: return line;
    case HandleLayout::FreeLine: return free;
    case HandleLayout::None: break;
    }
    return none;
}

// The outer switch has no default, so a kind that is not listed falls through to the end and gets
// no handles. The shape number counts for an art shape only.
HandleLayout LayoutOf(std::optional<common::page::Kind> kind, int shape) {
    using common::page::Kind;
    if (!kind)
        return HandleLayout::None;
    switch (*kind) {
    case Kind::CheckBox: return HandleLayout::Square;
    case Kind::StraightLine: return HandleLayout::StraightLine;
    case Kind::FreeLine: return HandleLayout::FreeLine;
    case Kind::ArtShape:
        switch (shape) {
        case 0:
        case 4: return HandleLayout::Rectangle;
        case 1:
        case 3:
        case 5: return HandleLayout::Square;
        case 2: return HandleLayout::Oval;
        default: return HandleLayout::None;
        }
    case Kind::Bitmap:
    case Kind::AudioSignBox:
    case Kind::DropDownBox:
    case Kind::TextBox:
    case Kind::LabelBox:
    case Kind::PushButton:
    case Kind::RichTextBox:
    case Kind::GridBox: return HandleLayout::Rectangle;
    }
    return HandleLayout::None;
}

// The 6 is the handle's size and the 3 half of it, so box handles sit just outside the edges. A
// box at 100, 50 of 80 x 20 puts position 1 at 94, 44, position 3 at 137, 44, position 6 at 180,
// 57 and position 7 at 180, 70. A line end at 100, 50 gets its handle at 97, 47, centred on the
// point. For an unknown number left and top stay untouched.
bool HandlePlace(int position, const ControlBox& b, float& left, float& top) {
    const float L = b.Left, T = b.Top, W = b.Width, H = b.Height;
    switch (position) {
    case 1: left = L - 6, top = T - 6; return true;
    case 3: left = L + W / 2 - 3, top = T - 6; return true;
    case 5: left = L + W, top = T - 6; return true;
    case 6: left = L + W, top = T + H / 2 - 3; return true;
    case 7: left = L + W, top = T + H; return true;
    case 9: left = L + W / 2 - 3, top = T + H; return true;
    case 11: left = L - 6, top = T + H; return true;
    case 12: left = L - 6, top = T + H / 2 - 3; return true;
    case 13:
    case 14:
    case 15:
    case 16: left = L - 3, top = T - 3; return true;
    default: return false;
    }
}

Handles::Handles(SelectionContext& context) : context_(context) {}

// Clear works from the index run and not from the records, so dropping the records first takes
// nothing away from it.
Handles::~Handles() {
    records_.clear();
    Clear();
}

// Positions count from 1 while the vector counts from 0, and anything outside 1 to Count throws
// before the vector is touched.
const Handle& Handles::Item(int position) const {
    if (position < 1 || position > Count())
        throw std::out_of_range("Invalid procedure call or argument");
    return records_[static_cast<std::size_t>(position - 1)];
}

// Meant to run once per group: the records are appended and never emptied here, while the index
// run is set anew. With only the template loaded, a rectangle layout takes labels 1 to 8. An
// element without a layout leaves the end one below the start, which every loop over the run
// treats as empty.
void Handles::AddGroup(int iGroupID, const CanvasControl& ctl, bool MultiSelectOn, long lngFirstSeg,
                       long lngLastSeg) {
    groupNumber_ = iGroupID;
    element_ = ctl;
    bool shift = false;
    if (context_.Services().page)
        if (ActivePage* page = context_.Services().page())
            shift = page->ShiftDown;
    // A held Shift key counts as a multiple selection even when the caller did not ask for one.
    // This must be settled before the handles are made, because ShowHandle takes their colour from
    // it.
    isMulti_ = MultiSelectOn || shift;
    HandleLabels& lbl = context_.Canvas().lbl();
    firstSegment_ = lbl.UBound() + 1;
    frmDesign& s = context_.Surface();
    int shape = 0;
    // Should the shape control not be found, the number stays 0 and the element gets the rectangle
    // layout.
    if (ctl.Is(common::page::Kind::ArtShape))
        if (const ShapeControl* c = ShapeOf(s, ctl))
            shape = static_cast<int>(c->Values().Shape);
    const HandleLayout layout = LayoutOf(ctl.KindShown(), shape);
    if (layout == HandleLayout::FreeLine) {
        // Segment numbers are narrowed to short here, so they have to stay within 32767.
        SelectFreeLine(static_cast<short>(lngFirstSeg), static_cast<short>(lngLastSeg));
    } else if (layout == HandleLayout::StraightLine) {
        SelectStraightLine(ctl);
    } else if (layout != HandleLayout::None) {
        if (ctl.Is(common::page::Kind::RichTextBox) && isMulti_) {
            // A rich text box in a group shows as a picture of itself, which the group can drag.
            RichTextControl& box = s.rtb()(ctl.Index);
            context_.Canvas().AddFakeBox(box);
            box.setVisible(false);
        }
        SelectLayout(ctl, layout);
    }
    lastSegment_ = lbl.UBound();
    context_.Canvas().Refresh();
}

// Relies on AddGroup for the group's state: the records take the element and group number stored
// there, and the end of the run is read only there.
void Handles::SelectRectangle(const CanvasControl& ctl) {
    SelectLayout(ctl, HandleLayout::Rectangle);
}

void Handles::SelectStraightLine(const CanvasControl& ctl) {
    SelectLayout(ctl, HandleLayout::StraightLine);
}

void Handles::SelectLayout(const CanvasControl& ctl, HandleLayout layout) {
    for (int position : LayoutPositions(layout))
        AddHandle(ctl, position);
    BringToFront(context_.Surface(), context_.Canvas(), ctl);
}

// The two segment numbers are stored before the handles are made, since PlaceHandle reads them now
// and again on each Unhide.
void Handles::SelectFreeLine(int first, int last) {
    freeFirst_ = first;
    freeLast_ = last;
    for (int position : LayoutPositions(HandleLayout::FreeLine))
        AddHandle(element_, position);
}

// The label has to be loaded before it can be placed or tagged, and it is shown last, once it
// stands in its place. Taking the index right after the highest one keeps the group's labels
// contiguous, which Remove and Clear depend on.
void Handles::AddHandle(const CanvasControl& ctl, int position) {
    HandleLabels& lbl = context_.Canvas().lbl();
    const int index = lbl.UBound() + 1;
    lbl.Load(index);
    PlaceHandle(index, ctl, position);
    lbl(index).Tag = std::to_string(position);
    ShowHandle(index);
}

void Handles::ShowHandle(int label) {
    HandleLabel& h = context_.Canvas().lbl()(label);
    h.Width = kHandleSize;
    h.BorderStyle = 1;
    h.Height = kHandleSize;
    // Only the multiple case sets a colour; a single selection keeps the blue that the label is
    // created with.
    if (isMulti_)
        h.BackColor = kHandleWhite;
    h.Visible = true;
    Handle record;
    record.HandleObject = label;
    record.ControlObject = element_;
    record.ctlvbIndex = label;
    record.GroupID = groupNumber_;
    records_.push_back(record);
    // The counter is shared through the context, so a handle shown later is stacked above those
    // shown earlier.
    h.z = ++context_.HandleZ();
}

// Reads the element's current geometry on every call, which is how Unhide makes the handles follow
// an element that moved while they were hidden. A line end is passed to HandlePlace as a box with
// only Left and Top filled.
void Handles::PlaceHandle(int label, const CanvasControl& ctl, int position) {
    frmDesign& s = context_.Surface();
    ControlBox at;
    if (position >= 1 && position <= 12) {
        at = BoxOf(s, context_.Canvas(), ctl);
    } else if (position == 13 || position == 14) {
        const LineControl* line = LineOf(s, ctl);
        if (!line)
            throw std::out_of_range("Object doesn't support this property or method");
        const StraightLineValues& ends = line->Values();
        at.Left = position == 13 ? ends.X1 : ends.X2;
        at.Top = position == 13 ? ends.Y1 : ends.Y2;
    } else if (position == 15 || position == 16) {
        // A free line is a run of segments, so its two ends are the start of the first segment and
        // the end of the last one.
        const StraightLineValues& segment = s.fln()(position == 15 ? freeFirst_ : freeLast_).Values();
        at.Left = position == 15 ? segment.X1 : segment.X2;
        at.Top = position == 15 ? segment.Y1 : segment.Y2;
    } else {
        return;
    }
    HandleLabel& h = context_.Canvas().lbl()(label);
    HandlePlace(position, at, h.Left, h.Top);
}

// For a run of 9 to 16 the end becomes 8, so a later Clear or the destructor finds no labels of
// this group to unload. The records still hold the old indexes, so Hide and Unhide belong before
// this call.
void Handles::Remove(int) {
    HandleLabels& lbl = context_.Canvas().lbl();
    for (int i = firstSegment_; i <= lastSegment_; ++i)
        lbl.Unload(i);
    // The indexes are free again: the group's end must not unload handles that others load there.
    lastSegment_ = firstSegment_ - 1;
    context_.Canvas().Refresh();
}

void Handles::Hide() {
    HandleLabels& lbl = context_.Canvas().lbl();
    for (const Handle& r : records_)
        lbl(r.HandleObject).Visible = false;
}

void Handles::Unhide() {
    HandleLabels& lbl = context_.Canvas().lbl();
    for (const Handle& r : records_) {
        PlaceHandle(r.ctlvbIndex, r.ControlObject, std::stoi(lbl(r.ctlvbIndex).Tag));
        lbl(r.HandleObject).Visible = true;
    }
}

void Handles::Clear() {
    // Each step is tried on its own, so that clearing gets as far as it can.
    auto quietly = [](auto&& f) { Logged("Handles.Clear", f); };
    // The pointers are taken from the services and tested, because the destructor also comes
    // through here and either may be unset by then.
    SelectionSurface* canvas = context_.Services().canvas;
    frmDesign* surface = context_.Services().surface;
    if (!canvas || !surface || canvas->lbl().UBound() == 0)
        return;
    for (int i = firstSegment_; i <= lastSegment_; ++i)
        quietly([&] { canvas->lbl().Unload(i); });
    quietly([&] { canvas->UnloadFakeBoxes(); });
    for (auto& [index, box] : surface->rtb())
        if (index > 0)
            quietly([&shown = box] { shown->setVisible(true); });
    quietly([&] { canvas->Refresh(); });
}

// --- Resizing by handle drag ------------------------------------------------------------------------

namespace {

// One resize step on a box element: the dragged handle h (its place in the layout, from 1), the
// element's edges and the group's other handles, as each layout's table of moves lays down.
struct BoxStep {
    // The box is fetched again for each value and written back after each change, so the order
    // within a step matters: the neighbouring handles are placed from the box as already resized.
    std::function<ControlBox()> get;
    std::function<void(const ControlBox&)> set;
    std::function<HandleLabel&(int k)> handle; // the k-th handle of the group
    float dx, dy;

    float L() { return get().Left; }
    float T() { return get().Top; }
    float W() { return get().Width; }
    float H() { return get().Height; }
    void SetL(float v) { auto b = get(); b.Left = v; set(b); }
    void SetT(float v) { auto b = get(); b.Top = v; set(b); }
    // Dragging a handle past the opposite edge makes the computed size negative; the absolute
    // value is stored, so -10 becomes 10.
    void SetW(float v) { auto b = get(); b.Width = std::fabs(v); set(b); }
    void SetH(float v) { auto b = get(); b.Height = std::fabs(v); set(b); }
    void Move(int n, float mx, float my) {
        handle(n).Left += mx;
        handle(n).Top += my;
    }
    void HL(int k, float v) { handle(k).Left = v; }
    void HT(int k, float v) { handle(k).Top = v; }
    float MidX() { return L() + W() / 2 - 3; }
    float MidY() { return T() + H() / 2 - 3; }

    // Handles 1 to 8 are positions 1, 3, 5, 6, 7, 9, 11 and 12. After the box changes, only the
    // handles whose place depends on the changed edges are moved.
    void Rectangle(int n) {
        HandleLabel& h = handle(n);
        switch (n) {
        case 1:
            Move(n, dx, dy);
            // The left and top edges follow the handle and the size shrinks by the same amount, so
            // the opposite corner stays put. With a box at 100, 50 of 80 x 20 and a move of 4, 2,
            // the handle goes from 94, 44 to 98, 46 and the box becomes 104, 52 of 76 x 18, still
            // ending at 180, 70.
            SetL(h.Left + 6), SetT(h.Top + 6), SetH(H() - dy), SetW(W() - dx);
            HT(2, T() - 6), HL(2, MidX()), HT(3, T() - 6), HT(4, MidY()), HL(6, MidX()), HL(7, L() - 6);
            HT(8, MidY()), HL(8, L() - 6);
            break;
        case 2:
            Move(n, 0, dy);
            SetT(h.Top + 6), SetH(H() - dy);
            HT(1, T() - 6), HT(3, T() - 6), HT(4, MidY()), HT(8, MidY());
            break;
        case 3:
        case 4:
            Move(n, dx, 0);
            // The handle stands on the right edge, so its distance from the left edge is the
            // width: moved from 180 to 185 with the left edge at 100, it gives 85.
            SetW(h.Left - L());
            HL(2, MidX()), HL(n == 3 ? 4 : 3, L() + W()), HL(5, L() + W()), HL(6, MidX());
            break;
        case 5:
            Move(n, dx, dy);
            SetW(h.Left - L()), SetH(h.Top - T());
            HL(2, MidX()), HL(3, L() + W()), HT(4, MidY()), HL(4, L() + W()), HT(6, T() + H()), HL(6, MidX());
            HT(7, T() + H()), HT(8, MidY());
            break;
        case 6:
            Move(n, 0, dy);
            SetH(h.Top - T());
            HT(7, T() + H()), HT(4, MidY()), HT(5, T() + H()), HT(8, MidY());
            break;
        case 7:
            Move(n, dx, dy);
            SetH(h.Top - T()), SetL(h.Left + 6), SetW(W() - dx);
            HL(1, L() - 6), HL(2, MidX()), HT(4, MidY()), HT(5, T() + H()), HL(6, MidX()), HT(6, T() + H());
            HT(8, MidY()), HL(8, L() - 6);
            break;
        case 8:
            Move(n, dx, 0);
            SetL(h.Left + 6), SetW(W() - dx);
            HL(1, L() - 6), HL(2, MidX()), HL(6, MidX()), HL(7, L() - 6);
            break;
        default: break;
        }
    }

    // Handles 1 to 4 are the corners at positions 1, 5, 7 and 11. Each step moves the two adjacent
    // corners along one axis each and leaves the opposite one alone.
    void Square(int n) {
        HandleLabel& h = handle(n);
        switch (n) {
        case 1:
            Move(n, dx, dy);
            SetL(h.Left + 6), SetT(h.Top + 6), SetH(H() - dy), SetW(W() - dx);
            HT(2, T() - 6), HL(4, L() - 6);
            break;
        case 2:
            Move(n, dx, dy);
            SetT(h.Top + 6), SetH(H() - dy), SetW(h.Left - L());
            HT(1, T() - 6), HL(3, L() + W()), HT(3, T() + H());
            break;
        case 3:
            Move(n, dx, dy);
            SetW(h.Left - L()), SetH(h.Top - T());
            HL(2, L() + W()), HT(4, T() + H());
            break;
        case 4:
            Move(n, dx, dy);
            SetH(h.Top - T()), SetL(h.Left + 6), SetW(W() - dx);
            HL(1, L() - 6), HT(3, T() + H());
            break;
        default: break;
        }
    }

    // Handles 1 to 4 are the edge middles at positions 3, 6, 9 and 12. Each step changes one axis
    // and centres the two handles of the other axis again.
    void Oval(int n) {
        HandleLabel& h = handle(n);
        switch (n) {
        case 1:
            Move(n, 0, dy);
            SetT(h.Top + 6), SetH(H() - dy);
            HT(2, MidY()), HT(4, MidY());
            break;
        case 2:
            Move(n, dx, 0);
            SetW(h.Left - L());
            HL(1, MidX()), HL(3, MidX());
            break;
        case 3:
            Move(n, 0, dy);
            SetH(h.Top - T());
            HT(2, MidY()), HT(4, MidY());
            break;
        case 4:
            Move(n, dx, 0);
            SetL(h.Left + 6), SetW(W() - dx);
            HL(1, MidX()), HL(3, MidX());
            break;
        default: break;
        }
    }
};

} // namespace

void Handles::MouseMove(int Index, int Button, int /*Shift*/, float X, float Y) {
    // Twips become pixels at 15 to the pixel, the unit in which handles and boxes are kept.
    X /= 15;
    Y /= 15;
    if (Button != 1)
        return;
    try {
        // The group and position of the dragged handle decide what is resized, whatever is active.
        if (!context_.HasSelection())
            return;
        SelectedObjects& set = context_.Selection();
        Handles* group = nullptr;
        // The search covers the whole selection without stopping at a hit, so the last record with
        // this label index decides the group.
        for (const auto& record : set.NewEnum()) {
            if (!record->HasHandles())
                continue;
            for (const Handle& h : record->Handles().NewEnum())
                if (h.HandleObject == Index)
                    group = &record->Handles();
        }
        if (!group)
            return;
        HandleLabels& lbl = context_.Canvas().lbl();
        const int position = std::stoi(lbl(Index).Tag);
        frmDesign& s = context_.Surface();
        SelectionSurface& canvas = context_.Canvas();
        const CanvasControl element = group->Element();
        auto handleAt = [&](int k) -> HandleLabel& {
            return lbl(group->Item(k).HandleObject);
        };
        if (element.Is(common::page::Kind::StraightLine)) {
            LineControl* line = LineOf(s, element);
            if (!line || (position != 13 && position != 14))
                return;
            const int k = position - 12;
            HandleLabel& h = handleAt(k);
            // Subtracting 3 brings the handle's centre under the pointer, and adding 3 below turns
            // its corner back into the line's end. With X1 at 100 the handle stands at 97; a
            // pointer 5 pixels inside moves it to 99 and X1 to 102.
            h.Left += X - 3;
            h.Top += Y - 3;
            StraightLineValues& ends = line->Values();
            (k == 1 ? ends.X1 : ends.X2) = h.Left + 3;
            (k == 1 ? ends.Y1 : ends.Y2) = h.Top + 3;
            canvas.Refresh();
            return;
        }
        int shape = 0;
        if (element.Is(common::page::Kind::ArtShape))
            if (const ShapeControl* c = ShapeOf(s, element))
                shape = static_cast<int>(c->Values().Shape);
        const HandleLayout layout = LayoutOf(element.KindShown(), shape);
        const std::vector<int>& positions = LayoutPositions(layout);
        int n = 0;
        for (std::size_t i = 0; i < positions.size(); ++i)
            if (positions[i] == position)
                n = static_cast<int>(i) + 1;
        // The steps address handles by their place in the layout, so an incomplete group is turned
        // away before anything changes instead of failing halfway through a step.
        if (n == 0 || group->Count() < static_cast<int>(positions.size()))
            return;
        // The step holds references to locals of this call and must not outlive it. X and Y serve
        // directly as the distance to move, so the handle's top-left corner lands on the pointer
        // along each axis that the step moves.
        BoxStep step{[&] { return BoxOf(s, canvas, element); },
                     [&](const ControlBox& b) { SetBox(s, canvas, element, b); }, handleAt, X, Y};
        if (layout == HandleLayout::Rectangle)
            step.Rectangle(n);
        else if (layout == HandleLayout::Square)
            step.Square(n);
        else if (layout == HandleLayout::Oval)
            step.Oval(n);
        canvas.Refresh();
    } catch (...) {
        // A failing step ends silently; what it changed before stays.
    }
}

} // namespace designer
