#pragma once
// The data-entry elements: text boxes, drop-down boxes, check boxes and audio-signature boxes. Each
// holds its values; its design-time control shows them.
#include "designer/elements/BoundCollection.h"
#include "designer/elements/FreshValues.h"
#include "designer/elements/ButtonControls.h"
#include "designer/elements/FieldControls.h"
#include "designer/elements/KindElement.h"

namespace designer {

class TextBox : public KindElement<TextBox, common::page::Kind::TextBox, AXTextBox> {
public:
    using KindElement::KindElement;
    ~TextBox() override;
};
using TextBoxes = BoundCollection<TextBox>;

class DropDownBox : public KindElement<DropDownBox, common::page::Kind::DropDownBox, AXCombo> {
public:
    using KindElement::KindElement;
    ~DropDownBox() override;
};
using DropDownBoxes = BoundCollection<DropDownBox>;

class CheckBox : public KindElement<CheckBox, common::page::Kind::CheckBox, AXCheckBox> {
public:
    using KindElement::KindElement;
    ~CheckBox() override;
};
using CheckBoxes = BoundCollection<CheckBox>;

class AudioSignBox : public KindElement<AudioSignBox, common::page::Kind::AudioSignBox, AudioSign> {
public:
    using KindElement::KindElement;
    ~AudioSignBox() override;

protected:
    bool SnapshotsEdits() const override { return false; } // a signature box's edits take no snapshot
};
using AudioSignBoxes = BoundCollection<AudioSignBox>;

// The values a newly drawn element of each kind starts with (see FreshValues.h).
void Fresh(TextBoxValues& v, const DrawnDrag& drag, const InsertionFacts& facts);
void Fresh(DropDownBoxValues& v, const DrawnDrag& drag, const InsertionFacts& facts);
void Fresh(CheckBoxValues& v, const DrawnDrag& drag, const InsertionFacts& facts);
void Fresh(AudioSignBoxValues& v, const DrawnDrag& drag, const InsertionFacts& facts);

// What each control holds of its own that its element takes back (see TakeBack.h).
void TakeBack(TextBox& e, const AXTextBox& c);
void TakeBack(DropDownBox& e, const AXCombo& c);
void TakeBack(CheckBox& e, const AXCheckBox& c);
void TakeBack(AudioSignBox& e, const AudioSign& c);

// Each kind's collection.
template <> struct KindCollectionOf<common::page::Kind::TextBox> : std::type_identity<TextBoxes> {};
template <> struct KindCollectionOf<common::page::Kind::DropDownBox> : std::type_identity<DropDownBoxes> {};
template <> struct KindCollectionOf<common::page::Kind::CheckBox> : std::type_identity<CheckBoxes> {};
template <> struct KindCollectionOf<common::page::Kind::AudioSignBox> : std::type_identity<AudioSignBoxes> {};

// Made with each kind's own steps in its source.
extern template class KindElement<TextBox, common::page::Kind::TextBox, AXTextBox>;
extern template class KindElement<DropDownBox, common::page::Kind::DropDownBox, AXCombo>;
extern template class KindElement<CheckBox, common::page::Kind::CheckBox, AXCheckBox>;
extern template class KindElement<AudioSignBox, common::page::Kind::AudioSignBox, AudioSign>;

} // namespace designer
