#pragma once
// The elements that show without taking data: label boxes, push buttons, pictures and rich text.
#include "designer/elements/ButtonControls.h"
#include "designer/elements/ControlCollection.h"
#include "designer/elements/FieldControls.h"
#include "designer/elements/SurfaceControls.h"

#include <string>

namespace designer {

// --- Label box ------------------------------------------------------------------------------------

class LabelBox : public ControlElement<AXLabel, LabelBoxValues> {
public:
    using ControlElement::ControlElement;
    std::string objName() const override { return "LabelBox"; }
    void MakePropWindow() override;
    void MakePropSetting(int intIndex, const std::string& sPropName, const std::string& vPropVal) override;
};

class LabelBoxes : public ControlCollection<LabelBox, AXLabel> {
public:
    using ControlCollection::ControlCollection;
    LabelBox* Add(int iArray, const LabelBoxValues& v, const std::string& sKey = {});
    LabelBox* ReAdd(int iArray, const std::string& sKey = {}) { return &ReAddControl(iArray, sKey); }
    void Remove(int position) { RemoveControl(position); }
    void Remove(const std::string& key) { RemoveControl(key); }

protected:
    ControlArray<AXLabel>& Array() const override;
};

// --- Push button ----------------------------------------------------------------------------------

class PushButton : public ControlElement<AXButton, PushButtonValues> {
public:
    using ControlElement::ControlElement;
    std::string objName() const override { return "PushButton"; }
    void MakePropWindow() override;
    void MakePropSetting(int intIndex, const std::string& sPropName, const std::string& vPropVal) override;
};

class PushButtons : public ControlCollection<PushButton, AXButton> {
public:
    using ControlCollection::ControlCollection;
    PushButton* Add(int iArray, const PushButtonValues& v, const std::string& sKey = {});
    PushButton* ReAdd(int iArray, const std::string& sKey = {}) { return &ReAddControl(iArray, sKey); }
    void Remove(int position) { RemoveControl(position); }
    void Remove(const std::string& key) { RemoveControl(key); }

protected:
    ControlArray<AXButton>& Array() const override;
};

// --- Bitmap ---------------------------------------------------------------------------------------

class Bitmap : public ControlElement<ImageControl, BitmapValues> {
public:
    using ControlElement::ControlElement;
    std::string objName() const override { return "Bitmap"; }
    void MakePropWindow() override;
    void MakePropSetting(int intIndex, const std::string& sPropName, const std::string& vPropVal) override;

    // The picture file's bytes, one character per byte.
    const std::string& Data() const { return Values().Data; }
    void SetData(std::string v) { Values().Data = std::move(v); }
    const std::string& Caption() const { return Values().Caption; }
    void SetCaption(std::string v) { Values().Caption = std::move(v); }
    bool IsVisible() const { return Values().IsVisible; }
    void SetIsVisible(bool v); // also "True"/"False" in the control's DataField
    const std::string& PictureFile() const { return Values().ImageFile; }
    // Reads the file into Data and shows it; a file that gives no storable picture changes nothing.
    void SetPictureFile(const std::string& path);
    // Only records the name (a rebuild keeps the name it had).
    void KeepPictureFile(std::string path) { Values().ImageFile = std::move(path); }
};

class Bitmaps : public ControlCollection<Bitmap, ImageControl> {
public:
    using ControlCollection::ControlCollection;
    Bitmap* Add(int iArray, const BitmapValues& v, const std::string& sKey = {});
    Bitmap* ReAdd(int iArray, std::string data, bool isVisible, const std::string& sKey = {});
    void Remove(int position) { RemoveControl(position); }
    void Remove(const std::string& key) { RemoveControl(key); }

protected:
    ControlArray<ImageControl>& Array() const override;
};

// Picture bytes that a page text can hold: bytes that would contain their own closing tag are saved
// again as a bitmap; std::nullopt, after telling the author, when the picture cannot be stored.
std::optional<std::string> StorablePictureBytes(const std::string& bytes);

// --- Rich text box --------------------------------------------------------------------------------

class RichTextBox : public ControlElement<RichTextControl, RichTextBoxValues> {
public:
    using ControlElement::ControlElement;
    std::string objName() const override { return "RichTextBox"; }
    void MakePropWindow() override;
    void MakePropSetting(int intIndex, const std::string& sPropName, const std::string& vPropVal) override;

    std::string TextFile;
    bool IsVisible() const { return Values().IsVisible; }
    void SetIsVisible(bool v);
};

class RichTextBoxes : public ControlCollection<RichTextBox, RichTextControl> {
public:
    using ControlCollection::ControlCollection;
    RichTextBox* Add(int iArray, const RichTextBoxValues& v, const std::string& sKey = {});
    RichTextBox* ReAdd(int iArray, bool isVisible, const std::string& sKey = {});
    void Remove(int position) { RemoveControl(position); }
    void Remove(const std::string& key) { RemoveControl(key); }

protected:
    ControlArray<RichTextControl>& Array() const override;
};

} // namespace designer
