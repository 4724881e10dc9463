/*
 * Keeps the list of controls selected on a form page and carries out what is done to them
 * together: taking them in, hiding their handles, dragging them and deleting them. An entry ties a
 * control to its place in the page's collections, its range of line segments and its handle group.
 * Drags come in two forms: one moves a box with the mouse and passes the distance it went to the
 * other entries, the other places every movable entry from offsets that SetDiffs stored
 * beforehand. Pointer and box positions are in shown pixels, while lines and shapes store 100 %
 * values, so the code multiplies by the zoom when reading them and divides when writing. Release
 * empties the list and, if the page context holds this very selection, asks the context to discard
 * it.
 */
#include "reader/document/SelectedObjects.h"

#include "reader/document/ActiveDocument.h"
#include "reader/document/ActivePage.h"
#include "reader/document/PageContext.h"
#include "reader/document/PageControls.h"
#include "reader/elements/KindTraits.h"
#include "reader/elements/Session.h"
#include "reader/elements/frmDesign.h"

#include "common/text/Text.h"

#include <QApplication>
#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace reader {

using common::page::Kind;

namespace {

constexpr int kMaxCounter = std::numeric_limits<std::int16_t>::max();

bool IsLine(const SurfaceControl& c) {
    return c.Kind == Kind::StraightLine || c.Kind == Kind::FreeLine;
}

// The shown geometry of a box: windowed controls show their own pixels, shapes their 100 % values
// times the zoom.
struct Box {
    double l = 0, t = 0, w = 0, h = 0;
};

// A widget is looked at first, and its geometry is taken as it stands, without the zoom. A control
// with neither widget nor shape throws, so callers handle lines and the page itself before they
// ask for a box.
Box BoxOf(const SurfaceControl& c, float zoom) {
    if (c.Widget) {
        const QRect g = c.Widget->geometry();
        return {double(g.x()), double(g.y()), double(g.width()), double(g.height())};
    }
    if (c.Shape) {
        const auto& s = c.Shape->Values();
        return {s.Left * zoom, s.Top * zoom, s.Width * zoom, s.Height * zoom};
    }
    throw std::runtime_error("Object doesn't support this property or method");
}

// Takes shown pixels, as BoxOf returns them. A widget can stand only on whole pixels, so its
// position is rounded; a shape keeps the fraction. At zoom 1.5 a left of 30 is stored in a shape
// as 20.
void MoveBoxTo(const SurfaceControl& c, double left, double top, float zoom) {
    if (c.Widget) {
        c.Widget->move(static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)));
    } else if (c.Shape) {
        c.Shape->Values().Left = static_cast<float>(left / zoom);
        c.Shape->Values().Top = static_cast<float>(top / zoom);
    } else {
        throw std::runtime_error("Object doesn't support this property or method");
    }
}

// Both ends move by the same amount, so length and slope stay as they were. The distance is in
// shown pixels: 6 at zoom 2 adds 3 to the stored values.
void ShiftLine(LineControl& line, float dx, float dy, float zoom) {
    auto& l = line.Values();
    l.X1 += dx / zoom;
    l.X2 += dx / zoom;
    l.Y1 += dy / zoom;
    l.Y2 += dy / zoom;
}

std::string FloatText(float v) {
    std::ostringstream out;
    // With max_digits10 digits a float survives the trip through text unchanged; the stream's
    // default of six could lose part of it.
    out.precision(std::numeric_limits<float>::max_digits10);
    out << v;
    return out.str();
}

// Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, unlike std::lround, which rounds
// ties away from zero.
int RoundHalfEven(double v) {
    return static_cast<int>(std::nearbyint(v)); // the default rounding mode ties to even
}

} // namespace

std::string SegmentTag(float dx1, float dy1, float dx2, float dy2) {
    return FloatText(dx1) + "|" + FloatText(dy1) + "|" + FloatText(dx2) + "|" + FloatText(dy2);
}

