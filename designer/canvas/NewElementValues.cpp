#include "designer/canvas/NewElementValues.h"

#include "designer/wizards/ActiveWizard.h"

#include <cmath>

namespace designer {
namespace {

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

std::string BuiltInName(const char* prefix, int n) {
    return std::string(prefix) + std::to_string(n);
}

TextBoxValues TextBoxOf(const DrawnRect& r, const InsertionFacts& f, const ActiveWizard* w) {
    TextBoxValues v;
    SetBox(v, r);
    SetFont(v);
    v.BorderStyle = 1;
    v.BackColor = kFieldYellow;
    v.Alignment = 0;
    v.Appearance = 0;
    v.TabIndex = f.nextTabOrder;
    v.PrintBorder = 0;
    if (w) {
        v.Text = w->DefaultText;
        v.IsRepeatingField = w->IsRepeatingField;
        v.RowNumber = w->RowNumber;
        v.FieldType = w->FieldType;
        v.TableName = w->TableName;
        v.FieldName = w->FieldName;
        v.DecimalPlaces = w->DecimalPlaces;
        v.MaxNumOfChars = w->MaxNumOfChars;
    } else {
        v.FieldType = "L";
        v.TableName = f.defaultTable;
        v.FieldName = BuiltInName("txt_", f.nextIndex);
        v.MaxNumOfChars = 50;
    }
    return v;
}

DropDownBoxValues DropDownBoxOf(const DrawnRect& r, const InsertionFacts& f, const ActiveWizard* w) {
    DropDownBoxValues v;
    SetBox(v, r);
    SetFont(v);
    v.BackColor = kFieldYellow;
    v.Appearance = 0;
    v.TabIndex = f.nextTabOrder;
    v.Style = 0;
    v.PrintBorder = 1;
    if (w) {
        v.Text = w->DefaultText;
        v.List = w->List;
        v.FieldName = w->FieldName;
        v.IsRepeatingField = w->IsRepeatingField;
        v.RowNumber = w->RowNumber;
        v.FieldType = w->FieldType;
        v.TableName = w->TableName;
        v.DecimalPlaces = w->DecimalPlaces;
        v.WhichValue = w->WhichValue;
        v.SelectValue = std::to_string(w->DefaultVal);
    } else {
        v.FieldName = BuiltInName("cbo_", f.nextIndex);
        v.FieldType = "L";
        v.TableName = f.defaultTable;
    }
    return v;
}

CheckBoxValues CheckBoxOf(const DrawnRect& r, const InsertionFacts& f, const ActiveWizard* w) {
    CheckBoxValues v;
    SetBox(v, r);
    v.Appearance = 0;
    v.BackColor = kFieldYellow;
    v.TabIndex = f.nextTabOrder;
    if (w) {
        v.Value = w->DefaultVal;
        v.FieldName = w->FieldName;
        v.OptionGroup = w->GroupName;
        v.IsRepeatingField = w->IsRepeatingField;
        v.TableName = w->TableName;
        v.RowNumber = w->RowNumber;
    } else {
        v.FieldName = BuiltInName("chk_", f.nextIndex);
        v.TableName = f.defaultTable;
    }
    return v;
}

PushButtonValues PushButtonOf(const DrawnRect& r, const InsertionFacts& f, const ActiveWizard* w) {
    PushButtonValues v;
    SetBox(v, r);
    SetFont(v);
    v.BackColor = kButtonGrey;
    v.Appearance = 0;
    v.TabIndex = f.nextTabOrder;
    if (w) {
        v.Purpose = w->Purpose;
        v.Text = w->Caption;
        v.Formula = w->Formula;
    }
    return v;
}

AudioSignBoxValues AudioSignBoxOf(const DrawnRect& r, const InsertionFacts& f, const ActiveWizard* w) {
    AudioSignBoxValues v;
    SetBox(v, r);
    SetFont(v);
    v.BackColor = f.pageColour;
    v.TabIndex = f.nextTabOrder;
    v.Text = "Press to Sign -->";
    if (w) {
        v.MessageToBeRead = w->SignatureStatement;
        v.FieldName = w->FieldName;
        v.LockFields = w->LockAfterSigning;
        v.WhichReturn = w->ReturnNum;
    } else {
        v.FieldName = BuiltInName("sgn_", f.nextIndex);
    }
    return v;
}

GridBoxValues GridBoxOf(const DrawnRect& r, const InsertionFacts& f, const ActiveWizard& w) {
    GridBoxValues v;
    SetBox(v, r);
    v.NumberOfColumns = w.NumCols;
    v.NumberOfRows = w.NumRows;
    v.GridFontNames = w.FontNames;
    v.GridFontSizes = w.FontSizes;
    // The wizard's Formula holds one "|0" per cell: every per-cell flag list of a new grid starts off.
    v.GridFontBolds = v.GridFontItalics = w.Formula;
    v.CellsAreMandatory = v.CellsAreLocked = v.CellsAreExcluded = w.Formula;
    v.GridName = w.TableName;
    v.TabIndex = f.nextTabOrder;
    v.CellFieldNames = w.ColName;
    v.CellDataType = w.ColDataType;
    v.ColCharWidth = w.ColMaxChars;
    v.CellWidths = w.CellWidths;
    v.CellLefts = w.CellLefts;
    v.CellHeights = w.CellHeights;
    v.CellValues = w.CellValue;
    v.CellTops = w.CellTops;
    v.CellAlignments = w.Aligns;
    v.CellBackColors = w.CellColors;
    v.CellTip = w.Tip;
    v.CellTag = w.Tag;
    return v;
}

} // namespace

DrawnRect DrawnRectangle(const CanvasDrag& d) {
    return {d.StartX, d.StartY, std::fabs(d.LastX - d.StartX), std::fabs(d.LastY - d.StartY)};
}

NewElement NewElementValues(common::page::Kind kind, const CanvasDrag& drag, const InsertionFacts& f,
                            const ActiveWizard* w) {
    using common::page::Kind;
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
    case Kind::TextBox:
        return TextBoxOf(r, f, w);
    case Kind::FreeLine:
        return FreeLineSpan{f.strokeFirst, f.strokeLast, 0, 1};
    case Kind::RichTextBox: {
        RichTextBoxValues v;
        SetBox(v, r);
        v.BorderStyle = 1;
        v.BackColor = f.pageColour;
        return v;
    }
    case Kind::DropDownBox:
        return DropDownBoxOf(r, f, w);
    case Kind::LabelBox: {
        LabelBoxValues v;
        SetBox(v, r);
        SetFont(v);
        v.BorderStyle = 1;
        v.BackColor = f.pageColour;
        v.Appearance = 1;
        return v;
    }
    case Kind::CheckBox:
        return CheckBoxOf(r, f, w);
    case Kind::PushButton:
        return PushButtonOf(r, f, w);
    case Kind::AudioSignBox:
        return AudioSignBoxOf(r, f, w);
    case Kind::GridBox:
        if (w)
            return GridBoxOf(r, f, *w);
        return std::monostate{};
    }
    return std::monostate{};
}

} // namespace designer
