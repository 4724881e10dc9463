// Writing the shown page as page text: the page header, then one block per element, kind after kind,
// every value the recipient filled in taken from the live controls. Lengths, positions and font sizes
// are always written at 100 % from the element objects and the grids' own 100 % values.
#include "reader/document/ActiveDocument.h"
#include "reader/document/ActivePage.h"
#include "reader/elements/FieldRules.h"
#include "reader/elements/RtfScale.h"
#include "reader/elements/Session.h"

#include "common/PageCompression.h"
#include "common/TagText.h"
#include "common/Text.h"

namespace reader {

namespace {

class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}
    void Open(const std::string& name, int tabs = 1) {
        out_ += std::string(tabs, '\t') + "<" + name + ">\r\n";
    }
    void Close(const std::string& name, int tabs = 1) {
        out_ += std::string(tabs, '\t') + "</" + name + ">\r\n";
    }
    void Tag(const char* tag, const std::string& value, int tabs = 2) {
        common::AppendTagLine(out_, tag, value, tabs);
    }
    void Int(const char* tag, long long v, int tabs = 2) { Tag(tag, common::IntText(v), tabs); }
    void Bool(const char* tag, bool v, int tabs = 2) { Tag(tag, common::BoolText(v), tabs); }
    void Text(const char* tag, const QString& v, int tabs = 2) { Tag(tag, common::ToAnsi(v), tabs); }
    void Dec(const char* tag, double v, int tabs = 2) {
        Tag(tag, common::NumberText(static_cast<float>(v)), tabs);
    }
    void Raw(const std::string& s) { out_ += s; }

private:
    std::string& out_;
};

// The value of a field without its placeholder.
QString StripTipText(const QString& text, const QString& tip) {
    if (TrimBlanks(tip).isEmpty())
        return text;
    if (TrimBlanks(text) == TrimBlanks(tip))
        return QString();
    QString t = text;
    auto ws = [](QChar c) { return c == '\r' || c == '\n' || c == '\t' || c == ' '; };
    while (!t.isEmpty() && ws(t.front()))
        t.remove(0, 1);
    while (!t.isEmpty() && ws(t.back()))
        t.chop(1);
    return t;
}

void Geometry(Writer& w, const Element& e) {
    w.Int("Height", e.Height);
    w.Int("Width", e.Width);
    w.Int("Left", e.Left);
    w.Int("Top", e.Top);
}

void Block(Writer& w, const Element& e) {
    w.Tag("BlockName", e.BlockName);
    w.Int("BlockNum", e.BlockNum);
}

void FontTags(Writer& w, const QFont& f) {
    w.Text("FontName", f.family());
    w.Bool("FontBold", f.bold());
    w.Bool("FontItalic", f.italic());
    w.Bool("FontUnderline", f.underline());
    w.Bool("FontStrikethrough", f.strikeOut());
}

bool Shown(const QWidget* w) {
    return !w->isHidden();
}

} // namespace

