/*
 * Keeps track of the page element the user is working on and passes it to the shared selection. A
 * windowed control arrives through KindTest or FakeBoxTest with its index known, shapes and lines
 * are found from a point by HitTest, and SetTo takes a kind and a position. Each way sets the
 * array name, the first and last control index, the position in the collection and ControlObject,
 * then adds the element to the SelectionLink unless it is already there. The hit tests also
 * refresh the property window. A page has to be open; without one the tests return false, while
 * SetTo throws.
 */
#include "designer/canvas/ActiveControl.h"

#include "designer/canvas/CanvasContext.h"
#include "designer/canvas/CtlPropsWindow.h"
#include "designer/canvas/HitGeometry.h"
#include "designer/canvas/SelectionLink.h"
#include "designer/document/LoggedStep.h"
#include "designer/elements/ActivePage.h"
#include "designer/elements/KindTraits.h"
#include "designer/selection/PageKinds.h"
#include "designer/selection/SegmentTag.h"

#include <optional>
#include <stdexcept>

namespace designer {
namespace {

using common::page::Kind;

// Throws so that callers can use the page without a null check. The hit tests turn the exception
// into false; SetTo and ShiftDown let it through.
ActivePage& PageOf(CanvasContext& context) {
    if (!context.Page())
        throw std::runtime_error("No page is open");
    return *context.Page();
}

template <class E> E& ElementAt(E* element) {
    if (!element)
        throw std::out_of_range("Invalid procedure call or argument");
    return *element;
}

} // namespace

// Fake boxes have an array of their own; other controls are found through the kind they show. The
// result is null when there is no such control or it shows no kind, so callers have to test it.
DesignControl* DesignControlOf(frmDesign& s, const CanvasControl& c) {
    if (c.IsFakeBox())
        return s.rtx().Find(c.Index);
    const std::optional<Kind> kind = c.KindShown();
    return kind ? s.WindowedMember(*kind, c.Index) : nullptr;
}

// The grid's data window is closed while named_ and firstIndex_ still tell which grid it was. The
// selection is released only outside multi-select mode, so a selection of several elements
// outlives this object.
ActiveControl::~ActiveControl() {
    Logged("ActiveControl.Terminate", [&] {
        if (named_.Is(Kind::GridBox))
            if (AXGridBox* grid = context_.Surface().grd().Find(firstIndex_))
                grid->CloseDataWindow();
    });
    ControlObject = {};
    Logged("ActiveControl.Terminate", [&] {
        if (!context_.Link().MultiSelectMode())
            context_.Link().Release();
    });
}

// The page has no index and no position in a collection, so these become 0. The selection and the
// property window are left alone.
void ActiveControl::SetToForm() {
    ControlObject = CanvasControl::Page();
    collectionIndex_ = 0;
    named_ = CanvasControl::Page();
    firstIndex_ = 0;
    LastIndex = 0;
}

// Gives an empty text when nothing has been set yet.
std::string ActiveControl::ControlType() const {
    switch (named_.In) {
    case CanvasControl::Set::Kind:
        return std::string(common::page::Facts(named_.Kind).block);
    case CanvasControl::Set::FakeBox:
        return "FakeBox";
    case CanvasControl::Set::Page:
        return "Form";
    case CanvasControl::Set::None:
        break;
    }
    return {};
}

std::string ActiveControl::ControlName() const {
    return named_.In == CanvasControl::Set::Page ? std::string("Form") : named_.ArrayName();
}

bool ActiveControl::ShiftDown() {
    return PageOf(context_).ShiftDown;
}

// Works only on a window that is already loaded, so selecting an element does not open it.
void ActiveControl::RefreshPropertyWindow() {
    CtlPropsWindow& window = context_.Properties();
    if (window.IsLoaded()) {
        window.SetProperties();
        window.GetBackToItem();
    }
}

// --- Tests of windowed kinds and pictures ---------------------------------------------------------

bool ActiveControl::WindowedTest(const CanvasControl& id, bool shiftDeselects) {
    const int index = id.Index;
    try {
        // The array is kept with index 0, and the real index goes into firstIndex_ and LastIndex,
        // which are equal because the element is a single control. These are set before the
        // control is looked up, so after a false result they hold the values that were tried.
        named_ = id;
        named_.Index = 0;
        firstIndex_ = LastIndex = index;
        PageControls& pc = PageOf(context_).PageControls();
        const std::optional<Kind> kind = id.KindShown();
        // A control that shows no kind has no collection, and its position is 0.
        collectionIndex_ = kind ? pc.Position(*kind, index) : 0;
        DesignControl* control = DesignControlOf(context_.Surface(), id);
        if (!control)
            throw std::out_of_range("Control array element doesn't exist");
        ControlObject = id;
        SelectionLink& selection = context_.Link();
        // With A selected, a plain click on B releases A and leaves B. A click on B with Shift
        // leaves both, and a second one takes B out again if its kind allows that. A plain click
        // on a selected control changes nothing, so a group stays together. Release has to come
        // before Add, or it would drop the new control too.
        if (!selection.IsAlreadyAdded(ControlObject)) {
            if (!ShiftDown())
                selection.Release();
            selection.Add(collectionIndex_, ControlObject, index, 0);
            selection.SetDiffs(control->Left(), control->Top(), 0);
        } else if (shiftDeselects && ShiftDown()) {
            selection.Remove(ControlObject);
        }
        RefreshPropertyWindow();
        return true;
    } catch (...) {
        return false;
    }
}

// Drawn kinds are refused here because they have to be found from a point, through HitTest.
bool ActiveControl::KindTest(Kind kind, int index) {
    if (Traits(kind).drawn)
        return false;
    return WindowedTest(CanvasControl::Of(kind, index), Traits(kind).shiftDeselects);
}
bool ActiveControl::FakeBoxTest(int index) {
    return WindowedTest(CanvasControl::FakeBox(index), true);
}

// --- Hit tests ------------------------------------------------------------------------------------

bool ActiveControl::ArtShapeTest(float x, float y) {
    try {
        frmDesign& surface = context_.Surface();
        ArtShapes& shapes = PageOf(context_).PageControls().ArtShapes();
        // Goes from the last position down, so where shapes overlap the one with the highest
        // position is taken. `c` is the position in the collection and `vb` the index of its
        // control; the two can differ.
        for (int c = shapes.Count(); c >= 1; --c) {
            const int vb = ElementAt(shapes.Item(c)).vbIndex();
            const ArtShapeValues& s = surface.shp()(vb).Values();
            // The whole bounding rectangle counts as a hit, whatever outline the shape has.
            if (!IsPointInRect(s.Left, s.Top, s.Width, s.Height, x, y))
                continue;
            // Has to come before the selection is asked, because it sets the ControlObject that is
            // looked up and added.
            SetToDrawn(common::page::Kind::ArtShape, c, vb, vb);
            SelectionLink& selection = context_.Link();
            if (!selection.IsAlreadyAdded(ControlObject)) {
                if (!ShiftDown())
                    selection.Release();
                selection.Add(c, ControlObject, vb, 0);
            }
            // Also done for a shape that was already selected, since the point differs from one
            // hit to the next.
            selection.SetDiffs(x, y, 0);
            RefreshPropertyWindow();
            return true;
        }
        return false;
    } catch (...) {
        return false;
    }
}

// Lines whose control is missing are passed over; reaching the bottom that way starts once more from
// the highest member of `lin`, and only once, so a page whose lines all name missing controls ends.
bool ActiveControl::StraightLineTest(float x, float y) {
    bool result = false;
    try {
        frmDesign& surface = context_.Surface();
        StraightLines& lines = PageOf(context_).PageControls().StraightLines();
        bool restarted = false;
        int i = surface.lin().Count() - 1;
        while (i >= 1) {
            const int vb = ElementAt(lines.Item(i)).vbIndex();
            const LineControl* line = surface.lin().Find(vb);
            if (!line) {
                if (i - 1 > 0) {
                    --i;
                } else if (!restarted) {
                    restarted = true;
                    i = surface.lin().UBound();
                } else {
                    break;
                }
                continue;
            }
            const StraightLineValues& l = line->Values();
            // A distance of exactly kHitDistance is a miss. A line that exists but is too far only
            // moves the search down; when that brings `i` to 0 the loop ends without the restart.
            if (GetSegmentDistance(x, y, l.X1, l.Y1, l.X2, l.Y2) >= kHitDistance) {
                --i;
                continue;
            }
            SetToDrawn(common::page::Kind::StraightLine, i, vb, vb);
            SelectionLink& selection = context_.Link();
            if (!selection.IsAlreadyAdded(ControlObject)) {
                if (!ShiftDown())
                    selection.Release();
                selection.Add(i, ControlObject, vb, 0);
            }
            selection.SetDiffs(x, y, 0);
            result = true;
            RefreshPropertyWindow();
            return result;
        }
    } catch (const std::exception& e) {
        // Unlike the other two drawn tests, this one logs the failure before it returns false.
        LogFailure("StraightLineTest", e);
    }
    return result;
}

bool ActiveControl::FreeLineTest(float x, float y) {
    try {
        frmDesign& surface = context_.Surface();
        FreeLines& freeLines = PageOf(context_).PageControls().FreeLines();
        for (int c = freeLines.Count(); c >= 1; --c) {
            const FreeLine& line = ElementAt(freeLines.Item(c));
            // The segments of a free line have consecutive indexes, both ends included. A run
            // whose last index is below its first has no segments and is passed over.
            for (int s = line.FirstSegment; s <= line.LastSegment; ++s) {
                const StraightLineValues& segment = surface.fln()(s).Values();
                if (GetSegmentDistance(x, y, segment.X1, segment.Y1, segment.X2, segment.Y2) >= kHitDistance)
                    continue;
                // One segment is hit, but the whole run becomes the current element. The colour is
                // that of the hit segment, while SetTo takes the first one's.
                SetToDrawn(common::page::Kind::FreeLine, c, line.FirstSegment, line.LastSegment);
                Color = segment.BorderColor;
                SelectionLink& selection = context_.Link();
                // The selection gets the hit segment together with the ends of its run. For a run
                // from 4 to 7 hit at 6, `hit` holds 6, ControlObject holds 4, and Add is also
                // given 4 and 7.
                const CanvasControl hit = CanvasControl::Of(common::page::Kind::FreeLine, s);
                if (!selection.IsAlreadyAdded(hit)) {
                    if (!ShiftDown())
                        selection.Release();
                    selection.Add(c, hit, line.FirstSegment, line.LastSegment);
                }
                SetSegmentDiffs(x, y, line.FirstSegment, line.LastSegment, c);
                RefreshPropertyWindow();
                return true;
            }
        }
        return false;
    } catch (...) {
        return false;
    }
}

// The kinds are listed without a default, so a compiler can warn when a new kind is not handled
// here.
bool ActiveControl::HitTest(Kind kind, float x, float y) {
    switch (kind) {
    case Kind::ArtShape:
        return ArtShapeTest(x, y);
    case Kind::StraightLine:
        return StraightLineTest(x, y);
    case Kind::FreeLine:
        return FreeLineTest(x, y);
    case Kind::Bitmap: // only shapes and lines are hit by their own outline
    case Kind::AudioSignBox:
    case Kind::DropDownBox:
    case Kind::TextBox:
    case Kind::LabelBox:
    case Kind::PushButton:
    case Kind::CheckBox:
    case Kind::RichTextBox:
    case Kind::GridBox:
        break;
    }
    return false;
}

// Stores in each segment how far its two ends lie from the point. A segment from (10, 20) to (40,
// 20) with the point at (15, 20) gets -5, 0, 25, 0 and the line's position. Adding a later point
// to these offsets gives the ends moved by the same amount, so the segments keep their shape as a
// group.
void ActiveControl::SetSegmentDiffs(float x, float y, int first, int last, int group) {
    frmDesign& surface = context_.Surface();
    for (int s = first; s <= last; ++s) {
        LineControl& segment = surface.fln()(s);
        const StraightLineValues& v = segment.Values();
        segment.Tag = SegmentTag(v.X1 - x, v.Y1 - y, v.X2 - x, v.Y2 - y, group);
    }
}

// --- Set-to routines ------------------------------------------------------------------------------

void ActiveControl::SetToDrawn(common::page::Kind kind, int n, int first, int last) {
    // Only records the element; the caller adds it to the selection. For a shape or a straight
    // line `first` and `last` are the same index.
    named_ = CanvasControl::Of(kind, 0);
    firstIndex_ = first;
    LastIndex = last;
    collectionIndex_ = n;
    ControlObject = CanvasControl::Of(kind, first);
}

// The chooser names an element by its position; its control is the one that element shows, so a
// chooser entry still acts on the element it names after a delete has renumbered the controls.
void ActiveControl::SetToWindowed(Kind kind, int n, int vbIndex) {
    named_ = CanvasControl::Of(kind, 0);
    firstIndex_ = LastIndex = vbIndex;
    collectionIndex_ = n;
    // A missing control throws, and here the exception goes on to the caller, unlike in
    // WindowedTest. ControlObject is set only after this check.
    DesignControl* control = context_.Surface().WindowedMember(kind, vbIndex);
    if (!control)
        throw std::out_of_range("Control array element '" + std::to_string(vbIndex) + "' doesn't exist");
    ControlObject = CanvasControl::Of(kind, vbIndex);
    SelectionLink& selection = context_.Link();
    // An element that is already selected keeps its place in the selection and the offsets set
    // earlier.
    if (selection.IsAlreadyAdded(ControlObject))
        return;
    // Choosing a push button without Shift drops the earlier selection; the other windowed kinds
    // join what is already selected.
    if (kind == Kind::PushButton && !ShiftDown())
        selection.Release();
    selection.Add(n, ControlObject, vbIndex, 0);
    selection.SetDiffs(control->Left(), control->Top(), 0);
}

// Elements with a control of their own go through SetToWindowed; shapes and lines are recorded and
// selected here. For these the earlier selection is not released and no offsets are set, as there
// is no point to measure from.
void ActiveControl::SetTo(Kind kind, int n) {
    PageControls& pc = PageOf(context_).PageControls();
    frmDesign& surface = context_.Surface();
    if (!Traits(kind).drawn) {
        // The record keeps a picture's caption, a field's mandatory flag and a button's formula.
        int vb = 0;
        // The requires tests are settled at compile time for each element type. A kind without a
        // caption or a mandatory flag leaves Caption or IsMandatory at its earlier value.
        pc.WithCollection(kind, [&](auto& coll) {
            const auto& e = ElementAt(coll.Item(n));
            if constexpr (requires { e.Caption(); })
                Caption = e.Caption();
            if constexpr (requires { e.Values().IsMandatory; })
                IsMandatory = e.Values().IsMandatory != 0;
            vb = e.vbIndex();
        });
        // The formula is read from the control and not from the record, so `vb` has to be known
        // first.
        surface.WithArray(kind, [&](auto& array) {
            if constexpr (requires { array(vb).Formula(); })
                Formula = array(vb).Formula();
        });
        SetToWindowed(kind, n, vb);
        return;
    }
    // A shape or a line comes to the front; a free line's colour is that of its first segment.
    const ShownRun run = KindRun(pc, kind, n);
    const bool segments = common::page::Facts(kind).placing == common::page::Placing::Segments;
    // Free lines are left out, so choosing one does not change what lies in front.
    if (!segments)
        surface.WithArray(kind, [&](auto& array) {
            if constexpr (requires { surface.BringToFront(array(run.first)); })
                surface.BringToFront(array(run.first));
        });
    SetToDrawn(kind, n, run.first, run.last);
    if (segments)
        Color = surface.fln()(firstIndex_).Values().BorderColor;
    // Only a free line passes the end of its run; a single shape or line passes 0, as the hit
    // tests do.
    if (!context_.Link().IsAlreadyAdded(ControlObject))
        context_.Link().Add(n, ControlObject, run.first, segments ? run.last : 0);
}

} // namespace designer
