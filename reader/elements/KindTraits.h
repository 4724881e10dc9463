#pragma once
// What the reader does with the elements of each kind beyond showing them: how a press, the focus and
// the keys make one the current element, what the current element's record takes from it, and how a
// page that grows or shrinks by a control group moves it. One row per kind, and the orders in which
// some steps take the kinds; the code that acts on elements asks these rather than naming kinds.
#include "common/page/Kinds.h"

#include <array>
#include <cstddef>

namespace reader {

// When its control taking the focus makes the element current.
enum class OnFocus {
    Never,                  // only a press does
    UnlessListOrCommandRun, // unless the drop-down list is pressed or a command list runs
    UnlessList,             // unless the drop-down list is pressed
    WithKeypad,             // only while the keypad is on
};

// What a press on the element's control does.
enum class OnPress {
    TakesShiftAndMakesCurrent,
    MakesCurrent, // Shift keeps the state it had: the control has its own use for it
    Nothing,      // the element acts on its click instead
};

// What a key pressed in the element's control does besides typing.
enum class OnKey {
    Nothing,
    TakesShift, // every key stays with the control; its Shift is the page's
    ArrowsTab,  // Left and Right move on in the tab order
};

// What a layout change takes back from the element's control into its values.
enum class TakenBack {
    Nothing,
    Box,      // each side its control no longer shows as laid out, at 100 %
    WholeBox, // its own values' box in whole pixels: a shape is moved in its values
    Checked,  // nothing, once it is seen to have its control: a line is moved in its values
};

// Where its control shows the element's font size, which a layout change takes back too.
enum class FontSource { None, MessageFont, FontSize, WidgetFont };

// Where the current element's record takes its tab order from.
enum class TabOrderFrom { None, Control, Values };

struct KindTraits {
    common::page::Kind kind;

    // The current element. A windowed kind is made current through its control; the others only by
    // a hit test at a point.
    bool windowed = false;
    bool takesFocus = false;       // made current by a press, its control takes the focus
    bool shiftDeselects = false;   // pressed again with Shift down, it leaves the selection
    bool lastIsIndex = false;      // its selection entry's last segment is its control index rather than 0
    bool recordsMandatory = false; // the record takes from its control whether it must be filled in
    TabOrderFrom tabOrder = TabOrderFrom::None;
    // The record's layer is 0 when the element is found: it has no layer in the reader.
    bool layerZero = false;

    // Selected, it shows the eight handles of a box.
    bool boxHandles = false;

    // The surface's events.
    OnFocus onFocus = OnFocus::Never;
    OnPress onPress = OnPress::TakesShiftAndMakesCurrent;
    OnKey onKey = OnKey::Nothing;