std::string ActivePage::BuildPageText() {
    std::string out;
    out.reserve(64000);
    Writer w(out);
    w.Open("PAGE_HEADER");
    w.Int("WIDTH", width_);
    w.Int("HEIGHT", height_);
    w.Int("BACK_COLOR", backColor_);
    w.Tag("BACK_IMAGE", BackImage);
    w.Tag("HEADER_TEXT", HeaderText);
    w.Bool("IS_ADD_PAGE", IsAddPage);
    w.Tag("SEC_508_REFS", Sec508Refs);
    w.Tag("PAGE_TITLE", PageTitle);
    w.Close("PAGE_HEADER");
    w.Open("CONTROLS");

    auto& pc = controls_;
    for (int i = 1; i <= pc.Bitmaps().Count(); ++i) {
        const Bitmap& e = *pc.Bitmaps().Item(i);
        const std::string name = "Bitmap_" + std::to_string(i);
        w.Open(name);
        w.Tag("Name", "pic");
        Geometry(w, e);
        w.Tag("ImageFile", e.PictureFile);
        w.Tag("Data", e.Data);
        w.Int("Appearance", e.vbControl->Appearance);
        w.Int("BorderStyle", e.vbControl->BorderStyle);
        w.Tag("Caption", e.Caption);
        Block(w, e);
        w.Bool("IsVisible", Shown(e.vbControl));
        w.Close(name);
    }
    for (int i = 1; i <= pc.AudioSignBoxes().Count(); ++i) {
        const AudioSignBox& e = *pc.AudioSignBoxes().Item(i);
        const AudioSign& c = *surface_.sgn[e.vbIndex];
        const std::string name = "AudioSignBox_" + std::to_string(i);
        w.Open(name);
        w.Tag("Name", "sgn");
        Geometry(w, e);
        Block(w, e);
        w.Int("TabIndex", c.TabOrder);
        w.Tag("AudioSignature", c.AudioSignature);
        w.Int("BackColor", c.BackColor());
        w.Bool("IsSaved", c.IsSigned);
        w.Text("WhichReturn", c.WhichReturn.isEmpty() ? "0" : c.WhichReturn);
        w.Text("MessageToBeRead", c.MessageToBeRead);
        w.Bool("IsSigned", c.IsSigned);
        w.Int("FontSize", e.FontSize);
        FontTags(w, c.MessageFont());
        w.Int("IsMandatory", c.IsMandatory);
        w.Text("FieldName", c.FieldName);
        w.Text("LockFields", c.LockFields);
        w.Text("Sec508Refs", c.Sec508Refs);
        w.Text("Text", c.Text());
        w.Bool("IsVisible", Shown(&c));
        w.Close(name);
    }
    for (int i = 1; i <= pc.DropDownBoxes().Count(); ++i) {
        const DropDownBox& e = *pc.DropDownBoxes().Item(i);
        AXCombo& c = *e.vbControl;
        const std::string name = "DropDownBox_" + std::to_string(i);
        w.Open(name);
        w.Tag("Name", "cbo");
        Geometry(w, e);
        Block(w, e);
        w.Int("TabIndex", c.TabOrder);
        w.Int("BackColor", c.BackColor());
        w.Text("Style", c.Style);
        w.Int("Appearance", c.Appearance);
        w.Text("Text", StripTipText(c.Text(), c.TipText));
        w.Text("TipText", c.TipText);
        w.Int("WhichValue", c.WhichValue);
        w.Text("SelectValue", c.SelectValue.trimmed());
        w.Text("PressButton", c.PressButton);
        w.Text("List", c.List());
        w.Int("FontSize", e.FontSize);
        w.Int("FontColor", c.ForeColor());
        FontTags(w, c.txtEdit->font());
        w.Int("IsMandatory", c.IsMandatory);
        w.Tag("FieldName", e.FieldName);
        w.Int("IsRepeatingField", c.IsRepeatingField);
        w.Int("PrintBorder", c.PrintBorder);
        w.Int("RowNumber", c.RowNumber);
        w.Text("Sec508Refs", c.Sec508Refs);
        w.Text("TableName", c.TableName);
        w.Text("FieldType", c.FieldType);
        w.Int("DecimalPlaces", c.DecimalPlaces);
        w.Bool("IsVisible", Shown(&c));
        w.Close(name);
    }
    for (int i = 1; i <= pc.TextBoxes().Count(); ++i) {
        const TextBox& e = *pc.TextBoxes().Item(i);
        AXTextBox& c = *e.vbControl;
        const std::string name = "TextBox_" + std::to_string(i);
        w.Open(name);
        w.Tag("Name", "txt");
        Geometry(w, e);
        Block(w, e);
        w.Int("TabIndex", c.TabOrder);
        w.Int("BackColor", c.BackColor());
        w.Int("Appearance", c.Appearance);
        w.Text("Text", StripTipText(c.Text(), c.TipText()));
        w.Text("TipText", c.TipText());
        w.Int("FontSize", e.FontSize);
        w.Int("FontColor", c.ForeColor());
        QFont f = c.axText->font();
        w.Text("FontName", f.family());
        w.Bool("FontBold", f.bold());
        w.Bool("FontItalic", f.italic());
        w.Bool("FontUnderline", f.underline());
        w.Bool("FontStrikethrough", f.strikeOut());
        w.Int("Alignment", c.Alignment);
        w.Int("BorderStyle", c.BorderStyle());
        w.Int("IsMandatory", c.IsMandatory);
        w.Int("IsReadOnly", c.IsReadOnly());
        w.Int("CanStretch", c.CanStretch);
        w.Text("ConcealChar", c.ConcealChar());
        w.Int("PrintBorder", c.PrintBorder);
        w.Text("FieldName", c.FieldName);
        w.Int("IsRepeatingField", c.IsRepeatingField);
        w.Int("RowNumber", c.RowNumber);
        w.Text("TableName", c.TableName);
        w.Text("FieldType", c.FieldType);
        w.Int("DecimalPlaces", c.DecimalPlaces);
        w.Int("MaxNumOfChars", c.MaxNumOfChars());
        w.Text("Sec508Refs", c.Sec508Refs);
        w.Text("TipText", c.TipText());
        w.Bool("IsVisible", Shown(&c));
        w.Close(name);
    }
    for (int i = 1; i <= pc.LabelBoxes().Count(); ++i) {
        const LabelBox& e = *pc.LabelBoxes().Item(i);
        LabelControl& c = *e.vbControl;
        const std::string name = "LabelBox_" + std::to_string(i);
        w.Open(name);
        w.Tag("Name", "lab");
        Geometry(w, e);
        Block(w, e);
        w.Int("Appearance", c.BackStyle);
        w.Int("BackColor", c.BackColor);
        w.Text("Text", c.text());
        w.Int("FontSize", e.FontSize);
        w.Int("FontColor", c.ForeColor);
        FontTags(w, c.font());
        w.Int("Alignment", c.Alignment);
        w.Text("AnchorPos", c.DataField);
        w.Int("BorderStyle", c.BorderStyle);
        w.Bool("IsVisible", Shown(&c));
        w.Close(name);
    }
    for (int i = 1; i <= pc.PushButtons().Count(); ++i) {
        const PushButton& e = *pc.PushButtons().Item(i);
        ButtonControl& c = *e.vbControl;
        const std::string name = "PushButton_" + std::to_string(i);
        w.Open(name);
        w.Tag("Name", "cmd");
        Geometry(w, e);
        Block(w, e);
        w.Int("TabIndex", e.TabOrder);
        w.Int("BackColor", c.BackColor);
        w.Int("Appearance", c.Appearance);
        w.Text("Text", c.text());
        w.Int("FontSize", e.FontSize);
        FontTags(w, c.font());
        w.Int("FixedPosition", e.FixedPosition);
        w.Tag("Purpose", e.Purpose);
        w.Tag("Formula", e.Formula);
        w.Int("ShouldHide", e.ShouldHide);
        w.Bool("IsVisible", Shown(&c));
        w.Close(name);
    }
    for (int i = 1; i <= pc.CheckBoxes().Count(); ++i) {
        const CheckBox& e = *pc.CheckBoxes().Item(i);
        AXCheckBox& c = *e.vbControl;
        const std::string name = "CheckBox_" + std::to_string(i);
        w.Open(name);
        w.Tag("Name", "chk");
        w.Int("Appearance", c.Appearance);
        Geometry(w, e);
        Block(w, e);
        w.Int("TabIndex", c.TabOrder);
        w.Int("BackColor", c.BackColor());
        w.Int("Value", c.Value());
        w.Int("IsMandatory", c.IsMandatory);
        w.Tag("FieldName", e.FieldName);
        w.Tag("OptionGroup", e.OptionGroup);
        w.Int("IsRepeatingField", c.IsRepeatingField);
        w.Int("RowNumber", c.RowNumber);
        w.Text("Sec508Refs", c.Sec508Refs);
        w.Text("TableName", c.TableName);
        w.Bool("IsVisible", Shown(&c));
        w.Close(name);
    }
    for (int i = 1; i <= pc.RichTextBoxes().Count(); ++i) {
        const RichTextBox& e = *pc.RichTextBoxes().Item(i);
        RichTextControl& c = *e.vbControl;
        const std::string name = "RichTextBox_" + std::to_string(i);
        w.Open(name);
        w.Tag("Name", "rtb");
        Geometry(w, e);
        Block(w, e);
        w.Text("PlainText", c.PlainText());
        // Unedited, the shown text is the element's, scaled: write the element's own at 100 %, so that
        // nothing drifts through rounding from one save to the next.
        w.Tag("TextRTF", c.IsEdited() ? ScaleRtfFontSizes(c.TextRTF(), 1.0 / c.ShownFactor()) : e.TextRTF);
        w.Int("BackColor", c.BackColor);
        w.Int("Appearance", c.Appearance);
        w.Int("BorderStyle", c.BorderStyle);
        w.Bool("IsVisible", Shown(&c));
        w.Close(name);
    }
    for (int i = 1; i <= pc.GridBoxes().Count(); ++i) {
        const GridBox& e = *pc.GridBoxes().Item(i);
        AXGridBox& c = *GridControl(surface_, e.vbIndex);
        const std::string name = "GridBox_" + std::to_string(i);
        w.Open(name);
        w.Dec("Left", e.Left);
        w.Dec("Width", e.Width);
        w.Dec("Top", e.Top);
        w.Dec("Height", e.Height);
        w.Int("NumberOfColumns", c.GridNumOfCols);
        w.Int("NumberOfRows", c.GridNumOfRows);
        w.Int("TabIndex", c.TabOrder);
        Block(w, e);
        w.Bool("IsVisible", Shown(&c));
        w.Raw(c.SaveGrid());
        w.Raw("\r\n");
        w.Close(name);
    }
    for (int i = 1; i <= pc.ArtShapes().Count(); ++i) {
        const ArtShape& e = *pc.ArtShapes().Item(i);
        const ShapeControl& c = *e.vbControl;
        const std::string name = "ArtShape_" + std::to_string(i);
        w.Open(name);
        w.Tag("Name", "shp");
        Geometry(w, e);
        Block(w, e);
        w.Int("BackColor", c.BackColor);
        w.Int("FillColor", c.FillColor);
        w.Int("FillStyle", c.FillStyle);
        w.Int("BorderStyle", c.BorderStyle);
        w.Int("BorderColor", c.BorderColor);
        w.Int("BorderWidth", c.BorderWidth);
        w.Int("BackStyle", c.BackStyle);
        w.Bool("IsVisible", c.Visible);
        w.Int("Shape", c.Shape);
        w.Close(name);
    }
    for (int i = 1; i <= pc.StraightLines().Count(); ++i) {
        const StraightLine& e = *pc.StraightLines().Item(i);
        const LineControl& c = *surface_.lin[e.vbIndex];
        const std::string name = "StraightLine_" + std::to_string(i);
        w.Open(name);
        w.Tag("Name", "lin");
        w.Int("BorderWidth", c.BorderWidth);
        w.Int("BorderStyle", c.BorderStyle);
        w.Int("BorderColor", c.BorderColor);
        w.Dec("X1", c.X1);
        w.Dec("Y1", c.Y1);
        w.Dec("X2", c.X2);
        w.Dec("Y2", c.Y2);
        w.Int("LayerLevel", e.LayerLevel);
        Block(w, e);
        w.Bool("IsVisible", c.Visible);
        w.Close(name);
    }
    for (int i = 1; i <= pc.FreeLines().Count(); ++i) {
        const FreeLine& e = *pc.FreeLines().Item(i);
        const std::string name = "FreeLine_" + std::to_string(i);
        w.Open(name);
        w.Open("FL-Header", 2);
        w.Int("ArrayNum", e.ArrayNum, 3);
        w.Int("Color", e.Color, 3);
        w.Int("Thickness", e.Thickness, 3);
        w.Int("FirstSegment", e.FirstSegment, 3);
        w.Int("LastSegment", e.LastSegment, 3);
        w.Int("LayerLevel", e.LayerLevel, 3);
        w.Tag("BlockName", e.BlockName);
        w.Int("BlockNum", e.BlockNum);
        // The line is visible when any of its segments is.
        bool visible = false;
        for (int s = e.FirstSegment; s <= e.LastSegment; ++s)
            if (s > 0 && surface_.fln.IsLoaded(s) && surface_.fln[s]->Visible)
                visible = true;
        w.Bool("IsVisible", visible);
        w.Close("FL-Header", 2);
        for (int s = e.FirstSegment; s <= e.LastSegment; ++s) {
            // A line names only the segments it loaded; a place emptied since is left out.
            if (s <= 0 || !surface_.fln.IsLoaded(s))
                continue;
            const LineControl& seg = *surface_.fln[s];
            const std::string sname = "Segment_" + std::to_string(s);
            w.Open(sname, 2);
            w.Tag("Name", "lin", 3);
            w.Int("BorderWidth", seg.BorderWidth, 3);
            w.Int("BorderStyle", seg.BorderStyle, 3);
            w.Int("BorderColor", seg.BorderColor, 3);
            w.Dec("X1", seg.X1, 3);
            w.Dec("Y1", seg.Y1, 3);
            w.Dec("X2", seg.X2, 3);
            w.Dec("Y2", seg.Y2, 3);
            w.Close(sname, 2);
        }
        w.Close(name);
    }
    w.Raw("</CONTROLS>\r\n");
    return out;
}

void ActivePage::PageSave() {
    Log("PageSave Begins");
    std::string text = BuildPageText();
    const long long n = static_cast<long long>(text.size());
    std::string compressed = common::CompressPage(text);
    StoredPage& entry = document_.Pages().Item(document_.CurrentPageNumber());
    entry.CompressedText = std::move(compressed);
    entry.DecompressedSize = n;
    SetIsDirty(false);
    Log("PageSave ends");
}

} // namespace reader
