// Opening, closing and saving the document, and the document menus around them.
#include "reader/shell/frmMain.h"

#include "reader/document/frmFormProperties.h"
#include "reader/fillin/SurfaceEvents.h"
#include "reader/fillin/Validation.h"
#include "reader/layout/Handles.h"
#include "reader/printing/frmPrintPreview.h"
#include "reader/shell/LayoutJoin.h"
#include "reader/shell/StartUp.h"
#include "reader/shell/TitleIndex.h"
#include "reader/shell/WebFetch.h"
#include "reader/shell/frmSplash.h"
#include "reader/shell/modMain.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QPushButton>
#include <QTimer>

namespace reader {

namespace {

// Carries a document from opening to closing and runs the menu commands that work on it. OpenFile,
// InvokeFile and DoConnection share one pattern: make a document, show the surface, call
// DocumentSetUp, then either enable the tools or hide the surface again. FileClosingProcedure is
// the way back and may refuse, so its result has to be checked before anything replaces the
// document. doc_, surfaceLoaded_ and PageStillLoading are the shared state: doc_ can exist while
// no surface is shown, which is why the menu handlers test both.
const QColor kDarkBlue(0, 0, 192);
const QColor kDarkTeal(0, 64, 64);

// The file name of a path for the recent-file list's title.
std::string FileNameOf(const std::string& path) {
    return modMain::GetLastPathElement(path);
}

} // namespace

// Sets up or takes down the page surface together with its event handlers. Calling it with true
// while events_ exists keeps the same handlers, so DoConnection can call it without checking
// first. surfaceLoaded_ changes only here in this code and is what the menus test.
void frmMain::ShowSurface(bool shown) {
    // The fill-in handlers live while the surface holds a document.
    if (shown && !events_) {
        events_ = std::make_unique<SurfaceEvents>(*surface_, *this);
        HookSurface();
    } else if (!shown) {
        if (hooks_) {
            // The surface is handed events_ before hooks_ is destroyed, so it no longer depends on
            // hooks_ when that goes.
            surface_->SetHandlers(events_.get());
            hooks_.reset();
        }
        events_.reset();
    }
    surfaceLoaded_ = shown;
    surface_->setVisible(shown);
}

// Opens the given path, or asks for one when it is blank. Whatever was in front is closed first,
// so cancelling the file dialog does not bring it back.
void frmMain::OpenFile(std::string pathAndFile) {
    modMain::WriteSysLog("frmMain_mnuFileOpen begins");
    try {
        // The open goes on only when the old document went: Cancel at its save prompt keeps it.
        if (!bttnClose_Click()) {
            modMain::WriteSysLog("frmMain_mnuFileOpen ends");
            return;
        }
        if (common::Trim(pathAndFile).empty()) {
            std::string folder = common::ReadIniValue("GENERAL", "DefaultOpen");
            // Without a DefaultOpen setting the dialog starts in the documents folder.
            folder = folder.empty() ? modMain::DocumentsFolder() : modMain::GetFolder(folder);
            const auto chosen = common::OpenFileDialog("Open", QString::fromStdString(folder),
                                                       "Velmora Veruz (*.kwf)", this);
            if (!chosen || chosen->isEmpty()) {
                modMain::WriteSysLog("frmMain_mnuFileOpen ends");
                return;
            }
            pathAndFile = common::ToAnsi(*chosen);
        }
        // While this is set FileClosingProcedure refuses to run, so a close that arrives during
        // loading cannot remove doc_ under DocumentSetUp.
        PageStillLoading = true;
        NewDocument();
        ResetZoomChecks();
        modMain::WriteSysLog("File = " + pathAndFile);
        ShowSurface(true);
        // The surface is already shown at this point; a failed set-up hides it again, but doc_
        // stays, so the calls below can still use it.
        if (doc_->DocumentSetUp(pathAndFile, 1)) {
            std::string folder = modMain::GetFolder(pathAndFile);
            for (std::size_t p; (p = folder.find("\\\\")) != std::string::npos;)
                folder.erase(p, 1);
            doc_->PathOfDocument = folder;
            AddToMRUList(FileNameOf(pathAndFile), pathAndFile, false);
            SetBar(100);
            EnableDocumentTools(true);
            EnableNavigation(true);
            emit documentOpened();
        } else {
            ShowSurface(false);
        }
        doc_->SetBlockedMenuItems(doc_->BlockedMenuItems);
        SetPageTitleIndex();
    } catch (const std::exception& e) {
        modMain::WriteSysLog(std::string("frmMain_mnuFileOpen error: ") + e.what());
    }
    // The early returns above come before the flag is set, so this one reset covers success, a
    // failed set-up and an exception alike.
    PageStillLoading = false;
    modMain::WriteSysLog("frmMain_mnuFileOpen ends");
}

void frmMain::InvokeFile(std::string& text) {
    PageStillLoading = true;
    modMain::WriteSysLog("frmMain_InvokeFile: begins");
    modMain::WriteSysLog("frmMain_InvokeFile: " + text);
    std::string action;
    try {
        NewDocument();
        // The switch word becomes the action, and what text holds after the call is used as the
        // path. The recent-file entry and DocumentSetUp must therefore come after this line.
        action = SplitSwitchWord(text);
        LastAddress = common::ToAnsi(cboAddress->currentText());
        AddToMRUList(FileNameOf(text), text, false);
        SetWindowColour(action == "test" ? kDarkTeal : kDarkBlue);
        ShowSurface(true);
        if (doc_->DocumentSetUp(text, 1)) {
            doc_->PathOfDocument = modMain::GetFolder(text);
            SetBar(100);
            EnableDocumentTools(true);
            EnableNavigation(true);
            SetPageTitleIndex();
            emit documentOpened();
        } else {
            ShowSurface(false);
        }
        modMain::WriteSysLog("Action=" + action);
        // surfaceLoaded_ is false when the set-up failed, so nothing is printed for a document
        // that did not open.
        if (action == "print" && surfaceLoaded_)
            PrintAllPages();
        if (action == "test") {
            doc_->SetBlockedMenuItems("FO|FC|FS|FSA|FMRU|FFEA");
            // The value 1 has a lasting effect: FileClosingProcedure then skips the save prompt
            // and deletes the file itself along with the saved copies.
            doc_->DeleteFormAfterReturn = 1;
        }
    } catch (const std::exception& e) {
        modMain::WriteSysLog(std::string("frmMain_InvokeFile error: ") + e.what());
        return;
    }
    modMain::WriteSysLog("frmMain_InvokeFile: ends");
    PageStillLoading = false;
}

// Opens a path for the address bar and leaves the outcome in LastOpenResult. It has no save prompt
// of its own; OpenLanAddress and OpenWebAddress run FileClosingProcedure before they call it.
void frmMain::DoConnection(const std::string& pathAndFile) {
    modMain::WriteSysLog("DoConnection begins");
    modMain::WriteSysLog("File = " + pathAndFile);
    if (!doc_)
        NewDocument();
    ShowSurface(true);
    // The empty test comes first, so the empty path from a failed download never reaches
    // DocumentSetUp.
    LastOpenResult = !pathAndFile.empty() && doc_->DocumentSetUp(pathAndFile, 1);
    if (LastOpenResult) {
        AnimateBusyIcon(true);
        doc_->PathOfDocument = modMain::GetFolder(pathAndFile);
        SetBar(100);
        EnableDocumentTools(true);
        emit documentOpened();
    } else {
        ShowSurface(false);
        common::MsgBox("Document not Found", common::MsgButtons::OK, common::MsgIcon::Information,
                       "Velmora Veruz Message", 1, this);
        const QString path = QString::fromStdString(pathAndFile);
        // Counting down keeps the remaining indexes valid: removing item 2 leaves items 0 and 1
        // where they were. Only entries that match the path exactly, case included, are removed.
        for (int i = cboAddress->count() - 1; i >= 0; --i)
            if (cboAddress->itemText(i) == path)
                cboAddress->removeItem(i);
    }
    EnableNavigation(true);
    modMain::WriteSysLog("DoConnection ends");
}

// Closes one layer at a time. With a browser window open only that window goes, and the document
// beneath is neither asked about nor closed, yet the result is still true.
bool frmMain::bttnClose_Click() {
    if (!browser_.isNull()) {
        UnloadBrowser();
        return true;
    }
    return FileClosingProcedure();
}

bool frmMain::mnuFileClose_Click() {
    modMain::WriteSysLog("frmMain mnuFileClose_Click begins");
    const bool closed = bttnClose_Click();
    modMain::WriteSysLog("frmMain mnuFileClose_Click ends");
    return closed;
}

// Closes the document after asking about unsaved changes. True means it is gone or there was none;
// false means the caller must not open anything else. The order matters: questions that can refuse
// come first, then the document is released, and files are deleted only at the end, once nothing
// can be cancelled.
bool frmMain::FileClosingProcedure() {
    modMain::WriteSysLog("File Closing Procedure begins");
    if (!doc_)
        return true;
    try {
        std::string fullPath, savedTo;
        // The flag, the path and the list of saved copies are copied now because doc_ no longer
        // exists when the files are deleted. Clearing the dirty mark means the save question below
        // is not asked for such a document.
        const bool deleteAfterReturn = doc_->DeleteFormAfterReturn == 1;
        if (deleteAfterReturn) {
            doc_->SetIsDirty(false);
            fullPath = doc_->PathOfDocument + doc_->NameOfDocument();
            savedTo = doc_->ReturnedSavedTo;
        }
        if (PageStillLoading) {
            modMain::WriteSysLog("Page is still loading. Cannot close.");
            return false;
        }
        // A print preview in front goes first; the document stays until the next close.
        if (preview_) {
            delete preview_;
            return false;
        }
        modMain::WriteSysLog("File Closing Procedure is Halfway");
        if (surfaceLoaded_ && doc_->IsDirty()) {
            const common::MsgAnswer answer =
                common::MsgBox("Do you want to save this document?", common::MsgButtons::YesNoCancel,
                               common::MsgIcon::None, "Document Created or Modified", 1, this);
            if (answer == common::MsgAnswer::Cancel)
                return false;
            if (answer == common::MsgAnswer::Yes) {
                // Mandatory fields matter only when the user chooses to save; No closes the
                // document with fields still empty.
                if (doc_->EnforceMandatoryFields == 1 && !EnforceAllMandatoryFields())
                    return false;
                // An existing file is saved with 2, the value the Save menu uses; a document with
                // no file yet gets 3, as in Save As.
                const bool exists = QFile::exists(QString::fromStdString(doc_->PathOfDocument + doc_->NameOfDocument()));
                // A save that failed or was cancelled keeps the document open: nothing is lost.
                if (!doc_->DocumentSave(exists ? 2 : 3))
                    return false;
            }
        }
        // The return dialog and the layout are let go while doc_ still exists. After the reset
        // below only the local copies may be used.
        UnloadReturnDialog();
        ReleaseLayout();
        doc_->CloseDocument();
        HideEmptyMRUSlots();
        doc_.reset();
        modMain::WriteSysLog("File Closing Procedure is two-thirds");
        if (surfaceLoaded_) {
            modMain::WriteSysLog("MDI_CloseButton -- frmDesign");
            ShowSurface(false);
        }
        modMain::WriteSysLog("File Closing Procedure is three-fourths");
        // Lists of one character or none are ignored. "a|b|" removes a and b, and the empty last
        // piece is skipped so that no empty name is passed to remove.
        if (deleteAfterReturn && savedTo.size() > 1) {
            modMain::WriteSysLog("Delete this file = " + savedTo);
            for (const std::string& entry : common::SplitBars(savedTo)) {
                if (entry.empty())
                    continue;
                modMain::WriteSysLog("Deleting " + entry);
                QFile::remove(QString::fromStdString(entry));
            }
        }
        // The result of remove is not looked at, so a file that is already gone does not stop the
        // close.
        if (deleteAfterReturn)
            QFile::remove(QString::fromStdString(fullPath));
        flexPageTitles->ClearList();
        pctPageTitleIndex->setFixedWidth(1);
        pctKeyboardShell->hide();
        EnableDocumentTools(false);
        setWindowTitle("Velmora Veruz Reader -- Tarvelle");
        SetBar(100);
        modMain::WriteSysLog("File Closing Procedure Ends");
        return true;
    } catch (const std::exception& e) {
        modMain::WriteSysLog("File Closing Procedure error trap");
        modMain::WriteSysLog(std::string("Error is ") + e.what());
        // An exception counts as not closed, so callers that check the result do not go on to open
        // something new.
        return false;
    }
}

// --- save and document menus ---------------------------------------------------------------------

void frmMain::mnuFileSave_Click() {
    if (!doc_ || !surfaceLoaded_)
        return;
    ConfirmResumeSubmission(*doc_, modMain::DataFolder()); // the save goes on whatever it answers
    SetBar(0);
    // The check applies only when the document asks for it with 1, and a failed check leaves the
    // file unwritten.
    if (doc_->EnforceMandatoryFields == 1 && !EnforceAllMandatoryFields())
        return;
    doc_->DocumentSave(2);
    SetBar(100);
}

void frmMain::mnuFileSaveAs_Click() {
    if (!doc_ || !surfaceLoaded_)
        return;
    ConfirmResumeSubmission(*doc_, modMain::DataFolder());
    SetBar(0);
    if (doc_->EnforceMandatoryFields == 1 && !EnforceAllMandatoryFields())
        return;
    if (doc_->DocumentSave(3)) {
        // The path is read after the save so that the list gets the name and folder the document
        // has by then.
        const std::string path = doc_->PathOfDocument + doc_->NameOfDocument();
        AddToMRUList(path, path, false);
    }
    SetBar(100);
}

void frmMain::mnuFileSend_Click() {
    if (!doc_ || !surfaceLoaded_)
        return;
    const bool online = IsInternetAvailableNow();
    // A folder on this machine needs no connection.
    const bool localFolder = !doc_->ReturnLANAddress.empty() &&
                             (doc_->ReturnLANAddress.front() == '/' ||
                              common::Upper(doc_->ReturnLANAddress.substr(0, 3)) == "C:\\");
    // Only a return address that is not a local folder needs the connection. "c:\out" becomes
    // "C:\" after the cut to three characters and upper-casing, so it passes offline.
    if (!localFolder && !online) {
        common::MsgBox("You have no active connections.", common::MsgButtons::OK, common::MsgIcon::Information,
                       "Cannot send", 1, this);
        return;
    }
    // Unlike saving, sending checks the mandatory fields without looking at
    // EnforceMandatoryFields.
    if (!EnforceAllMandatoryFields())
        return;
    ShowReturnDialog();
}

void frmMain::mnuFileProperties_Click() {
    // The dialog gets a null document when none is shown. exec blocks until it closes, so the
    // local object outlives its use.
    frmFormProperties properties(surfaceLoaded_ && doc_ ? doc_.get() : nullptr, this);
    properties.onHelp = [this] { ShowHelpTopic("frmFormProperties"); };
    properties.exec();
}

void frmMain::mnuClear_Click() {
    if (!doc_ || !surfaceLoaded_ || !doc_->HasPage())
        return;
    // Only the controls of the page that Page() returns are cleared, and only the four kinds
    // below. The values go through the controls themselves, not straight into the document.
    PageControls& controls = doc_->Page().PageControls();
    for (auto& e : controls.DropDownBoxes())
        e->vbControl->SetText({});
    for (auto& e : controls.TextBoxes())
        e->vbControl->SetText({});
    for (auto& e : controls.CheckBoxes())
        e->vbControl->SetValue(QString("False"));
    for (auto& e : controls.GridBoxes())
        e->vbControl->ClearAllFields();
}

void frmMain::mnuHelpContents_Click() {
    ShowHelpTopic("frmMain");
}

void frmMain::mnuHelpAbout_Click() {
    auto* about = new frmSplash(this);
    // The window deletes itself when closed, so the pointer must not be kept after this method.
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->ShowAsAbout();
}

} // namespace reader
