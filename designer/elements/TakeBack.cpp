// Taking back into an element's values what its control holds of its own.
#include "designer/elements/TakeBack.h"

#include "designer/elements/frmDesign.h"

#include "common/ValueRules.h"

#include <optional>

namespace designer {
namespace {

template <class V, class Control> void TakePlace(V& v, const Control& c) {
    v.Left = c.Left();
    v.Top = c.Top();
    v.Width = c.Width();
    v.Height = c.Height();
}

// A face label keeps its font size rounded to four places.
template <class V, class Control> void TakeFontSize(V& v, const Control& c) {
    v.FontSize = static_cast<float>(c.FontSize());
}

// A data field's name obeys the field-name rule, which its control applies (and explains) when it
// shows a name; an edit's new name comes to the values unchanged and takes the rule here.
template <class V, class Control> void TakeFieldName(V& v, const Control& c) {
    const auto& named = c.LastNaming();
    v.FieldName = v.FieldName == named.given || v.FieldName == named.cleaned
                      ? named.cleaned
                      : CleanedFieldName(v.FieldName, false);
}

// A text or drop-down field: its place, the font size its face rounds, and its name.
template <class V, class Control> void TakeTypedField(V& v, const Control& c) {
    TakePlace(v, c);
    TakeFontSize(v, c);
    TakeFieldName(v, c);
}

// The element of a collection that control `index` shows.
template <class E, class C> void TakeBackAt(ControlCollection<E, C>& coll, int index) {
    for (E& e : coll)
        if (e.vbIndex() == index) {
            if (const C* c = coll.Controls().Find(index))
                TakeBack(e, *c);
            return;
        }
}

// A free line's segments show its strokes, which the canvas moves and colours directly.
void TakeBackAt(FreeLines&, int) {}

} // namespace

void TakeBack(Bitmap& e, const ImageControl& c) {
    TakePlace(e.Values(), c);
}

// A signature box keeps its field name as given; its mandatory flag is stored as -1 or 0.
void TakeBack(AudioSignBox& e, const AudioSign& c) {
    auto& v = e.Values();
    TakePlace(v, c);
    TakeFontSize(v, c);
    v.IsMandatory = v.IsMandatory != 0 ? -1 : 0;
}

// A drop-down box stores its default item as the whole number it stands for.
void TakeBack(DropDownBox& e, const AXCombo& c) {
    auto& v = e.Values();
    TakeTypedField(v, c);
    v.SelectValue = std::to_string(common::RoundedInt16(v.SelectValue));
}

void TakeBack(TextBox& e, const AXTextBox& c) {
    TakeTypedField(e.Values(), c);
}

// A label's face keeps its width's magnitude and its font size to four places.
void TakeBack(LabelBox& e, const AXLabel& c) {
    auto& v = e.Values();
    TakePlace(v, c);
    TakeFontSize(v, c);
}

void TakeBack(PushButton& e, const AXButton& c) {
    TakePlace(e.Values(), c);
}

void TakeBack(CheckBox& e, const AXCheckBox& c) {
    auto& v = e.Values();
    TakePlace(v, c);
    TakeFieldName(v, c);
}

// The box is an editor: its text is what a person typed or a file gave. Its appearance is its own,
// whatever the page gave.
void TakeBack(RichTextBox& e, const RichTextControl& c) {
    auto& v = e.Values();
    TakePlace(v, c);
    v.Appearance = c.Appearance;
    v.PlainText = c.Text();
    v.TextRTF = c.TextRTF();
}

// A grid's cells write their lists into its values as they change.
void TakeBack(GridBox& e, const AXGridBox& c) {
    TakePlace(e.Values(), c);
}

// A shape's and a line's place are their values, which the canvas moves directly.
void TakeBack(ArtShape&, const ShapeControl&) {}

void TakeBack(StraightLine&, const LineControl&) {}

void TakeBack(PageControls& pc, const CanvasControl& control) {
    if (const std::optional<common::page::Kind> kind = control.KindShown())
        TakeBack(pc, *kind, control.Index);
}

void TakeBack(PageControls& pc, common::page::Kind kind, int index) {
    pc.WithCollection(kind, [&](auto& coll) { TakeBackAt(coll, index); });
}

} // namespace designer
