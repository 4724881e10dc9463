#include "designer/elements/FreshValues.h"

#include <cmath>

namespace designer {
namespace {

using namespace common::page;

constexpr const char* kFontName = "Arial";
constexpr int kFontSize = 10;

template <class V> void SetBox(V& v, const DrawnRect& r) {
    v.Left = r.Left;
    v.Top = r.Top;
    v.Width = r.Width;
    v.Height = r.Height;
}

template <class V> void SetFont(V& v) {
    v.FontName = kFontName;
    v.FontSize = kFontSize;
    v.FontBold = v.FontItalic = v.FontStrikethrough = v.FontUnderline = false;
}

// A field drawn without answers is named after the control that shows it.
std::string BuiltInName(Kind kind, int n) {
    return std::string(Facts(kind).array) + "_" + std::to_string(n);
}

} // namespace

DrawnRect DrawnRectangle(const DrawnDrag& d) {
    return {d.StartX, d.StartY, std::fabs(d.LastX - d.StartX), std::fabs(d.LastY - d.StartY)};
}

NewElement FreshValues(Kind kind, const DrawnDrag& drag, const InsertionFacts& f) {
    const DrawnRect r = DrawnRectangle(drag);
    switch (kind) {
    case Kind::Bitmap: {
        BitmapValues v;
        SetBox(v, r);
        return v;
    }
    case Kind::ArtShape: {
        ArtShapeValues v;
        SetBox(v, r);
        v.BackColor = f.pageColour;
        v.BackStyle = 1;
        v.BorderColor = 0;
        v.BorderStyle = 1;
        v.BorderWidth = 1;
        v.FillColor = 0;
        v.FillStyle = 1;
        v.Shape = 0;
        return v;
    }
    case Kind::StraightLine: {
        StraightLineValues v;
        v.X1 = drag.StartX;
        v.X2 = drag.LastX;
        v.Y1 = drag.StartY;
        v.Y2 = drag.LastY;
        v.BorderColor = 0;
        return v;
    }
    case Kind::TextBox: {
        TextBoxValues v;
        SetBox(v, r);
        SetFont(v);
        v.BorderStyle = 1;
        v.BackColor = kFieldYellow;
        v.Alignment = 0;
        v.Appearance = 0;
        v.TabIndex = f.nextTabOrder;
        v.PrintBorder = 0;
        v.FieldType = "L";
        v.TableName = f.defaultTable;
        v.FieldName = BuiltInName(kind, f.nextIndex);
        v.MaxNumOfChars = 50;
        return v;
    }
    case Kind::FreeLine:
        return FreeLineSpan{f.strokeFirst, f.strokeLast, 0, 1};
    case Kind::RichTextBox: {
        RichTextBoxValues v;
        SetBox(v, r);
        v.BorderStyle = 1;
        v.BackColor = f.pageColour;
        return v;
    }
    case Kind::DropDownBox: {
        DropDownBoxValues v;
        SetBox(v, r);
        SetFont(v);
        v.BackColor = kFieldYellow;
        v.Appearance = 0;
        v.TabIndex = f.nextTabOrder;
        v.Style = 0;
        v.PrintBorder = 1;
        v.FieldName = BuiltInName(kind, f.nextIndex);
        v.FieldType = "L";
        v.TableName = f.defaultTable;
        return v;
    }
    case Kind::LabelBox: {
        LabelBoxValues v;
        SetBox(v, r);
        SetFont(v);
        v.BorderStyle = 1;
        v.BackColor = f.pageColour;
        v.Appearance = 1;
        return v;
    }
    case Kind::CheckBox: {
        CheckBoxValues v;
        SetBox(v, r);
        v.Appearance = 0;
        v.BackColor = kFieldYellow;
        v.TabIndex = f.nextTabOrder;
        v.FieldName = BuiltInName(kind, f.nextIndex);
        v.TableName = f.defaultTable;
        return v;
    }
    case Kind::PushButton: {
        PushButtonValues v;
        SetBox(v, r);
        SetFont(v);
        v.BackColor = kButtonGrey;
        v.Appearance = 0;
        v.TabIndex = f.nextTabOrder;
        return v;
    }
    case Kind::AudioSignBox: {
        AudioSignBoxValues v;
        SetBox(v, r);
        SetFont(v);
        v.BackColor = f.pageColour;
        v.TabIndex = f.nextTabOrder;
        v.Text = "Press to Sign -->";
        v.FieldName = BuiltInName(kind, f.nextIndex);
        return v;
    }
    case Kind::GridBox: {
        // The rest of a grid is its wizard's answers.
        GridBoxValues v;
        SetBox(v, r);
        v.TabIndex = f.nextTabOrder;
        return v;
    }
    }
    return std::monostate{};
}

} // namespace designer