// Reads back what SegmentTag wrote, rounding each part to a whole number: "1.5|2|3.5|4" gives 2,
// 2, 4, 4. The loop ends after the fourth number, so text behind a fourth bar is ignored. Fewer
// than four parts throw, and so does an empty part, through std::stod.
std::vector<int> ReadSegmentTag(const std::string& tag) {
    std::vector<int> out;
    std::size_t start = 0;
    while (out.size() < 4) {
        const std::size_t bar = tag.find('|', start);
        const std::string part = tag.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        std::size_t used = 0;
        const double value = std::stod(part, &used); // a tag that is no number fails the caller
        out.push_back(RoundHalfEven(value));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    if (out.size() != 4)
        throw std::invalid_argument("Type mismatch: segment tag \"" + tag + "\"");
    return out;
}

// The page is tested before the kind, and a control with neither yields an empty name. A free line
// selected as a whole goes by its block name, a single segment by the name of its control array.
std::string LoggedName(const SurfaceControl& control) {
    if (control.Page)
        return "frmDesign";
    if (!control.Kind)
        return {};
    if (control.IsWholeFreeLine())
        return std::string(common::page::Facts(Kind::FreeLine).block);
    return std::string(common::page::Facts(*control.Kind).array);
}

SelectedObjects::SelectedObjects(const Session* session, SelectionHandleMaker handles)
    : session_(session), handles_(std::move(handles)) {}

// Each group takes its labels off the page before the entries go.
SelectedObjects::~SelectedObjects() {
    for (auto& e : entries_)
        e.Handles.reset();
}

// Falls back to 1 without a session or with a factor that is not positive, so the divisions by the
// zoom elsewhere cannot divide by zero.
float SelectedObjects::Zoom() const {
    return session_ && session_->SizeFactor > 0 ? session_->SizeFactor : 1.0f;
}

void SelectedObjects::SetShouldHide(bool hide) {
    shouldHide_ = hide;
    for (auto& e : entries_)
        if (e.Handles) {
            if (hide)
                e.Handles->Hide();
            else
                e.Handles->Unhide();
        }
}

bool SelectedObjects::IsAlreadyAdded(const SurfaceControl& control) const {
    for (const auto& e : entries_)
        if (e.ctlObject.SameAs(control))
            return true;
    return false;
}

// The limit is tested before counting, so 32767 is the last number given out. Remove and Release
// leave the counter alone; it is not the number of entries now in the list, which is Count().
int SelectedObjects::Counter() {
    if (counter_ >= kMaxCounter)
        throw std::overflow_error("Overflow: the selection counter is past 32767");
    return ++counter_;
}

// Does not look for duplicates; IsAlreadyAdded answers that question. For a control that is not a
// free line, MultiSelect passes the same index as first and last segment.
SelectedEntry& SelectedObjects::Add(int collectionIndex, const SurfaceControl& control, int firstSegment,
                                    int lastSegment) {
    if (control.IsEmpty())
        throw std::invalid_argument("Object variable not set");
    // Counted before the entry is made, so an overflow throws with the list still unchanged.
    Counter();
    SelectedEntry entry;
    entry.FirstSegment = firstSegment;
    entry.LastSegment = lastSegment;
    entry.CollectionIndex = collectionIndex;
    entry.ctlObject = control;
    entries_.push_back(std::move(entry));
    SelectedEntry& added = entries_.back();
    // The handles are made once the entry is in the list. Without a handle maker the entry simply
    // has none, which is why the other methods test Handles before using it.
    if (handles_)
        added.Handles = handles_(collectionIndex, control, MultiSelectMode, firstSegment, lastSegment);
    return added;
}

void SelectedObjects::Remove(const SurfaceControl& control) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->ctlObject.SameAs(control)) {
            // A reverse iterator's base() points one element past the one it refers to, so the
            // step to the next one is needed to erase the match itself.
            entries_.erase(std::next(it).base());
            return;
        }
}

// Works on the handle group alone and does not itself erase the entry, as Remove does. With
// several entries for one control, the newest is the one treated.
void SelectedObjects::Deselect(const SurfaceControl& control) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->ctlObject.SameAs(control)) {
            if (it->Handles)
                it->Handles->Remove();
            return;
        }
}

void SelectedObjects::DeselectAll() {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->Handles)
            it->Handles->Remove();
}

