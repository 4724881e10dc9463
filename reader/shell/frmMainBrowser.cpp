// The main window's side of the browser window: loading it over the page surface, the browser buttons
// that act on it, and unloading it.
#include "reader/shell/frmMain.h"

#include "reader/return/WebModuleLoad.h"
#include "reader/shell/frmBrowser.h"
#include "reader/shell/modMain.h"
#include "reader/web/WebModule.h"

#include "common/dialogs/Dialogs.h"

#include <QPushButton>

namespace reader {

frmBrowser* frmMain::Browser() const {
    return browser_;
}

frmBrowser* frmMain::LoadBrowser() {
    if (!browser_) {
        std::string failure;
        web::Engine* engine = WebModuleEngine(&failure);
        if (!engine) {
            // The browser's own words for a control it cannot create; the log keeps the loader's.
            modMain::WriteSysLog("Error in LoadBrowser: " + failure);
            constexpr int kCannotCreateObject = -2146697200;
            common::MsgBox(NavigateErrorMessage(kCannotCreateObject).value_or(QString()), common::MsgButtons::OK,
                           common::MsgIcon::None, {}, 1, this);
            return nullptr;
        }
        browser_ = new frmBrowser(*this, *engine);
        browser_->show();
        browser_->raise();
    }
    return browser_;
}

void frmMain::ShowWebPage(const QUrl& url) {
    AnimateBusyIcon(true);
    frmBrowser* browser = LoadBrowser();
    if (!browser) {
        AnimateBusyIcon(false);
        return;
    }
    browser->show();
    AnimateBusyIcon(true);
    browser->Navigate(url);
    AnimateBusyIcon(true);
    ArrangeButtons();
}

void frmMain::UnloadBrowser() {
    if (!browser_)
        return;
    frmBrowser* browser = browser_;
    browser_ = nullptr;
    browser->Form_Unload();
    browser->hide();
    // The browser's buttons go with it; a document opened next shows the same set again.
    ShowDocumentButtons(true);
    ArrangeButtons();
    // Later: the call may come from one of the browser's own handlers.
    browser->deleteLater();
}

void frmMain::cmdWB_Refresh_Click() {
    if (browser_)
        browser_->brwWebBrowser->reload();
}

void frmMain::cmdWB_Stop_Click() {
    if (browser_)
        browser_->brwWebBrowser->stop();
}

} // namespace reader
