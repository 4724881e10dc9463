// Writing the shown page as page text: the page header, then one block per element, kind after kind,
// every value the recipient filled in taken from the live controls. Lengths, positions and font sizes
// are always written at 100 % from the element objects and the grids' own 100 % values.
#include "reader/document/ActiveDocument.h"
#include "reader/document/ActivePage.h"
#include "reader/elements/FieldRules.h"
#include "reader/elements/RtfScale.h"
#include "reader/elements/Session.h"

#include "common/PageCompression.h"
#include "common/page/Engine.h"
#include "common/TagText.h"
#include "common/Text.h"

namespace reader {

namespace {

using namespace common::page;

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

std::string Ansi(const QString& text) {
    return common::ToAnsi(text);
}

// The parts every element holds at 100 %: its rectangle and its control group.
template <class Box, class Group>
void TakeElement(Box& box, Group& group, const Element& e) {
    box.Left = static_cast<float>(e.Left);
    box.Top = static_cast<float>(e.Top);
    box.Width = static_cast<float>(e.Width);
    box.Height = static_cast<float>(e.Height);
    group.BlockName = e.BlockName;
    group.BlockNum = e.BlockNum;
}

template <class Font>
void TakeFont(Font& font, const QFont& f, int size) {
    font.FontName = Ansi(f.family());
    font.FontSize = static_cast<float>(size);
    font.FontBold = f.bold();
    font.FontItalic = f.italic();
    font.FontUnderline = f.underline();
    font.FontStrikethrough = f.strikeOut();
}

bool Shown(const QWidget* w) {
    return !w->isHidden();
}

std::string Plain(const QString& text) {
    return Ansi(text);
}
template <class T>
T Plain(T value) {
    return value;
}

// Every property that a control keeps under its page-text name, as a member or a getter, is taken as
// it stands; a kind says only what its control names otherwise. Names, tables, types, flags and tab
// places live in the element's values alone and are written from there.
#define SAME(m)                                                                                           \
    if constexpr (requires { v.m = static_cast<decltype(v.m)>(Plain(c.m())); })                           \
        v.m = static_cast<decltype(v.m)>(Plain(c.m()));                                                   \
    else if constexpr (requires { v.m = static_cast<decltype(v.m)>(Plain(c.m)); })                        \
        v.m = static_cast<decltype(v.m)>(Plain(c.m));
template <class V, class C>
void TakeShared(V& v, const C& c) {
    SAME(Appearance) SAME(Alignment) SAME(BorderStyle) SAME(BackColor) SAME(BackStyle) SAME(FillColor)
    SAME(FillStyle) SAME(BorderColor) SAME(BorderWidth) SAME(Shape) SAME(X1) SAME(Y1) SAME(X2) SAME(Y2)
    SAME(IsReadOnly) SAME(MaxNumOfChars) SAME(ConcealChar) SAME(Value) SAME(MessageToBeRead)
    SAME(AudioSignature) SAME(IsSigned)
}
#undef SAME

// The shown page's elements and the controls that show them, written kind by kind.
class PageValues {
public:
    PageValues(PageControls& pc, frmDesign& surface, float zoom) : pc_(pc), surface_(surface), zoom_(zoom) {}

    int Count(Kind kind) {
        switch (kind) {
        case Kind::Bitmap: return pc_.Bitmaps().Count();
        case Kind::AudioSignBox: return pc_.AudioSignBoxes().Count();
        case Kind::DropDownBox: return pc_.DropDownBoxes().Count();
        case Kind::TextBox: return pc_.TextBoxes().Count();
        case Kind::LabelBox: return pc_.LabelBoxes().Count();
        case Kind::PushButton: return pc_.PushButtons().Count();
        case Kind::CheckBox: return pc_.CheckBoxes().Count();
        case Kind::RichTextBox: return pc_.RichTextBoxes().Count();
        case Kind::GridBox: return pc_.GridBoxes().Count();
        case Kind::ArtShape: return pc_.ArtShapes().Count();
        case Kind::StraightLine: return pc_.StraightLines().Count();
        case Kind::FreeLine: return pc_.FreeLines().Count();
        }
        return 0;
    }

