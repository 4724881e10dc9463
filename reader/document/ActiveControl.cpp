/*
 * Keeps the record of the page's current element in step with the selection set it shares through
 * the context. Kinds that have a window come in by index through ElementTest, which reads what the
 * element's control and values tell, then MakeCurrent, which fills the record, selects, moves the
 * focus and passes on the tab order. Lines and shapes are found by point: their tests walk a
 * collection from its end, compare zoomed geometry with the point and hand a hit to SelectHit. In
 * both paths the page's ShiftDown decides whether a newly selected element replaces the selection
 * or joins it. SyncStaging runs last, because it reads the finished record.
 */
#include "reader/document/ActiveControl.h"

#include "reader/document/ActiveDocument.h"
#include "reader/document/ActivePage.h"
#include "reader/document/PageContext.h"
#include "reader/elements/KindTraits.h"
#include "reader/elements/Session.h"

#include <QLineEdit>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace reader {

namespace {


// Measured on the shown page and not scaled with the zoom, so a line is equally easy to hit at any
// size. The tests use >=, so a point exactly 2 away misses.
constexpr float kHitDistance = 2.0f;
// Stands for no tab order; MakeCurrent then leaves the page's tab place alone.
constexpr int kNoTab = -1;

// The windowed member of an array at an index; an empty reference for a windowless array.
template <class Array> SurfaceControl WindowedOf(const Array& family, int index) {
    // Decided at compile time by what the array yields, so WidgetOf is never instantiated for an
    // array whose members are not widgets.
    if constexpr (std::is_convertible_v<decltype(family[index]), QWidget*>)
        return WidgetOf(family, index);
    else
        return {};
}

} // namespace

// A multiple selection outlives the record; any other is discarded with it. The context is held by
// reference and must still exist here.
ActiveControl::~ActiveControl() {
    if (context_.HasSelection() && !context_.Selection().MultiSelectMode)
        context_.DiscardSelection();
}

float SegmentDistance(float x, float y, float x1, float y1, float x2, float y2) {
    const float dx = x2 - x1, dy = y2 - y1;
    auto distanceTo = [x, y](float px, float py) { return std::hypot(x - px, y - py); };
    // A segment of no length would make the division below 0 by 0; it is treated as a point.
    if (dx == 0.0f && dy == 0.0f)
        return distanceTo(x1, y1);
    // The place of the perpendicular's foot along the segment, 0 at its start and 1 at its end;
    // beyond either, the nearer end counts. For the segment (0,0)-(10,0), the point (3,4) gives t
    // = 0.3 and distance 4, while (13,4) gives t = 1.3 and the distance to (10,0), which is 5.
    const float t = ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy);
    if (t < 0.0f)
        return distanceTo(x1, y1);
    if (t > 1.0f)
        return distanceTo(x2, y2);
    return distanceTo(x1 + t * dx, y1 + t * dy);
}

void ActiveControl::MakeCurrent(ActivePage& page, const KindTraits& kind, int index,
                                const SurfaceControl& control, int tabOrder) {
    const common::page::KindFacts& facts = common::page::Facts(kind.kind);
    ControlType = std::string(facts.block);
    // A check box's record has always been named "Chk", with a capital; it stays so.
    ControlName = kind.kind == common::page::Kind::CheckBox ? "Chk" : std::string(facts.array);
    NamedKind = kind.kind;
    // The control's index and the element's place in its collection are different numbers; the
    // record keeps the place here and the index in FirstIndex and LastIndex.
    CollectionIndex = page.PageControls().GetNewCollNum(kind.kind, index);
    ControlObject = control;
    FirstIndex = LastIndex = index;

    if (!context_.Selection().IsAlreadyAdded(ControlObject)) {
        // Must come before DiscardSelection, since it reads the first member of the old selection,
        // counted from 1.
        if (kind.kind == common::page::Kind::TextBox && context_.Selection().Count() > 0) {
            // Names the control that was selected before this press.
            const SurfaceControl& before = context_.Selection().Item(1).ctlObject;
            page.Document().WriteSysLog(LoggedName(before) + "-" + std::to_string(before.Index));
        }
        if (!page.ShiftDown)
            context_.DiscardSelection();
        if (!ControlObject.IsEmpty()) {
            // A failed step leaves the element unselected or without offsets; the press goes on.
            try {
                context_.Selection().Add(CollectionIndex, ControlObject, index, kind.lastIsIndex ? index : 0);
            } catch (const std::exception&) {
            }
            // Tried apart from Add, so that a failed Add still lets the offsets be set and the
            // focus move.
            try {
                if (ControlObject.Widget)
                    context_.Selection().SetDiffs(page, static_cast<float>(ControlObject.Widget->x()),
                                                  static_cast<float>(ControlObject.Widget->y()));
            } catch (const std::exception&) {
            }
            // The record already names this element when the focus moves, so a focus handler that
            // reads it finds the new control and not the one before.
            if (kind.takesFocus && ControlObject.Widget)
                ControlObject.Widget->setFocus();
        }
    } else if (kind.shiftDeselects && page.ShiftDown) {
        // The element leaves the selection but remains the current element of the record.
        context_.Selection().Remove(ControlObject);
    }

    // A tab order at the top of the 16-bit range has no successor.
    if (tabOrder != kNoTab && tabOrder < 32767)
        page.SetControlByTab(tabOrder + 1);
    SyncStaging();
}

