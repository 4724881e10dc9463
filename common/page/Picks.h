#pragma once
// What the Properties window offers over a row's value cell beside typing: a list of the values the
// row takes, or a button at the row's end that opens a dialog. A row's editor in the kind's description
// (or, for the kind's own rows and the page's, the editor given here) says which: a yes/no row lists
// the truths, a colour row opens the colour dialog, a list or font row lists its values.
#include "common/page/Description.h"
#include "common/page/Kinds.h"

#include <optional>
#include <span>
#include <string_view>

namespace common::page {

// How the list finds the item of the row's current value.
enum class Match {
    FirstChar,  // the item's first character is the whole value ("2" gives "2 - Center")
    LeftChar,   // the same test, for the field-type words ("L" gives "Limited")
    WholeName,  // the item is the value
    SameBoolean // the item and the value are the same truth
};

// The dialog the button at the row's end opens.
enum class Button { None, Colour, PictureFile, FieldName, References };

struct Pick {
    std::span<const std::string_view> items; // the values listed, in the order shown
    bool fonts = false;                      // the values listed are the system's font names
    Match match = Match::FirstChar;
    Button button = Button::None;

    bool Lists() const { return fonts || !items.empty(); }
};

// The pick of a row of the window. `kind` is the kind of the one element the window shows; nothing
// for the page or for several elements, whose rows mean the same whatever the kind. A row the kind
// does not show takes the pick it has wherever it is shown.
Pick PickOf(std::optional<Kind> kind, std::string_view row);

} // namespace common::page