// Positions count from 1, so position 1 is entries_[0]; 0 and anything above Count() throw.
const SelectedEntry& SelectedObjects::Item(int position) const {
    if (position < 1 || position > Count())
        throw std::out_of_range("Invalid procedure call or argument: no selection entry " +
                                std::to_string(position));
    return entries_[static_cast<std::size_t>(position - 1)];
}

// An entry has room for one pair of end points, but a free line has many segments, so each segment
// carries its own offsets in its Tag. MultiMoveFromLightObject reads them back.
void SelectedObjects::WriteSegmentTags(ActivePage& page, const SelectedEntry& entry, float x, float y) {
    const float z = Zoom();
    auto& fln = page.Surface().fln;
    for (int s = entry.FirstSegment; s <= entry.LastSegment; ++s) {
        LineControl& segment = fln(s);
        const auto& l = segment.Values();
        segment.Tag = SegmentTag(l.X1 * z - x, l.Y1 * z - y, l.X2 * z - x, l.Y2 * z - y);
    }
}

// Stores how far each control lies from the pointer, and must run before MultiMoveFromLightObject.
// At zoom 2 a line with X1 = 10 and the pointer at 15 gets DiffX1 = 5; with the pointer then at
// 25, X1 becomes (25 + 5) / 2 = 15.
void SelectedObjects::SetDiffs(ActivePage& page, float x, float y) {
    const float z = Zoom();
    for (auto& e : entries_) {
        const SurfaceControl& c = e.ctlObject;
        if (c.Page)
            continue;
        if (c.Kind == Kind::StraightLine && c.Line) {
            const auto& l = c.Line->Values();
            e.DiffX1 = l.X1 * z - x;
            e.DiffX2 = l.X2 * z - x;
            e.DiffY1 = l.Y1 * z - y;
            e.DiffY2 = l.Y2 * z - y;
        } else if (c.Kind == Kind::FreeLine) {
            WriteSegmentTags(page, e, x, y);
        } else {
            const Box b = BoxOf(c, z);
            e.DiffX1 = static_cast<float>(b.l - x);
            e.DiffY1 = static_cast<float>(b.t - y);
        }
    }
}

// A line counts when either end is inside, a box when its top left or bottom right corner is; a
// box that merely crosses or surrounds the area does not. Borders belong to the area. The first
// corner must not lie right of or below the second, or nothing matches.
bool SelectedObjects::IsInLoop(const SurfaceControl& control, float x1, float y1, float x2, float y2) const {
    auto inside = [&](double px, double py) { return x1 <= px && px <= x2 && y1 <= py && py <= y2; };
    try {
        const float z = Zoom();
        if (IsLine(control)) {
            if (!control.Line)
                return false;
            const auto& l = control.Line->Values();
            return inside(l.X1 * z, l.Y1 * z) || inside(l.X2 * z, l.Y2 * z);
        }
        const Box b = BoxOf(control, z);
        return inside(b.l, b.t) || inside(b.l + b.w, b.t + b.h);
    } catch (...) {
        // A control whose box cannot be read counts as outside, so one such control does not end
        // the whole search in MultiSelect.
        return false;
    }
}

void SelectedObjects::MultiSelect(ActivePage& page, float x1, float y1, float x2, float y2) {
    MultiSelectMode = true;
    frmDesign& s = page.Surface();
    PageControls& pc = page.PageControls();
    for (const Kind kind : kBandKinds)
        pc.WithCollection(kind, [&](auto& collection) {
            for (int i = 1; i <= collection.Count(); ++i) {
                const auto& e = *collection.Item(i);
                if constexpr (std::is_same_v<std::decay_t<decltype(e)>, FreeLine>) {
                    // A free line is taken once one of its segments is.
                    const int first = static_cast<int>(e.values.FirstSegment);
                    const int last = static_cast<int>(e.values.LastSegment);
                    for (int seg = first; seg <= last; ++seg) {
                        const SurfaceControl c = ControlOf(s.fln, seg);
                        if (!c.IsEmpty() && IsInLoop(c, x1, y1, x2, y2)) {
                            // The entry covers the whole free line, with the segment that was hit
                            // as its control. Leaving the loop here keeps further segments inside
                            // the area from adding the line again.
                            Add(i, c, first, last);
                            break;
                        }
                    }
                } else {
                    const int index = e.vbIndex;
                    const SurfaceControl c =
                        s.WithArray(kind, [index](const auto& family) { return ControlOf(family, index); });
                    if (!c.IsEmpty() && IsInLoop(c, x1, y1, x2, y2))
                        Add(i, c, index, index);
                }
            }
        });
}

