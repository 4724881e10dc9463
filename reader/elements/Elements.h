#pragma once
// The element kinds of a page (the grid is the grid code's) and their collections. Each collection's
// Add loads a control at the requested index (or the next free one), shows it at the current zoom and
// keeps the element at 100 %. Texts are page-text bytes; they become what a person sees in the
// controls.
#include "reader/elements/ElementCollection.h"
#include "reader/elements/frmDesign.h"

#include <string>

namespace reader {

struct Font {
    std::string Name;
    int Size = 0;
    bool Bold = false, Italic = false, Strikethrough = false, Underline = false;
};

// ---- Text box ----
struct TextBoxProps {
    float Left = 0, Top = 0, Width = 0, Height = 0;
    int BorderStyle = 0;
    long long BackColor = 0xFFFFFF;
    int Alignment = 0, Appearance = 1;
    Font font;
    std::string Text;
    int IsRepeatingField = 0, RowNumber = 0;
    std::string FieldType, TableName;
    int IsMandatory = 0;
    std::string FieldName;
    int TabIndex = 0, IsReadOnly = 0;
    long long FontColor = 0;
    int CanStretch = 0, DecimalPlaces = 0, MaxNumOfChars = 0, PrintBorder = 0;
    std::string TipText, ConcealChar, Sec508Refs;
    bool IsVisible = true;
    std::string BlockName;
    double BlockNum = 0;
};
struct TextBox : Element {
    AXTextBox* vbControl = nullptr;
};
class TextBoxes : public ElementCollection<TextBox> {
public:
    explicit TextBoxes(frmDesign& surface) : surface_(surface) {}
    Ptr Add(int index, const TextBoxProps& p, const std::string& key = {});

protected:
    void UnloadControl(TextBox& e) override { surface_.txt.Unload(e.vbIndex); }

private:
    frmDesign& surface_;
};

// ---- Drop-down box ----
struct DropDownBoxProps {
    float Left = 0, Top = 0, Width = 0, Height = 0;
    long long BackColor = 0xFFFFFF;
    int Appearance = 1;
    Font font;
    std::string Text;
    int IsMandatory = 0;
    std::string List, FieldName;
    int IsRepeatingField = 0, RowNumber = 0;
    std::string FieldType, TableName;
    int TabIndex = 0, Style = 0, PrintBorder = 0, WhichValue = 0, DecimalPlaces = 0;
    std::string SelectValue, TipText;
    long long FontColor = 0;
    std::string PressButton, Sec508Refs;
    bool IsVisible = true;
    std::string BlockName;
    double BlockNum = 0;
};
struct DropDownBox : Element {
    std::string FieldName;
    AXCombo* vbControl = nullptr;
};
class DropDownBoxes : public ElementCollection<DropDownBox> {
public:
    explicit DropDownBoxes(frmDesign& surface) : surface_(surface) {}
    Ptr Add(int index, const DropDownBoxProps& p, const std::string& key = {});

protected:
    void UnloadControl(DropDownBox& e) override { surface_.cbo.Unload(e.vbIndex); }

private:
    frmDesign& surface_;
};

// ---- Check box ----
struct CheckBoxProps {
    int Appearance = 1;
    long long BackColor = 0xFFFFFF;
    float Left = 0, Top = 0, Width = 0, Height = 0;
    int Value = 0, IsMandatory = 0;
    std::string FieldName;
    int TabIndex = 0;
    std::string OptionGroup;
    int IsRepeatingField = 0;
    std::string TableName;
    int RowNumber = 0;
    std::string Sec508Refs;
    bool IsVisible = true;
    std::string BlockName;
    double BlockNum = 0;
};
struct CheckBox : Element {
    std::string FieldName, OptionGroup;
    AXCheckBox* vbControl = nullptr;
};
class CheckBoxes : public ElementCollection<CheckBox> {
public:
    explicit CheckBoxes(frmDesign& surface) : surface_(surface) {}
    Ptr Add(int index, const CheckBoxProps& p, const std::string& key = {});

protected:
    void UnloadControl(CheckBox& e) override { surface_.chk.Unload(e.vbIndex); }

private:
    frmDesign& surface_;
};

// ---- Audio-signature box ----
struct AudioSignBoxProps {
    float Left = 0, Top = 0, Width = 0, Height = 0;
    long long BackColor = 0xFFFFFF;
    bool IsSigned = false;
    Font font;
    std::string AudioSignature;
    int IsMandatory = 0;
    std::string MessageToBeRead, FieldName, LockFields;
    int TabIndex = 0;
    bool IsSaved = false;
    std::string WhichReturn, Text, Sec508Refs;
    bool IsVisible = true;
    std::string BlockName;
    double BlockNum = 0;
};
struct AudioSignBox : Element {
    AudioSign* vbControl = nullptr;
};
class AudioSignBoxes : public ElementCollection<AudioSignBox> {
public:
    explicit AudioSignBoxes(frmDesign& surface) : surface_(surface) {}
    Ptr Add(int index, const AudioSignBoxProps& p, const std::string& key = {});

protected:
    void UnloadControl(AudioSignBox& e) override { surface_.sgn.Unload(e.vbIndex); }

private:
    frmDesign& surface_;
};

// ---- Label ----
struct LabelBoxProps {
    float Left = 0, Top = 0, Width = 0, Height = 0;
    int BorderStyle = 0;
    long long BackColor = 0xFFFFFF;
    int Alignment = 0, Appearance = 0;
    Font font;
    std::string Text;
    bool IsVisible = true;
    long long FontColor = 0;
    std::string BlockName;
    double BlockNum = 0;
    std::string AnchorPos;
};
struct LabelBox : Element {
    LabelControl* vbControl = nullptr;
};
class LabelBoxes : public ElementCollection<LabelBox> {
public:
    explicit LabelBoxes(frmDesign& surface) : surface_(surface) {}
    Ptr Add(int index, const LabelBoxProps& p, const std::string& key = {});

protected:
    void UnloadControl(LabelBox& e) override { surface_.lab.Unload(e.vbIndex); }

private:
    frmDesign& surface_;
};

// ---- Push button ----
struct PushButtonProps {
    float Left = 0, Top = 0, Width = 0, Height = 0;
    std::string Purpose;
    long long BackColor = 0xC0C0C0;
    int Appearance = 1;
    Font font;
    std::string Text, Formula;
    int TabIndex = 0, FixedPosition = 0, ShouldHide = 0;
    bool IsVisible = true;
    std::string BlockName;
    double BlockNum = 0;
};
struct PushButton : Element {
    int TabOrder = 0, FixedPosition = 0, ShouldHide = 0;
    std::string Purpose, Formula;
    ButtonControl* vbControl = nullptr;
};
class PushButtons : public ElementCollection<PushButton> {
public:
    explicit PushButtons(frmDesign& surface) : surface_(surface) {}
    Ptr Add(int index, const PushButtonProps& p, const std::string& key = {});

protected:
    void UnloadControl(PushButton& e) override { surface_.cmd.Unload(e.vbIndex); }

private:
    frmDesign& surface_;
};

// ---- Rich text ----
struct RichTextBoxProps {
    float Left = 0, Top = 0, Width = 0, Height = 0;
    int BorderStyle = 0;
    long long BackColor = 0xFFFFFF;
    std::string PlainText, TextRTF;
    bool IsVisible = true;
    std::string BlockName;
    double BlockNum = 0;
};
struct RichTextBox : Element {
    std::string TextRTF; // at 100 %
    int LayerLevel = 0;
    RichTextControl* vbControl = nullptr;
};
class RichTextBoxes : public ElementCollection<RichTextBox> {
public:
    explicit RichTextBoxes(frmDesign& surface) : surface_(surface) {}
    Ptr Add(int index, const RichTextBoxProps& p, const std::string& key = {});

protected:
    void UnloadControl(RichTextBox& e) override { surface_.rtb.Unload(e.vbIndex); }

private:
    frmDesign& surface_;
};

// ---- Picture ----
struct BitmapProps {
    float Left = 0, Width = 0, Top = 0, Height = 0;
    int Appearance = 0, BorderStyle = 0;
    std::string PictureFile, Caption;
    bool IsVisible = true;
    std::string Data;
    std::string BlockName;
    double BlockNum = 0;
};
struct Bitmap : Element {
    std::string PictureFile, Data, Caption;
    ImageControl* vbControl = nullptr;
};
class Bitmaps : public ElementCollection<Bitmap> {
public:
    explicit Bitmaps(frmDesign& surface) : surface_(surface) {}
    Ptr Add(int index, const BitmapProps& p, const std::string& key = {});

protected:
    void UnloadControl(Bitmap& e) override { surface_.pic.Unload(e.vbIndex); }

private:
    frmDesign& surface_;
};

// ---- Shape ----
struct ArtShapeProps {
    float Left = 0, Width = 0, Top = 0, Height = 0;
    long long BackColor = 0xFFFFFF;
    int BackStyle = 0;
    long long BorderColor = 0;
    int BorderStyle = 1, BorderWidth = 1;
    long long FillColor = 0;
    int FillStyle = 1;
    bool IsVisible = true;
    int Shape = 0;
    std::string BlockName;
    double BlockNum = 0;
};
struct ArtShape : Element {
    ShapeControl* vbControl = nullptr;
};
class ArtShapes : public ElementCollection<ArtShape> {
public:
    explicit ArtShapes(frmDesign& surface) : surface_(surface) {}
    Ptr Add(int index, const ArtShapeProps& p, const std::string& key = {});

protected:
    void UnloadControl(ArtShape& e) override { surface_.shp.Unload(e.vbIndex); }

private:
    frmDesign& surface_;
};

// ---- Straight line ----
struct StraightLineProps {
    float X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
    int BorderWidth = 1, BorderStyle = 1;
    long long BorderColor = 0;
    bool IsVisible = true;
    std::string BlockName;
    double BlockNum = 0;
};
struct StraightLine : Element {
    int x1 = 0, Y1 = 0, X2 = 0, Y2 = 0, BorderWidth = 0, LayerLevel = 0;
    LineControl* vbControl = nullptr;
};
class StraightLines : public ElementCollection<StraightLine> {
public:
    explicit StraightLines(frmDesign& surface) : surface_(surface) {}
    Ptr Add(int index, const StraightLineProps& p, const std::string& key = {});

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
