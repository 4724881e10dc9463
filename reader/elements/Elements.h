#pragma once
// The element kinds of a page (the grid is the grid code's) and their collections. Each collection's
// Add loads a control at the requested index (or the next free one), shows the values in it at the
// current zoom and keeps them, at 100 %, as the element's one copy of what the page holds of it. Texts are
// page-text bytes; they become what a person sees in the controls. What a person or the fill-in code changes
// in a control goes back into the values when the page is saved.
#include "reader/elements/AXCheckBox.h"
#include "reader/elements/AXCombo.h"
#include "reader/elements/AXTextBox.h"
#include "reader/elements/AudioSign.h"
#include "reader/elements/ControlArray.h"
#include "reader/elements/PageElements.h"
#include "reader/elements/Session.h"
#include "reader/elements/Stacking.h"
#include "reader/elements/SurfaceControls.h"

#include "common/text/Text.h"
#include "common/page/KindArrays.h"
#include "common/page/Kinds.h"
#include "common/page/Values.h"

#include <QWidget>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace reader {

class frmDesign;

// An element of one kind: its values at 100 % and the control of the surface that shows them.
template <class V, class C> struct KindElement : Element {
    using Control = C;
    V values;
    C* vbControl = nullptr;
};

// The page's elements of one kind, whose controls are the surface's array of that kind. Add loads a
// control at the requested index (or the next free one), shows the values in it and keeps them; what a
// kind does beyond that is its own step (Present, below).
template <class E> class KindCollection : public PageElements<E> {
public:
    using Ptr = typename PageElements<E>::Ptr;
    using Values = decltype(E::values);
    using Control = typename E::Control;
    explicit KindCollection(frmDesign& surface) : surface_(surface) {}
    Ptr Add(int index, const Values& v, const std::string& key = {});

protected:
    void UnloadControl(E& e) override;

private:
    frmDesign& surface_;
};

struct TextBox : KindElement<common::page::TextBoxValues, AXTextBox> {};
using TextBoxes = KindCollection<TextBox>;

struct DropDownBox : KindElement<common::page::DropDownBoxValues, AXCombo> {};
using DropDownBoxes = KindCollection<DropDownBox>;

struct CheckBox : KindElement<common::page::CheckBoxValues, AXCheckBox> {};
using CheckBoxes = KindCollection<CheckBox>;

struct AudioSignBox : KindElement<common::page::AudioSignBoxValues, AudioSign> {};
using AudioSignBoxes = KindCollection<AudioSignBox>;

struct LabelBox : KindElement<common::page::LabelBoxValues, LabelControl> {};
using LabelBoxes = KindCollection<LabelBox>;

// The button's tab place, purpose, formula and hiding are its values; the fill-in code changes them
// there.
struct PushButton : KindElement<common::page::PushButtonValues, ButtonControl> {};
using PushButtons = KindCollection<PushButton>;

// The rich text's values hold its text at 100 %.
struct RichTextBox : KindElement<common::page::RichTextBoxValues, RichTextControl> {};
using RichTextBoxes = KindCollection<RichTextBox>;

// A signed picture's bytes and file name change in its values.
struct Bitmap : KindElement<common::page::BitmapValues, ImageControl> {};
using Bitmaps = KindCollection<Bitmap>;

struct ArtShape : KindElement<common::page::ArtShapeValues, ShapeControl> {};
using ArtShapes = KindCollection<ArtShape>;

struct StraightLine : KindElement<common::page::StraightLineValues, LineControl> {};
using StraightLines = KindCollection<StraightLine>;

// A free line: the run FirstSegment .. LastSegment of the surface's fln controls. Each segment's
// stroke is the line's, one per loaded segment, and its control shows it and changes it in place; the
// values' own Segments stay empty until Written gives the line as the page text holds it.
struct FreeLine : Element {
    common::page::FreeLineValues values;
    std::vector<common::page::StraightLineValues> strokes;
    // The values with a segment per stroke as it stands now; the line counts as shown when any of
    // its strokes is.
    common::page::FreeLineValues Written() const;
};
class FreeLines : public PageElements<FreeLine> {
public:
    using Control = LineControl; // one per segment
    explicit FreeLines(frmDesign& surface) : surface_(surface) {}
    // The segments are loaded by the page first: the line takes over those loaded one after another
    // from firstSegment, up to lastSegment.
    Ptr Add(int firstSegment, int lastSegment, int layerLevel, const std::string& blockName, double blockNum,
            const std::string& key = {});

protected:
    void UnloadControl(FreeLine& e) override;

private:
    frmDesign& surface_;
};

