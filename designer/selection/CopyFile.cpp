// The control-group copy file: the selection written as records under "<copy.xml>", the copy marks on
// the elements and the copy state that the paste reads.
#include "designer/elements/ActivePage.h"
#include "designer/selection/SelectionContext.h"

#include "common/FileWrite.h"
#include "common/TagText.h"
#include "common/Text.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <cstdint>
#include <map>
#include <stdexcept>

namespace designer {
namespace {

std::string Num(double v) {
    return common::NumberText(v);
}
std::string Int(long long v) {
    return std::to_string(v);
}
std::string Colour(long long v) {
    return std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
}
std::string Bool(bool v) {
    return common::BoolText(v);
}

// The element of a collection whose control index is `vb`; an element missing from its collection
// ends the copy.
template <class Coll> auto& ByIndex(Coll& coll, int vb) {
    for (auto& e : coll)
        if (e.vbIndex() == vb)
            return e;
    throw std::runtime_error("Object variable or With block variable not set");
}

// The values of the element of a collection whose control index is `vb`; its control must be loaded.
template <class Coll, class Array> const auto& Held(Coll& coll, Array& array, int vb) {
    const auto& e = ByIndex(coll, vb);
    array(vb);
    return e.Values();
}

// One element to copy, as the selection named it when the copy began.
struct CopyEntry {
    std::string ctlType;
    long FirstSegment = 0;
    CanvasControl ctlObject;
};

// Writes the records of one copy file; `shift` moves every top so that the topmost element of the copy
// lies 25 pixels below the page's top.
class CopyWriter {
public:
    CopyWriter(frmDesign& s, PageControls& pc, float smallestTop) : s_(s), pc_(pc), smallest_(smallestTop) {}

    std::string out = "<copy.xml>\r\n";

