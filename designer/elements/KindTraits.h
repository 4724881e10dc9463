#pragma once
// What the designer knows of each element kind beside the page model's facts: how the canvas finds and
// selects its elements, whether typing on the canvas edits them, the wizard that fills a new one, its
// entries in the insert menus and on the toolbar, and the orders in which the designer's lists and
// commands go through the kinds. One row a kind; the canvas, the selection, the Properties window and
// the main window read these instead of naming kinds one by one.
#include "common/page/Kinds.h"

#include <optional>
#include <span>

namespace designer {

// The creation wizards, one for each kind that has one.
enum class WizardKind { TextBox, DropDownBox, CheckBox, Button, AudioSignBox, GridBox };

// The insert menu that offers a kind.
enum class InsertMenu { DataEntry, Art, Utility };

struct KindTraits {
    common::page::Kind kind;
    // Its controls are drawn by the surface, not widgets: a press finds it by a point on its drawing.
    bool drawn;
    // A Shift press on it while it is selected takes it out of the selection (pictures and rich text
    // boxes stay selected).
    bool shiftDeselects;
    // Typing on the canvas edits its text.
    bool takesTyping;
    // The wizard that may fill a new element's values; none for a kind without one.
    std::optional<WizardKind> wizard;
    // The wizard is shown whatever the options say: an element of the kind exists only through its answers.
    bool wizardAlways;
    // The pointer stays as it is while the wizard is open; for the others it turns back to the arrow.
    bool wizardKeepsPointer;
    std::optional<InsertMenu> menu; // none for a kind that no insert menu offers
    const char* menuName;    // the object name of its insert menu entry
    const char* menuCaption; // that entry's caption
    const char* toolbarTip;  // the tip of its toolbar button; nullptr for a kind without one
};

const KindTraits& Traits(common::page::Kind kind);

// The list of every element on the page and the Properties window's chooser.
std::span<const common::page::Kind> ListOrder();
// The rubber band and Select All: the free line last.
std::span<const common::page::Kind> SelectionOrder();
// The order in which a paste makes its duplicates.
std::span<const common::page::Kind> PasteOrder();
// The entries of the insert menus, each menu's in the order it shows them.
std::span<const common::page::Kind> MenuOrder();
// The insert buttons of the toolbar, left to right.
std::span<const common::page::Kind> ToolbarOrder();
// The order in which the surface makes its control arrays (their templates become its children in it);
// it unmakes them in the reverse.
std::span<const common::page::Kind> ArrayOrder();

} // namespace designer
