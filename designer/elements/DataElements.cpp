#include "designer/elements/DataElements.h"

#include "designer/elements/KindSteps.h"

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
template class KindElement<TextBox, common::page::Kind::TextBox, AXTextBox, &frmDesign::txt>;
template class KindElement<DropDownBox, common::page::Kind::DropDownBox, AXCombo, &frmDesign::cbo>;
template class KindElement<CheckBox, common::page::Kind::CheckBox, AXCheckBox, &frmDesign::chk>;
template class KindElement<AudioSignBox, common::page::Kind::AudioSignBox, AudioSign, &frmDesign::sgn>;
} // namespace designer
