#pragma once
// The element registry of the page being edited: one collection per kind, each made when first read,
// the rebuild of a kind's collection from the surface after a delete, the position of the element
// that a control shows, and the page's elements listed for the wizards and pickers.
#include "designer/elements/DataElements.h"
#include "designer/elements/DisplayElements.h"
#include "designer/elements/DrawnElements.h"
#include "designer/elements/FakeBox.h"
#include "designer/grid/GridBox.h"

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

    void ReorderTextBoxes();
    void ReorderGridBoxes();
    void ReorderLabelBoxes();
    void ReorderCheckBoxes();
    void ReorderRichTextBoxes();
    void ReorderDropDownBoxes();
    void ReorderAudioSignBoxes();
    void ReorderBitmaps();
    void ReorderPushButtons();
    void ReorderFreelines();
    void ReorderArtShapes();
    void ReorderStraightlines();
    void ReorderFakeBoxes();

    // The element of a kind at a position (1 = first), whatever its kind; nullptr when there is none.
    Element* Item(common::page::Kind kind, int position);
    // Calls f with the collection of a kind.
    template <class F> void WithCollection(common::page::Kind kind, F&& f);

    // The position of the element whose control index (a free line: first segment) is iIndex; 0 for none.
    int GetNewCollNum(const std::string& sCtlType, int iIndex);

    void ListDataEntryObjects(ItemList& objComboOrListBox, int ListLabel, int ListGrid);
    void ListComboBoxes(ItemList& objCombo);
    void ListPushButtons(ItemList& objCombo);
    void ListLabelsAndBitmaps(ItemList& objComboOrListBox);
    void ListAllControls(ItemList& lstObjects);

private:
    template <class Coll> Coll& Get(std::unique_ptr<Coll>& slot);
    // Re-wraps every control of one array, in the surface's control order.
    template <class Coll, class Wrap>
    void Rebuild(std::unique_ptr<Coll>& slot, const std::string& array, int arrayCount, Wrap wrap);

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

template <class F> void PageControls::WithCollection(common::page::Kind kind, F&& f) {
    using common::page::Kind;
    switch (kind) {
    case Kind::Bitmap:
        return f(Bitmaps());
    case Kind::AudioSignBox:
        return f(AudioSignBoxes());
    case Kind::DropDownBox:
        return f(DropDownBoxes());
    case Kind::TextBox:
        return f(TextBoxes());
    case Kind::LabelBox:
        return f(LabelBoxes());
    case Kind::PushButton:
        return f(PushButtons());
    case Kind::CheckBox:
        return f(CheckBoxes());
    case Kind::RichTextBox:
        return f(RichTextBoxes());
    case Kind::GridBox:
        return f(GridBoxes());
    case Kind::ArtShape:
        return f(ArtShapes());
    case Kind::StraightLine:
        return f(StraightLines());
    case Kind::FreeLine:
        return f(FreeLines());
    }
}

} // namespace designer
