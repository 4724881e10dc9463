#include "designer/elements/DataElements.h"

#include "designer/elements/KindSteps.h"
#include "designer/elements/TakeBackSteps.h"

#include "common/text/ValueRules.h"

namespace designer {
namespace {

// Show binds the control to the element's values and shows `v` on its face; `v` is what the values
// hold, or what an edit is about to give them.
template <class Control, class V, class E> void BindAndShow(Control& c, const V& v, E& e) {
    c.Bind(e.Values());
    ShowBox(c, v);
    c.ShowFace(v);
}

} // namespace

// --- Text box -------------------------------------------------------------------------------------

void Show(AXTextBox& c, const TextBoxValues& v, TextBox& e) {
    BindAndShow(c, v, e);
    c.SetFieldName(v.FieldName);
}

// Older pages give the field type as a choice code.
void Made(AXTextBox& c, const TextBoxValues& v, TextBox& e) {
    TextBoxValues shown = v;
    const char code = v.FieldType.empty() ? '\0' : v.FieldType[0];
    if (code == '0') {
        shown.FieldType = "L";
        shown.DecimalPlaces = 0;
        shown.MaxNumOfChars = v.MaxNumOfChars == 0 ? 250 : v.MaxNumOfChars;
    } else if (code == '1' || code == '2') {
        shown.FieldType = code == '1' ? "I" : "U";
        shown.DecimalPlaces = 0;
        shown.MaxNumOfChars = 0;
    }
    Keep(c, shown, e);
}

// --- Drop-down box --------------------------------------------------------------------------------

void Show(AXCombo& c, const DropDownBoxValues& v, DropDownBox& e) {
    BindAndShow(c, v, e);
    c.SetFieldName(v.FieldName);
}

void Made(AXCombo& c, const DropDownBoxValues& v, DropDownBox& e) {
    DropDownBoxValues shown = v;
    // Older pages give the field type as a choice code.
    const char code = v.FieldType.empty() ? '\0' : v.FieldType[0];
    if (code == '0' || code == '1')
        shown.FieldType = code == '0' ? "L" : "I";
    if (v.WhichValue == 1)
        shown.Style = 1; // hidden values go with select-only lists
    Keep(c, shown, e);
}

// --- Check box ------------------------------------------------------------------------------------

void Show(AXCheckBox& c, const CheckBoxValues& v, CheckBox& e) {
    BindAndShow(c, v, e);
    c.SetFieldName(v.FieldName);
}

// --- Audio-signature box --------------------------------------------------------------------------

// The recording itself is never edited here: it comes from the reader and is carried unchanged.
void Show(AudioSign& c, const AudioSignBoxValues& v, AudioSignBox& e) {
    BindAndShow(c, v, e);
}

// A control that stays loaded when its element goes keeps a copy of the values it showed.
TextBox::~TextBox() {
    LetGoOfControl(*this);
}
DropDownBox::~DropDownBox() {
    LetGoOfControl(*this);
}
CheckBox::~CheckBox() {
    LetGoOfControl(*this);
}
AudioSignBox::~AudioSignBox() {
    LetGoOfControl(*this);
}

// Each kind's element, with the kind's own steps above.
template class KindElement<TextBox, common::page::Kind::TextBox, AXTextBox>;
template class KindElement<DropDownBox, common::page::Kind::DropDownBox, AXCombo>;
template class KindElement<CheckBox, common::page::Kind::CheckBox, AXCheckBox>;
template class KindElement<AudioSignBox, common::page::Kind::AudioSignBox, AudioSign>;
// --- What each control holds that its element takes back -----------------------------------------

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

void TakeBack(CheckBox& e, const AXCheckBox& c) {
    auto& v = e.Values();
    TakePlace(v, c);
    TakeFieldName(v, c);
}

// --- The values a newly drawn element starts with ---------------------------------------------------

void Fresh(TextBoxValues& v, const DrawnDrag& d, const InsertionFacts& f) {
    FreshBox(v, DrawnRectangle(d));
    FreshFont(v);
    v.BorderStyle = 1;
    v.BackColor = kFieldYellow;
    v.Alignment = 0;
    v.Appearance = 0;
    v.TabIndex = f.nextTabOrder;
    v.PrintBorder = 0;
    v.FieldType = "L";
    v.TableName = f.defaultTable;
    v.FieldName = BuiltInName(common::page::Kind::TextBox, f.nextIndex);
    v.MaxNumOfChars = 50;
}

void Fresh(DropDownBoxValues& v, const DrawnDrag& d, const InsertionFacts& f) {
    FreshBox(v, DrawnRectangle(d));
    FreshFont(v);
    v.BackColor = kFieldYellow;
    v.Appearance = 0;
    v.TabIndex = f.nextTabOrder;
    v.Style = 0;
    v.PrintBorder = 1;
    v.FieldName = BuiltInName(common::page::Kind::DropDownBox, f.nextIndex);
    v.FieldType = "L";
    v.TableName = f.defaultTable;
}

void Fresh(CheckBoxValues& v, const DrawnDrag& d, const InsertionFacts& f) {
    FreshBox(v, DrawnRectangle(d));
    v.Appearance = 0;
    v.BackColor = kFieldYellow;
    v.TabIndex = f.nextTabOrder;
    v.FieldName = BuiltInName(common::page::Kind::CheckBox, f.nextIndex);
    v.TableName = f.defaultTable;
}

void Fresh(AudioSignBoxValues& v, const DrawnDrag& d, const InsertionFacts& f) {
    FreshBox(v, DrawnRectangle(d));
    FreshFont(v);
    v.BackColor = f.pageColour;
    v.TabIndex = f.nextTabOrder;
    v.Text = "Press to Sign -->";
    v.FieldName = BuiltInName(common::page::Kind::AudioSignBox, f.nextIndex);
}

} // namespace designer