class GridBoxes; // the grid code's

// The control of the surface that shows a collection's elements; the surface knows a grid's controls
// as widgets.
template <class C> struct ControlOfCollection {
    using type = typename C::Control;
};
template <> struct ControlOfCollection<GridBoxes> {
    using type = QWidget;
};

// The kind of the elements a collection holds.
template <class C>
inline constexpr common::page::Kind kKindOfCollection =
    common::page::kKindOf<std::remove_cvref_t<decltype(std::declval<typename C::Ptr>()->values)>>;

template <class... C> struct CollectionList {};
// Every kind's collection, in the order of common::page::Kind.
using KindCollections =
    CollectionList<Bitmaps, AudioSignBoxes, DropDownBoxes, TextBoxes, LabelBoxes, PushButtons, CheckBoxes,
                   RichTextBoxes, GridBoxes, ArtShapes, StraightLines, FreeLines>;

template <class List> struct ControlsOfCollections;
template <class... C> struct ControlsOfCollections<CollectionList<C...>> {
    static_assert(sizeof...(C) == common::page::kKindCount, "one collection per kind");
    using type = std::tuple<typename ControlOfCollection<C>::type...>;
};
// The control that shows each kind's elements, in the order of Kind: the surface makes one array of each.
using KindControls = ControlsOfCollections<KindCollections>::type;
template <common::page::Kind K>
using ControlOfKind = std::tuple_element_t<static_cast<std::size_t>(K), KindControls>;

// A page's collections, one per kind, each made on first use.
template <class List> class ElementCollections;
template <class... C> class ElementCollections<CollectionList<C...>> {
public:
    explicit ElementCollections(frmDesign& surface) : surface_(surface) {}

    reader::Bitmaps& Bitmaps() { return Get<reader::Bitmaps>(); }
    reader::AudioSignBoxes& AudioSignBoxes() { return Get<reader::AudioSignBoxes>(); }
    reader::DropDownBoxes& DropDownBoxes() { return Get<reader::DropDownBoxes>(); }
    reader::TextBoxes& TextBoxes() { return Get<reader::TextBoxes>(); }
    reader::LabelBoxes& LabelBoxes() { return Get<reader::LabelBoxes>(); }
    reader::PushButtons& PushButtons() { return Get<reader::PushButtons>(); }
    reader::CheckBoxes& CheckBoxes() { return Get<reader::CheckBoxes>(); }
    reader::RichTextBoxes& RichTextBoxes() { return Get<reader::RichTextBoxes>(); }
    reader::GridBoxes& GridBoxes() { return Get<reader::GridBoxes>(); }
    reader::ArtShapes& ArtShapes() { return Get<reader::ArtShapes>(); }
    reader::StraightLines& StraightLines() { return Get<reader::StraightLines>(); }
    reader::FreeLines& FreeLines() { return Get<reader::FreeLines>(); }

    // Calls f with the collection of a kind.
    template <class F> void WithCollection(common::page::Kind kind, F&& f) {
        const auto k = static_cast<std::size_t>(kind);
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (void)((k == I && (f(Get<C>()), true)) || ...);
        }(std::index_sequence_for<C...>{});
    }

private:
    // Whether T stands in the list where its elements' kind stands among the kinds.
    template <class T> static constexpr bool kInKindOrder = [] {
        std::size_t at = 0;
        return ((std::is_same_v<T, C> ? kKindOfCollection<T> == static_cast<common::page::Kind>(at) : (++at, false)) ||
                ...);
    }();

    template <class T> T& Get() {
        static_assert(kInKindOrder<T>, "the collections follow the order of the kinds");
        auto& c = std::get<std::unique_ptr<T>>(owned_);
        if (!c)
            c = std::make_unique<T>(surface_);
        return *c;
    }

    frmDesign& surface_;
    std::tuple<std::unique_ptr<C>...> owned_;
};

