#pragma once
// The shown page's elements: one collection per kind, each made on first use.
#include "reader/elements/Elements.h"
#include "reader/grid/GridBoxes.h"

#include <QHash>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace reader {

// The drop-down, text and check boxes of one field name, each kind in its collection's order.
struct NamedFields {
    std::vector<DropDownBox*> DropDowns;
    std::vector<TextBox*> Texts;
    std::vector<CheckBox*> Checks;
};

class PageControls {
public:
    explicit PageControls(frmDesign& surface) : surface_(surface) {}

    reader::GridBoxes& GridBoxes() { return Get(gridBoxes_); }
    reader::StraightLines& StraightLines() { return Get(straightLines_); }
    reader::ArtShapes& ArtShapes() { return Get(artShapes_); }
    reader::TextBoxes& TextBoxes() { return Get(textBoxes_); }
    reader::LabelBoxes& LabelBoxes() { return Get(labelBoxes_); }
    reader::PushButtons& PushButtons() { return Get(pushButtons_); }
    reader::CheckBoxes& CheckBoxes() { return Get(checkBoxes_); }
    reader::DropDownBoxes& DropDownBoxes() { return Get(dropDownBoxes_); }
    reader::AudioSignBoxes& AudioSignBoxes() { return Get(audioSignBoxes_); }
    reader::RichTextBoxes& RichTextBoxes() { return Get(richTextBoxes_); }
    reader::Bitmaps& Bitmaps() { return Get(bitmaps_); }
    reader::FreeLines& FreeLines() { return Get(freeLines_); }

    // Calls f with the collection of a kind.
    template <class F> void WithCollection(common::page::Kind kind, F&& f);
    // Adds the element that `values` describe at control index `index` (0: the next free one). A free
    // line is not added so: its segments are placed by the page.
    void Add(int index, const common::page::Values& values);

    // The 1-based position of the element of a kind whose control has that index (a free line's: its
    // first segment); the last match wins; 0 when none.
    int GetNewCollNum(common::page::Kind kind, int controlIndex);

    // The fields whose name may equal the name without regard to case: a superset in collection
    // order, so callers still compare names and rows. Built on first use and again once an element
    // of those kinds was added or removed; whoever renames a loaded field calls FieldNamesChanged.
    const NamedFields& FieldsNamed(const QString& name);
    void FieldNamesChanged() { indexed_ = false; }

private:
    template <class C> C& Get(std::unique_ptr<C>& c) {
        if (!c)
            c = std::make_unique<C>(surface_);
        return *c;
    }

    void IndexFields();

    frmDesign& surface_;
    QHash<QString, NamedFields> fieldIndex_;
    bool indexed_ = false;
    unsigned long indexedRevisions_[3] = {};
    std::unique_ptr<reader::GridBoxes> gridBoxes_;
    std::unique_ptr<reader::StraightLines> straightLines_;
    std::unique_ptr<reader::ArtShapes> artShapes_;
    std::unique_ptr<reader::TextBoxes> textBoxes_;
    std::unique_ptr<reader::LabelBoxes> labelBoxes_;
    std::unique_ptr<reader::PushButtons> pushButtons_;
    std::unique_ptr<reader::CheckBoxes> checkBoxes_;
    std::unique_ptr<reader::DropDownBoxes> dropDownBoxes_;
    std::unique_ptr<reader::AudioSignBoxes> audioSignBoxes_;
    std::unique_ptr<reader::RichTextBoxes> richTextBoxes_;
    std::unique_ptr<reader::Bitmaps> bitmaps_;
    std::unique_ptr<reader::FreeLines> freeLines_;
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

} // namespace reader
