#pragma once
// The element kinds of a page (the grid is the grid code's) and their collections. Each collection's
// Add loads a control at the requested index (or the next free one), shows the values in it at the
// current zoom and keeps them in the element at 100 %. Texts are page-text bytes; they become what a
// person sees in the controls. What a person or the fill-in code changes in a control goes back into
// the values when the page is saved.
#include "reader/elements/ElementCollection.h"
#include "reader/elements/frmDesign.h"

#include "common/page/Values.h"

#include <string>

namespace reader {

// ---- Text box ----
struct TextBox : Element {
    common::page::TextBoxValues values;
    AXTextBox* vbControl = nullptr;
};
class TextBoxes : public ElementCollection<TextBox> {
public:
    explicit TextBoxes(frmDesign& surface) : surface_(surface) {}
    Ptr Add(int index, const common::page::TextBoxValues& v, const std::string& key = {});

protected:
    void UnloadControl(TextBox& e) override { surface_.txt.Unload(e.vbIndex); }

private:
    frmDesign& surface_;
};

// ---- Drop-down box ----
struct DropDownBox : Element {
    common::page::DropDownBoxValues values;
    AXCombo* vbControl = nullptr;
};
class DropDownBoxes : public ElementCollection<DropDownBox> {
public:
    explicit DropDownBoxes(frmDesign& surface) : surface_(surface) {}
    Ptr Add(int index, const common::page::DropDownBoxValues& v, const std::string& key = {});

protected:
    void UnloadControl(DropDownBox& e) override { surface_.cbo.Unload(e.vbIndex); }

private:
    frmDesign& surface_;
};

// ---- Check box ----
struct CheckBox : Element {
    common::page::CheckBoxValues values;
    AXCheckBox* vbControl = nullptr;
};
class CheckBoxes : public ElementCollection<CheckBox> {
public:
    explicit CheckBoxes(frmDesign& surface) : surface_(surface) {}
    Ptr Add(int index, const common::page::CheckBoxValues& v, const std::string& key = {});

protected:
    void UnloadControl(CheckBox& e) override { surface_.chk.Unload(e.vbIndex); }

private:
    frmDesign& surface_;
};

// ---- Audio-signature box ----
struct AudioSignBox : Element {
    common::page::AudioSignBoxValues values;
    AudioSign* vbControl = nullptr;
};
class AudioSignBoxes : public ElementCollection<AudioSignBox> {
public:
    explicit AudioSignBoxes(frmDesign& surface) : surface_(surface) {}
    Ptr Add(int index, const common::page::AudioSignBoxValues& v, const std::string& key = {});

protected:
    void UnloadControl(AudioSignBox& e) override { surface_.sgn.Unload(e.vbIndex); }

private:
    frmDesign& surface_;
};

// ---- Label ----
struct LabelBox : Element {
    common::page::LabelBoxValues values;
    LabelControl* vbControl = nullptr;
};
class LabelBoxes : public ElementCollection<LabelBox> {
public:
    explicit LabelBoxes(frmDesign& surface) : surface_(surface) {}
    Ptr Add(int index, const common::page::LabelBoxValues& v, const std::string& key = {});

protected:
    void UnloadControl(LabelBox& e) override { surface_.lab.Unload(e.vbIndex); }

private:
    frmDesign& surface_;
};

// ---- Push button ----
// The button's tab place, purpose, formula and hiding are its values; the fill-in code changes them
// there.
struct PushButton : Element {
    common::page::PushButtonValues values;
    ButtonControl* vbControl = nullptr;
};
class PushButtons : public ElementCollection<PushButton> {
public:
    explicit PushButtons(frmDesign& surface) : surface_(surface) {}
    Ptr Add(int index, const common::page::PushButtonValues& v, const std::string& key = {});

protected:
    void UnloadControl(PushButton& e) override { surface_.cmd.Unload(e.vbIndex); }

private:
    frmDesign& surface_;
};

// ---- Rich text ----
struct RichTextBox : Element {
    common::page::RichTextBoxValues values; // the text at 100 %
    int LayerLevel = 0;
    RichTextControl* vbControl = nullptr;
};
class RichTextBoxes : public ElementCollection<RichTextBox> {
public:
    explicit RichTextBoxes(frmDesign& surface) : surface_(surface) {}
    Ptr Add(int index, const common::page::RichTextBoxValues& v, const std::string& key = {});

protected:
    void UnloadControl(RichTextBox& e) override { surface_.rtb.Unload(e.vbIndex); }

private:
    frmDesign& surface_;
};

// ---- Picture ----
// A signed picture's bytes and file name change in its values.
struct Bitmap : Element {
    common::page::BitmapValues values;
    ImageControl* vbControl = nullptr;
};
class Bitmaps : public ElementCollection<Bitmap> {
public:
    explicit Bitmaps(frmDesign& surface) : surface_(surface) {}
    Ptr Add(int index, const common::page::BitmapValues& v, const std::string& key = {});

protected:
    void UnloadControl(Bitmap& e) override { surface_.pic.Unload(e.vbIndex); }

private:
    frmDesign& surface_;
};

// ---- Shape ----
struct ArtShape : Element {
    common::page::ArtShapeValues values;
    ShapeControl* vbControl = nullptr;
};
class ArtShapes : public ElementCollection<ArtShape> {
public:
    explicit ArtShapes(frmDesign& surface) : surface_(surface) {}
    Ptr Add(int index, const common::page::ArtShapeValues& v, const std::string& key = {});

protected:
    void UnloadControl(ArtShape& e) override { surface_.shp.Unload(e.vbIndex); }

private:
    frmDesign& surface_;
};

// ---- Straight line ----
struct StraightLine : Element {
    common::page::StraightLineValues values;
    int x1 = 0, Y1 = 0, X2 = 0, Y2 = 0, BorderWidth = 0, LayerLevel = 0;
    LineControl* vbControl = nullptr;
};
class StraightLines : public ElementCollection<StraightLine> {
public:
    explicit StraightLines(frmDesign& surface) : surface_(surface) {}
    Ptr Add(int index, const common::page::StraightLineValues& v, const std::string& key = {});

protected:
    void UnloadControl(StraightLine& e) override { surface_.lin.Unload(e.vbIndex); }

private:
    frmDesign& surface_;
};

// ---- Free line: segments are loaded by the page, not by Add ----
struct FreeLine : Element {
    int FirstSegment = 0, LastSegment = 0, NumberOfSegments = 0, LayerLevel = 0, Thickness = 1;
    long long Color = 0;
    bool IsVisible = false;
};
class FreeLines : public ElementCollection<FreeLine> {
public:
    explicit FreeLines(frmDesign& surface) : surface_(surface) {}
    Ptr Add(int firstSegment, int lastSegment, int layerLevel, const std::string& blockName, double blockNum,
            const std::string& key = {});

protected:
    void UnloadControl(FreeLine& e) override;

private:
    frmDesign& surface_;
};

} // namespace reader
