/*
 * Answers, from tables fixed at compile time, how the designer treats each element kind and in
 * what order it goes through the kinds. Traits uses the kind's number as an index into the trait
 * table, so the rows must stand in the same order as the enum. The order functions return views of
 * constant arrays that live as long as the program, so callers may keep the spans. The orders are
 * independent of each other and of the table: moving a kind in one changes nothing in the rest.
 */
#include "designer/elements/KindTraits.h"

#include <array>

namespace designer {
namespace {

using common::page::Kind;
using common::page::kKindCount;

// In writing order, so that a kind indexes its row.
constexpr std::array<KindTraits, kKindCount> kTraits = {{
    // kind, drawn, shiftDeselects, takesTyping, wizard, wizardAlways, wizardKeepsPointer, menu, menu name,
    // menu caption, toolbar tip
    {Kind::Bitmap, false, false, false, std::nullopt, false, false, InsertMenu::Art, "mnuBitmap", "Bitmap Image",
     nullptr},
    {Kind::AudioSignBox, false, true, false, WizardKind::AudioSignBox, false, false, std::nullopt, nullptr,
     nullptr, nullptr},
    {Kind::DropDownBox, false, true, false, WizardKind::DropDownBox, false, false, InsertMenu::DataEntry,
     "mnuDropDownBox", "Drop-Down Box", "Insert Drop-Down Box"},
    {Kind::TextBox, false, true, true, WizardKind::TextBox, false, true, InsertMenu::DataEntry, "mnuText",
     "Text Box", "Insert Text Box"},
    {Kind::LabelBox, false, true, true, std::nullopt, false, false, InsertMenu::Art, "mnuLabel", "Label",
     "Insert Label Control"},
    {Kind::PushButton, false, true, true, WizardKind::Button, false, false, InsertMenu::Utility, "mnuPushButton",
     "Push Button", "Insert Push Button"},
    {Kind::CheckBox, false, true, false, WizardKind::CheckBox, false, true, InsertMenu::DataEntry, "mnuCheckBox",
     "Check Box", "Insert Check Box"},
    {Kind::RichTextBox, false, false, false, std::nullopt, false, false, InsertMenu::Art, "mnuRichText",
     "Rich Text Box (Displays Text)", nullptr},
    {Kind::GridBox, false, true, false, WizardKind::GridBox, true, false, InsertMenu::DataEntry, "mnuGrid",
     "Grid Box", nullptr},
    {Kind::ArtShape, true, false, false, std::nullopt, false, false, InsertMenu::Art, "mnuArtShape", "Shape",
     nullptr},
    {Kind::StraightLine, true, false, false, std::nullopt, false, false, InsertMenu::Art, "mnuLine",
     "Line (Straight)", nullptr},
    {Kind::FreeLine, true, false, false, std::nullopt, false, false, InsertMenu::Art, "mnuFreeLine",
     "Line (Free Hand)", nullptr},
}};

// Names all twelve kinds. PageControls::ListAllControls adds entries only for kinds found here, so
// a kind left out would vanish from that list without an error.
constexpr std::array kListOrder = {Kind::ArtShape,   Kind::Bitmap,      Kind::CheckBox,     Kind::AudioSignBox,
                                   Kind::DropDownBox, Kind::GridBox,    Kind::FreeLine,     Kind::LabelBox,
                                   Kind::PushButton, Kind::RichTextBox, Kind::StraightLine, Kind::TextBox};

constexpr std::array kSelectionOrder = {Kind::Bitmap,      Kind::ArtShape,   Kind::StraightLine, Kind::TextBox,
                                        Kind::LabelBox,    Kind::DropDownBox, Kind::AudioSignBox, Kind::PushButton,
                                        Kind::CheckBox,    Kind::RichTextBox, Kind::GridBox,      Kind::FreeLine};

// The three kinds whose row says drawn (ArtShape, StraightLine, FreeLine) come last, after those
// shown by widgets.
constexpr std::array kPasteOrder = {Kind::Bitmap,     Kind::DropDownBox, Kind::AudioSignBox, Kind::TextBox,
                                    Kind::GridBox,    Kind::LabelBox,    Kind::PushButton,   Kind::CheckBox,
                                    Kind::RichTextBox, Kind::ArtShape,   Kind::StraightLine, Kind::FreeLine};

// Kinds of one menu stand together: four for DataEntry, six for Art, then PushButton for Utility.
// AudioSignBox is absent because its row has no menu. A kind added here needs a menu, name and
// caption in its row.
constexpr std::array kMenuOrder = {Kind::CheckBox,     Kind::DropDownBox, Kind::GridBox,  Kind::TextBox,
                                   Kind::Bitmap,       Kind::LabelBox,    Kind::FreeLine, Kind::StraightLine,
                                   Kind::RichTextBox,  Kind::ArtShape,    Kind::PushButton};

// These are exactly the five kinds whose row has a toolbar tip; keep the two in step.
constexpr std::array kToolbarOrder = {Kind::TextBox, Kind::DropDownBox, Kind::CheckBox, Kind::LabelBox,
                                      Kind::PushButton};

constexpr std::array kArrayOrder = {Kind::TextBox,     Kind::DropDownBox, Kind::CheckBox, Kind::AudioSignBox,
                                    Kind::LabelBox,    Kind::Bitmap,      Kind::RichTextBox, Kind::PushButton,
                                    Kind::GridBox,     Kind::ArtShape,    Kind::StraightLine, Kind::FreeLine};
// Compilation stops if a kind is missing or doubled in this list. The other lists take their
// length from what is written in them, so a new kind has to be placed in those by hand.
static_assert(common::page::NamesEveryKindOnce(kArrayOrder), "every kind's array is made once");

} // namespace

const KindTraits& Traits(Kind kind) {
    // The index is not range-checked, so the kind must be a real enumerator.
    return kTraits[static_cast<std::size_t>(kind)];
}

std::span<const Kind> ListOrder() {
    return kListOrder;
}
std::span<const Kind> SelectionOrder() {
    return kSelectionOrder;
}
std::span<const Kind> PasteOrder() {
    return kPasteOrder;
}
std::span<const Kind> MenuOrder() {
    return kMenuOrder;
}
std::span<const Kind> ToolbarOrder() {
    return kToolbarOrder;
}
std::span<const Kind> ArrayOrder() {
    return kArrayOrder;
}

} // namespace designer
