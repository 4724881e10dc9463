// Writing the page on the surface as page text: the header, then one entry per element, kind by kind.
// Each element's values are taken from the control that shows it; the page model writes the entry.
#include "designer/elements/ActivePage.h"

#include "common/TagText.h"
#include "common/Text.h"
#include "common/page/Engine.h"

namespace designer {
namespace {

namespace pg = common::page;

long long Number(const std::string& text) {
    return static_cast<long long>(common::Val(text));
}

template <class V, class Control> V Boxed(const Control& c) {
    V v;
    v.Left = c.Left();
    v.Top = c.Top();
    v.Width = c.Width();
    v.Height = c.Height();
    return v;
}

template <class V, class Control> void TakeFont(V& v, const Control& c) {
    v.FontName = c.FontName();
    v.FontSize = static_cast<float>(c.FontSize());
    v.FontBold = c.FontBold();
    v.FontItalic = c.FontItalic();
    v.FontUnderline = c.FontUnderline();
}

pg::Values Gather(const Bitmap& e, const ImageControl& c) {
    auto v = Boxed<pg::BitmapValues>(c);
    v.ImageFile = e.PictureFile();
    v.Data = e.Data();
    v.Appearance = c.Appearance;
    v.BorderStyle = c.BorderStyle;
    v.Caption = e.Caption();
    v.IsVisible = e.IsVisible();
    return v;
}

pg::Values Gather(const AudioSignBox&, const AudioSign& c) {
    auto v = Boxed<pg::AudioSignBoxValues>(c);
    v.TabIndex = c.TabOrder;
    v.AudioSignature = c.AudioSignature;
    v.MessageToBeRead = c.MessageToBeRead;
    v.BackColor = c.BackColor;
    v.IsSaved = c.IsSaved;
    v.IsSigned = c.IsSigned;
    v.WhichReturn = c.WhichReturn;
    TakeFont(v, c);
    v.FontStrikethrough = c.FontStrikethrough();
    v.IsMandatory = c.IsMandatory();
    v.FieldName = c.FieldName;
    v.LockFields = Number(c.LockFields);
    v.Sec508Refs = c.Sec508Refs;
    v.Text = c.Text();
    v.IsVisible = c.IsVisible;
    return v;
}

pg::Values Gather(const DropDownBox&, const AXCombo& c) {
    auto v = Boxed<pg::DropDownBoxValues>(c);
    v.FieldName = c.FieldName();
    v.TabIndex = c.TabOrder;
    v.BackColor = c.BackColor();
    v.Appearance = c.Appearance();
    v.Style = c.Style;
    v.Text = c.Text();
    v.WhichValue = c.WhichValue;
    v.SelectValue = std::to_string(c.SelectValue);
    v.PressButton = c.PressButton;
    v.Sec508Refs = c.Sec508Refs;
    v.TipText = c.TipText;
    v.List = c.List;
    TakeFont(v, c);
    v.FontStrikethrough = c.FontStrikethrough();
    v.FontColor = c.ForeColor();
    v.IsMandatory = c.IsMandatory;
    v.IsRepeatingField = c.IsRepeatingField;
    v.RowNumber = c.RowNumber;
    v.PrintBorder = c.PrintBorder;
    v.TableName = c.TableName;
    v.FieldType = c.FieldType;
    v.DecimalPlaces = c.DecimalPlaces;
    v.IsVisible = c.IsVisible;
    return v;
}

pg::Values Gather(const TextBox&, const AXTextBox& c) {
    auto v = Boxed<pg::TextBoxValues>(c);
    v.TabIndex = c.TabOrder;
    v.BackColor = c.BackColor();
    v.Appearance = c.Appearance();
    v.Text = c.Text();
    TakeFont(v, c);
    v.FontStrikethrough = c.FontStrikethrough();
    v.FontColor = c.ForeColor();
    v.Alignment = c.Alignment();
    v.BorderStyle = c.BorderStyle();
    v.IsMandatory = c.IsMandatory;
    v.IsReadOnly = c.IsReadOnly;
    v.CanStretch = c.CanStretch;
    v.ConcealChar = c.ConcealChar;
    v.PrintBorder = c.PrintBorder;
    v.FieldName = c.FieldName();
    v.IsRepeatingField = c.IsRepeatingField;
    v.RowNumber = c.RowNumber;
    v.TableName = c.TableName;
    v.FieldType = c.FieldType;
    v.DecimalPlaces = c.DecimalPlaces;
    v.MaxNumOfChars = c.MaxNumOfChars;
    v.TipText = c.TipText;
    v.Sec508Refs = c.Sec508Refs;
    v.IsVisible = c.IsVisible;
    return v;
}

pg::Values Gather(const LabelBox&, const AXLabel& c) {
    auto v = Boxed<pg::LabelBoxValues>(c);
    v.BackColor = c.BackColor();
    v.Appearance = Number(c.Appearance);
    v.Text = c.Caption();
    TakeFont(v, c);
    v.FontStrikethrough = c.FontStrikethrough();
    v.FontColor = c.ForeColor();
    v.Alignment = c.Alignment();
    v.BorderStyle = c.BorderStyle();
    v.IsVisible = c.IsVisible;
    return v;
}

pg::Values Gather(const PushButton&, const AXButton& c) {
    auto v = Boxed<pg::PushButtonValues>(c);
    v.TabIndex = c.TabOrder;
    v.BackColor = c.BackColor();
    v.Appearance = c.Appearance();
    v.Text = c.Caption();
    TakeFont(v, c);
    v.FontStrikethrough = c.FontStrikethru();
    v.Purpose = c.Purpose;
    v.Formula = c.Formula;
    v.ShouldHide = c.ShouldHide;
    v.FixedPosition = c.FixedPosition;
    v.IsVisible = c.IsVisible;
    return v;
}

pg::Values Gather(const CheckBox&, const AXCheckBox& c) {
    auto v = Boxed<pg::CheckBoxValues>(c);
    v.Appearance = c.Appearance();
    v.TabIndex = c.TabOrder;
    v.BackColor = c.BackColor();
    v.Value = Number(c.Value());
    v.IsMandatory = c.IsMandatory;
    v.FieldName = c.FieldName();
    v.OptionGroup = c.OptionGroup;
    v.Sec508Refs = c.Sec508Refs;
    v.IsRepeatingField = c.IsRepeatingField;
    v.RowNumber = c.RowNumber;
    v.TableName = c.TableName;
    v.IsVisible = c.IsVisible;
    return v;
}

pg::Values Gather(const RichTextBox& e, const RichTextControl& c) {
    auto v = Boxed<pg::RichTextBoxValues>(c);
    v.PlainText = c.Text();
    v.TextRTF = c.TextRTF();
    v.BackColor = c.BackColor();
    v.Appearance = c.Appearance;
    v.BorderStyle = c.BorderStyle();
    v.IsVisible = e.IsVisible();
    return v;
}

pg::Values Gather(const GridBox&, const AXGridBox& c) {
    auto v = Boxed<pg::GridBoxValues>(c);
    v.NumberOfColumns = c.GridNumOfCols;
    v.NumberOfRows = c.GridNumOfRows;
    v.TabIndex = c.TabOrder;
    v.IsVisible = c.IsVisible != 0;
    c.SaveGrid(v);
    return v;
}

pg::Values Gather(const ArtShape&, const ShapeControl& c) {
    pg::ArtShapeValues v;
    v.Left = c.Left;
    v.Top = c.Top;
    v.Width = c.Width;
    v.Height = c.Height;
    v.BackColor = c.BackColor;
    v.FillColor = c.FillColor;
    v.FillStyle = c.FillStyle;
    v.BorderStyle = c.BorderStyle;
    v.BorderColor = c.BorderColor;
    v.BorderWidth = c.BorderWidth;
    v.BackStyle = c.BackStyle;
    v.Shape = c.Shape;
    v.IsVisible = c.DrawMode == kDrawCopyPen;
    return v;
}

template <class V> void TakeLine(V& v, const LineControl& c) {
    v.BorderWidth = c.BorderWidth;
    v.BorderStyle = c.BorderStyle;
    v.BorderColor = c.BorderColor;
    v.X1 = c.X1;
    v.Y1 = c.Y1;
    v.X2 = c.X2;
    v.Y2 = c.Y2;
}

pg::Values Gather(const StraightLine& e, const LineControl& c) {
    pg::StraightLineValues v;
    TakeLine(v, c);
    v.Orientation = e.Orientation();
    v.IsVisible = c.DrawMode == kDrawCopyPen;
    return v;
}

// Writes one entry per element; an element whose control is gone keeps only its Name line.
template <class Coll, class Control>
void Entries(std::string& out, pg::Kind kind, Coll& coll, ControlArray<Control>& array) {
    const pg::KindFacts& facts = pg::Facts(kind);
    int n = 0;
    for (auto& element : coll) {
        ++n;
        if (const Control* c = array.Find(element.vbIndex())) {
            pg::WriteEntry(out, Gather(element, *c), n, pg::Program::Designer);
            continue;
        }
        const std::string name = std::string(facts.block) + "_" + std::to_string(n);
        out += "\t<" + name + ">\r\n";
        // A grid names itself among its cell lists, which a grid without its control cannot give.
        if (kind != pg::Kind::GridBox)
            common::AppendTagLine(out, "Name", facts.array, 2);
        out += "\t</" + name + ">\r\n";
    }
}

} // namespace

std::string ActivePage::PageText() {
    std::string out;
    out.reserve(4096);
    const auto line = [&](std::string_view tag, std::string_view value) {
        common::AppendTagLine(out, tag, value, 1);
    };
    out += "<PAGE_HEADER>\r\n";
    line("WIDTH", std::to_string(width_));
    line("HEIGHT", std::to_string(height_));
    line("BACK_COLOR", std::to_string(backColor_));
    line("BACK_IMAGE", BackImage);
    line("HEADER_TEXT", HeaderText);
    line("IS_ADD_PAGE", common::BoolText(isAddPage_));
    line("SEC_508_REFS", Sec508Refs);
    line("PAGE_TITLE", PageTitle);
    out += "</PAGE_HEADER>\r\n<CONTROLS>\r\n";
    designer::PageControls& pc = *controls_;
    frmDesign& s = surface_;

    Entries(out, pg::Kind::Bitmap, pc.Bitmaps(), s.pic());
    Entries(out, pg::Kind::AudioSignBox, pc.AudioSignBoxes(), s.sgn());
    Entries(out, pg::Kind::DropDownBox, pc.DropDownBoxes(), s.cbo());
    Entries(out, pg::Kind::TextBox, pc.TextBoxes(), s.txt());
    Entries(out, pg::Kind::LabelBox, pc.LabelBoxes(), s.lab());
    Entries(out, pg::Kind::PushButton, pc.PushButtons(), s.cmd());
    Entries(out, pg::Kind::CheckBox, pc.CheckBoxes(), s.chk());
    Entries(out, pg::Kind::RichTextBox, pc.RichTextBoxes(), s.rtb());
    Entries(out, pg::Kind::GridBox, pc.GridBoxes(), s.grd());
    Entries(out, pg::Kind::ArtShape, pc.ArtShapes(), s.shp());
    Entries(out, pg::Kind::StraightLine, pc.StraightLines(), s.lin());
    int n = 0;
    for (FreeLine& f : pc.FreeLines()) {
        pg::FreeLineValues v;
        v.ArrayNum = f.ArrayNum();
        v.Color = f.Color();
        v.Thickness = f.Thickness();
        v.FirstSegment = f.FirstSegment;
        v.LastSegment = f.LastSegment;
        for (int k = f.FirstSegment; k <= f.LastSegment; ++k) {
            pg::SegmentValues segment;
            if (const LineControl* c = s.fln().Find(k))
                TakeLine(segment, *c);
            v.Segments.push_back(segment);
        }
        pg::WriteEntry(out, v, ++n, pg::Program::Designer);
    }
    out += "</CONTROLS>\r\n";
    return out;
}

} // namespace designer