    // A page that grows or shrinks by a control group.
    bool countsToPageBottom = false;   // its bottom edge counts where a new section goes
    bool movesWithRows = false;        // it moves up or down when rows or sections go in or out above it
    bool countsToFieldsBottom = false; // its bottom edge counts where a row placed below the fields goes
    bool takesRowNumber = false;       // a row of repeating controls gives its entry the row's number
    bool inTableRows = false; // a repeating field: its controls stand in the numbered rows of a table
    TakenBack takenBack = TakenBack::Nothing;
    FontSource fontSource = FontSource::None;
};

// By kind, in the order of Kind.
inline constexpr std::array<KindTraits, common::page::kKindCount> kKindTraits = {{
    {.kind = common::page::Kind::Bitmap,
     .windowed = true,
     .onPress = OnPress::Nothing,
     .countsToFieldsBottom = true,
     .takenBack = TakenBack::Box},
    {.kind = common::page::Kind::AudioSignBox,
     .windowed = true,
     .takesFocus = true,
     .shiftDeselects = true,
     .recordsMandatory = true,
     .tabOrder = TabOrderFrom::Control,
     .boxHandles = true,
     .onFocus = OnFocus::UnlessList,
     .onKey = OnKey::ArrowsTab,
     .countsToPageBottom = true,
     .movesWithRows = true,
     .countsToFieldsBottom = true,
     .takesRowNumber = true,
     .takenBack = TakenBack::Box,
     .fontSource = FontSource::MessageFont},
    {.kind = common::page::Kind::DropDownBox,
     .windowed = true,
     .takesFocus = true,
     .shiftDeselects = true,
     .recordsMandatory = true,
     .tabOrder = TabOrderFrom::Control,
     .boxHandles = true,
     .onFocus = OnFocus::WithKeypad,
     .onKey = OnKey::ArrowsTab,
     .countsToPageBottom = true,
     .movesWithRows = true,
     .countsToFieldsBottom = true,
     .takesRowNumber = true,
     .inTableRows = true,
     .takenBack = TakenBack::Box,
     .fontSource = FontSource::FontSize},
    {.kind = common::page::Kind::TextBox,
     .windowed = true,
     .takesFocus = true,
     .shiftDeselects = true,
     .lastIsIndex = true,
     .recordsMandatory = true,
     .tabOrder = TabOrderFrom::Control,
     .boxHandles = true,
     .onFocus = OnFocus::UnlessListOrCommandRun,
     .onPress = OnPress::MakesCurrent,
     .onKey = OnKey::TakesShift,
     .countsToPageBottom = true,
     .movesWithRows = true,
     .countsToFieldsBottom = true,
     .takesRowNumber = true,
     .inTableRows = true,
     .takenBack = TakenBack::Box,
     .fontSource = FontSource::FontSize},
    {.kind = common::page::Kind::LabelBox,
     .windowed = true,
     .shiftDeselects = true,
     .countsToPageBottom = true,
     .movesWithRows = true,
     .countsToFieldsBottom = true,
     .takenBack = TakenBack::Box,
     .fontSource = FontSource::WidgetFont},
    {.kind = common::page::Kind::PushButton,
     .windowed = true,
     .takesFocus = true,
     .shiftDeselects = true,
     .tabOrder = TabOrderFrom::Values,
     .boxHandles = true,
     .onFocus = OnFocus::WithKeypad,
     .onKey = OnKey::ArrowsTab,
     .movesWithRows = true,
     .takenBack = TakenBack::Box,
     .fontSource = FontSource::WidgetFont},
    {.kind = common::page::Kind::CheckBox,
     .windowed = true,
     .takesFocus = true,
     .shiftDeselects = true,
     .recordsMandatory = true,
     .tabOrder = TabOrderFrom::Control,
     .boxHandles = true,
     .onKey = OnKey::ArrowsTab,
     .countsToPageBottom = true,
     .movesWithRows = true,
     .countsToFieldsBottom = true,
     .takesRowNumber = true,
     .inTableRows = true,
     .takenBack = TakenBack::Box},
    {.kind = common::page::Kind::RichTextBox,
     .windowed = true,
     .layerZero = true,
     .countsToPageBottom = true,
     .movesWithRows = true,
     .countsToFieldsBottom = true,
     .takenBack = TakenBack::Box},
    {.kind = common::page::Kind::GridBox,
     .windowed = true,
     .shiftDeselects = true,
     .lastIsIndex = true,
     .tabOrder = TabOrderFrom::Control,
     .boxHandles = true,
     .onPress = OnPress::MakesCurrent,
     .countsToPageBottom = true,
     .movesWithRows = true},
    {.kind = common::page::Kind::ArtShape,
     .countsToPageBottom = true,
     .movesWithRows = true,
     .takenBack = TakenBack::WholeBox},
    {.kind = common::page::Kind::StraightLine, .takenBack = TakenBack::Checked},
    {.kind = common::page::Kind::FreeLine},
}};

namespace detail {
constexpr bool KindTraitsInKindOrder() {
    for (std::size_t k = 0; k < kKindTraits.size(); ++k)
        if (kKindTraits[k].kind != static_cast<common::page::Kind>(k))
            return false;
    return true;
}
} // namespace detail
static_assert(detail::KindTraitsInKindOrder(), "one row per kind, in the order of Kind");

// The order in which the surface makes its control arrays (their templates become its children in it),
// goes through them, and, in reverse, unmakes them.
inline constexpr std::array<common::page::Kind, common::page::kKindCount> kArrayOrder = {
    common::page::Kind::TextBox,     common::page::Kind::DropDownBox,  common::page::Kind::CheckBox,
    common::page::Kind::GridBox,     common::page::Kind::AudioSignBox, common::page::Kind::PushButton,
    common::page::Kind::RichTextBox, common::page::Kind::Bitmap,       common::page::Kind::LabelBox,
    common::page::Kind::ArtShape,    common::page::Kind::StraightLine, common::page::Kind::FreeLine};
static_assert(common::page::NamesEveryKindOnce(kArrayOrder), "every kind's array is made once");

// The kinds a control group's template places, in the order their entries are numbered and their
// blocks looked up.
inline constexpr std::array kBlockKinds = {
    common::page::Kind::TextBox,    common::page::Kind::DropDownBox,  common::page::Kind::CheckBox,
    common::page::Kind::Bitmap,     common::page::Kind::AudioSignBox, common::page::Kind::LabelBox,
    common::page::Kind::PushButton, common::page::Kind::RichTextBox,  common::page::Kind::GridBox,
    common::page::Kind::ArtShape,   common::page::Kind::StraightLine};

// The kinds a band drawn across the page takes, a selection band or a section taken away, in the order
// it takes them; a grid it never takes.
inline constexpr std::array kBandKinds = {
    common::page::Kind::AudioSignBox, common::page::Kind::Bitmap,     common::page::Kind::ArtShape,
    common::page::Kind::StraightLine, common::page::Kind::TextBox,    common::page::Kind::LabelBox,
    common::page::Kind::DropDownBox,  common::page::Kind::PushButton, common::page::Kind::CheckBox,
    common::page::Kind::RichTextBox,  common::page::Kind::FreeLine};

// The kinds the tab pointer looks through for the control of a tab number, in the order it looks.
inline constexpr std::array kTabSearchKinds = {
    common::page::Kind::DropDownBox, common::page::Kind::TextBox,    common::page::Kind::CheckBox,
    common::page::Kind::GridBox,     common::page::Kind::PushButton, common::page::Kind::AudioSignBox};

constexpr const KindTraits& Traits(common::page::Kind kind) {
    return kKindTraits[static_cast<std::size_t>(kind)];
}

} // namespace reader
