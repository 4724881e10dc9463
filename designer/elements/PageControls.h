#pragma once
// The element registry of the page being edited: one collection per kind, each made when first read,
// the rebuild of a kind's collection from the surface after a delete, the position of the element
// that a control shows, and the page's elements listed for the wizards and pickers.
#include "designer/elements/CanvasControl.h"
#include "designer/elements/DataElements.h"
#include "designer/elements/DisplayElements.h"
#include "designer/elements/DrawnElements.h"
#include "designer/elements/FakeBox.h"
#include "designer/elements/GridBox.h"
#include "designer/elements/OwnFields.h"

#include <memory>
#include <string>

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

class PageControls {
public:
    explicit PageControls(ElementHost& host) : host_(host) {}
    frmDesign& Surface() { return host_.Surface(); }

    designer::StraightLines& StraightLines();
    designer::ArtShapes& ArtShapes();
    designer::GridBoxes& GridBoxes();
    designer::TextBoxes& TextBoxes();
    designer::LabelBoxes& LabelBoxes();
    designer::PushButtons& PushButtons();
    designer::CheckBoxes& CheckBoxes();
    designer::DropDownBoxes& DropDownBoxes();
    designer::AudioSignBoxes& AudioSignBoxes();
    designer::RichTextBoxes& RichTextBoxes();
    designer::Bitmaps& Bitmaps();
    designer::FreeLines& FreeLines();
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
    std::unique_ptr<designer::StraightLines> straightLines_;
    std::unique_ptr<designer::ArtShapes> artShapes_;
    std::unique_ptr<designer::GridBoxes> gridBoxes_;
    std::unique_ptr<designer::TextBoxes> textBoxes_;
    std::unique_ptr<designer::LabelBoxes> labelBoxes_;
    std::unique_ptr<designer::PushButtons> pushButtons_;
    std::unique_ptr<designer::CheckBoxes> checkBoxes_;
    std::unique_ptr<designer::DropDownBoxes> dropDownBoxes_;
    std::unique_ptr<designer::AudioSignBoxes> audioSignBoxes_;
    std::unique_ptr<designer::RichTextBoxes> richTextBoxes_;
    std::unique_ptr<designer::Bitmaps> bitmaps_;
    std::unique_ptr<designer::FreeLines> freeLines_;
    std::unique_ptr<designer::FakeBoxes> fakeBoxes_;
};

template <class Coll> Coll& PageControls::Get(std::unique_ptr<Coll>& slot) {
    if (!slot)
        slot = std::make_unique<Coll>(host_);
    return *slot;
}

template <class F> void PageControls::WithSlot(common::page::Kind kind, F&& f) {
    using common::page::Kind;
    switch (kind) {
    case Kind::Bitmap:
        return f(bitmaps_);
    case Kind::AudioSignBox:
        return f(audioSignBoxes_);
    case Kind::DropDownBox:
        return f(dropDownBoxes_);
    case Kind::TextBox:
        return f(textBoxes_);
    case Kind::LabelBox:
        return f(labelBoxes_);
    case Kind::PushButton:
        return f(pushButtons_);
    case Kind::CheckBox:
        return f(checkBoxes_);
    case Kind::RichTextBox:
        return f(richTextBoxes_);
    case Kind::GridBox:
        return f(gridBoxes_);
    case Kind::ArtShape:
        return f(artShapes_);
    case Kind::StraightLine:
        return f(straightLines_);
    case Kind::FreeLine:
        return f(freeLines_);
    }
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