// What the collections reach of the surface that shows their controls. They are defined beside the
// surface (Elements.cpp), whose header includes this one.
common::page::KindArrays<ControlArray, KindControls>& ArraysOf(frmDesign& surface);
Session& SessionOf(frmDesign& surface);
Stacking& StackingOf(frmDesign& surface);
// Hooks the surface's handlers to a control of a kind that a collection just loaded.
void WireLoaded(frmDesign& surface, common::page::Kind kind, QWidget* control);
void Repaint(frmDesign& surface);
// Whether a control at `box` (surface pixels) is set up once the page in view is painted, and keeping
// its set-up until then; a control unloaded first is forgotten.
bool SetsUpLater(frmDesign& surface, const QRect& box);
void SetUpLater(frmDesign& surface, QWidget* control, const QRect& box, std::function<void()> setUp);
void ForgetLater(frmDesign& surface, const QWidget* control);

namespace detail {

// The element keeps its control and its place.
template <class E, class C> void Place(E& e, C* control, int index, int count) {
    e.vbControl = control;
    e.vbIndex = index;
    e.ArrayNum = count;
}
// The element keeps the values its control took as they were shown. A shape is painted from its values
// as they stand and is written in whole pixels; a line's layer is the reader's own, which nothing here
// sets.
template <class E> void KeepShown(E& e) {
    KeepWhole(e.values, !std::is_same_v<E, ArtShape>);
    if constexpr (std::is_same_v<E, StraightLine>)
        e.values.LayerLevel = 0;
}
template <class E, class C> void Keep(E& e, C* control, int index, int count) {
    Place(e, control, index, count);
    KeepShown(e);
}

// Shows a kind that takes the surface's events and the zoom, above what the page drew before it.
template <class C, class V> void ShowOnTop(frmDesign& surface, C* c, V& v) {
    WireLoaded(surface, common::page::kKindOf<V>, c);
    c->Show(v, SessionOf(surface).SizeFactor);
    StackingOf(surface).OnTop(c);
}

// The field of the first place in the tab order takes the focus when the page opens.
inline void DefaultWhenFirst(frmDesign& surface, QWidget* c, long long tabIndex, long long first) {
    if (tabIndex == first)
        SessionOf(surface).SetDefaultControl(c);
}

// What each kind does once its control is loaded and bound to the element's values.
inline void Present(frmDesign& s, AXTextBox* c, common::page::TextBoxValues& v, int) {
    ShowOnTop(s, c, v);
    DefaultWhenFirst(s, c, v.TabIndex, 1);
}
inline void Present(frmDesign& s, AXCombo* c, common::page::DropDownBoxValues& v, int) {
    ShowOnTop(s, c, v);
    DefaultWhenFirst(s, c, v.TabIndex, 0);
}
inline void Present(frmDesign& s, AXCheckBox* c, common::page::CheckBoxValues& v, int) {
    ShowOnTop(s, c, v);
    DefaultWhenFirst(s, c, v.TabIndex, 0);
}
inline void Present(frmDesign& s, AudioSign* c, common::page::AudioSignBoxValues& v, int) {
    WireLoaded(s, common::page::Kind::AudioSignBox, c);
    Session& session = SessionOf(s);
    c->Show(v, session.SizeFactor);
    // A field meant for a later return stays hidden until the document comes back that often.
    const int returnNumber = session.returnNumber ? session.returnNumber() : 0;
    c->setVisible(returnNumber >= v.WhichReturn);
    StackingOf(s).OnTop(c);
    // A signature given locks the document against input, or frees it, as the field says.
    if (v.IsSigned && session.lockDocument)
        session.lockDocument(v.LockFields != 0);
}
inline void Present(frmDesign& s, LabelControl* c, common::page::LabelBoxValues& v, int) {
    ShowOnTop(s, c, v);
}
inline void Present(frmDesign& s, ButtonControl* c, common::page::PushButtonValues& v, int) {
    ShowOnTop(s, c, v);
    DefaultWhenFirst(s, c, v.TabIndex, 0);
}
inline void Present(frmDesign& s, RichTextControl* c, common::page::RichTextBoxValues& v, int) {
    WireLoaded(s, common::page::Kind::RichTextBox, c);
    c->Show(v, SessionOf(s).SizeFactor);
    StackingOf(s).AtBottom(c);
}
inline void Present(frmDesign& s, ImageControl* c, common::page::BitmapValues& v, int at) {
    WireLoaded(s, common::page::Kind::Bitmap, c);
    if (common::Trim(v.Data).empty())
        SessionOf(s).Log("Empty Bitmap " + std::to_string(at) + ": " + v.ImageFile);
    c->Show(v, SessionOf(s).SizeFactor);
    StackingOf(s).OnTop(c);
}
inline void Present(frmDesign& s, ShapeControl* c, common::page::ArtShapeValues& v, int) {
    c->Show(v);
    Repaint(s);
}
inline void Present(frmDesign& s, LineControl* c, common::page::StraightLineValues& v, int) {
    c->Show(v);
    Repaint(s);
}

// The kinds a page holds most of, whose controls out of view are set up after the page in view is
// painted, keeping their place in the stacking from the start. The field that takes the focus when
// the page opens is set up with it.
template <class C> constexpr bool kSetUpLater =
    std::is_same_v<C, AXTextBox> || std::is_same_v<C, AXCheckBox> || std::is_same_v<C, LabelControl>;
inline bool TakesFirstFocus(const common::page::TextBoxValues& v) {
    return v.TabIndex == 1;
}
inline bool TakesFirstFocus(const common::page::CheckBoxValues& v) {
    return v.TabIndex == 0;
}
inline bool TakesFirstFocus(const common::page::LabelBoxValues&) {
    return false;
}
// A control kept for later: wired and shown when its turn comes.
template <class C, class V> void SetUpShown(frmDesign& s, C* c, V& v) {
    WireLoaded(s, common::page::kKindOf<V>, c);
    c->Show(v, SessionOf(s).SizeFactor);
}

// A shape always goes to the next free place of its array, whatever place the page text asks for.
template <class E> constexpr bool kTakesRequestedPlace = !std::is_same_v<E, ArtShape>;

// How a kept control is made ready when it is loaded again: a text box, a check box, a label and a
// rich text box are set up right away, so their reset leaves what the set-up gives every one anyway;
// the other kinds as their array clears them.
template <class C> typename ControlArray<C>::Reuse ReuseFor() {
    if constexpr (std::is_same_v<C, AXTextBox>)
        return [](AXTextBox* box, int) { box->Reset(AXTextBox::Next::Shows); };
    else if constexpr (std::is_same_v<C, AXCheckBox> || std::is_same_v<C, LabelControl> ||
                       std::is_same_v<C, RichTextControl>)
        return [](C* control, int) { control->Reset(KeptFor::SetUpAtOnce); };
    else
        return {};
}

} // namespace detail

