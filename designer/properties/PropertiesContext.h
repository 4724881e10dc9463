#pragma once
// What the Properties window reads and drives in the rest of the designer: the active-control record,
// the selection set, the page being edited and the design canvas. The shell implements it over its
// real objects; tests use a small stand-in over a real page.
#include "common/page/Kinds.h"

#include <optional>
#include <string>

namespace designer {

class ActivePage;

// One entry of the selection set: its kind (none for a captured picture) and its position in that
// kind's collection.
struct SelectedEntry {
    std::optional<common::page::Kind> kind;
    int collectionIndex = 0;
};

class PropertiesContext {
public:
    virtual ~PropertiesContext() = default;

    // --- The active-control record ---------------------------------------------------------------
    // Kind word of the active element, "Form" after a press on the empty page, empty for a fresh record.
    virtual std::string ActiveControlType() = 0;
    virtual int ActiveCollectionIndex() = 0;
    // The control index of the active element, handed to the element's MakePropSetting.
    virtual int ActiveFirstIndex() = 0;
    // Drops the record; its next use creates an empty one.
    virtual void DiscardActiveControl() = 0;
    // Makes the element at `position` of a kind the active one.
    virtual void SetActiveTo(common::page::Kind kind, int position) = 0;

    // --- The selection set -----------------------------------------------------------------------
    virtual int SelectedCount() = 0;
    // Position 1 .. SelectedCount(), in the order of the selection.
    virtual SelectedEntry SelectedItem(int position) = 0;

    // --- The page and the canvas -----------------------------------------------------------------
    // The page being edited; nullptr while no document is open.
    virtual ActivePage* Page() = 0;
    virtual void RepaintCanvas() = 0;
    // Gives the design canvas the focus (the window's close).
    virtual void FocusCanvas() = 0;

    // What the window shows: "", "Form", "Multiple Selection" or a kind word. Designer-wide: the canvas
    // sets it too, and it keeps its value while the window is closed.
    virtual std::string PropertyWindowKind() = 0;
    virtual void SetPropertyWindowKind(const std::string& kind) = 0;
};

} // namespace designer
