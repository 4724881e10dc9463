// Taking back into an element's values what its control holds of its own.
#include "designer/elements/TakeBack.h"

#include "designer/elements/frmDesign.h"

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

template <class V> void TakeEnds(V& v, const LineControl& c) {
    v.X1 = c.X1;
    v.Y1 = c.Y1;
    v.X2 = c.X2;
    v.Y2 = c.Y2;
}

// The element of a collection that control `index` shows.
template <class Coll> void TakeBackFrom(Coll& coll, int index, const auto& array) {
    for (auto& e : coll)
        if (e.vbIndex() == index) {
            if (const auto* c = array.Find(index))
                TakeBack(e, *c);
            return;
        }
}

} // namespace

void TakeBack(Bitmap& e, const ImageControl& c) {
    TakePlace(e.Values(), c);
}

void TakeBack(AudioSignBox& e, const AudioSign& c) {
    auto& v = e.Values();
    TakePlace(v, c);
    TakeFontSize(v, c);
    v.TabIndex = c.TabOrder;
    v.IsMandatory = c.IsMandatory();
    v.FieldName = c.FieldName;
    v.Sec508Refs = c.Sec508Refs;
}

void TakeBack(DropDownBox& e, const AXCombo& c) {
    auto& v = e.Values();
    TakePlace(v, c);
    TakeFontSize(v, c);
    v.TabIndex = c.TabOrder;
    v.RowNumber = c.RowNumber;
    v.FieldName = c.FieldName();
    v.Sec508Refs = c.Sec508Refs;
    v.Text = c.Text(); // also the tab numbers shown in place of the text
    v.SelectValue = std::to_string(c.SelectValue);
}

void TakeBack(TextBox& e, const AXTextBox& c) {
    auto& v = e.Values();
    TakePlace(v, c);
    TakeFontSize(v, c);
    v.TabIndex = c.TabOrder;
    v.RowNumber = c.RowNumber;
    v.FieldName = c.FieldName();
    v.Sec508Refs = c.Sec508Refs;
    v.Text = c.Text();
}

void TakeBack(LabelBox& e, const AXLabel& c) {
    auto& v = e.Values();
    TakePlace(v, c);
    TakeFontSize(v, c);
    v.Text = c.Caption();
}

void TakeBack(PushButton& e, const AXButton& c) {
    auto& v = e.Values();
    TakePlace(v, c);
    v.TabIndex = c.TabOrder;
    v.Text = c.Caption();
}

void TakeBack(CheckBox& e, const AXCheckBox& c) {
    auto& v = e.Values();
    TakePlace(v, c);
    v.TabIndex = c.TabOrder;
    v.RowNumber = c.RowNumber;
    v.FieldName = c.FieldName();
    v.Sec508Refs = c.Sec508Refs;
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

// The grid's cells are edited on the grid itself, and it spreads them again when it is sized.
void TakeBack(GridBox& e, const AXGridBox& c) {
    auto& v = e.Values();
    TakePlace(v, c);
    v.NumberOfColumns = c.GridNumOfCols;
    v.NumberOfRows = c.GridNumOfRows;
    v.TabIndex = c.TabOrder;
    c.SaveGrid(v);
}

void TakeBack(ArtShape& e, const ShapeControl& c) {
    auto& v = e.Values();
    v.Left = c.Left;
    v.Top = c.Top;
    v.Width = c.Width;
    v.Height = c.Height;
}

void TakeBack(StraightLine& e, const LineControl& c) {
    TakeEnds(e.Values(), c);
}

void TakeBack(PageControls& pc, const std::string& array, int index) {
    frmDesign& s = pc.Surface();
    if (array == "txt")
        TakeBackFrom(pc.TextBoxes(), index, s.txt());
    else if (array == "lab")
        TakeBackFrom(pc.LabelBoxes(), index, s.lab());
    else if (array == "cbo")
        TakeBackFrom(pc.DropDownBoxes(), index, s.cbo());
    else if (array == "chk")
        TakeBackFrom(pc.CheckBoxes(), index, s.chk());
    else if (array == "cmd")
        TakeBackFrom(pc.PushButtons(), index, s.cmd());
    else if (array == "sgn")
        TakeBackFrom(pc.AudioSignBoxes(), index, s.sgn());
    else if (array == "grd")
        TakeBackFrom(pc.GridBoxes(), index, s.grd());
    else if (array == "rtb")
        TakeBackFrom(pc.RichTextBoxes(), index, s.rtb());
    else if (array == "pic")
        TakeBackFrom(pc.Bitmaps(), index, s.pic());
    else if (array == "shp")
        TakeBackFrom(pc.ArtShapes(), index, s.shp());
    else if (array == "lin")
        TakeBackFrom(pc.StraightLines(), index, s.lin());
}

void TakeLineValues(common::page::SegmentValues& v, const LineControl& c) {
    TakeEnds(v, c);
    v.BorderWidth = c.BorderWidth;
    v.BorderStyle = c.BorderStyle;
    v.BorderColor = c.BorderColor;
}

} // namespace designer