    // The values of the element at position i of its kind, every filled-in value from its control.
    Values Of(Kind kind, int i) {
        switch (kind) {
        case Kind::Bitmap: return Take(*pc_.Bitmaps().Item(i));
        case Kind::AudioSignBox: return Take(*pc_.AudioSignBoxes().Item(i));
        case Kind::DropDownBox: return Take(*pc_.DropDownBoxes().Item(i));
        case Kind::TextBox: return Take(*pc_.TextBoxes().Item(i));
        case Kind::LabelBox: return Take(*pc_.LabelBoxes().Item(i));
        case Kind::PushButton: return Take(*pc_.PushButtons().Item(i));
        case Kind::CheckBox: return Take(*pc_.CheckBoxes().Item(i));
        case Kind::RichTextBox: return Take(*pc_.RichTextBoxes().Item(i));
        case Kind::GridBox: return Take(*pc_.GridBoxes().Item(i));
        case Kind::ArtShape: return Take(*pc_.ArtShapes().Item(i));
        case Kind::StraightLine: return Take(*pc_.StraightLines().Item(i));
        case Kind::FreeLine: return Take(*pc_.FreeLines().Item(i));
        }
        return MakeValues(kind);
    }

private:
    BitmapValues Take(const Bitmap& e) {
        BitmapValues v = e.values;
        TakeElement(v, v, e);
        TakeShared(v, *e.vbControl);
        v.IsVisible = Shown(e.vbControl);
        return v;
    }
    AudioSignBoxValues Take(const AudioSignBox& e) {
        const AudioSign& c = *surface_.sgn[e.vbIndex];
        AudioSignBoxValues v = e.values;
        TakeElement(v, v, e);
        TakeShared(v, c);
        TakeFont(v, c.MessageFont(), e.FontSize);
        v.Text = Ansi(c.Text());
        v.IsVisible = Shown(&c);
        return v;
    }
    DropDownBoxValues Take(const DropDownBox& e) {
        const AXCombo& c = *e.vbControl;
        DropDownBoxValues v = e.values;
        TakeElement(v, v, e);
        TakeShared(v, c);
        v.Text = Ansi(StripTipText(c.Text(), c.TipText()));
        v.SelectValue = Ansi(c.SelectValue().trimmed());
        v.List = Ansi(c.List());
        v.FontColor = c.ForeColor();
        TakeFont(v, c.txtEdit->font(), e.FontSize);
        v.IsVisible = Shown(&c);
        return v;
    }
    TextBoxValues Take(const TextBox& e) {
        const AXTextBox& c = *e.vbControl;
        TextBoxValues v = e.values;
        TakeElement(v, v, e);
        TakeShared(v, c);
        v.Text = Ansi(StripTipText(c.Text(), c.TipText()));
        v.FontColor = c.ForeColor();
        TakeFont(v, c.axText->font(), e.FontSize);
        v.IsVisible = Shown(&c);
        return v;
    }
    LabelBoxValues Take(const LabelBox& e) {
        const LabelControl& c = *e.vbControl;
        LabelBoxValues v = e.values;
        TakeElement(v, v, e);
        TakeShared(v, c);
        v.Appearance = c.BackStyle;
        v.Text = Ansi(c.text());
        v.FontColor = c.ForeColor;
        TakeFont(v, c.font(), e.FontSize);
        v.AnchorPos = Ansi(c.DataField);
        v.IsVisible = Shown(&c);
        return v;
    }
    PushButtonValues Take(const PushButton& e) {
        const ButtonControl& c = *e.vbControl;
        PushButtonValues v = e.values;
        TakeElement(v, v, e);
        TakeShared(v, c);
        v.Text = Ansi(c.text());
        TakeFont(v, c.font(), e.FontSize);
        v.IsVisible = Shown(&c);
        return v;
    }
    CheckBoxValues Take(const CheckBox& e) {
        const AXCheckBox& c = *e.vbControl;
        CheckBoxValues v = e.values;
        TakeElement(v, v, e);
        TakeShared(v, c);
        v.IsVisible = Shown(&c);
        return v;
    }
    RichTextBoxValues Take(const RichTextBox& e) {
        const RichTextControl& c = *e.vbControl;
        RichTextBoxValues v = e.values;
        TakeElement(v, v, e);
        TakeShared(v, c);
        v.PlainText = Ansi(c.PlainText());
        // Unedited, the shown text is the element's, scaled: write the element's own at 100 %, so that
        // nothing drifts through rounding from one save to the next.
        v.TextRTF = c.IsEdited() ? ScaleRtfFontSizes(c.TextRTF(), 1.0 / c.ShownFactor()) : e.values.TextRTF;
        v.IsVisible = Shown(&c);
        return v;
    }
    GridBoxValues Take(const GridBox& e) {
        const AXGridBox& c = *GridControl(surface_, e.vbIndex);
        GridBoxValues v = e.values;
        TakeElement(v, v, e);
        TakeShared(v, c);
        TakePlace(v, e, c);
        v.NumberOfColumns = c.GridNumOfCols;
        v.NumberOfRows = c.GridNumOfRows;
        v.IsVisible = Shown(&c);
        c.SaveGrid(v);
        return v;
    }
    ArtShapeValues Take(const ArtShape& e) {
        const ShapeControl& c = *e.vbControl;
        ArtShapeValues v = e.values;
        TakeElement(v, v, e);
        TakeShared(v, c);
        v.IsVisible = c.Visible;
        return v;
    }
    StraightLineValues Take(const StraightLine& e) {
        const LineControl& c = *surface_.lin[e.vbIndex];
        StraightLineValues v = e.values;
        TakeShared(v, c);
        v.LayerLevel = e.LayerLevel;
        v.BlockName = e.BlockName;
        v.BlockNum = e.BlockNum;
        v.IsVisible = c.Visible;
        return v;
    }
    FreeLineValues Take(const FreeLine& e) {
        FreeLineValues v;
        v.ArrayNum = e.ArrayNum;
        v.Color = e.Color;
        v.Thickness = e.Thickness;
        v.FirstSegment = e.FirstSegment;
        v.LastSegment = e.LastSegment;
        v.LayerLevel = e.LayerLevel;
        v.BlockName = e.BlockName;
        v.BlockNum = e.BlockNum;
        // The line is visible when any of its segments is. Its places are loaded one after another
        // from FirstSegment, as the page loads them.
        v.IsVisible = false;
        for (int s = e.FirstSegment; s <= e.LastSegment && s > 0 && surface_.fln.IsLoaded(s); ++s) {
            const LineControl& seg = *surface_.fln[s];
            SegmentValues sv;
            TakeShared(sv, seg);
            v.Segments.push_back(sv);
            v.IsVisible = v.IsVisible || seg.Visible;
        }
        return v;
    }

