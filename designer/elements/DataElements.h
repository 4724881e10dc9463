#pragma once
// The data-entry elements: text boxes, drop-down boxes, check boxes and audio-signature boxes. Each
// holds its values; its design-time control shows them.
#include "designer/elements/ButtonControls.h"
#include "designer/elements/ControlCollection.h"
#include "designer/elements/FieldControls.h"

#include <string>

namespace designer {

// --- Text box -------------------------------------------------------------------------------------

class TextBox : public ControlElement<AXTextBox, TextBoxValues> {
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

class DropDownBox : public ControlElement<AXCombo, DropDownBoxValues> {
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

class CheckBox : public ControlElement<AXCheckBox, CheckBoxValues> {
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

class AudioSignBox : public ControlElement<AudioSign, AudioSignBoxValues> {
public:
    using ControlElement::ControlElement;
    std::string objName() const override { return "AudioSignBox"; }
    void MakePropWindow() override;
    void MakePropSetting(int intIndex, const std::string& sPropName, const std::string& vPropVal) override;

protected:
    bool SnapshotsEdits() const override { return false; } // a signature box's edits take no snapshot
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
