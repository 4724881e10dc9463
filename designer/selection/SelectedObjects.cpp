// The selection set itself and the moving of the selection.
#include "designer/selection/SelectedObjects.h"

#include "designer/elements/ActivePage.h"
#include "designer/elements/TakeBack.h"
#include "designer/elements/frmDesign.h"
#include "designer/selection/SegmentTag.h"
#include "designer/selection/SelectionContext.h"

#include "common/text/Text.h"

#include <cmath>
#include <stdexcept>

namespace designer {
namespace pg = common::page;

// A call after ReleaseHandles builds a new group, so code that only wants to know whether one
// exists must ask HasHandles instead.
designer::Handles& SelectedObject::Handles() {
    if (!handles_)
        handles_ = std::make_unique<designer::Handles>(context_);
    return *handles_;
}

SelectedObjects::~SelectedObjects() = default;

SelectedObject& SelectedObjects::Item(int position) {
    if (position < 1 || position > Count())
        throw std::out_of_range("Invalid procedure call or argument");
    return *records_[static_cast<std::size_t>(position - 1)];
}

// Hiding starts a drag and showing ends it. At the end the elements take back their controls'
// values before PageSave runs, so the order of the last two calls matters. The drag targets are
// kept while hiding, because the drag still needs them.
void SelectedObjects::SetShouldHide(bool hide) {
    shouldHide_ = hide;
    if (!hide)
        ForgetDragTargets();
    for (const auto& r : records_)
        hide ? r->Handles().Hide() : r->Handles().Unhide();
    context_.Canvas().Refresh();
    if (!hide) {
        TakeBackRecords();
        context_.Page().PageSave(true);
    }
}

void SelectedObjects::TakeBackRecords() {
    PageControls& pc = context_.Page().PageControls();
    for (const auto& r : records_)
        TakeBack(pc, r->ctlObject);
}

void SelectedObjects::SetMultiSelectMode(bool on) {
    multiSelectMode_ = on;
    SelectionShell& shell = context_.Shell();
    for (SelectionMenu item : {SelectionMenu::AlignHorizontal, SelectionMenu::AlignVertical, SelectionMenu::SetTabs,
                               SelectionMenu::EditGroupMake})
        shell.SetMenuEnabled(item, on);
}

// Each record lives in its own heap object, so the returned reference survives growth of the
// vector and ends only when the record is removed or the set is terminated.
SelectedObject& SelectedObjects::Add(int collectionIndex, const CanvasControl& control, long firstSegment,
                                     long lastSegment) {
    ForgetDragTargets();
    auto record = std::make_unique<SelectedObject>(context_);
    Counter();
    SelectedObject& r = *record;
    records_.push_back(std::move(record));
    r.FirstSegment = firstSegment;
    r.LastSegment = lastSegment;
    r.CollectionIndex = collectionIndex;
    r.ctlObject = control;
    // The handle group receives the mode as it stood before this record. The mode is then set from
    // the count: off after the first record, on from the second.
    r.Handles().AddGroup(collectionIndex, control, multiSelectMode_, firstSegment, lastSegment);
    SetMultiSelectMode(Count() > 1);
    return r;
}

// Takes away only the handles of the newest record for this control; the record itself stays in
// the set and still counts.
void SelectedObjects::Deselect(const CanvasControl& control) {
    for (auto it = records_.rbegin(); it != records_.rend(); ++it)
        if ((*it)->ctlObject == control) {
            (*it)->Handles().Remove();
            return;
        }
}

void SelectedObjects::Remove(const CanvasControl& control) {
    // The drag targets hold raw pointers to records, so they must go before a record is erased.
    ForgetDragTargets();
    for (auto it = records_.rbegin(); it != records_.rend(); ++it)
        if ((*it)->ctlObject == control) {
            // A reverse iterator's base lies one element further on, hence the step: with the
            // match at index 1, it.base() is index 2 and std::next(it).base() is index 1, the one
            // to erase.
            records_.erase(std::next(it).base());
            return;
        }
}

// Not a plain getter: every call counts one more. Add calls it once per record and Remove does not
// count back, so the name field follows the additions made, not the current size.
int SelectedObjects::Counter() {
    counter_ = static_cast<short>(counter_ + 1);
    context_.Shell().SetNameFieldVisible(counter_ == 2 || counter_ == 3);
    return counter_;
}

bool SelectedObjects::IsAlreadyAdded(const CanvasControl& control) const {
    for (const auto& r : records_)
        if (r->ctlObject == control)
            return true;
    return false;
}

void SelectedObjects::Terminate() {
    if (terminated_)
        return;
    // Set before the work, so that a second call, even one made from inside this one, does
    // nothing.
    terminated_ = true;
    ForgetDragTargets();
    for (const auto& r : records_)
        r->ReleaseHandles();
    SelectionShell& shell = context_.Shell();
    shell.SetNameFieldVisible(false);
    // The path is shown only when the context has a document service.
    if (context_.Services().document)
        shell.SetFullPath(context_.Document().PathOfDocument() + context_.Document().NameOfDocument());
    records_.clear();
}

// --- Moving -----------------------------------------------------------------------------------------

void SelectedObjects::SetDiffs(float x, float y, int /*group*/) {
    // Stores each control's distance from the pointer, which MultiMoveFromLightObject later adds
    // to the new pointer position. A line with X1 120 and a pointer at 100 gets DiffX1 20; with
    // the pointer at 150, X1 becomes 170.
    frmDesign& s = context_.Surface();
    for (const auto& r : records_) {
        const pg::Placing placing = r->ctlObject.Placing();
        if (placing == pg::Placing::Ends) {
            const StraightLineValues& line = s.lin()(r->ctlObject.Index).Values();
            r->DiffX1 = line.X1 - x;
            r->DiffX2 = line.X2 - x;
            r->DiffY1 = line.Y1 - y;
            r->DiffY2 = line.Y2 - y;
        } else if (placing == pg::Placing::Segments) {
            // Each segment keeps its own free line's group number, whatever group was asked for.
            for (long k = r->FirstSegment; k <= r->LastSegment; ++k) {
                LineControl& segment = s.fln()(static_cast<int>(k));
                const StraightLineValues& v = segment.Values();
                // A record has room for one pair of ends, while a free line can have many
                // segments, so each segment carries its offsets in its own tag.
                segment.Tag = SegmentTag(v.X1 - x, v.Y1 - y, v.X2 - x, v.Y2 - y, r->CollectionIndex);
            }
        } else {
            // Other controls keep their size in a move, so the top left corner is enough.
            const ControlBox box = BoxOf(s, context_.Canvas(), r->ctlObject);
            r->DiffX1 = box.Left - x;
            r->DiffY1 = box.Top - y;
        }
    }
}

void SelectedObjects::SingleMouseDown(const CanvasControl& control, int, int button, int shift, float& x,
                                      float& y) {
    // Releasing the selection below may drop the last other owner of this object; this reference
    // keeps it alive until the method returns. It requires that the set is owned by a shared_ptr.
    auto keep = shared_from_this();
    SelectionShell& shell = context_.Shell();
    if (shell.IsPropertyWindowOpen())
        shell.SetProperties();
    if (button == 1) {
        x /= static_cast<float>(common::TwipsPerPixel);
        y /= static_cast<float>(common::TwipsPerPixel);
        const ControlBox box = BoxOf(context_.Surface(), context_.Canvas(), control);
        // Remembers where inside the element the press fell, as a share of its size: 30 pixels
        // into a width of 120 gives 0.25. SingleMouseMove uses it to keep that point under the
        // pointer.
        shell.SetGrabRatioX(x / box.Width);
        shell.SetGrabRatioY(y / box.Height);
        // The selected free lines' offsets follow the press, before the selection may be cleared;
        // each segment keeps the group number that ties it to its free line.
        frmDesign& s = context_.Surface();
        for (const auto& r : records_) {
            if (r->ctlObject.Placing() != pg::Placing::Segments)
                continue;
            for (long k = r->FirstSegment; k <= r->LastSegment; ++k) {
                LineControl& segment = s.fln()(static_cast<int>(k));
                const StraightLineValues& v = segment.Values();
                segment.Tag =
                    RetaggedSegment(segment.Tag, v.X1 - x, v.Y1 - y, v.X2 - x, v.Y2 - y, r->CollectionIndex);
            }
        }
    }
    // With a modifier key down or in multi-select mode the existing selection stays, so that it
    // can be extended or dragged as a group.
    if (shift == 0 && !multiSelectMode_)
        context_.ReleaseSelection();
}

namespace {
// The left button moves any control, the right button only a rich text box.
bool Moves(const CanvasControl& control, int button) {
    return button == 1 || (button == 2 && control.Is(pg::Kind::RichTextBox));
}
// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
float Whole(float v) {
    return static_cast<float>(common::RoundEven(v));
}
} // namespace

// The element under the pointer moves first by the single-element rule; the distance it covered
// then moves the rest of the group. The coordinates are copies, so the conversion to pixels inside
// SingleMouseMove does not reach the caller.
void SelectedObjects::MouseMoveEventForHeavyObjects(const CanvasControl& control, int index, int button,
                                                    int shift, float x, float y) {
    if (!Moves(control, button))
        return;
    frmDesign& s = context_.Surface();
    SelectionSurface& canvas = context_.Canvas();
    if (Count() > 1) {
        const ControlBox before = BoxOf(s, canvas, control);
        SingleMouseMove(control, index, button, shift, x, y);
        const ControlBox after = BoxOf(s, canvas, control);
        // Marks the element that has moved already, so that the group step leaves it out and does
        // not move it twice.
        dragged_ = control;
        // Both places are rounded before subtracting, so the group gets a whole step: from 10.4 to
        // 13.6 is 14 - 10 = 4 pixels.
        MultiMoveFromHeavyObject(Whole(after.Left) - Whole(before.Left), Whole(after.Top) - Whole(before.Top));
        dragged_ = {};
    } else {
        SingleMouseMove(control, index, button, shift, x, y);
    }
    context_.Page().SetIsDirty(true);
}

void SelectedObjects::SingleMouseMove(const CanvasControl& control, int, int button, int, float& x, float& y) {
    if (!Moves(control, button))
        return;
    frmDesign& s = context_.Surface();
    SelectionSurface& canvas = context_.Canvas();
    ControlBox box = BoxOf(s, canvas, control);
    const float oldLeft = Whole(box.Left), oldTop = Whole(box.Top);
    x /= static_cast<float>(common::TwipsPerPixel);
    y /= static_cast<float>(common::TwipsPerPixel);
    SelectionShell& shell = context_.Shell();
    // The pointer position is relative to the element. With left 100, width 120, ratio 0.25 and x
    // 50, the new left is 100 + 50 - 30 = 120, which puts the grabbed point under the pointer
    // again.
    box.Left = box.Left + x - box.Width * shell.GrabRatioX();
    box.Top = box.Top + y - box.Height * shell.GrabRatioY();
    MoveTo(s, canvas, control, box.Left, box.Top);
    // Compared in whole pixels, so a movement that rounds to the same place does not hide the
    // handles.
    if (Whole(box.Left) != oldLeft || Whole(box.Top) != oldTop) {
        // Hidden once for the whole drag: the handles stay hidden until the release shows them.
        if (!shouldHide_)
            SetShouldHide(true);
        context_.Page().SetIsDirty(true);
    }
}

void SelectedObjects::ResolveDragTargets() {
    frmDesign& s = context_.Surface();
    SelectionSurface& canvas = context_.Canvas();
    // Built aside and stored at the end, so a lookup that throws leaves the former targets and the
    // element they belong to unchanged.
    std::vector<DragTarget> targets;
    targets.reserve(records_.size());
    for (const auto& r : records_) {
        if (r->ctlObject == dragged_)
            continue;
        DragTarget t{.record = r.get()};
        const pg::Placing placing = r->ctlObject.Placing();
        if (placing == pg::Placing::Ends) {
            t.lines.push_back(&s.lin()(r->ctlObject.Index));
        } else if (placing == pg::Placing::Segments) {
            for (long k = r->FirstSegment; k <= r->LastSegment; ++k)
                t.lines.push_back(&s.fln()(static_cast<int>(k)));
        } else if (!r->ctlObject.IsFakeBox()) {
            // A fake box may be made again during the drag: it is looked up at each step.
            t.widget = WindowedControl(s, canvas, r->ctlObject);
            // A shape is looked for only when the element has no windowed control; if neither is
            // found, the target stays empty and is moved through its record.
            if (!t.widget)
                t.shape = ShapeOf(s, r->ctlObject);
        }
        targets.push_back(std::move(t));
    }
    dragTargets_ = std::move(targets);
    dragTargetsFor_ = dragged_;
}

void SelectedObjects::MultiMoveFromHeavyObject(float dx, float dy) {
    frmDesign& s = context_.Surface();
    SelectionSurface& canvas = context_.Canvas();
    // The targets are valid for one dragged element only, because that element is missing from
    // them; dragging another one needs a new lookup.
    if (dragTargets_.empty() || !(dragTargetsFor_ == dragged_))
        ResolveDragTargets();
    // The dragged element has moved already; the rest follow it by the same whole pixels.
    for (const DragTarget& t : dragTargets_) {
        if (t.widget) {
            // An axis that did not move is skipped, which spares the control a needless placement
            // call.
            if (dx != 0)
                t.widget->SetLeft(t.widget->Left() + dx);
            if (dy != 0)
                t.widget->SetTop(t.widget->Top() + dy);
        } else if (t.shape) {
            t.shape->Values().Left += dx;
            t.shape->Values().Top += dy;
        } else if (!t.lines.empty()) {
            for (LineControl* line : t.lines) {
                StraightLineValues& v = line->Values();
                v.X1 += dx, v.X2 += dx, v.Y1 += dy, v.Y2 += dy;
            }
        } else {
            // Reached by targets with no stored pointer, fake boxes among them; the control is
            // looked up afresh from the record.
            MoveBy(s, canvas, t.record->ctlObject, dx, dy);
        }
    }
    canvas.Refresh();
}

// Places everything from the pointer and the stored offsets instead of adding up steps, so
// rounding does not build up during a drag. The offsets must have been stored first, as SetDiffs
// does.
void SelectedObjects::MultiMoveFromLightObject(float x, float y) {
    frmDesign& s = context_.Surface();
    SelectionSurface& canvas = context_.Canvas();
    for (const auto& r : records_) {
        const pg::Placing placing = r->ctlObject.Placing();
        if (placing == pg::Placing::Ends) {
            StraightLineValues& line = s.lin()(r->ctlObject.Index).Values();
            line.X1 = x + r->DiffX1, line.X2 = x + r->DiffX2, line.Y1 = y + r->DiffY1, line.Y2 = y + r->DiffY2;
        } else if (placing == pg::Placing::Segments) {
            for (long k = r->FirstSegment; k <= r->LastSegment; ++k) {
                LineControl& segment = s.fln()(static_cast<int>(k));
                // Tag offsets come back whole: an end at 40 with the pointer at 25.5 has offset
                // 14.5, read as 14, so moving the pointer to 30 puts that end at 44.
                const auto d = SegmentOffsets(segment.Tag);
                StraightLineValues& v = segment.Values();
                v.X1 = x + static_cast<float>(d[0]);
                v.Y1 = y + static_cast<float>(d[1]);
                v.X2 = x + static_cast<float>(d[2]);
                v.Y2 = y + static_cast<float>(d[3]);
            }
        } else {
            MoveTo(s, canvas, r->ctlObject, x + r->DiffX1, y + r->DiffY1);
        }
    }
    canvas.Refresh();
}

} // namespace designer
