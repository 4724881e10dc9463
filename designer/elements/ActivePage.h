#pragma once
#include "common/page/Header.h"
#include "common/page/Values.h"
// The page object: the page shown on the design surface, with its own settings, its elements
// (PageControls), its undo counter and dirty flag. It turns the surface into page text and back:
// PageSave stores the page into the page store or keeps an undo snapshot, Retrieve rebuilds the
// elements from a stored page, a snapshot, a paste file or an import file.
#include "designer/document/ActiveDocument.h"
#include "designer/document/DocumentWindow.h"
#include "designer/document/PageView.h"
#include "designer/elements/ElementHost.h"
#include "designer/elements/PageControls.h"
#include "designer/elements/frmDesign.h"

#include <functional>
#include <string>

namespace designer {

// What the page object takes from the shell besides the document, the main window and the surface.
struct PageSession {
    std::string undoFolder;     // the session's undo folder, with a trailing "/"
    std::string graphicsFolder; // the program folder's Graphics folder, with a trailing "/"
    PropertyWindow* properties = nullptr;
    std::function<bool()> placesSignature; // the armed tool places a graphic signature
    // Commits the Properties window's current row (SetShift does so first).
    std::function<void()> commitPropertyEdit;
    // Makes a created element the active one and adds it to the selection (paste).
    std::function<void(common::page::Kind kind, int index)> selectPasted;
    // Releases the program-wide selection (the page's release).
    std::function<void()> releaseSelection;
};

class ActivePage : public PageView, public ElementHost {
public:
    ActivePage(ActiveDocument& document, DocumentWindow& window, frmDesign& surface, PageSession session);
    ~ActivePage() override;

    // --- Members -------------------------------------------------------------------------------------
    // The page's own header values as its page text holds them. Width, Height, BackColor and
    // IsAddPage are set through their setters, which show them on the surface and in the store.
    common::page::PageHeaderValues Header;
    std::string BackImageFile, NumberingStyle, ControlData, PageData, PageType, PageName;
    long BlueBar = 0, OriginalPageSize = 0;
    int Pointer = 0, PageNumber = 0;
    bool ShiftDown = false;
    int LastUndo = 0;

    bool IsAddPage() const override { return Header.IsAddPage; }
    void SetIsAddPage(bool v); // also the stored page's flag
    bool IsDirty() const override { return isDirty_; }
    void SetIsDirty(bool v) override;
    long BackColor() const override { return static_cast<long>(Header.BackColor); }
    void SetBackColor(long v);
    long Height() const override { return static_cast<long>(Header.Height); }
    void SetHeight(long v);
    long Width() const override { return static_cast<long>(Header.Width); }
    void SetWidth(long v);
    void SetLastUndo(int v) override { LastUndo = v; }

    designer::PageControls& PageControls() { return *controls_; }

    // --- Page text ----------------------------------------------------------------------------------
    // The text of the page on the surface; built in memory, so no store ever receives a partial text.
    std::string PageText();
    void PageSave(bool forBackup) override;
    void Retrieve(int iPage, const std::string& strXML, const std::string& strPaste) override;
    // Loads new free-line segments for the sections first..last of a free line's entry.
    // The lines "TabIndex|array|index" CR LF that rebuilds gathered.
    const std::string& TabList() const { return tabList_; }
    void DoTabs();
    void ShowTabs(bool TabToggle);

    // --- Properties window and the rest --------------------------------------------------------------
    void MakePropWindow();
    void MakePropSetting(const std::string& sPropName, const std::string& vPropVal);
    void SetShift(int iShift);
    void ClosePage();
    void ClearPage() override;

    // ElementHost
    frmDesign& Surface() override { return surface_; }
    designer::PageControls& Controls() override { return *controls_; }
    void TakeSnapshot() override { PageSave(true); }
    PropertyWindow* Properties() override { return session_.properties; }
    bool PlacesSignature() const override { return session_.placesSignature && session_.placesSignature(); }
    std::string GraphicsFolder() const override { return session_.graphicsFolder; }

private:
    std::string SnapshotPath(int number) const;
    // The steps of PageSave; each throws when it fails.
    void KeepSnapshot(const std::string& text);
    void Store(const std::string& text);
    // Takes in the header values that a page text gives: all of them, or only the size, colour and
    // background that a page text given as a file brings.
    void TakeHeader(const std::string& text, bool whole);
    void ReadEntries(const std::string& source, bool paste);
    void Progress(int percent);

    ActiveDocument& document_;
    DocumentWindow& window_;
    frmDesign& surface_;
    PageSession session_;
    std::unique_ptr<designer::PageControls> controls_;
    bool isDirty_ = false;
    std::string tabList_;
};

} // namespace designer
