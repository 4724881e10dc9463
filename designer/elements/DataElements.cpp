#include "designer/elements/DataElements.h"

#include "designer/elements/ElementValues.h"
#include "designer/elements/frmDesign.h"

#include "common/TagText.h"
#include "common/ValueRules.h"
#include "designer/elements/ControlSettings.h"

namespace designer {
namespace {

using common::FirstCharInt16;
using common::StrictBoolean;
using common::StrictInt16;
using common::StrictInt32;

int Flag(const std::string& v) {
    return StrictBoolean(v) ? -1 : 0;
}

} // namespace

// --- Text box -------------------------------------------------------------------------------------

ControlArray<AXTextBox>& TextBoxes::Array() const {
    return host_.Surface().txt();
}

TextBox* TextBoxes::Add(int iArray, const TextBoxValues& v, const std::string& sKey) {
    return AddControl(iArray, sKey, [&](AXTextBox& c, TextBox&) {
        c.IsRepeatingField = v.IsRepeatingField;
        c.CanStretch = v.CanStretch;
        c.ConcealChar = v.ConcealChar;
        c.RowNumber = v.RowNumber;
        const char code = v.FieldType.empty() ? '\0' : v.FieldType[0];
        if (code == '0') {
            c.FieldType = "L";
            c.DecimalPlaces = 0;
            c.MaxNumOfChars = v.MaxNumOfChars == 0 ? 250 : v.MaxNumOfChars;
        } else if (code == '1' || code == '2') {
            c.FieldType = code == '1' ? "I" : "U";
            c.DecimalPlaces = 0;
            c.MaxNumOfChars = 0;
        } else {
            c.FieldType = v.FieldType;
            c.DecimalPlaces = v.DecimalPlaces;
            c.MaxNumOfChars = v.MaxNumOfChars;
        }
        c.TableName = v.TableName;
        c.SetLeft(v.Left);
        c.SetTop(v.Top);
        c.SetWidth(v.Width);
        c.SetHeight(v.Height);
        c.SetAlignment(v.Alignment);
        c.SetAppearance(v.Appearance);
        c.SetBackColor(v.BackColor);
        c.SetBorderStyle(v.BorderStyle);
        c.SetForeColor(v.FontColor);
        c.SetFontName(v.FontName);
        c.SetFontSize(v.FontSize);
        c.SetFontBold(v.FontBold);
        c.SetFontItalic(v.FontItalic);
        c.SetFontStrikethrough(v.FontStrikethrough);
        c.SetFontUnderline(v.FontUnderline);
        c.PrintBorder = v.PrintBorder;
        c.SetText(v.Text);
        c.TipText = v.TipText;
        c.IsVisible = v.IsVisible;
        c.TabOrder = v.TabIndex;
        c.IsMandatory = v.IsMandatory;
        c.IsReadOnly = v.IsReadOnly;
        c.SetFieldName(v.FieldName);
        c.Sec508Refs = v.Sec508Refs;
    });
}

void TextBox::MakePropWindow() {
    ShowRows(ValuesOf(*this, host_.Surface().txt()(vbIndex())));
}

void TextBox::MakePropSetting(int intIndex, const std::string& n, const std::string& v) {
    Step([&] {
        if (common::RefuseReservedValue(v))
            return;
        AXTextBox& c = host_.Surface().txt()(intIndex);
        if (!Blank(v)) {
            Step([&] {
                if (SetFontSetting(c, n, v) || SetPlaceSetting(c, n, v))
                    return;
                if (n == "Appearance")
                    c.SetAppearance(FirstCharInt16(v));
                else if (n == "CanStretch")
                    c.CanStretch = Flag(v);
                else if (n == "BackColor")
                    c.SetBackColor(StrictInt32(v));
                else if (n == "Alignment")
                    c.SetAlignment(FirstCharInt16(v));
                else if (n == "BorderStyle")
                    c.SetBorderStyle(FirstCharInt16(v));
                else if (n == "FontColor")
                    c.SetForeColor(StrictInt32(v));
                else if (n == "IsMandatory")
                    c.IsMandatory = Flag(v);
                else if (n == "IsReadOnly")
                    c.IsReadOnly = Flag(v);
                else if (n == "IsVisible")
                    c.IsVisible = StrictBoolean(v);
                else if (n == "TabIndex")
                    c.TabOrder = StrictInt16(v);
                else if (n == "FieldType")
                    c.FieldType = v.substr(0, 1);
                else if (n == "IsRepeatingField")
                    c.IsRepeatingField = Flag(v);
                else if (n == "PrintBorder")
                    c.PrintBorder = Flag(v);
                else if (n == "RowNumber")
                    c.RowNumber = StrictInt16(v);
                else if (n == "Sec508Refs")
                    c.Sec508Refs = v;
                else if (n == "DecimalPlaces")
                    c.DecimalPlaces = StrictInt16(v);
                else if (n == "MaxNumOfChars")
                    c.MaxNumOfChars = StrictInt16(v);
            });
        }
        if (n == "TableName")
            c.TableName = v;
        else if (n == "FieldName")
            c.SetFieldName(v);
        else if (n == "Text")
            c.SetText(v);
        else if (n == "TipText")
            c.TipText = v;
        else if (n == "ConcealChar")
            c.ConcealChar = v;
    });
    host_.TakeSnapshot();
}

// --- Drop-down box --------------------------------------------------------------------------------

ControlArray<AXCombo>& DropDownBoxes::Array() const {
    return host_.Surface().cbo();
}

DropDownBox* DropDownBoxes::Add(int iArray, const DropDownBoxValues& v, const std::string& sKey) {
    return AddControl(iArray, sKey, [&](AXCombo& c, DropDownBox&) {
        c.IsRepeatingField = v.IsRepeatingField;
        c.RowNumber = v.RowNumber;
        c.TableName = v.TableName;
        c.SetFieldName(v.FieldName);
        const char code = v.FieldType.empty() ? '\0' : v.FieldType[0];
        c.FieldType = code == '0' ? "L" : code == '1' ? "I" : v.FieldType;
        c.DecimalPlaces = v.DecimalPlaces;
        c.WhichValue = v.WhichValue;
        c.SetText(v.Text);
        c.List = v.List;
        c.SetLeft(v.Left);
        c.SetTop(v.Top);
        c.SetHeight(v.Height);
        c.SetWidth(v.Width);
        c.SetBackColor(v.BackColor);
        c.SetAppearance(v.Appearance);
        c.SetFontName(v.FontName);
        c.SetFontSize(v.FontSize);
        c.SetFontBold(v.FontBold);
        c.SetFontItalic(v.FontItalic);
        c.SetFontStrikethrough(v.FontStrikethrough);
        c.SetFontUnderline(v.FontUnderline);
        c.SetForeColor(v.FontColor);
        c.PressButton = v.PressButton;
        c.Sec508Refs = v.Sec508Refs;
        c.Style = v.Style;
        if (c.WhichValue == 1)
            c.Style = 1; // hidden values go with select-only lists
        c.SelectValue = common::RoundedInt16(v.SelectValue);
        c.TipText = v.TipText;
        c.TabOrder = v.TabIndex;
        c.IsVisible = v.IsVisible;
        c.IsMandatory = v.IsMandatory;
        c.PrintBorder = v.PrintBorder;
    });
}

void DropDownBox::MakePropWindow() {
    ShowRows(ValuesOf(*this, host_.Surface().cbo()(vbIndex())));
}

void DropDownBox::MakePropSetting(int intIndex, const std::string& n, const std::string& v) {
    Step([&] {
        if (common::RefuseReservedValue(v))
            return;
        AXCombo& c = host_.Surface().cbo()(intIndex);
        if (!Blank(v)) {
            Step([&] {
                if (SetFontSetting(c, n, v) || SetPlaceSetting(c, n, v))
                    return;
                if (n == "BackColor")
                    c.SetBackColor(StrictInt32(v));
                else if (n == "FontColor")
                    c.SetForeColor(StrictInt32(v));
                else if (n == "Appearance")
                    c.SetAppearance(FirstCharInt16(v));
                else if (n == "Style")
                    c.Style = FirstCharInt16(v);
                else if (n == "WhichValue")
                    c.WhichValue = FirstCharInt16(v);
                // The default item's value is a whole number of any length, never only its first digit.
                else if (n == "SelectValue")
                    c.SelectValue = StrictInt16(v);
                else if (n == "IsVisible")
                    c.IsVisible = StrictBoolean(v);
                else if (n == "IsMandatory")
                    c.IsMandatory = Flag(v);
                else if (n == "IsRepeatingField")
                    c.IsRepeatingField = Flag(v);
                else if (n == "PrintBorder")
                    c.PrintBorder = Flag(v);
                else if (n == "TabIndex")
                    c.TabOrder = StrictInt16(v);
                else if (n == "RowNumber")
                    c.RowNumber = StrictInt16(v);
                else if (n == "DecimalPlaces")
                    c.DecimalPlaces = StrictInt16(v);
                else if (n == "FieldType")
                    c.FieldType = v.substr(0, 1);
            });
        }
        if (n == "PressButton")
            c.PressButton = v;
        else if (n == "Sec508Refs")
            c.Sec508Refs = v;
        else if (n == "TableName")
            c.TableName = v;
        else if (n == "TipText")
            c.TipText = v;
        else if (n == "FieldName")
            c.SetFieldName(v);
        else if (n == "Text")
            c.SetText(v);
        else if (n == "List")
            c.List = v;
    });
    host_.TakeSnapshot();
}

// --- Check box ------------------------------------------------------------------------------------

ControlArray<AXCheckBox>& CheckBoxes::Array() const {
    return host_.Surface().chk();
}

CheckBox* CheckBoxes::Add(int iArray, const CheckBoxValues& v, const std::string& sKey) {
    return AddControl(iArray, sKey, [&](AXCheckBox& c, CheckBox&) {
        c.IsRepeatingField = v.IsRepeatingField;
        c.IsVisible = v.IsVisible;
        c.TableName = v.TableName;
        c.RowNumber = v.RowNumber;
        c.SetLeft(v.Left);
        c.SetTop(v.Top);
        c.SetWidth(v.Width);
        c.SetHeight(v.Height);
        c.SetBackColor(v.BackColor);
        c.SetValue(std::to_string(v.Value));
        c.SetAppearance(v.Appearance);
        c.TabOrder = v.TabIndex;
        c.IsMandatory = v.IsMandatory;
        c.SetFieldName(v.FieldName);
        c.OptionGroup = v.OptionGroup;
        c.Sec508Refs = v.Sec508Refs;
    });
}

void CheckBox::MakePropWindow() {
    ShowRows(ValuesOf(*this, host_.Surface().chk()(vbIndex())));
}

void CheckBox::MakePropSetting(int intIndex, const std::string& n, const std::string& v) {
    Step([&] {
        if (common::RefuseReservedValue(v))
            return;
        AXCheckBox& c = host_.Surface().chk()(intIndex);
        if (!Blank(v)) {
            Step([&] {
                if (SetPlaceSetting(c, n, v))
                    return;
                if (n == "Appearance")
                    c.SetAppearance(FirstCharInt16(v));
                else if (n == "BackColor")
                    c.SetBackColor(StrictInt32(v));
                else if (n == "IsVisible")
                    c.IsVisible = StrictBoolean(v);
                else if (n == "IsMandatory")
                    c.IsMandatory = Flag(v);
                else if (n == "IsRepeatingField")
                    c.IsRepeatingField = Flag(v);
                else if (n == "Value")
                    c.SetValue(std::to_string(Flag(v)));
                else if (n == "TabIndex")
                    c.TabOrder = StrictInt16(v);
                else if (n == "RowNumber")
                    c.RowNumber = StrictInt16(v);
            });
        }
        if (n == "FieldName")
            c.SetFieldName(v);
        else if (n == "TableName")
            c.TableName = v;
        else if (n == "OptionGroup")
            c.OptionGroup = v;
        else if (n == "Sec508Refs")
            c.Sec508Refs = v;
    });
    host_.TakeSnapshot();
}

// --- Audio-signature box --------------------------------------------------------------------------

ControlArray<AudioSign>& AudioSignBoxes::Array() const {
    return host_.Surface().sgn();
}

AudioSignBox* AudioSignBoxes::Add(int iArray, const AudioSignBoxValues& v, const std::string& sKey) {
    return AddControl(iArray, sKey, [&](AudioSign& c, AudioSignBox&) {
        c.LockFields = std::to_string(v.LockFields);
        c.FieldName = v.FieldName;
        c.AudioSignature = v.AudioSignature;
        c.MessageToBeRead = v.MessageToBeRead;
        c.IsSaved = v.IsSaved != 0;
        c.IsSigned = v.IsSigned != 0;
        c.IsVisible = v.IsVisible;
        c.SetLeft(v.Left);
        c.SetTop(v.Top);
        c.SetHeight(v.Height);
        c.SetWidth(v.Width);
        c.BackColor = v.BackColor;
        c.SetFontName(v.FontName);
        c.SetFontSize(v.FontSize);
        c.SetFontBold(v.FontBold);
        c.SetFontItalic(v.FontItalic);
        c.SetFontStrikethrough(v.FontStrikethrough);
        c.SetFontUnderline(v.FontUnderline);
        c.Sec508Refs = v.Sec508Refs;
        c.SetText(v.Text);
        c.TabOrder = v.TabIndex;
        c.WhichReturn = v.WhichReturn;
        c.SetIsMandatory(v.IsMandatory);
    });
}

void AudioSignBox::MakePropWindow() {
    ShowRows(ValuesOf(*this, host_.Surface().sgn()(vbIndex())));
}

// The recording itself is never edited here: it comes from the reader and is carried unchanged.
void AudioSignBox::MakePropSetting(int intIndex, const std::string& n, const std::string& v) {
    if (Blank(v) || common::RefuseReservedValue(v))
        return;
    Step([&] {
        AudioSign& c = host_.Surface().sgn()(intIndex);
        if (SetFontSetting(c, n, v) || SetPlaceSetting(c, n, v))
            return;
        if (n == "BackColor")
            c.BackColor = StrictInt32(v);
        else if (n == "LockAfterSign")
            c.LockFields = std::to_string(Flag(v));
        else if (n == "IsSigned")
            c.IsSigned = FirstCharInt16(v) != 0;
        else if (n == "IsMandatory")
            c.SetIsMandatory(Flag(v));
        else if (n == "IsVisible")
            c.IsVisible = StrictBoolean(v);
        else if (n == "TabIndex")
            c.TabOrder = StrictInt16(v);
        else if (n == "Text")
            c.SetText(v);
        else if (n == "FieldName")
            c.FieldName = v;
        else if (n == "MessageToBeRead")
            c.MessageToBeRead = v;
        else if (n == "Sec508Refs")
            c.Sec508Refs = v;
    });
}

} // namespace designer
