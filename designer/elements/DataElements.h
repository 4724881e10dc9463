#pragma once
// The data-entry elements: text boxes, drop-down boxes, check boxes and audio-signature boxes. Their
// properties live in their design-time controls; the element only knows which control shows it.
#include "designer/elements/ButtonControls.h"
#include "designer/elements/ControlCollection.h"
#include "designer/elements/FieldControls.h"

#include <string>

namespace designer {

// --- Text box -------------------------------------------------------------------------------------

struct TextBoxValues {
    float Left = 0, Top = 0, Width = 0, Height = 0;
    int BorderStyle = 0;
    long long BackColor = 0;
    int Alignment = 0, Appearance = 0;
    std::string FontName{};
    int FontSize = 0;
    int FontBold = 0, FontItalic = 0, FontStrikethrough = 0, FontUnderline = 0;
    std::string Text{};
    int IsRepeatingField = 0, RowNumber = 0;
    std::string FieldType{}, TableName{};
    int IsMandatory = 0;
    std::string FieldName{};
    int TabIndex = 0, IsReadOnly = 0;
    long long FontColor = 0;
    int CanStretch = 0, DecimalPlaces = 0, MaxNumOfChars = 0, PrintBorder = 0;
    std::string TipText{}, ConcealChar{}, Sec508Refs{};
    bool IsVisible = true;
};

class TextBox : public ControlElement<AXTextBox> {
public:
    using ControlElement::ControlElement;
    std::string objName() const override { return "TextBox"; }
    void MakePropWindow() override;
    void MakePropSetting(int intIndex, const std::string& sPropName, const std::string& vPropVal) override;
};

class TextBoxes : public ControlCollection<TextBox, AXTextBox> {
public:
    using ControlCollection::ControlCollection;
    TextBox* Add(int iArray, const TextBoxValues& v, const std::string& sKey = {});
    TextBox* ReAdd(int iArray, const std::string& sKey = {}) { return &ReAddControl(iArray, sKey); }
    void Remove(int position) { RemoveControl(position); }

protected:
    ControlArray<AXTextBox>& Array() const override;
};

// --- Drop-down box --------------------------------------------------------------------------------

struct DropDownBoxValues {
    float Left = 0, Top = 0, Width = 0, Height = 0;
    long long BackColor = 0;
    int Appearance = 0;
    std::string FontName{};
    int FontSize = 0;
    int FontBold = 0, FontItalic = 0, FontStrikethrough = 0, FontUnderline = 0;
    std::string Text{};
    int IsMandatory = 0;
    std::string List{}, FieldName{};
    int IsRepeatingField = 0, RowNumber = 0;
    std::string FieldType{}, TableName{};
    int TabIndex = 0, Style = 0, PrintBorder = 0, DecimalPlaces = 0, WhichValue = 0, SelectValue = 0;
    std::string TipText{};
    long long FontColor = 0;
    std::string PressButton{}, Sec508Refs{};
    bool IsVisible = true;
};

class DropDownBox : public ControlElement<AXCombo> {
public:
    using ControlElement::ControlElement;
    std::string objName() const override { return "DropDownBox"; }
    void MakePropWindow() override;
    void MakePropSetting(int intIndex, const std::string& sPropName, const std::string& vPropVal) override;
};

class DropDownBoxes : public ControlCollection<DropDownBox, AXCombo> {
public:
    using ControlCollection::ControlCollection;
    DropDownBox* Add(int iArray, const DropDownBoxValues& v, const std::string& sKey = {});
    DropDownBox* ReAdd(int iArray, const std::string& sKey = {}) { return &ReAddControl(iArray, sKey); }
    void Remove(int position) { RemoveControl(position); }
    void Remove(const std::string& key) { RemoveControl(key); }

protected:
    ControlArray<AXCombo>& Array() const override;
};

// --- Check box ------------------------------------------------------------------------------------

struct CheckBoxValues {
    int Appearance = 0;
    long long BackColor = 0;
    float Left = 0, Top = 0, Width = 0, Height = 0;
    int Value = 0, IsMandatory = 0;
    std::string FieldName{};
    int TabIndex = 0;
    std::string OptionGroup{};
    int IsRepeatingField = 0;
    std::string TableName{};
    int RowNumber = 0;
    std::string Sec508Refs{};
    bool IsVisible = true;
};

class CheckBox : public ControlElement<AXCheckBox> {
public:
    using ControlElement::ControlElement;
    std::string objName() const override { return "CheckBox"; }
    void MakePropWindow() override;
    void MakePropSetting(int intIndex, const std::string& sPropName, const std::string& vPropVal) override;
};

class CheckBoxes : public ControlCollection<CheckBox, AXCheckBox> {
public:
    using ControlCollection::ControlCollection;
    CheckBox* Add(int iArray, const CheckBoxValues& v, const std::string& sKey = {});
    CheckBox* ReAdd(int iArray, const std::string& sKey = {}) { return &ReAddControl(iArray, sKey); }
    void Remove(int position) { RemoveControl(position); }
    void Remove(const std::string& key) { RemoveControl(key); }

protected:
    ControlArray<AXCheckBox>& Array() const override;
};

// --- Audio-signature box --------------------------------------------------------------------------

struct AudioSignBoxValues {
    float Left = 0, Top = 0, Width = 0, Height = 0;
    long long BackColor = 0;
    int IsSigned = 0;
    std::string FontName{};
    int FontSize = 0;
    int FontBold = 0, FontItalic = 0, FontStrikethrough = 0, FontUnderline = 0;
    std::string AudioSignature{};
    int IsMandatory = 0;
    std::string MessageToBeRead{}, FieldName{};
    int LockFields = 0, TabIndex = 0, IsSaved = 0, WhichReturn = 0;
    std::string Text{}, Sec508Refs{};
    bool IsVisible = true;
};

class AudioSignBox : public ControlElement<AudioSign> {
public:
    using ControlElement::ControlElement;
    std::string objName() const override { return "AudioSignBox"; }
    void MakePropWindow() override;
    void MakePropSetting(int intIndex, const std::string& sPropName, const std::string& vPropVal) override;
};

class AudioSignBoxes : public ControlCollection<AudioSignBox, AudioSign> {
public:
    using ControlCollection::ControlCollection;
    AudioSignBox* Add(int iArray, const AudioSignBoxValues& v, const std::string& sKey = {});
    AudioSignBox* ReAdd(int iArray, const std::string& sKey = {}) { return &ReAddControl(iArray, sKey); }
    void Remove(int position) { RemoveControl(position); }
    void Remove(const std::string& key) { RemoveControl(key); }

protected:
    ControlArray<AudioSign>& Array() const override;
};

} // namespace designer
