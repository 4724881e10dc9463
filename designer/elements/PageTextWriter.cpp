// Writing the page on the surface as page text: the header, then one entry per element, kind by kind.
#include "designer/elements/ActivePage.h"

#include "common/TagText.h"
#include "common/Text.h"

namespace designer {
namespace {

class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}

    void Open(const std::string& kind, int n) { out_ += "\t<" + kind + "_" + std::to_string(n) + ">\r\n"; }
    void Close(const std::string& kind, int n) { out_ += "\t</" + kind + "_" + std::to_string(n) + ">\r\n"; }
    void Line(const char* tag, const std::string& value, int tabs = 2) {
        common::AppendTagLine(out_, tag, value, tabs);
    }
    void Line(const char* tag, long long value, int tabs = 2) { Line(tag, std::to_string(value), tabs); }
    void Num(const char* tag, double value) { Line(tag, common::NumberText(value)); }
    void Bool(const char* tag, bool value) { Line(tag, common::BoolText(value)); }
    void Raw(const std::string& text) { out_ += text; }

private:
    std::string& out_;
};

// Writes one entry per element; an element whose control is gone keeps only the lines it can give.
template <class Coll, class Control, class Body>
void Entries(Writer& w, const char* kind, Coll& coll, ControlArray<Control>& array, const char* name,
             Body body) {
    int n = 0;
    for (auto& element : coll) {
        ++n;
        w.Open(kind, n);
        if (name)
            w.Line("Name", name);
        if (Control* c = array.Find(element.vbIndex()))
            body(element, *c);
        w.Close(kind, n);
    }
}

} // namespace

