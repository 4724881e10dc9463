// Writing the shown page as page text: the page header, then one block per element, kind after kind.
// Each element is written from its values, which hold what the fill-in code changed and what was
// typed into a grid's cells; what a person filled in elsewhere (typed texts, ticks, picks, recordings)
// is taken from the live controls first. Lengths, positions and font sizes are always written at
// 100 % from the elements' values, in whole pixels, and the grids' 100 % cell lists. An element whose
// values are those it was last written with is written by copying that block.
#include "reader/document/ActiveDocument.h"
#include "reader/document/ActivePage.h"
#include "reader/elements/FieldRules.h"
#include "reader/elements/RtfScale.h"
#include "reader/elements/Session.h"

#include "common/crypto/PageCompression.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/page/Engine.h"
#include "common/page/Header.h"

#include <algorithm>
#include <type_traits>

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

std::string Plain(const QString& text) {
    return Ansi(text);
}
template <class T>
T Plain(T value) {
    return value;
}

// What a field control keeps of its own under a page-text name, as a member or a getter, is taken as
// it stands: only what a person gives it (a tick, a recording), the rest being the values it shows.
#define SAME(m)                                                                                           \
    if constexpr (requires { v.m = static_cast<decltype(v.m)>(Plain(c.m())); })                           \
        v.m = static_cast<decltype(v.m)>(Plain(c.m()));                                                   \
    else if constexpr (requires { v.m = static_cast<decltype(v.m)>(Plain(c.m)); })                        \
        v.m = static_cast<decltype(v.m)>(Plain(c.m));
template <class V, class C>
void TakeFilledIn(V& v, const C& c) {
    SAME(Value) SAME(MessageToBeRead) SAME(AudioSignature) SAME(IsSigned)
}
#undef SAME

// A plain control (a label, a button, a picture, a rich text box, a shape, a line) and the grid show
// their element's values and change them there: the page takes them from the element.
template <class C, class V>
constexpr bool kShowsOnly = std::is_base_of_v<ShownElement<V>, C> || std::is_same_v<C, AXGridBox>;

// The text a control shows, a field's without its placeholder.
QString ShownTextOf(const AudioSign& c) {
    return c.Text();
}
QString ShownTextOf(const AXCombo& c) {
    return StripTipText(c.Text(), c.TipText());
}
QString ShownTextOf(const AXTextBox& c) {
    return StripTipText(c.Text(), c.TipText());
}

bool Shown(const QWidget& w) {
    return !w.isHidden();
}

// What a kind takes besides the rest.
template <class V, class E, class C>
void TakeOwn(V&, const E&, const C&) {}
void TakeOwn(DropDownBoxValues& v, const DropDownBox&, const AXCombo& c) {
    v.SelectValue = Ansi(c.SelectValue().trimmed());
}
void TakeOwn(RichTextBoxValues& v, const RichTextBox& e, const RichTextControl& c) {
    v.PlainText = Ansi(c.PlainText());
    // Unedited, the shown text is the element's, scaled: write the element's own at 100 %, so that
    // nothing drifts through rounding from one save to the next.
    v.TextRTF = c.IsEdited() ? ScaleRtfFontSizes(c.TextRTF(), 1.0 / c.ShownFactor()) : e.values.TextRTF;
}

// The shown page's elements and the controls that show them, written kind by kind.
class PageValues {
public:
    PageValues(PageControls& pc, frmDesign& surface, float zoom, WrittenEntries& written)
        : pc_(pc), surface_(surface), zoom_(zoom), written_(written) {}

    void Write(std::string& out) {
        for (const Kind kind : AllKinds())
            pc_.WithCollection(kind, [&](const auto& collection) { WriteAll(out, collection); });
    }

private:
    template <class Collection>
    void WriteAll(std::string& out, const Collection& collection) {
        const int n = collection.Count();
        for (int i = 1; i <= n; ++i)
            written_.Write(out, Take(*collection.Item(i)), i);
    }

    // The control that shows an element: a few kinds are found by their place in the surface's array.
    template <class E>
    const auto& ControlOf(const E& e) const {
        return *e.vbControl;
    }
    const AudioSign& ControlOf(const AudioSignBox& e) const { return *surface_.sgn[e.vbIndex]; }
    const AXGridBox& ControlOf(const GridBox& e) const { return *GridControl(surface_, e.vbIndex); }

    // The element's values, with what its control shows of a person's filling in taken back.
    template <class E>
    auto Take(const E& e) {
        const auto& c = ControlOf(e);
        auto v = e.values;
        using V = decltype(v);
        if constexpr (Boxed<V>)
            WholePixels(v);
        if constexpr (std::is_same_v<V, GridBoxValues>)
            TakePlace(v, c);
        using C = std::decay_t<decltype(c)>;
        if constexpr (!kShowsOnly<C, V>) {
            TakeFilledIn(v, c);
            if constexpr (requires { v.Text; })
                v.Text = Ansi(ShownTextOf(c));
            v.IsVisible = Shown(c);
        }
        TakeOwn(v, e, c);
        return v;
    }

    FreeLineValues Take(const FreeLine& e) { return e.Written(); }

    // A grid that a layout change moved on the surface is saved where its control stands: each value the
    // control shows differently from what the zoom laid out is taken back to 100 %. An unmoved grid keeps
    // its page values, a half pixel included.
    void TakePlace(GridBoxValues& v, const QWidget& control) const {
        if (!control.property(kMovedByLayout).toBool())
            return;
        const QRect shown = control.geometry();
        const QRect laid = ScaledBox(v, zoom_);
        auto back = [this](float stored, int now, int before) {
            return now == before ? stored : static_cast<float>(common::RoundEven(now / static_cast<double>(zoom_)));
        };
        v.Left = back(v.Left, shown.x(), laid.x());
        v.Top = back(v.Top, shown.y(), laid.y());
        v.Width = back(v.Width, shown.width(), laid.width());
        v.Height = back(v.Height, shown.height(), laid.height());
    }

    PageControls& pc_;
    frmDesign& surface_;
    float zoom_;
    WrittenEntries& written_;
};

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
    // Room for what the page held when it was read, and some more: the text is written once, without
    // growing through copies of itself.
    std::string out;
    out.reserve(std::max<std::size_t>(64000, controlData_.size() + controlData_.size() / 8 + 4096));
    surface_.later.SetUpAll(); // a control still waiting holds the values as the page text gave them
    WritePageHeader(out, Header(), Program::Reader);
    out += "\t<CONTROLS>\r\n";
    PageValues(controls_, surface_, document_.Context().session().SizeFactor, document_.Writings()).Write(out);
    out += "</CONTROLS>\r\n";
    return out;
}

void ActivePage::PageSave() {
    Log("PageSave Begins");
    // The text waits uncompressed in the store: the switch to the next page pays no compression.
    document_.Pages().SetPlainText(document_.CurrentPageNumber(), BuildPageText());
    SetIsDirty(false);
    Log("PageSave ends");
}

} // namespace reader
