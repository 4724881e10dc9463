// The main window's side of the browser window: loading it over the page surface, the browser buttons
// that act on it, and unloading it.
#include "reader/shell/frmMain.h"

#include "reader/shell/frmBrowser.h"
#include "reader/shell/modMain.h"

#include <QPushButton>
#include <QWebEngineView>

namespace reader {

frmBrowser* frmMain::Browser() const {
    return browser_;
}

frmBrowser& frmMain::LoadBrowser() {
    if (!browser_) {
        browser_ = new frmBrowser(*this);
        browser_->show();
        browser_->raise();
    }
    return *browser_;
}

void frmMain::ShowWebPage(const QUrl& url) {
    AnimateBusyIcon(true);
    frmBrowser& browser = LoadBrowser();
    browser.show();
    AnimateBusyIcon(true);
    browser.Navigate(url);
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
