#pragma once
// What the document shows on and asks of the designer's main window. The main window implements it;
// tests use a recording double. Texts are what a person sees.
#include <QString>

namespace designer {

// Menu items whose enabled state follows the document.
enum class DocumentMenu { AlignHorizontal, AlignVertical, SetTabs, EditGroupMake, EditGroupView };

class DocumentWindow {
public:
    virtual ~DocumentWindow() = default;

    virtual void setCaption(const QString& caption) = 0;
    virtual void setFileNameLabel(const QString& text) = 0; // lblFileName
    virtual void setFullPath(const QString& path) = 0;      // txtFullPath
    virtual void setPageLabel(const QString& text) = 0;     // lblWhichPage, repainted at once
    // cmbPage: emptied, given the items "1" .. count, its text set to `current` (count 0 and an
    // empty text clear it).
    virtual void setPageList(int count, const QString& current) = 0;
    virtual void setDirtyMark(const QString& mark) = 0;   // txtIsDirty: "*" or empty
    virtual void setDocumentDirty(bool dirty) = 0;        // the shell's program-wide dirty flag
    virtual void setBackupInterval(int milliseconds) = 0; // tmrBackup: 60000 while open, 0 closed
    virtual void enableButtons(bool enabled) = 0;         // page buttons, cmbPage and bttnClose
    virtual void bringCloseButtonToFront() = 0;
    virtual void setMenuEnabled(DocumentMenu item, bool enabled) = 0;
    virtual void setLockControlsChecked(bool checked) = 0; // mnuLockControls
    virtual void setProgress(int percent) = 0;             // the progress strip (SetBar)
    // " (2)" when another window of the designer shows the same name, else empty.
    virtual QString instanceSuffix(const QString& name) = 0;
    // SetMRU followed by UseMRU: the path joins the recent-file list and the menu is rebuilt.
    virtual void addRecentFile(const QString& path) = 0;
    // Releases the selection, handles, active-control record and wizard answers of the open document.
    virtual void releaseDocumentObjects() = 0;
    // Unloads the Properties window and every other form but the main window.
    virtual void unloadDocumentForms() = 0;
    // Deletes this session's undo snapshots.
    virtual void deleteUndoFiles() = 0;
    // Whether another designer window has the design file at `path` open.
    virtual bool isOpenElsewhere(const QString& /*path*/) { return false; }
};

// A window that shows nothing: for work on a document without a main window (benchmarks, tests, and
// doubles that record only some of what is shown).
class NullDocumentWindow : public DocumentWindow {
public:
    void setCaption(const QString&) override {}
    void setFileNameLabel(const QString&) override {}
    void setFullPath(const QString&) override {}
    void setPageLabel(const QString&) override {}
    void setPageList(int, const QString&) override {}
    void setDirtyMark(const QString&) override {}
    void setDocumentDirty(bool) override {}
    void setBackupInterval(int) override {}
    void enableButtons(bool) override {}
    void bringCloseButtonToFront() override {}
    void setMenuEnabled(DocumentMenu, bool) override {}
    void setLockControlsChecked(bool) override {}
    void setProgress(int) override {}
    QString instanceSuffix(const QString&) override { return {}; }
    void addRecentFile(const QString&) override {}
    void releaseDocumentObjects() override {}
    void unloadDocumentForms() override {}
    void deleteUndoFiles() override {}
};

} // namespace designer
