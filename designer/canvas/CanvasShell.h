#pragma once
// What the canvas takes from the designer's main window and its shell module: the insert tool and
// the drag flags, the grab ratios, the name of what the Properties window shows, the menu items and
// the "Name Field" button that the canvas and the selection switch, the paste options, the layout
// aids drawn on the surface, help and the progress strip. The main window provides it; tests use a
// small stand-in that records what was asked.
#include <string>

class QWidget;

namespace designer {

class InsertTool;
class frmDesign;

// Main-window menu items whose enabled state the canvas and the selection switch.
enum class ShellMenuItem {
    AlignHorizontal, // mnuAlignHorizontal "Align Controls by the Top Edge"
    AlignVertical,   // mnuAlignVertical "Align Controls by the Left Edge"
    SetTabs,         // mnuSetTabs "&SetTabs"
    EditGroupMake,   // mnuEditGroupMake "Create an Embedded Control Group"
};

// The screen's mouse pointer, shared by every window of the designer.
enum class ShellPointer { Default, Cross, Hourglass };

class CanvasShell {
public:
    virtual ~CanvasShell() = default;

    // --- Module state ---------------------------------------------------------------------------------
    // The tool armed for the next drag on the bare page (InsertTool.h). Arming one unpresses every
    // toolbar button and sets the pointer: the default arrow for the pointer tool, cross-hair otherwise.
    virtual const InsertTool& GetInsertTool() const = 0;
    virtual void SetInsertTool(const InsertTool& tool) = 0;
    // True from a press that starts a drawing drag until its release.
    virtual bool GetMouseIsDown() const = 0;
    virtual void SetMouseIsDown(bool down) = 0;
    // True while the main window's document tools are enabled.
    virtual bool GetToolsEnabled() const = 0;
    virtual void EnableDocumentTools(bool enabled) = 0;
    // The handle drag's grab ratios (0 until first stored).
    virtual float GetGrabRatioX() const = 0;
    virtual float GetGrabRatioY() const = 0;
    virtual void SetGrabRatioX(float ratio) = 0;
    virtual void SetGrabRatioY(float ratio) = 0;
    // "Form", "Multiple Selection" or an element kind word; empty until the window showed anything.
    virtual std::string PropertyWindowKind() const = 0;
    virtual void SetPropertyWindowKind(const std::string& kind) = 0;
    virtual void SetMousePointer(ShellPointer pointer) = 0;

    // --- Main window ----------------------------------------------------------------------------------
    // Owner of the modeless windows; its width and top place the canvas.
    virtual QWidget* MainWindow() = 0;
    virtual bool MenuEnabled(ShellMenuItem item) const = 0;
    virtual void SetMenuEnabled(ShellMenuItem item, bool enabled) = 0;
    // cmdFields, the "Name Field" button.
    virtual bool FieldsButtonVisible() const = 0;
    virtual void SetFieldsButtonVisible(bool visible) = 0;
    // txtFullPath: the document's path and name as the main window shows them.
    virtual std::string FullPathText() const = 0;
    // lblWhichPage, the page indicator.
    virtual void SetPageIndicator(const std::string& caption) = 0;
    // The progress strip; -1 hides it and empties its bar.
    virtual void SetBar(int value) = 0;
    // Edit menu paste options: Straight Down (else Down and to the Right), Auto-Increment Row Numbers.
    virtual bool PasteStraightDown() const = 0;
    virtual bool PasteAutoIncrement() const = 0;
    // Unloads the field pick list and the page's field list when they are loaded.
    virtual void UnloadFieldWindows() = 0;

    // --- Routines -------------------------------------------------------------------------------------
    // The largest RowNumber among the surface's drop-down boxes, text boxes and check boxes whose
    // TableName equals `tableName` exactly; 0 when none. HighestRowNumber (OwnFields.h) computes it.
    virtual int GetHighestRowNumber(const std::string& tableName) = 0;
    // Opens the help topic that [HELP_CONTEXT] names for the key.
    virtual void ShowHelpTopic(const std::string& key) = 0;
    // Layout aids: each clears the surface's drawing, draws its figure (LayoutAids.h) and stores its
    // choice in [GENERAL] (LayoutGrid with DotDensity, or with RuleLines).
    virtual void DrawGridDots(int density) = 0;
    virtual void DrawRuleLines(const std::string& kind) = 0;
};

} // namespace designer