    void Record(const CopyEntry& r) {
        const std::string& t = r.ctlType;
        const int vb = static_cast<int>(r.FirstSegment);
        if (t == "FreeLine")
            return FreeLineRecord(r);
        if (t == "Bitmap")
            return Open(t, [&] {
                const BitmapValues& v = Held(pc_.Bitmaps(), s_.pic(), vb);
                Name("pic");
                Line("Height", Num(v.Height)), Line("Width", Num(v.Width)), Line("Left", Num(v.Left));
                Line("Top", Shifted(v.Top)), Line("ImageFile", ""), Line("Data", v.Data);
                Line("Appearance", Int(v.Appearance)), Line("BorderStyle", Int(v.BorderStyle));
                Line("Caption", v.Caption), Line("IsVisible", Bool(v.IsVisible));
            });
        if (t == "CheckBox")
            return Open(t, [&] {
                const CheckBoxValues& v = Held(pc_.CheckBoxes(), s_.chk(), vb);
                Name("chk");
                Line("Appearance", Int(v.Appearance)), Line("Height", Num(v.Height));
                Line("Width", Num(v.Width)), Line("Left", Num(v.Left)), Line("Top", Shifted(v.Top));
                Line("TabIndex", Int(v.TabIndex)), Line("BackColor", Colour(v.BackColor));
                Line("Value", Int(v.Value)), Line("IsMandatory", Int(v.IsMandatory)), Line("FieldName", v.FieldName);
                Line("OptionGroup", v.OptionGroup), Line("Sec508Refs", v.Sec508Refs);
                Line("IsRepeatingField", Int(v.IsRepeatingField)), Line("RowNumber", Int(v.RowNumber));
                Line("TableName", v.TableName), Line("IsVisible", Bool(v.IsVisible));
            });
        if (t == "AudioSignBox")
            return Open(t, [&] {
                const AudioSignBoxValues& v = Held(pc_.AudioSignBoxes(), s_.sgn(), vb);
                Name("sgn");
                Line("Height", Num(v.Height)), Line("Width", Num(v.Width)), Line("Left", Num(v.Left));
                Line("Top", Shifted(v.Top)), Line("TabIndex", Int(v.TabIndex));
                Line("AudioSignature", v.AudioSignature), Line("MessageToBeRead", v.MessageToBeRead);
                Line("BackColor", Colour(v.BackColor)), Line("IsSaved", Bool(v.IsSaved));
                Line("IsSigned", Bool(v.IsSigned)), Line("WhichReturn", Int(v.WhichReturn));
                Line("FontSize", Num(v.FontSize)), Line("FontName", v.FontName);
                Line("FontBold", Bool(v.FontBold)), Line("FontItalic", Bool(v.FontItalic));
                Line("FontUnderline", Bool(v.FontUnderline)), Line("FontStrikethrough", Bool(v.FontStrikethrough));
                Line("IsMandatory", Int(v.IsMandatory)), Line("FieldName", v.FieldName);
                Line("LockFields", Int(v.LockFields)), Line("Sec508Refs", v.Sec508Refs), Line("Text", v.Text);
                Line("IsVisible", Bool(v.IsVisible));
            });
        if (t == "DropDownBox")
            return Open(t, [&] {
                const DropDownBoxValues& v = Held(pc_.DropDownBoxes(), s_.cbo(), vb);
                Name("cbo");
                Line("Height", Num(v.Height)), Line("Width", Num(v.Width)), Line("Left", Num(v.Left));
                Line("FieldName", v.FieldName), Line("Top", Shifted(v.Top)), Line("TabIndex", Int(v.TabIndex));
                Line("BackColor", Colour(v.BackColor)), Line("Appearance", Int(v.Appearance));
                Line("Style", Int(v.Style).substr(0, 1)), Line("Text", v.Text), Line("WhichValue", Int(v.WhichValue));
                Line("List", v.List), Line("FontSize", Num(v.FontSize)), Line("FontColor", Colour(v.FontColor));
                Line("FontName", v.FontName), Line("FontBold", Bool(v.FontBold));
                Line("FontItalic", Bool(v.FontItalic)), Line("FontUnderline", Bool(v.FontUnderline));
                Line("FontStrikethrough", Bool(v.FontStrikethrough)), Line("IsMandatory", Int(v.IsMandatory));
                Line("PrintBorder", Int(v.PrintBorder)), Line("IsRepeatingField", Int(v.IsRepeatingField));
                Line("RowNumber", Int(v.RowNumber)), Line("TableName", v.TableName), Line("FieldType", v.FieldType);
                Line("DecimalPlaces", Int(v.DecimalPlaces)), Line("IsVisible", Bool(v.IsVisible));
            });
        if (t == "GridBox")
            return Open(t, [&] {
                const GridBoxValues& v = Held(pc_.GridBoxes(), s_.grd(), vb);
                out += "\r\n";
                Line("Left", Num(v.Left)), Line("Width", Num(v.Width)), Line("Top", Shifted(v.Top));
                Line("Height", Num(v.Height)), Line("NumberOfColumns", Int(v.NumberOfColumns));
                Line("NumberOfRows", Int(v.NumberOfRows)), Line("TabIndex", Int(v.TabIndex));
                out += GridCellLines(v) + "\r\n";
                Line("IsVisible", Bool(v.IsVisible));
            }, true);
        if (t == "LabelBox")
            return Open(t, [&] {
                const LabelBoxValues& v = Held(pc_.LabelBoxes(), s_.lab(), vb);
                Name("lab");
                Line("Height", Num(v.Height)), Line("Width", Num(v.Width)), Line("Left", Num(v.Left));
                Line("Top", Shifted(v.Top)), Line("BackColor", Colour(v.BackColor));
                Line("Appearance", Int(v.Appearance)), Line("Text", v.Text), Line("FontSize", Num(v.FontSize));
                Line("FontColor", Colour(v.FontColor)), Line("FontName", v.FontName);
                Line("FontBold", Bool(v.FontBold)), Line("FontItalic", Bool(v.FontItalic));
                Line("FontUnderline", Bool(v.FontUnderline)), Line("FontStrikethrough", Bool(v.FontStrikethrough));
                Line("Alignment", Int(v.Alignment)), Line("BorderStyle", Int(v.BorderStyle));
                Line("IsVisible", Bool(v.IsVisible));
            });
        if (t == "PushButton")
            return Open(t, [&] {
                const PushButtonValues& v = Held(pc_.PushButtons(), s_.cmd(), vb);
                Name("cmd");
                Line("Height", Num(v.Height)), Line("Width", Num(v.Width)), Line("Left", Num(v.Left));
                Line("Top", Shifted(v.Top)), Line("TabIndex", Int(v.TabIndex)), Line("BackColor", Colour(v.BackColor));
                Line("Appearance", Int(v.Appearance)), Line("Text", v.Text);
                Line("FixedPosition", Int(v.FixedPosition)), Line("FontSize", Num(v.FontSize));
                Line("FontName", v.FontName), Line("FontBold", Bool(v.FontBold));
                Line("FontItalic", Bool(v.FontItalic)), Line("FontUnderline", Bool(v.FontUnderline));
                Line("FontStrikethrough", Bool(v.FontStrikethrough)), Line("Purpose", v.Purpose);
                Line("Formula", v.Formula), Line("IsVisible", Bool(v.IsVisible));
            });
        if (t == "RichTextBox")
            return Open(t, [&] {
                const RichTextBoxValues& v = Held(pc_.RichTextBoxes(), s_.rtb(), vb);
                Name("rtb");
                Line("Height", Num(v.Height)), Line("Width", Num(v.Width)), Line("Left", Num(v.Left));
                Line("Top", Shifted(v.Top)), Line("PlainText", v.PlainText), Line("TextRTF", v.TextRTF);
                Line("BackColor", Colour(v.BackColor)), Line("Appearance", Int(v.Appearance));
                Line("BorderStyle", Int(v.BorderStyle)), Line("IsVisible", Bool(v.IsVisible));
            });
        if (t == "ArtShape")
            return Open(t, [&] {
                const ArtShapeValues& v = Held(pc_.ArtShapes(), s_.shp(), vb);
                Name("shp");
                Line("Height", Num(v.Height)), Line("Width", Num(v.Width)), Line("Left", Num(v.Left));
                Line("Top", Shifted(v.Top)), Line("BackColor", Colour(v.BackColor)), Line("FillColor", Colour(v.FillColor));
                Line("FillStyle", Int(v.FillStyle)), Line("BorderStyle", Int(v.BorderStyle));
                Line("BorderColor", Colour(v.BorderColor)), Line("BorderWidth", Int(v.BorderWidth));
                Line("BackStyle", Int(v.BackStyle)), Line("Shape", Int(v.Shape)), Line("IsVisible", Bool(v.IsVisible));
            });
        if (t == "StraightLine")
            return Open(t, [&] {
                const StraightLineValues& v = Held(pc_.StraightLines(), s_.lin(), r.ctlObject.Index);
                Name("lin");
                Line("BorderWidth", Int(v.BorderWidth)), Line("BorderStyle", Int(v.BorderStyle));
                Line("BorderColor", Colour(v.BorderColor)), Line("X1", Num(v.X1)), Line("Y1", Shifted(v.Y1));
                Line("X2", Num(v.X2)), Line("Y2", Shifted(v.Y2)), Line("IsVisible", Bool(v.IsVisible));
            });
        if (t == "TextBox")
            return Open(t, [&] {
                const TextBoxValues& v = Held(pc_.TextBoxes(), s_.txt(), vb);
                Name("txt");
                Line("Height", Num(v.Height)), Line("Width", Num(v.Width)), Line("Left", Num(v.Left));
                Line("Top", Shifted(v.Top)), Line("TabIndex", Int(v.TabIndex)), Line("BackColor", Colour(v.BackColor));
                Line("Appearance", Int(v.Appearance)), Line("Text", v.Text), Line("FontSize", Num(v.FontSize));
                Line("FontColor", Colour(v.FontColor)), Line("FontName", v.FontName);
                Line("FontBold", Bool(v.FontBold)), Line("FontItalic", Bool(v.FontItalic));
                Line("FontUnderline", Bool(v.FontUnderline)), Line("FontStrikethrough", Bool(v.FontStrikethrough));
                Line("Alignment", Int(v.Alignment)), Line("BorderStyle", Int(v.BorderStyle));
                Line("IsMandatory", Int(v.IsMandatory)), Line("IsReadOnly", Int(v.IsReadOnly));
                Line("CanStretch", Int(v.CanStretch)), Line("ConcealChar", v.ConcealChar);
                Line("PrintBorder", Int(v.PrintBorder)), Line("FieldName", v.FieldName);
                Line("IsRepeatingField", Int(v.IsRepeatingField)), Line("RowNumber", Int(v.RowNumber));
                Line("TableName", v.TableName), Line("FieldType", v.FieldType);
                Line("DecimalPlaces", Int(v.DecimalPlaces)), Line("MaxNumOfChars", Int(v.MaxNumOfChars));
                Line("TipText", v.TipText), Line("Sec508Refs", v.Sec508Refs), Line("IsVisible", Bool(v.IsVisible));
            });
    }

private:
    template <class Body> void Open(const std::string& kind, Body&& body, bool grid = false) {
        // Every kind is numbered from 1 without gaps: the reader stops at the first number missing.
        int& n = counts_[kind];
        if (n >= 32767)
            throw std::overflow_error("Overflow");
        const std::string block = kind + "_" + std::to_string(++n);
        std::string record = "\t<" + block + ">\r\n";
        std::swap(out, record);
        body();
        std::swap(out, record);
        out += record;
        out += "\t</" + block + ">\r\n";
        if (grid)
            out += "\r\n";
    }
    void Name(const char* array) { Line("Name", array); }
    void Line(std::string_view tag, std::string_view value, int tabs = 2) {
        common::AppendTagLine(out, tag, value, tabs);
    }
    std::string Shifted(float top) const { return Num(top - smallest_ + 25); }