    // A grid that a layout change moved on the surface is saved where its control stands: each value the
    // control shows differently from what the zoom laid out is taken back to 100 %. An unmoved grid keeps
    // its page values, a half pixel included.
    void TakePlace(GridBoxValues& v, const Element& e, const QWidget& control) const {
        if (!control.property(kMovedByLayout).toBool())
            return;
        const QRect shown = control.geometry();
        const QRect laid = QRectF(e.Left * zoom_, e.Top * zoom_, e.Width * zoom_, e.Height * zoom_).toRect();
        auto back = [this](int stored, int now, int before) {
            return static_cast<float>(now == before ? stored : common::RoundEven(now / static_cast<double>(zoom_)));
        };
        v.Left = back(e.Left, shown.x(), laid.x());
        v.Top = back(e.Top, shown.y(), laid.y());
        v.Width = back(e.Width, shown.width(), laid.width());
        v.Height = back(e.Height, shown.height(), laid.height());
    }

    PageControls& pc_;
    frmDesign& surface_;
    float zoom_;
};

void HeaderLine(std::string& out, const char* tag, const std::string& value) {
    common::AppendTagLine(out, tag, value, 2);
}

} // namespace

std::string ActivePage::BuildPageText() {
    // The tab-number view writes over the fields' texts: the page text takes their own.
    struct ViewBack {
        ActivePage& page;
        ~ViewBack() {
            if (page.tabsShown_)
                page.ShowTabNumbers();
        }
    } viewBack{*this};
    if (tabsShown_)
        ShowOwnTexts();
    std::string out;
    out.reserve(64000);
    out += "\t<PAGE_HEADER>\r\n";
    HeaderLine(out, "WIDTH", common::IntText(width_));
    HeaderLine(out, "HEIGHT", common::IntText(height_));
    HeaderLine(out, "BACK_COLOR", common::IntText(backColor_));
    HeaderLine(out, "BACK_IMAGE", BackImage);
    HeaderLine(out, "HEADER_TEXT", HeaderText);
    HeaderLine(out, "IS_ADD_PAGE", common::BoolText(IsAddPage));
    HeaderLine(out, "SEC_508_REFS", Sec508Refs);
    HeaderLine(out, "PAGE_TITLE", PageTitle);
    out += "\t</PAGE_HEADER>\r\n\t<CONTROLS>\r\n";
    PageValues page(controls_, surface_, document_.Context().session().SizeFactor);
    for (Kind kind : AllKinds()) {
        const int n = page.Count(kind);
        for (int i = 1; i <= n; ++i)
            WriteEntry(out, page.Of(kind, i), i, Program::Reader);
    }
    out += "</CONTROLS>\r\n";
    return out;
}

void ActivePage::PageSave() {
    Log("PageSave Begins");
    std::string text = BuildPageText();
    const long long n = static_cast<long long>(text.size());
    std::string compressed = common::CompressPage(text);
    StoredPage& entry = document_.Pages().Item(document_.CurrentPageNumber());
    entry.SetCompressedText(std::move(compressed));
    entry.DecompressedSize = n;
    SetIsDirty(false);
    Log("PageSave ends");
}

} // namespace reader
