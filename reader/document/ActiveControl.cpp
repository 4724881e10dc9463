#include "reader/document/ActiveControl.h"

#include "reader/document/ActiveDocument.h"
#include "reader/document/ActivePage.h"
#include "reader/document/PageContext.h"
#include "reader/elements/Session.h"

#include <QLineEdit>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace reader {

namespace {


constexpr float kHitDistance = 2.0f;
constexpr int kNoTab = -1;

// An element of a collection at a position, or null when there is none.
template <class C> auto ElementAt(C& collection, int position) -> decltype(collection.Item(1).get()) {
    if (position < 1 || position > collection.Count())
        return nullptr;
    return collection.Item(position).get();
}

template <class W> int TabOrderOf(const SurfaceControl& control) {
    if (auto* w = qobject_cast<W*>(control.Widget.data()))
        return w->TabOrder();
    return kNoTab;
}

template <class W> int MandatoryOf(const SurfaceControl& control, int otherwise) {
    if (auto* w = qobject_cast<W*>(control.Widget.data()))
        return w->IsMandatory();
    return otherwise;
}

} // namespace

struct ActiveControl::Kind {
    common::page::Kind element;
    bool lastIsIndex; // the selection entry's last segment value is the index rather than 0
    bool takesFocus;
    bool shiftDeselects;
};

ActiveControl::~ActiveControl() {
    if (context_.HasSelection() && !context_.Selection().MultiSelectMode)
        context_.DiscardSelection();
}

float SegmentDistance(float x, float y, float x1, float y1, float x2, float y2) {
    const float dx = x2 - x1, dy = y2 - y1;
    auto distanceTo = [x, y](float px, float py) { return std::hypot(x - px, y - py); };
    if (dx == 0.0f && dy == 0.0f)
        return distanceTo(x1, y1);
    const float t = ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy);
    if (t < 0.0f)
        return distanceTo(x1, y1);
    if (t > 1.0f)
        return distanceTo(x2, y2);
    return distanceTo(x1 + t * dx, y1 + t * dy);
}

void ActiveControl::MakeCurrent(ActivePage& page, const Kind& kind, int index, const SurfaceControl& control,
                                int tabOrder) {
    const common::page::KindFacts& facts = common::page::Facts(kind.element);
    ControlType = std::string(facts.block);
    // A check box's record has always been named "Chk", with a capital; it stays so.
    ControlName = kind.element == common::page::Kind::CheckBox ? "Chk" : std::string(facts.array);
    CollectionIndex = page.PageControls().GetNewCollNum(kind.element, index);
    ControlObject = control;
    FirstIndex = LastIndex = index;

    if (!context_.Selection().IsAlreadyAdded(ControlObject)) {
        if (kind.element == common::page::Kind::TextBox && context_.Selection().Count() > 0) {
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
            try {
                if (ControlObject.Widget)
                    context_.Selection().SetDiffs(page, static_cast<float>(ControlObject.Widget->x()),
                                                  static_cast<float>(ControlObject.Widget->y()));
            } catch (const std::exception&) {
            }
            if (kind.takesFocus && ControlObject.Widget)
                ControlObject.Widget->setFocus();
        }
    } else if (kind.shiftDeselects && page.ShiftDown) {
        context_.Selection().Remove(ControlObject);
    }

    // A tab order at the top of the 16-bit range has no successor.
    if (tabOrder != kNoTab && tabOrder < 32767)
        page.SetControlByTab(tabOrder + 1);
    SyncStaging();
}

bool ActiveControl::BitmapTest(ActivePage& page, int index) {
    static const Kind kind{common::page::Kind::Bitmap, false, false, false};
    MakeCurrent(page, kind, index, WidgetOf(page.Surface().pic, index), kNoTab);
    return true;
}

bool ActiveControl::CheckBoxTest(ActivePage& page, int index) {
    static const Kind kind{common::page::Kind::CheckBox, false, true, true};
    const SurfaceControl control = WidgetOf(page.Surface().chk, index);
    IsMandatory = MandatoryOf<AXCheckBox>(control, IsMandatory);
    MakeCurrent(page, kind, index, control, TabOrderOf<AXCheckBox>(control));
    return true;
}

bool ActiveControl::DropDownBoxTest(ActivePage& page, int index) {
    static const Kind kind{common::page::Kind::DropDownBox, false, true, true};
    const SurfaceControl control = WidgetOf(page.Surface().cbo, index);
    IsMandatory = MandatoryOf<AXCombo>(control, IsMandatory);
    MakeCurrent(page, kind, index, control, TabOrderOf<AXCombo>(control));
    return true;
}

bool ActiveControl::AudioSignBoxTest(ActivePage& page, int index) {
    static const Kind kind{common::page::Kind::AudioSignBox, false, true, true};
    const SurfaceControl control = WidgetOf(page.Surface().sgn, index);
    IsMandatory = MandatoryOf<AudioSign>(control, IsMandatory);
    MakeCurrent(page, kind, index, control, TabOrderOf<AudioSign>(control));
    return true;
}

