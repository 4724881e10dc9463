#pragma once
// The few values that the main window, the canvas, the selection and the Properties window hand to
// one another, each read and written through its pair of routines, and the start-up values that the
// rest of the designer addresses its files by.
#include <string>

class QWidget;

namespace designer {

class InsertTool;
class frmMain;

// --- Values of one run ----------------------------------------------------------------------------
std::string GetPickedValue();
void SetPickedValue(const std::string& value);
float GetGrabRatioX();
void SetGrabRatioX(float ratio);
float GetGrabRatioY();
void SetGrabRatioY(float ratio);
bool GetToolsEnabled();
void SetToolsEnabled(bool enabled);
bool GetMouseIsDown();
void SetMouseIsDown(bool down);
// The tool armed for the next drag on the page; the pointer until another is armed.
const InsertTool& GetInsertTool();
// Resets the toolbar buttons, keeps the tool, and shows the crosshair for any tool but the pointer.
void SetInsertTool(const InsertTool& tool);
// "", "Form", "Multiple Selection" or an element kind word.
std::string GetPropertyWindowKind();
void SetPropertyWindowKind(const std::string& kind);
bool GetStartUpFlag();
void SetStartUpFlag(bool value);

// This run's undo folder under Undos/, named by the session stamp; with a trailing "/".
std::string SessionStamp();
std::string UndoFolder();
void SetSessionStamp(const std::string& stamp);

// The one main window of the process, once it is made (nullptr before).
frmMain* MainWindow();
void SetMainWindow(frmMain* window);

// True while a form named frmCtlProps is loaded.
bool IsPropertyWindowOpen();

// --- Undo folders ---------------------------------------------------------------------------------
// Deletes every Page*.xml of this run's undo folder.
void DeleteUndoFiles();
// Removes each sub-folder of `folder` with the files directly in it. Folders whose run is still
// going (another designer holds their lock) are left alone. False for an empty path.
bool DeleteFolderTree(const std::string& folder);
// Holds this run's undo folder, so that another designer's exit leaves it alone.
void LockSessionFolder();

} // namespace designer