    void FreeLineRecord(const CopyEntry& r) {
        const FreeLine* f = nullptr;
        for (FreeLine& e : pc_.FreeLines())
            if (e.FirstSegment == r.FirstSegment)
                f = &e;
        if (!f)
            throw std::runtime_error("Object variable or With block variable not set");
        int& n = counts_["FreeLine"];
        const std::string block = "FreeLine_" + std::to_string(++n);
        out += "\t<" + block + ">\r\n\t\t<FL-Header>\r\n";
        const std::string arrayNum = Int(f->ArrayNum());
        // The header's Color and Thickness repeat the array number: the drawing travels in the segments.
        Line("ArrayNum", arrayNum, 3), Line("Color", arrayNum, 3), Line("Thickness", arrayNum, 3);
        Line("FirstSegment", Int(f->FirstSegment), 3), Line("LastSegment", Int(f->LastSegment), 3);
        out += "\t\t</FL-Header>\r\n";
        int k = f->FirstSegment;
        for (const common::page::SegmentValues& c : f->Segments()) {
            out += "\t\t<Segment_" + std::to_string(k) + ">\r\n";
            Line("Name", "lin", 3), Line("BorderWidth", Int(c.BorderWidth), 3);
            Line("BorderStyle", Int(c.BorderStyle), 3), Line("BorderColor", Colour(c.BorderColor), 3);
            Line("X1", Num(c.X1), 3), Line("Y1", Num(c.Y1), 3), Line("X2", Num(c.X2), 3), Line("Y2", Num(c.Y2), 3);
            out += "\t\t</Segment_" + std::to_string(k++) + ">\r\n";
        }
        out += "\t</" + block + ">\r\n";
    }