void SelectedObjects::DeleteSelection(ActivePage& page) {
    PageControls& pc = page.PageControls();
    // The element whose control index is the entry's first segment, searched from the last position.
    auto drop = [](SelectedEntry& e, auto& collection, auto&& matches) {
        // The search goes by control index instead of the stored CollectionIndex, so it does not
        // depend on positions staying the same while elements are removed.
        for (int p = collection.Count(); p >= 1; --p)
            if (matches(*collection.Item(p))) {
                if (e.Handles)
                    e.Handles->Remove();
                collection.Remove(p);
                return;
            }
    };
    for (auto& e : entries_) {
        if (!e.ctlObject.Kind)
            continue;
        const int first = e.FirstSegment;
        pc.WithCollection(*e.ctlObject.Kind, [&](auto& collection) {
            if constexpr (std::is_same_v<std::decay_t<decltype(collection)>, FreeLines>)
                drop(e, collection, [first](const FreeLine& l) { return l.values.FirstSegment == first; });
            else
                drop(e, collection, [first](const Element& el) { return el.vbIndex == first; });
        });
    }
    page.SetIsDirty(true);
    // Comes last because Release may have the context discard this selection; no member is used
    // after it.
    Release(page);
}

void SelectedObjects::Release(ActivePage& page) {
    for (auto& e : entries_)
        e.Handles.reset();
    entries_.clear();
    // Only the selection that the context itself holds is discarded there; any other one is just
    // emptied. This must stay the final step, since the object may be gone afterwards.
    PageContext& context = page.Document().Context();
    if (context.HasSelection() && &context.Selection() == this)
        context.DiscardSelection();
}

// ---- Drags --------------------------------------------------------------------------------------------

void SelectedObjects::SingleMouseDown(ActivePage& page, const SurfaceControl& control, int button, int shift,
                                      float x, float y) {
    if (button == 1) {
        x /= static_cast<float>(common::TwipsPerPixel);
        y /= static_cast<float>(common::TwipsPerPixel);
        // Remembers where in the box it was gripped, as a fraction of its size: 50 pixels into a
        // width of 200 gives 0.25. A side of zero length gives 0 instead of a division by zero.
        const Box b = BoxOf(control, Zoom());
        grabX_ = b.w != 0 ? static_cast<float>(x / b.w) : 0.0f;
        grabY_ = b.h != 0 ? static_cast<float>(y / b.h) : 0.0f;
    }
    for (auto& e : entries_)
        if (e.ctlObject.Kind == Kind::FreeLine)
            WriteSegmentTags(page, e, x, y);
    // A plain press outside multi-selection drops the whole selection; with a shift state or in
    // multi-selection mode it stays, so that the entries can be dragged together.
    if (shift == 0 && !MultiSelectMode)
        Release(page);
}

void SelectedObjects::SingleMouseMove(ActivePage& page, const SurfaceControl& control, int button, int,
                                      float x, float y) {
    // The left button drags any box; a rich text box can be dragged with button 2 as well.
    if (!(button == 1 || (button == 2 && control.Kind == Kind::RichTextBox)))
        return;
    const float z = Zoom();
    const Box b = BoxOf(control, z);
    const long left = std::lround(b.l), top = std::lround(b.t);
    x /= static_cast<float>(common::TwipsPerPixel);
    y /= static_cast<float>(common::TwipsPerPixel);
    // The pointer position is relative to the control, so the grip point is subtracted to get the
    // distance. With a width of 200, a grip of 0.25 and the pointer at 60, the box moves 60 - 50 =
    // 10 pixels to the right.
    MoveBoxTo(control, b.l + x - b.w * grabX_, b.t + y - b.h * grabY_, z);
    const Box now = BoxOf(control, z);
    // Compared in whole pixels, so the handles stay visible until the box has visibly moved.
    if (std::lround(now.l) != left || std::lround(now.t) != top)
        SetShouldHide(true);
    page.SetIsDirty(true);
}