template <class E>
auto KindCollection<E>::Add(int index, const Values& v, const std::string& key) -> Ptr {
    this->CheckKey(key);
    auto e = std::make_shared<E>();
    e->values = v;
    auto& array = ArraysOf(surface_).Get<common::page::kKindOf<Values>>();
    int at = 0;
    const int from = detail::kTakesRequestedPlace<E> && index > 0 ? index : array.UBound() + 1;
    if constexpr (detail::kSetUpLater<Control>) {
        const QRect box = ScaledBox(e->values, SessionOf(surface_).SizeFactor);
        if (!detail::TakesFirstFocus(e->values) && SetsUpLater(surface_, box)) {
            // A control kept from the last page is made ready with its set-up: until then it shows
            // nothing of this page, and its last page's values it let go with that page.
            bool kept = false;
            Control* c = array.LoadFree(from, &at, [&kept](Control*, int) { kept = true; });
            StackingOf(surface_).OnTop(c);
            detail::Place(*e, c, at, this->Append(e, key));
            E* element = e.get();
            SetUpLater(surface_, c, box, [this, element, c, kept] {
                if (kept)
                    detail::ReuseFor<Control>()(c, element->vbIndex);
                detail::SetUpShown(surface_, c, element->values);
                detail::KeepShown(*element);
            });
            return e;
        }
    }
    Control* c = array.LoadFree(from, &at, detail::ReuseFor<Control>());
    detail::Present(surface_, c, e->values, at);
    detail::Keep(*e, c, at, this->Append(e, key));
    // A picture added without an element number keeps no file name.
    if constexpr (std::is_same_v<E, Bitmap>)
        if (index == 0)
            e->values.ImageFile.clear();
    return e;
}

template <class E> void KindCollection<E>::UnloadControl(E& e) {
    if constexpr (detail::kSetUpLater<Control>)
        ForgetLater(surface_, e.vbControl);
    ArraysOf(surface_).Get<common::page::kKindOf<Values>>().Unload(e.vbIndex);
}

} // namespace reader