bool ActiveControl::GridBoxTest(ActivePage& page, int index, float, float) {
    static const Kind kind{common::page::Kind::GridBox, true, false, true};
    const SurfaceControl control = WidgetOf(page.Surface().grd, index);
    MakeCurrent(page, kind, index, control, TabOrderOf<AXGridBox>(control));
    return true;
}

bool ActiveControl::LabelBoxTest(ActivePage& page, int index) {
    static const Kind kind{common::page::Kind::LabelBox, false, false, true};
    MakeCurrent(page, kind, index, WidgetOf(page.Surface().lab, index), kNoTab);
    return true;
}

bool ActiveControl::PushButtonTest(ActivePage& page, int index) {
    static const Kind kind{common::page::Kind::PushButton, false, true, true};
    int tabOrder = kNoTab;
    const int position = page.PageControls().GetNewCollNum(kind.element, index);
    if (const PushButton* button = ElementAt(page.PageControls().PushButtons(), position)) {
        Formula = button->values.Formula;
        Purpose = button->values.Purpose;
        tabOrder = static_cast<int>(button->values.TabIndex);
    }
    MakeCurrent(page, kind, index, WidgetOf(page.Surface().cmd, index), tabOrder);
    return true;
}

bool ActiveControl::RichTextBoxTest(ActivePage& page, int index) {
    static const Kind kind{common::page::Kind::RichTextBox, false, false, false};
    const int position = page.PageControls().GetNewCollNum(kind.element, index);
    // A rich text box has no layer in the reader: it stands at layer 0.
    if (ElementAt(page.PageControls().RichTextBoxes(), position))
        LayerLevel = 0;
    MakeCurrent(page, kind, index, WidgetOf(page.Surface().rtb, index), kNoTab);
    return true;
}

bool ActiveControl::TextBoxTest(ActivePage& page, int index) {
    static const Kind kind{common::page::Kind::TextBox, true, true, true};
    const SurfaceControl control = WidgetOf(page.Surface().txt, index);
    IsMandatory = MandatoryOf<AXTextBox>(control, IsMandatory);
    MakeCurrent(page, kind, index, control, TabOrderOf<AXTextBox>(control));
    return true;
}

bool ActiveControl::ElementTest(ActivePage& page, common::page::Kind kind, int index, float x, float y) {
    using K = common::page::Kind;
    switch (kind) {
    case K::Bitmap:
        return BitmapTest(page, index);
    case K::AudioSignBox:
        return AudioSignBoxTest(page, index);
    case K::DropDownBox:
        return DropDownBoxTest(page, index);
    case K::TextBox:
        return TextBoxTest(page, index);
    case K::LabelBox:
        return LabelBoxTest(page, index);
    case K::PushButton:
        return PushButtonTest(page, index);
    case K::CheckBox:
        return CheckBoxTest(page, index);
    case K::RichTextBox:
        return RichTextBoxTest(page, index);
    case K::GridBox:
        return GridBoxTest(page, index, x, y);
    case K::ArtShape:
    case K::StraightLine:
    case K::FreeLine:
        return false;
    }
    return false;
}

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
        for (int segment = static_cast<int>(v.FirstSegment); segment <= v.LastSegment; ++segment) {
            if (!fln.IsLoaded(segment))
                continue; // a segment that is gone cannot be under the point
            const common::page::StraightLineValues& s = fln[segment]->Values();
            if (SegmentDistance(x, y, s.X1 * f, s.Y1 * f, s.X2 * f, s.Y2 * f) >= kHitDistance)
                continue;
            ControlType = "FreeLine";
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
    const float left = s.Left * f, top = s.Top * f;
    // Visibility does not matter: a hidden shape is still hit.
    if (x < left || x > left + s.Width * f || y < top || y > top + s.Height * f)
        return false;
    ControlObject = shape;
    return true;
}

bool ActiveControl::ArtShapeTest(ActivePage& page, float x, float y) {
    ArtShapes& shapes = page.PageControls().ArtShapes();
    auto& shp = page.Surface().shp;
    for (int position = shapes.Count(); position >= 1; --position) {
        const int index = shapes.Item(position)->vbIndex;
        if (!shp.IsLoaded(index))
            continue;
        if (!RectangleTest(SurfaceControl{common::page::Kind::ArtShape, index, nullptr, shp[index], nullptr, {}}, x,
                           y))
            continue;
        ControlType = "ArtShape";
        ControlName = shp.Name();
        CollectionIndex = position;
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
    QLineEdit* staging = context_.session().txtStaging;
    const std::optional<common::page::Kind> kind = common::page::KindOfArray(ControlName);
    if (!staging || (kind != common::page::Kind::TextBox && kind != common::page::Kind::DropDownBox))
        return;
    QString text;
    if (auto* box = qobject_cast<AXTextBox*>(ControlObject.Widget.data()))
        text = box->Text();
    else if (auto* combo = qobject_cast<AXCombo*>(ControlObject.Widget.data()))
        text = combo->Text();
    else
        return;
    staging->setText(text);
    staging->setProperty("Tag", QString::number(ControlObject.Index));
}

} // namespace reader