void SelectedObjects::MouseMoveEventForHeavyObjects(ActivePage& page, const SurfaceControl& control, int button,
                                                    int shift, float x, float y) {
    if (!(button == 1 || (button == 2 && control.Kind == Kind::RichTextBox)))
        return;
    if (Count() > 1) {
        // The distance is measured from the box itself, not from the pointer, so the other entries
        // follow the step really made, including a widget's rounding to whole pixels.
        const Box before = BoxOf(control, Zoom());
        SingleMouseMove(page, control, button, shift, x, y);
        const Box after = BoxOf(control, Zoom());
        MultiMoveFromHeavyObject(page, control, static_cast<float>(after.l - before.l),
                                 static_cast<float>(after.t - before.t));
    } else {
        SingleMouseMove(page, control, button, shift, x, y);
    }
    page.SetIsDirty(true);
}

void SelectedObjects::MultiMoveFromHeavyObject(ActivePage& page, const SurfaceControl& dragged, float dx, float dy) {
    // The dragged control is the one with the focus on the page; without one, the control the drag
    // came from.
    SurfaceControl moving = dragged;
    if (QWidget* focus = QApplication::focusWidget())
        for (const auto& e : entries_)
            if (e.ctlObject.Widget && (e.ctlObject.Widget == focus || e.ctlObject.Widget->isAncestorOf(focus)))
                moving = e.ctlObject;
    const float z = Zoom();
    auto& fln = page.Surface().fln;
    for (auto& e : entries_) {
        const SurfaceControl& c = e.ctlObject;
        // The distance was measured on a move already made, so the control taken as the moving one
        // is left out, and so is the page.
        if (c.Page || c.SameAs(moving))
            continue;
        if (c.Kind == Kind::StraightLine && c.Line) {
            ShiftLine(*c.Line, dx, dy, z);
        } else if (c.Kind == Kind::FreeLine) {
            for (int s = e.FirstSegment; s <= e.LastSegment; ++s)
                ShiftLine(fln(s), dx, dy, z);
        } else {
            const Box b = BoxOf(c, z);
            MoveBoxTo(c, b.l + dx, b.t + dy, z);
        }
    }
    page.Surface().update();
}

// Places each control anew from pointer plus offset instead of adding steps, so rounding does not
// build up during a long drag. The pointer must be in the same pixel coordinates that SetDiffs was
// given.
void SelectedObjects::MultiMoveFromLightObject(ActivePage& page, float x, float y) {
    const float z = Zoom();
    auto& fln = page.Surface().fln;
    for (auto& e : entries_) {
        const SurfaceControl& c = e.ctlObject;
        if (c.Page)
            continue;
        if (c.Kind == Kind::StraightLine && c.Line) {
            auto& l = c.Line->Values();
            l.X1 = (x + e.DiffX1) / z;
            l.X2 = (x + e.DiffX2) / z;
            l.Y1 = (y + e.DiffY1) / z;
            l.Y2 = (y + e.DiffY2) / z;
        } else if (c.Kind == Kind::FreeLine) {
            for (int s = e.FirstSegment; s <= e.LastSegment; ++s) {
                LineControl& segment = fln(s);
                // Offsets of free line segments come back as whole numbers, while those of
                // straight lines keep their fraction. A tag that does not hold four numbers throws
                // and ends the move at that segment.
                const std::vector<int> t = ReadSegmentTag(segment.Tag);
                auto& l = segment.Values();
                l.X1 = (x + t[0]) / z;
                l.Y1 = (y + t[1]) / z;
                l.X2 = (x + t[2]) / z;
                l.Y2 = (y + t[3]) / z;
            }
        } else {
            MoveBoxTo(c, x + e.DiffX1, y + e.DiffY1, z);
        }
    }
    page.Surface().update();
}

} // namespace reader
