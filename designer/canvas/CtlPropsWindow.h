#pragma once
// What the canvas takes from the floating Properties window: whether it is loaded, showing it
// modeless over the main window, refreshing it for the active element, and its return to the row it
// was editing. The Properties window implements it; tests use a stand-in that counts the refreshes.
namespace designer {

class CtlPropsWindow {
public:
    virtual ~CtlPropsWindow() = default;
    // True while a window named "frmCtlProps" is loaded.
    virtual bool IsLoaded() const = 0;
    // Loads the window when needed and shows it without making it modal, owned by the main window.
    virtual void Show() = 0;
    // Refills the window for what the active control record names (or the page, or the selection).
    virtual void SetProperties() = 0;
    virtual void GetBackToItem() = 0;
    // Unloads the window when it is loaded (the canvas's unload).
    virtual void Unload() = 0;
};

} // namespace designer
