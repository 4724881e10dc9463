#pragma once
// What the selection takes from the canvas and from the designer shell. The canvas and the shell
// implement these; tests use doubles. Kept small: each member is one thing the selection asks for.
#include "designer/selection/ControlGeometry.h"
#include "designer/selection/HandleLabel.h"

#include <string>

namespace designer {

class RichTextControl;
class DesignControl;

// The design surface as the selection needs it beyond its element arrays.
class SelectionSurface {
public:
    virtual ~SelectionSurface() = default;
    // The handle set `lbl`.
    virtual HandleLabels& lbl() = 0;
    // Puts a picture of the rich text box in its place as the next fake box (the box itself is hidden
    // by the caller).
    virtual void AddFakeBox(RichTextControl& box) = 0;
    // Unloads every fake box (members 1 and up of `rtx`); each leaves the page's fake-box list.
    virtual void UnloadFakeBoxes() = 0;
    // Removes the fake box whose control index is `index` from the page's fake boxes, and rebuilds
    // them; nothing when there is none.
    virtual void DeleteFakeBox(int /*index*/) {}
    // The control of fake box `index`; nullptr when it is not loaded.
    virtual DesignControl* FakeBox(int /*index*/) { return nullptr; }
    // The element control that holds the focus (the one pressed last), as a reference; an empty Name
    // when no element control has it.
    virtual CanvasControl FocusedControl() { return {}; }
    // Redraws the surface once (drawings, handles, drag figures).
    virtual void Refresh() = 0;
    // The screen's mouse pointer: 0 default arrow, 11 hourglass.
    virtual void SetMousePointer(int /*pointer*/) {}
};

// The menu items that follow the selection's multi-select mode.
enum class SelectionMenu { AlignHorizontal, AlignVertical, SetTabs, EditGroupMake };

// The designer shell (main window, modMain, the Properties window) as the selection needs it.
class SelectionShell {
public:
    virtual ~SelectionShell() = default;
    virtual void SetMenuEnabled(SelectionMenu item, bool enabled) = 0;
    // The "Name Field" button `cmdFields`.
    virtual void SetNameFieldVisible(bool visible) = 0;
    // The locked path box `txtFullPath`.
    virtual void SetFullPath(const std::string& text) = 0;
    virtual std::string FullPath() const = 0;
    // Paste options of the Edit menu.
    virtual bool PasteStraightDown() const = 0;
    virtual bool PasteAutoIncrement() const = 0;
    // The grab ratios of the last left-button press on an element.
    virtual float GrabRatioX() const = 0;
    virtual float GrabRatioY() const = 0;
    virtual void SetGrabRatioX(float v) = 0;
    virtual void SetGrabRatioY(float v) = 0;
    // The Properties window (`frmCtlProps`): loaded?, and its refresh for the active element.
    virtual bool IsPropertyWindowOpen() const = 0;
    virtual void SetProperties() = 0;
    virtual void GetBackToItem() {}
    // The program's title, the caption of the paste's messages.
    virtual std::string ProgramTitle() const { return "Plotwright"; }
};

} // namespace designer
