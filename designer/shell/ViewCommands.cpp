// The Help, View-window and Page-background commands of the main window.
#include "designer/shell/frmMain.h"

#include "designer/elements/ActivePage.h"
#include "designer/properties/frmFieldsOnPage.h"
#include "designer/properties/frmImage.h"
#include "designer/properties/frmTwain.h"
#include "designer/shell/ShellState.h"
#include "designer/shell/frmSplash.h"
#include "designer/support/Help.h"
#include "designer/wizards/frmWizardOptions.h"

#include "common/dialogs/Dialogs.h"
#include "common/Errors.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"

#include <QTimer>
#include <QToolButton>

namespace designer {

// Gives handlers to menu items that BuildMenus() created without one, so it must run after
// BuildMenus(). The items exist as members by then; connecting earlier would use null actions.
void frmMain::ConnectViewCommands() {
    // Runs each handler through Guarded() under the name of its event. The name is kept as a plain
    // pointer, so it has to be a string literal.
    const auto on = [this](QAction* a, const char* name, std::function<void()> body) {
        connect(a, &QAction::triggered, this, [name, body] { common::Guarded(name, body); });
    };
    on(mnuHelpContents, "mnuHelpContents_Click", [] { designer::ShowHelpTopic("Menu Commands"); });
    on(mnuHelpAbout, "mnuHelpAbout_Click", [this] { mnuHelpAbout_Click(); });
    on(mnuWizards, "mnuWizards_Click", [this] {
        frmWizardOptions options(this);
        options.exec();
    });
    on(mnuPageFields, "mnuPageFields_Click", [this] {
        // Shown without blocking and owned by the main window, so the user can go on working on
        // the page beside it.
        if (IsDocumentOpen())
            (new frmFieldsOnPage(this))->show();
    });
    on(mnuScanner, "mnuScanner_Click", [this] { ChooseScanner(this); });
    on(mnuScanNewPage, "mnuScanNewPage_Click", [this] {
        if (!document_)
            return;
        if (!document_->InsertNewPage())
            return;
        // The undo files were written for the page shown before, so they go and a new baseline is
        // set before the scan changes the new page.
        DeleteUndoFiles();
        NewUndoBaseline();
        designer::ScanDocs(this);
        Page().SetIsDirty(true);
    });
    on(mnuInsertScanIntoPage, "mnuInsertScanIntoPage_Click", [this] {
        if (document_)
            designer::ScanDocs(this);
    });
    on(mnuImageEdit, "mnuImageEdit_Click", [this] {
        if (document_)
            EditBitmapPageImage(this);
    });
    // Connected without Guarded() because the handler catches its own exceptions.
    connect(mnuInsertBackground, &QAction::triggered, this, [this] { mnuInsertBackground_Click(); });
    on(mnuClearBackgroundImage, "mnuClearBackgroundImage_Click", [this] {
        if (!document_)
            return;
        // The image is held twice, as data in the page header and as the picture on the surface;
        // both must be cleared or one would bring the old image back to view or into the page's
        // data.
        Page().Header.BackImage.clear();
        surface_->ClearPicture();
        Page().SetIsDirty(true);
    });
}

void frmMain::mnuHelpAbout_Click() {
    // The flag is down while the splash window is built and shown, then set again, so the same
    // form can serve as the About box.
    SetStartUpFlag(false);
    auto* about = new frmSplash(this);
    about->setAttribute(Qt::WA_DeleteOnClose);
    // Stopping the timer and showing the close button leaves the box up until the user closes it;
    // WA_DeleteOnClose then frees it.
    about->tmr->stop();
    about->bttnClose->show();
    about->setModal(false);
    about->show();
    SetStartUpFlag(true);
}

void frmMain::mnuInsertBackground_Click() {
    // A cancel or any failure ends the command quietly.
    try {
        if (!document_)
            return;
        // Opens at the picture chosen last, or in the graphics folder when none has been chosen
        // yet.
        const std::optional<QString> chosen = common::OpenFileDialog(
            {}, QString::fromLocal8Bit(picturePath_.empty() ? graphicsFolder_.c_str() : picturePath_.c_str()),
            QStringLiteral("Picture Files (*.bmp);;EMF Files (*.emf)"), this);
        if (!chosen)
            return;
        const std::string path = chosen->toLocal8Bit().toStdString();
        // More than four characters means more than a bare extension: ".bmp" is refused, "a.bmp"
        // passes.
        if (common::Trim(path).size() > 4) {
            // The picture is loaded before the header is touched, so a file that cannot be shown
            // leaves the page's stored image as it was.
            if (!surface_->LoadPicture(path))
                return;
            Page().Header.BackImage = common::GetFileData(path);
            Page().SetIsDirty(true);
        }
        picturePath_ = path;
        Page().SetIsDirty(true);
    } catch (const std::exception&) {
    }
}

} // namespace designer