std::string ActivePage::PageText() {
    std::string out;
    out.reserve(4096);
    Writer w(out);
    out += "<PAGE_HEADER>\r\n";
    w.Line("WIDTH", width_, 1);
    w.Line("HEIGHT", height_, 1);
    w.Line("BACK_COLOR", backColor_, 1);
    w.Line("BACK_IMAGE", BackImage, 1);
    w.Line("HEADER_TEXT", HeaderText, 1);
    w.Line("IS_ADD_PAGE", common::BoolText(isAddPage_), 1);
    w.Line("SEC_508_REFS", Sec508Refs, 1);
    w.Line("PAGE_TITLE", PageTitle, 1);
    out += "</PAGE_HEADER>\r\n<CONTROLS>\r\n";
    designer::PageControls& pc = *controls_;
    frmDesign& s = surface_;

    Entries(w, "Bitmap", pc.Bitmaps(), s.pic(), "pic", [&](Bitmap& e, ImageControl& c) {
        w.Num("Height", c.Height());
        w.Num("Width", c.Width());
        w.Num("Left", c.Left());
        w.Num("Top", c.Top());
        w.Line("ImageFile", e.PictureFile());
        w.Line("Data", e.Data());
        w.Line("Appearance", c.Appearance);
        w.Line("BorderStyle", c.BorderStyle);
        w.Line("Caption", e.Caption());
        w.Line("IsVisible", c.DataField);
    });
    Entries(w, "AudioSignBox", pc.AudioSignBoxes(), s.sgn(), "sgn", [&](AudioSignBox&, AudioSign& c) {
        w.Num("Height", c.Height());
        w.Num("Width", c.Width());
        w.Num("Left", c.Left());
        w.Num("Top", c.Top());
        w.Line("TabIndex", c.TabOrder);
        w.Line("AudioSignature", c.AudioSignature);
        w.Line("MessageToBeRead", c.MessageToBeRead);
        w.Line("BackColor", c.BackColor);
        w.Bool("IsSaved", c.IsSaved);
        w.Bool("IsSigned", c.IsSigned);
        w.Line("WhichReturn", c.WhichReturn);
        w.Num("FontSize", c.FontSize());
        w.Line("FontName", c.FontName());
        w.Bool("FontBold", c.FontBold());
        w.Bool("FontItalic", c.FontItalic());
        w.Bool("FontUnderline", c.FontUnderline());
        w.Bool("FontStrikethrough", c.FontStrikethrough());
        w.Line("IsMandatory", c.IsMandatory());
        w.Line("FieldName", c.FieldName);
        w.Line("LockFields", c.LockFields);
        w.Line("Sec508Refs", c.Sec508Refs);
        w.Line("Text", c.Text());
        w.Bool("IsVisible", c.IsVisible);
    });
    Entries(w, "DropDownBox", pc.DropDownBoxes(), s.cbo(), "cbo", [&](DropDownBox&, AXCombo& c) {
        w.Num("Height", c.Height());
        w.Num("Width", c.Width());
        w.Num("Left", c.Left());
        w.Line("FieldName", c.FieldName());
        w.Num("Top", c.Top());
        w.Line("TabIndex", c.TabOrder);
        w.Line("BackColor", c.BackColor());
        w.Line("Appearance", c.Appearance());
        w.Line("Style", std::to_string(c.Style).substr(0, 1));
        w.Line("Text", c.Text());
        w.Line("WhichValue", c.WhichValue);
        w.Line("SelectValue", c.SelectValue);
        w.Line("PressButton", c.PressButton);
        w.Line("Sec508Refs", c.Sec508Refs);
        w.Line("TipText", c.TipText);
        w.Line("List", c.List);
        w.Num("FontSize", c.FontSize());
        w.Line("FontColor", c.ForeColor());
        w.Line("FontName", c.FontName());
        w.Bool("FontBold", c.FontBold());
        w.Bool("FontItalic", c.FontItalic());
        w.Bool("FontUnderline", c.FontUnderline());
        w.Bool("FontStrikethrough", c.FontStrikethrough());
        w.Line("IsMandatory", c.IsMandatory);
        w.Line("IsRepeatingField", c.IsRepeatingField);
        w.Line("RowNumber", c.RowNumber);
        w.Line("PrintBorder", c.PrintBorder);
        w.Line("TableName", c.TableName);
        w.Line("FieldType", c.FieldType);
        w.Line("DecimalPlaces", c.DecimalPlaces);
        w.Bool("IsVisible", c.IsVisible);
    });
    Entries(w, "TextBox", pc.TextBoxes(), s.txt(), "txt", [&](TextBox&, AXTextBox& c) {
        w.Num("Height", c.Height());
        w.Num("Width", c.Width());
        w.Num("Left", c.Left());
        w.Num("Top", c.Top());
        w.Line("TabIndex", c.TabOrder);
        w.Line("BackColor", c.BackColor());
        w.Line("Appearance", c.Appearance());
        w.Line("Text", c.Text());
        w.Num("FontSize", c.FontSize());
        w.Line("FontColor", c.ForeColor());
        w.Line("FontName", c.FontName());
        w.Bool("FontBold", c.FontBold());
        w.Bool("FontItalic", c.FontItalic());
        w.Bool("FontUnderline", c.FontUnderline());
        w.Bool("FontStrikethrough", c.FontStrikethrough());
        w.Line("Alignment", c.Alignment());
        w.Line("BorderStyle", c.BorderStyle());
        w.Line("IsMandatory", c.IsMandatory);
        w.Line("IsReadOnly", c.IsReadOnly);
        w.Line("CanStretch", c.CanStretch);
        w.Line("ConcealChar", c.ConcealChar);
        w.Line("PrintBorder", c.PrintBorder);
        std::string field = c.FieldName();
        w.Line("FieldName", common::TrimWhiteSpace(field));
        w.Line("IsRepeatingField", c.IsRepeatingField);
        w.Line("RowNumber", c.RowNumber);
        w.Line("TableName", c.TableName);
        w.Line("FieldType", c.FieldType);
        w.Line("DecimalPlaces", c.DecimalPlaces);
        w.Line("MaxNumOfChars", c.MaxNumOfChars);
        w.Line("TipText", c.TipText);
        w.Line("Sec508Refs", c.Sec508Refs);
        w.Bool("IsVisible", c.IsVisible);
    });
    Entries(w, "LabelBox", pc.LabelBoxes(), s.lab(), "lab", [&](LabelBox&, AXLabel& c) {
        w.Num("Height", c.Height());
        w.Num("Width", c.Width());
        w.Num("Left", c.Left());
        w.Num("Top", c.Top());
        w.Line("BackColor", c.BackColor());
        w.Line("Appearance", c.Appearance);
        w.Line("Text", c.Caption());
        w.Num("FontSize", c.FontSize());
        w.Line("FontColor", c.ForeColor());
        w.Line("FontName", c.FontName());
        w.Bool("FontBold", c.FontBold());
        w.Bool("FontItalic", c.FontItalic());
        w.Bool("FontUnderline", c.FontUnderline());
        w.Bool("FontStrikethrough", c.FontStrikethrough());
        w.Line("Alignment", c.Alignment());
        w.Line("BorderStyle", c.BorderStyle());
        w.Bool("IsVisible", c.IsVisible);
    });
    Entries(w, "PushButton", pc.PushButtons(), s.cmd(), "cmd", [&](PushButton&, AXButton& c) {
        w.Num("Height", c.Height());
        w.Num("Width", c.Width());
        w.Num("Left", c.Left());
        w.Num("Top", c.Top());
        w.Line("TabIndex", c.TabOrder);
        w.Line("BackColor", c.BackColor());
        w.Line("Appearance", c.Appearance());
        w.Line("Text", c.Caption());
        w.Num("FontSize", c.FontSize());
        w.Line("FontName", c.FontName());
        w.Bool("FontBold", c.FontBold());
        w.Bool("FontItalic", c.FontItalic());
        w.Bool("FontUnderline", c.FontUnderline());
        w.Bool("FontStrikethrough", c.FontStrikethru());
        w.Line("Purpose", c.Purpose);
        w.Line("Formula", c.Formula);
        w.Line("ShouldHide", c.ShouldHide);
        w.Line("FixedPosition", c.FixedPosition);
        w.Bool("IsVisible", c.IsVisible);
    });
    Entries(w, "CheckBox", pc.CheckBoxes(), s.chk(), "chk", [&](CheckBox&, AXCheckBox& c) {
        w.Line("Appearance", c.Appearance());
        w.Num("Height", c.Height());
        w.Num("Width", c.Width());
        w.Num("Left", c.Left());
        w.Num("Top", c.Top());
        w.Line("TabIndex", c.TabOrder);
        w.Line("BackColor", c.BackColor());
        w.Line("Value", c.Value());
        w.Line("IsMandatory", c.IsMandatory);
        w.Line("FieldName", c.FieldName());
        w.Line("OptionGroup", c.OptionGroup);
        w.Line("Sec508Refs", c.Sec508Refs);
        w.Line("IsRepeatingField", c.IsRepeatingField);
        w.Line("RowNumber", c.RowNumber);
        w.Line("TableName", c.TableName);
        w.Bool("IsVisible", c.IsVisible);
    });
    Entries(w, "RichTextBox", pc.RichTextBoxes(), s.rtb(), "rtb", [&](RichTextBox&, RichTextControl& c) {
        w.Num("Height", c.Height());
        w.Num("Width", c.Width());
        w.Num("Left", c.Left());
        w.Num("Top", c.Top());
        w.Line("PlainText", c.Text());
        w.Line("TextRTF", c.TextRTF());
        w.Line("BackColor", c.BackColor());
        w.Line("Appearance", c.Appearance);
        w.Line("BorderStyle", c.BorderStyle());
        w.Line("IsVisible", c.DataField);
    });
    Entries(w, "GridBox", pc.GridBoxes(), s.grd(), nullptr, [&](GridBox&, AXGridBox& c) {
        w.Num("Left", c.Left());
        w.Num("Width", c.Width());
        w.Num("Top", c.Top());
        w.Num("Height", c.Height());
        w.Line("NumberOfColumns", c.GridNumOfCols);
        w.Line("NumberOfRows", c.GridNumOfRows);
        w.Line("TabIndex", c.TabOrder);
        w.Bool("IsVisible", c.IsVisible != 0);
        std::string block;
        try {
            block = c.SaveGrid() + "\r\n";
        } catch (...) {
        }
        w.Raw(block);
    });
    Entries(w, "ArtShape", pc.ArtShapes(), s.shp(), "shp", [&](ArtShape&, ShapeControl& c) {
        w.Num("Height", c.Height);
        w.Num("Width", c.Width);
        w.Num("Left", c.Left);
        w.Num("Top", c.Top);
        w.Line("BackColor", c.BackColor);
        w.Line("FillColor", c.FillColor);
        w.Line("FillStyle", c.FillStyle);
        w.Line("BorderStyle", c.BorderStyle);
        w.Line("BorderColor", c.BorderColor);
        w.Line("BorderWidth", c.BorderWidth);
        w.Line("BackStyle", c.BackStyle);
        w.Line("Shape", c.Shape);
        w.Bool("IsVisible", c.DrawMode == kDrawCopyPen);
    });
    Entries(w, "StraightLine", pc.StraightLines(), s.lin(), "lin", [&](StraightLine& e, LineControl& c) {
        w.Line("BorderWidth", c.BorderWidth);
        w.Line("BorderStyle", c.BorderStyle);
        w.Line("BorderColor", c.BorderColor);
        w.Num("X1", c.X1);
        w.Num("Y1", c.Y1);
        w.Num("X2", c.X2);
        w.Num("Y2", c.Y2);
        w.Line("Orientation", e.Orientation());
        w.Bool("IsVisible", c.DrawMode == kDrawCopyPen);
    });
    int n = 0;
    for (FreeLine& f : pc.FreeLines()) {
        ++n;
        w.Open("FreeLine", n);
        out += "\t\t<FL-Header>\r\n";
        w.Line("ArrayNum", f.ArrayNum(), 3);
        w.Line("Color", f.Color(), 3);
        w.Line("Thickness", f.Thickness(), 3);
        w.Line("FirstSegment", f.FirstSegment, 3);
        w.Line("LastSegment", f.LastSegment, 3);
        out += "\t\t</FL-Header>\r\n";
        for (int k = f.FirstSegment; k <= f.LastSegment; ++k) {
            out += "\t\t<Segment_" + std::to_string(k) + ">\r\n";
            if (LineControl* c = s.fln().Find(k)) {
                w.Line("Name", "lin", 3);
                w.Line("BorderWidth", c->BorderWidth, 3);
                w.Line("BorderStyle", c->BorderStyle, 3);
                w.Line("BorderColor", c->BorderColor, 3);
                w.Line("X1", common::NumberText(c->X1), 3);
                w.Line("Y1", common::NumberText(c->Y1), 3);
                w.Line("X2", common::NumberText(c->X2), 3);
                w.Line("Y2", common::NumberText(c->Y2), 3);
            }
            out += "\t\t</Segment_" + std::to_string(k) + ">\r\n";
        }
        w.Close("FreeLine", n);
    }
    out += "</CONTROLS>\r\n";
    return out;
}

} // namespace designer
