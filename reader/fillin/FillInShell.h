#pragma once
// What the fill-in surface asks of the reader's main window beyond the document model's needs: the
// open document, the tool state that presses on the page background read, the page and scroll
// commands of the keyboard, and the toolbar commands that the Alt accelerators run. The main window
// implements it (as the document model's shell too); tests use a double.
#include "reader/document/DocumentShell.h"

#include <QString>

namespace reader {

class ActiveDocument;

class FillInShell : public DocumentShell {
public:
    // The open document; none while no document is open.
    virtual ActiveDocument* Document() = 0;

    // Toolbar and pager commands of the main window, run by the surface's Alt accelerators.
    enum class Command { Open, Save, SaveAs, Print, Email, Close, GetForm, First, Previous, Next, Last };
    virtual void RunCommand(Command command) = 0;
    // Gives the main window's control of that objectName the focus (cmdFile_Open, cmbPage, ...).
    virtual void FocusControl(const QString& objectName) = 0;
    // "previous" or "next": turns the page, as the pager buttons do.
    virtual void PageNavigate(const QString& how) = 0;
    // Scrolls the page area by one page: -1 up, +1 down.
    virtual void ScrollPage(int direction) = 0;

    // The document tools (menus, toolbar, pager) usable or not; the surface's load and unload switch them.
    virtual void EnableDocumentTools(bool enabled) = 0;
    virtual bool GetToolsEnabled() = 0;
    virtual int GetInsertMode() = 0;
    virtual void SetInsertMode(int mode) = 0;
    virtual void SetMouseIsDown(bool down) = 0;
    // The document buttons of the address bar shown and the browser buttons hidden (true), or back.
    virtual void ShowDocumentButtons(bool documentShown) = 0;
    // mnuKeyboard ("Use Touchscreen Keypad") is checked.
    virtual bool KeypadOn() = 0;
    // The reader's working folder with a trailing "/": the recorder's and the pen's temporary files.
    virtual QString WorkingFolder() = 0;
};

} // namespace reader
