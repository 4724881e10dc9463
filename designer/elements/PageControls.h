#pragma once
// The element registry of the page being edited: one collection per kind, each made when first read,
// the rebuild of a kind's collection from the surface after a delete, the position of the element
// that a control shows, and the page's elements listed for the wizards and pickers.
#include "designer/elements/CanvasControl.h"
#include "designer/elements/FakeBox.h"
#include "designer/elements/KindCollections.h"
#include "designer/elements/OwnFields.h"

#include <cstddef>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

namespace designer {

// A list or combo box that the List members fill.
class ItemList {
public:
    virtual ~ItemList() = default;
    virtual void Clear() = 0;
    virtual void AddItem(const std::string& item) = 0;
};

// The control that shows an element: the member of its kind's control array; a free line's first segment.
// LastShownBy: the same, but a free line's last segment.
inline int ShownBy(const Element& e) {
    return e.vbIndex();
}
inline int ShownBy(const FreeLine& f) {
    return f.FirstSegment;
}
inline int LastShownBy(const Element& e) {
    return e.vbIndex();
}
inline int LastShownBy(const FreeLine& f) {
    return f.LastSegment;
}

namespace detail {
template <class List> struct SlotsOf;
template <class... C> struct SlotsOf<std::tuple<C...>> {
    using type = std::tuple<std::unique_ptr<C>...>;
};
} // namespace detail

class PageControls {
public:
    explicit PageControls(ElementHost& host) : host_(host) {}
    frmDesign& Surface() { return host_.Surface(); }

    template <common::page::Kind K> CollectionOf<K>& Collection() {
        return Get(std::get<static_cast<std::size_t>(K)>(slots_));
    }
    designer::StraightLines& StraightLines() { return Collection<common::page::Kind::StraightLine>(); }
    designer::ArtShapes& ArtShapes() { return Collection<common::page::Kind::ArtShape>(); }
    designer::GridBoxes& GridBoxes() { return Collection<common::page::Kind::GridBox>(); }
    designer::TextBoxes& TextBoxes() { return Collection<common::page::Kind::TextBox>(); }
    designer::LabelBoxes& LabelBoxes() { return Collection<common::page::Kind::LabelBox>(); }
    designer::PushButtons& PushButtons() { return Collection<common::page::Kind::PushButton>(); }
    designer::CheckBoxes& CheckBoxes() { return Collection<common::page::Kind::CheckBox>(); }
    designer::DropDownBoxes& DropDownBoxes() { return Collection<common::page::Kind::DropDownBox>(); }
    designer::AudioSignBoxes& AudioSignBoxes() { return Collection<common::page::Kind::AudioSignBox>(); }
    designer::RichTextBoxes& RichTextBoxes() { return Collection<common::page::Kind::RichTextBox>(); }
    designer::Bitmaps& Bitmaps() { return Collection<common::page::Kind::Bitmap>(); }
    designer::FreeLines& FreeLines() { return Collection<common::page::Kind::FreeLine>(); }
    designer::FakeBoxes& FakeBoxes();

    // Rebuilds a kind's collection from the surface after a delete: one element per loaded control of
    // the kind's array, in the surface's control order, each keeping what its element held before.
    void Reorder(common::page::Kind kind);
    // The same for the fake boxes that stand in for rich text boxes on the canvas.
    void ReorderFakeBoxes();

    // The element of a kind at a position (1 = first), whatever its kind; nullptr when there is none.
    Element* Item(common::page::Kind kind, int position);
    // Calls f with the collection of a kind.
    template <class F> void WithCollection(common::page::Kind kind, F&& f);
    // Calls f(kind, position, values) for each element bound to a field of its own (OwnFieldKinds),
    // kind by kind.
    template <class F> void EachOwnField(F&& f);

    // The position of the element of a kind whose control index (a free line: first segment) is
    // `index`; 0 for none.
    int Position(common::page::Kind kind, int index);
    // The same for a kind named by its word ("TextBox"); 0 for a word that names no kind.
    int GetNewCollNum(const std::string& sCtlType, int iIndex);

    void ListDataEntryObjects(ItemList& objComboOrListBox, int ListLabel, int ListGrid);
    void ListComboBoxes(ItemList& objCombo);
    void ListPushButtons(ItemList& objCombo);
    void ListLabelsAndBitmaps(ItemList& objComboOrListBox);
    void ListAllControls(ItemList& lstObjects);

private:
    template <class Coll> Coll& Get(std::unique_ptr<Coll>& slot);
    // Calls f with the slot that holds a kind's collection, made or not.
    template <class F> void WithSlot(common::page::Kind kind, F&& f);
    // Re-wraps every control of one array, in the surface's control order.
    template <class Coll> void Rebuild(std::unique_ptr<Coll>& slot, const CanvasControl& array);
    void RebuildFreeLines();

    ElementHost& host_;
    // Each kind's collection, made when first read.
    detail::SlotsOf<KindCollections>::type slots_;
    std::unique_ptr<designer::FakeBoxes> fakeBoxes_;
};

template <class Coll> Coll& PageControls::Get(std::unique_ptr<Coll>& slot) {
    if (!slot)
        slot = std::make_unique<Coll>(host_);
    return *slot;
}

template <class F> void PageControls::WithSlot(common::page::Kind kind, F&& f) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        const auto at = static_cast<std::size_t>(kind);
        ((at == I ? void(f(std::get<I>(slots_))) : void()), ...);
    }(std::make_index_sequence<common::page::kKindCount>());
}

template <class F> void PageControls::WithCollection(common::page::Kind kind, F&& f) {
    WithSlot(kind, [&](auto& slot) { f(Get(slot)); });
}

template <class F> void PageControls::EachOwnField(F&& f) {
    for (const common::page::Kind kind : OwnFieldKinds())
        WithCollection(kind, [&](auto& coll) {
            if constexpr (requires { coll.Item(1)->Values().FieldName, coll.Item(1)->Values().RowNumber; }) {
                int position = 0;
                for (auto& e : coll)
                    f(kind, ++position, e.Values());
            }
        });
}

} // namespace designer