// Returns false for a windowless kind before anything in the record changes. The point is not
// used: the caller already knows the index.
bool ActiveControl::ElementTest(ActivePage& page, common::page::Kind kind, int index, float, float) {
    const KindTraits& traits = Traits(kind);
    if (!traits.windowed)
        return false;
    const SurfaceControl control =
        page.Surface().WithArray(kind, [index](const auto& family) { return WindowedOf(family, index); });
    int tabOrder = kNoTab;
    page.PageControls().WithCollection(kind, [&](auto& collection) {
        using C = std::decay_t<decltype(collection)>;
        // The traits are compile-time constants of the collection's kind, so each kind compiles
        // just the reads its element and control classes offer.
        constexpr const KindTraits& facts = Traits(kKindOfCollection<C>);
        if constexpr (facts.recordsMandatory || facts.tabOrder == TabOrderFrom::Control) {
            using E = typename C::Ptr::element_type;
            using W = std::remove_pointer_t<decltype(E::vbControl)>;
            // Null when there is no widget or it is of another class; a kind that takes its tab
            // order from the control then has none.
            auto* w = qobject_cast<W*>(control.Widget.data());
            if constexpr (facts.recordsMandatory)
                if (w)
                    IsMandatory = w->IsMandatory();
            if constexpr (facts.tabOrder == TabOrderFrom::Control)
                tabOrder = w ? w->TabOrder() : kNoTab;
        }
        // What the element's values give the record: a push button's command list and tab place, a
        // rich text box's layer, which it has none of in the reader.
        if constexpr (facts.tabOrder == TabOrderFrom::Values || facts.layerZero) {
            const int position = page.PageControls().GetNewCollNum(kind, index);
            // Collection places count from 1. This return leaves only the lambda: MakeCurrent
            // below still runs.
            if (position < 1 || position > collection.Count())
                return;
            const auto& values = collection.Item(position)->values;
            // Holds for kinds whose values have both members; for the rest the record's Formula
            // and Purpose stay as they were.
            if constexpr (requires { values.Formula, values.Purpose; }) {
                Formula = values.Formula;
                Purpose = values.Purpose;
            }
            if constexpr (facts.tabOrder == TabOrderFrom::Values)
                tabOrder = static_cast<int>(values.TabIndex);
            if constexpr (facts.layerZero)
                LayerLevel = 0;
        }
    });
    MakeCurrent(page, traits, index, control, tabOrder);
    return true;
}

// Shared end of the three point tests. The index range is recorded even when the element is
// already selected; unlike MakeCurrent, nothing here touches focus or tab order.
void ActiveControl::SelectHit(ActivePage& page, int position, const SurfaceControl& control, int first,
                              int last, float x, float y) {
    FirstIndex = first;
    LastIndex = last;
    // An element already selected stays as it is, with or without Shift.
    if (context_.Selection().IsAlreadyAdded(control))
        return;
    if (!page.ShiftDown)
        context_.DiscardSelection();
    try {
        context_.Selection().Add(position, control, first, last);
    } catch (const std::exception&) {
    }
    try {
        // The offsets are taken from the pressed point, where MakeCurrent takes them from the
        // widget's corner.
        context_.Selection().SetDiffs(page, x, y);
    } catch (const std::exception&) {
    }
}

