#include "designer/elements/DataElements.h"

#include "designer/elements/KindSteps.h"

#include "common/ValueRules.h"

namespace designer {

// --- Text box -------------------------------------------------------------------------------------

void Show(AXTextBox& c, const TextBoxValues& v, TextBox&) {
    c.IsRepeatingField = v.IsRepeatingField;
    c.CanStretch = v.CanStretch;
    c.ConcealChar = v.ConcealChar;
    c.RowNumber = v.RowNumber;
    c.FieldType = v.FieldType;
    c.DecimalPlaces = v.DecimalPlaces;
    c.MaxNumOfChars = v.MaxNumOfChars;
    c.TableName = v.TableName;
    ShowBox(c, v);
    c.SetAlignment(v.Alignment);
    c.SetAppearance(v.Appearance);
    c.SetBackColor(v.BackColor);
    c.SetBorderStyle(v.BorderStyle);
    c.SetForeColor(v.FontColor);
    ShowFont(c, v);
    c.PrintBorder = v.PrintBorder;
    c.SetText(v.Text);
    c.TipText = v.TipText;
    c.IsVisible = v.IsVisible;
    c.TabOrder = v.TabIndex;
    c.IsMandatory = v.IsMandatory;
    c.IsReadOnly = v.IsReadOnly;
    c.SetFieldName(v.FieldName);
    c.Sec508Refs = v.Sec508Refs;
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

void Show(AXCombo& c, const DropDownBoxValues& v, DropDownBox&) {
    c.IsRepeatingField = v.IsRepeatingField;
    c.RowNumber = v.RowNumber;
    c.TableName = v.TableName;
    c.SetFieldName(v.FieldName);
    c.FieldType = v.FieldType;
    c.DecimalPlaces = v.DecimalPlaces;
    c.WhichValue = v.WhichValue;
    c.SetText(v.Text);
    c.List = v.List;
    ShowBox(c, v);
    c.SetBackColor(v.BackColor);
    c.SetAppearance(v.Appearance);
    ShowFont(c, v);
    c.SetForeColor(v.FontColor);
    c.PressButton = v.PressButton;
    c.Sec508Refs = v.Sec508Refs;
    c.Style = v.Style;
    c.SelectValue = common::RoundedInt16(v.SelectValue);
    c.TipText = v.TipText;
    c.TabOrder = v.TabIndex;
    c.IsVisible = v.IsVisible;
    c.IsMandatory = v.IsMandatory;
    c.PrintBorder = v.PrintBorder;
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

void Show(AXCheckBox& c, const CheckBoxValues& v, CheckBox&) {
    c.IsRepeatingField = v.IsRepeatingField;
    c.IsVisible = v.IsVisible;
    c.TableName = v.TableName;
    c.RowNumber = v.RowNumber;
    ShowBox(c, v);
    c.SetBackColor(v.BackColor);
    c.SetValue(std::to_string(v.Value));
    c.SetAppearance(v.Appearance);
    c.TabOrder = v.TabIndex;
    c.IsMandatory = v.IsMandatory;
    c.SetFieldName(v.FieldName);
    c.OptionGroup = v.OptionGroup;
    c.Sec508Refs = v.Sec508Refs;
}

// --- Audio-signature box --------------------------------------------------------------------------

// The recording itself is never edited here: it comes from the reader and is carried unchanged.
void Show(AudioSign& c, const AudioSignBoxValues& v, AudioSignBox&) {
    c.LockFields = std::to_string(v.LockFields);
    c.FieldName = v.FieldName;
    c.AudioSignature = v.AudioSignature;
    c.MessageToBeRead = v.MessageToBeRead;
    c.IsSaved = v.IsSaved != 0;
    c.IsSigned = v.IsSigned != 0;
    c.IsVisible = v.IsVisible;
    ShowBox(c, v);
    c.BackColor = v.BackColor;
    ShowFont(c, v);
    c.Sec508Refs = v.Sec508Refs;
    c.SetText(v.Text);
    c.TabOrder = v.TabIndex;
    c.WhichReturn = v.WhichReturn;
    c.SetIsMandatory(v.IsMandatory);
}

// Each kind's element, with the kind's own steps above.
template class KindElement<TextBox, common::page::Kind::TextBox, AXTextBox, &frmDesign::txt>;
template class KindElement<DropDownBox, common::page::Kind::DropDownBox, AXCombo, &frmDesign::cbo>;
template class KindElement<CheckBox, common::page::Kind::CheckBox, AXCheckBox, &frmDesign::chk>;
template class KindElement<AudioSignBox, common::page::Kind::AudioSignBox, AudioSign, &frmDesign::sgn>;
} // namespace designer