    frmDesign& s_;
    PageControls& pc_;
    float smallest_;
    std::map<std::string, int> counts_;
};

// Sets the copy mark of the element whose control index is `vb`.
template <class Coll> void Mark(Coll& coll, int vb) {
    ByIndex(coll, vb).SetEditStatus(2);
}

} // namespace

bool SelectedObjects::EditCopy(bool) {
    auto keep = shared_from_this();
    ActivePage& page = context_.Page();
    frmDesign& s = context_.Surface();
    PageControls& pc = page.PageControls();
    CopyState& state = context_.Copy();
    state.CopyPageNumber = context_.Document().CurrentPageNumber();

    float smallest = static_cast<float>(page.Height());
    auto lower = [&](float top) {
        if (top < smallest)
            smallest = top;
    };
    for (const auto& r : records_) {
        const std::string& t = r->ctlType;
        const int vb = static_cast<int>(r->FirstSegment);
        if (t == "StraightLine") {
            Mark(pc.StraightLines(), r->ctlObject.Index);
            const LineControl& line = s.lin()(r->ctlObject.Index);
            lower(line.Y1);
            lower(line.Y2);
        } else if (t == "FreeLine") {
            bool found = false;
            for (FreeLine& f : pc.FreeLines())
                if (f.FirstSegment == vb) {
                    f.SetEditStatus(2);
                    found = true;
                }
            if (!found)
                throw std::runtime_error("Object variable or With block variable not set");
        } else if (t == "ArtShape") {
            Mark(pc.ArtShapes(), vb);
            lower(s.shp()(vb).Top);
        } else if (t == "Bitmap" || t == "CheckBox" || t == "AudioSignBox" || t == "DropDownBox" ||
                   t == "LabelBox" || t == "PushButton" || t == "RichTextBox" || t == "TextBox" || t == "GridBox") {
            if (t == "Bitmap") Mark(pc.Bitmaps(), vb);
            if (t == "CheckBox") Mark(pc.CheckBoxes(), vb);
            if (t == "AudioSignBox") Mark(pc.AudioSignBoxes(), vb);
            if (t == "DropDownBox") Mark(pc.DropDownBoxes(), vb);
            if (t == "LabelBox") Mark(pc.LabelBoxes(), vb);
            if (t == "PushButton") Mark(pc.PushButtons(), vb);
            if (t == "RichTextBox") Mark(pc.RichTextBoxes(), vb);
            if (t == "TextBox") Mark(pc.TextBoxes(), vb);
            if (t == "GridBox") Mark(pc.GridBoxes(), vb);
            lower(BoxOf(s, context_.Canvas(), r->ctlObject).Top);
        }
    }

    // Window events run before the records of the data boxes, so a long copy keeps the window painted
    // and its timers ticking. The author's input waits in the queue until the copy has ended: nothing
    // typed or clicked is lost, and no command reaches the page halfway through the copy. The records
    // written are those of the selection when the copy began, whatever the events do to the selection.
    std::vector<CopyEntry> entries;
    entries.reserve(records_.size());
    for (const auto& r : records_)
        entries.push_back({r->ctlType, r->FirstSegment, r->ctlObject});
    CopyWriter writer(s, pc, smallest);
    for (const CopyEntry& e : entries) {
        if (e.ctlType == "TextBox" || e.ctlType == "DropDownBox" || e.ctlType == "CheckBox") {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            const auto& shown = context_.Services().page;
            if ((shown && shown() != &page) || context_.Document().CurrentPageNumber() != state.CopyPageNumber)
                throw std::runtime_error("The page changed while it was being copied");
        }
        writer.Record(e);
    }
    // The file is made whole in memory and put in place in one step: a copy that fails leaves the
    // last copy file as it was.
    writer.out += "</copy.xml>\r\n";
    common::WriteFileAtomically(context_.CopyFilePath(), writer.out);

    state.DeletedSinceCopy = false;
    state.CopyTime = QDateTime::currentDateTime();
    return true;
}

void SelectedObjects::DeselectForCopying() {
    PageControls& pc = context_.Page().PageControls();
    auto clear = [](auto& coll) {
        for (auto& e : coll)
            e.SetEditStatus(0);
    };
    clear(pc.Bitmaps()), clear(pc.DropDownBoxes()), clear(pc.AudioSignBoxes()), clear(pc.TextBoxes());
    clear(pc.GridBoxes()), clear(pc.LabelBoxes()), clear(pc.PushButtons()), clear(pc.CheckBoxes());
    clear(pc.RichTextBoxes()), clear(pc.ArtShapes()), clear(pc.StraightLines()), clear(pc.FreeLines());
}

} // namespace designer
