#include "reader/elements/Elements.h"

#include "reader/elements/Session.h"
#include "reader/elements/frmDesign.h"
#include "reader/elements/ShownValues.h"

#include "common/Text.h"

#include <type_traits>

namespace reader {

using namespace common::page;

namespace {

// The element keeps its control and its place; its values it took before they were shown. A shape
// is painted from its values as they stand and is written in whole pixels; a line's layer is the
// reader's own, which nothing here sets.
template <class E, class C> void Keep(E& e, C* control, int index, int count) {
    e.vbControl = control;
    e.vbIndex = index;
    e.ArrayNum = count;
    KeepWhole(e.values, !std::is_same_v<E, ArtShape>);
    if constexpr (std::is_same_v<E, StraightLine>)
        e.values.LayerLevel = 0;
}

// Shows a kind that takes the surface's events and the zoom, above what the page drew before it.
template <class C, class V> void ShowOnTop(frmDesign& surface, C* c, V& v) {
    surface.Wire(c);
    c->Show(v, surface.session().SizeFactor);
    surface.stacking.OnTop(c);
}

// The field of the first place in the tab order takes the focus when the page opens.
template <class C> void DefaultWhenFirst(frmDesign& surface, C* c, long long tabIndex, long long first) {
    if (tabIndex == first)
        surface.session().SetDefaultControl(c);
}

// What each kind does once its control is loaded and bound to the element's values.
void Present(frmDesign& s, AXTextBox* c, TextBoxValues& v, int) {
    ShowOnTop(s, c, v);
    DefaultWhenFirst(s, c, v.TabIndex, 1);
}
void Present(frmDesign& s, AXCombo* c, DropDownBoxValues& v, int) {
    ShowOnTop(s, c, v);
    DefaultWhenFirst(s, c, v.TabIndex, 0);
}
void Present(frmDesign& s, AXCheckBox* c, CheckBoxValues& v, int) {
    ShowOnTop(s, c, v);
    DefaultWhenFirst(s, c, v.TabIndex, 0);
}
void Present(frmDesign& s, AudioSign* c, AudioSignBoxValues& v, int) {
    s.Wire(c);
    Session& session = s.session();
    c->Show(v, session.SizeFactor);
    // A field meant for a later return stays hidden until the document comes back that often.
    const int returnNumber = session.returnNumber ? session.returnNumber() : 0;
    c->setVisible(returnNumber >= v.WhichReturn);
    s.stacking.OnTop(c);
    // A signature given locks the document against input, or frees it, as the field says.
    if (v.IsSigned && session.lockDocument)
        session.lockDocument(v.LockFields != 0);
}
void Present(frmDesign& s, LabelControl* c, LabelBoxValues& v, int) {
    ShowOnTop(s, c, v);
}
void Present(frmDesign& s, ButtonControl* c, PushButtonValues& v, int) {
    ShowOnTop(s, c, v);
    DefaultWhenFirst(s, c, v.TabIndex, 0);
}
void Present(frmDesign& s, RichTextControl* c, RichTextBoxValues& v, int) {
    s.Wire(c);
    c->Show(v, s.session().SizeFactor);
    s.stacking.AtBottom(c);
}
void Present(frmDesign& s, ImageControl* c, BitmapValues& v, int at) {
    s.Wire(c);
    if (common::Trim(v.Data).empty())
        s.session().Log("Empty Bitmap " + std::to_string(at) + ": " + v.ImageFile);
    c->Show(v, s.session().SizeFactor);
    s.stacking.OnTop(c);
}
void Present(frmDesign& s, ShapeControl* c, ArtShapeValues& v, int) {
    c->Show(v);
    s.update();
}
void Present(frmDesign& s, LineControl* c, StraightLineValues& v, int) {
    c->Show(v);
    s.update();
}

// A shape always goes to the next free place of its array, whatever place the page text asks for.
template <class E> constexpr bool kTakesRequestedPlace = !std::is_same_v<E, ArtShape>;

// How a kept control is made ready when it is loaded again: a text box, a check box and a label are
// set up right away, so their reset leaves what the set-up gives every one anyway; the other kinds as
// their array clears them.
template <class C> typename ControlArray<C>::Reuse ReuseFor() {
    if constexpr (std::is_same_v<C, AXTextBox>)
        return [](AXTextBox* box, int) { box->Reset(AXTextBox::Next::Shows); };
    else if constexpr (std::is_same_v<C, AXCheckBox> || std::is_same_v<C, LabelControl>)
        return [](C* control, int) { control->Reset(KeptFor::SetUpAtOnce); };
    else
        return {};
}

} // namespace

template <class E>
auto KindCollection<E>::Add(int index, const Values& v, const std::string& key) -> Ptr {
    this->CheckKey(key);
    auto e = std::make_shared<E>();
    e->values = v;
    auto& array = surface_.Array<kKindOf<Values>>();
    int at = 0;
    using C = std::remove_pointer_t<decltype(e->vbControl)>;
    const int from = kTakesRequestedPlace<E> && index > 0 ? index : array.UBound() + 1;
    C* c = array.LoadFree(from, &at, ReuseFor<C>());
    Present(surface_, c, e->values, at);
    Keep(*e, c, at, this->Append(e, key));
    // A picture added without an element number keeps no file name.
    if constexpr (std::is_same_v<E, Bitmap>)
        if (index == 0)
            e->values.ImageFile.clear();
    return e;
}

template <class E> void KindCollection<E>::UnloadControl(E& e) {
    surface_.Array<kKindOf<Values>>().Unload(e.vbIndex);
}

template class KindCollection<TextBox>;
template class KindCollection<DropDownBox>;
template class KindCollection<CheckBox>;
template class KindCollection<AudioSignBox>;
template class KindCollection<LabelBox>;
template class KindCollection<PushButton>;
template class KindCollection<RichTextBox>;
template class KindCollection<Bitmap>;
template class KindCollection<ArtShape>;
template class KindCollection<StraightLine>;

FreeLines::Ptr FreeLines::Add(int firstSegment, int lastSegment, int layerLevel, const std::string& blockName,
                              double blockNum, const std::string& key) {
    CheckKey(key);
    auto e = std::make_shared<FreeLine>();
    // A line shown in the reader is written black and one pixel wide, whatever its page text said.
    e->values = {.Color = 0, .Thickness = 1, .FirstSegment = firstSegment, .LastSegment = lastSegment,
                 .LayerLevel = layerLevel};
    auto& fln = surface_.fln;
    for (int s = firstSegment; s <= lastSegment && s > 0 && fln.IsLoaded(s); ++s)
        e->strokes.push_back(fln[s]->Values());
    // Bound once every stroke is in place, so that none moves after its control points at it.
    for (std::size_t k = 0; k < e->strokes.size(); ++k)
        fln[firstSegment + static_cast<int>(k)]->Show(e->strokes[k]);
    e->ArrayNum = Append(e, key);
    e->values.ArrayNum = e->ArrayNum;
    e->values.BlockName = blockName;
    e->values.BlockNum = BlockNumber(blockNum);
    return e;
}

void FreeLines::UnloadControl(FreeLine& e) {
    for (int s = static_cast<int>(e.values.FirstSegment); s <= e.values.LastSegment; ++s)
        if (surface_.fln.IsLoaded(s) && s > 0)
            surface_.fln.Unload(s);
}

FreeLineValues FreeLine::Written() const {
    FreeLineValues v = values;
    v.IsVisible = false;
    for (const StraightLineValues& s : strokes) {
        v.Segments.push_back(common::page::SegmentOf(s));
        v.IsVisible = v.IsVisible || s.IsVisible;
    }
    return v;
}

} // namespace reader