// Lines and shapes keep their geometry at 100 %; the point is on the shown page.
bool ActiveControl::FreeLineTest(ActivePage& page, float x, float y) {
    const float f = context_.session().SizeFactor;
    FreeLines& lines = page.PageControls().FreeLines();
    auto& fln = page.Surface().fln;
    for (int position = lines.Count(); position >= 1; --position) {
        const auto& line = lines.Item(position);
        const common::page::FreeLineValues& v = line->values;
        // A free line is a run of segments in the surface's line array, from FirstSegment to
        // LastSegment inclusive; touching one of them hits the whole line.
        for (int segment = static_cast<int>(v.FirstSegment); segment <= v.LastSegment; ++segment) {
            if (!fln.IsLoaded(segment))
                continue; // a segment that is gone cannot be under the point
            const common::page::StraightLineValues& s = fln[segment]->Values();
            // With a SizeFactor of 1.5, an end stored at X1 = 100 is compared at 150, in the same
            // measure as the point.
            if (SegmentDistance(x, y, s.X1 * f, s.Y1 * f, s.X2 * f, s.Y2 * f) >= kHitDistance)
                continue;
            ControlType = "FreeLine";
            // The record refers to the whole line by its collection place, while SelectHit below
            // gets the touched segment's control along with the line's first and last segment.
            ControlObject = SurfaceControl{common::page::Kind::FreeLine, position, nullptr, nullptr, nullptr, line};
            CollectionIndex = position;
            LayerLevel = static_cast<int>(v.LayerLevel);
            Color = v.Color;
            SelectHit(page, position,
                      SurfaceControl{common::page::Kind::FreeLine, segment, nullptr, nullptr, fln[segment], {}},
                      static_cast<int>(v.FirstSegment), static_cast<int>(v.LastSegment), x, y);
            return true;
        }
    }
    return false;
}

bool ActiveControl::RectangleTest(const SurfaceControl& shape, float x, float y) {
    const float f = context_.session().SizeFactor;
    const common::page::ArtShapeValues& s = shape.Shape->Values();
    // With Left 10, Width 20 and a factor of 2, x hits from 20 to 60.
    const float left = s.Left * f, top = s.Top * f;
    // Visibility does not matter: a hidden shape is still hit.
    if (x < left || x > left + s.Width * f || y < top || y > top + s.Height * f)
        return false;
    // ArtShapeTest relies on this assignment: it passes ControlObject on to SelectHit. A miss
    // leaves the previous element in place.
    ControlObject = shape;
    return true;
}

bool ActiveControl::ArtShapeTest(ActivePage& page, float x, float y) {
    ArtShapes& shapes = page.PageControls().ArtShapes();
    auto& shp = page.Surface().shp;
    for (int position = shapes.Count(); position >= 1; --position) {
        const int index = shapes.Item(position)->vbIndex;
        // Checked before the array is indexed, as an element may have no loaded control; such a
        // shape is passed over.
        if (!shp.IsLoaded(index))
            continue;
        if (!RectangleTest(SurfaceControl{common::page::Kind::ArtShape, index, nullptr, shp[index], nullptr, {}}, x,
                           y))
            continue;
        ControlType = "ArtShape";
        ControlName = shp.Name();
        NamedKind = common::page::Kind::ArtShape;
        CollectionIndex = position;
        // A shape is a single control, so there is no range and the last index is 0.
        SelectHit(page, position, ControlObject, index, 0, x, y);
        SyncStaging();
        return true;
    }
    return false;
}

bool ActiveControl::StraightLineTest(ActivePage& page, float x, float y) {
    const float f = context_.session().SizeFactor;
    StraightLines& lines = page.PageControls().StraightLines();
    auto& lin = page.Surface().lin;
    for (int position = lines.Count(); position >= 1; --position) {
        const auto& line = lines.Item(position);
        if (!lin.IsLoaded(line->vbIndex))
            continue;
        LineControl* l = lin[line->vbIndex];
        // The geometry comes from the control on the surface, but the layer recorded below comes
        // from the collection's element.
        const common::page::StraightLineValues& v = l->Values();
        if (SegmentDistance(x, y, v.X1 * f, v.Y1 * f, v.X2 * f, v.Y2 * f) >= kHitDistance)
            continue;
        ControlObject = SurfaceControl{common::page::Kind::StraightLine, line->vbIndex, nullptr, nullptr, l, {}};
        ControlType = "StraightLine";
        CollectionIndex = position;
        LayerLevel = static_cast<int>(line->values.LayerLevel);
        SelectHit(page, position, ControlObject, line->vbIndex, 0, x, y);
        SyncStaging();
        return true;
    }
    return false;
}

// Mirrors a text or drop-down field into the keypad's staging box; a record whose name and control
// disagree (a line still named "txt") leaves the box as it was.
void ActiveControl::SyncStaging() {
    // The staging box may be absent, in which case there is nothing to mirror into.
    QLineEdit* staging = context_.session().txtStaging;
    if (!staging ||
        (NamedKind != common::page::Kind::TextBox && NamedKind != common::page::Kind::DropDownBox))
        return;
    QString text;
    if (auto* box = qobject_cast<AXTextBox*>(ControlObject.Widget.data()))
        text = box->Text();
    else if (auto* combo = qobject_cast<AXCombo*>(ControlObject.Widget.data()))
        text = combo->Text();
    else
        return;
    staging->setText(text);
    // The Tag keeps the control index of the field whose text the box now shows.
    staging->setProperty("Tag", QString::number(ControlObject.Index));
}

} // namespace reader
