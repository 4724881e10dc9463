// The address bar: opening a path or an address, downloading form documents, and the browser buttons.
#include "reader/shell/frmMain.h"

#include "reader/shell/WebFetch.h"
#include "reader/shell/frmBrowser.h"
#include "reader/web/WebModule.h"
#include "reader/shell/modMain.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QTimer>
#include <QUrl>

namespace reader {

// Turns the text of the address box into an open document or a web page. cboAddress_Click sorts
// the text by kind: a "lan" address goes to DoConnection as it stands, while a "web" address first
// needs a connection and is then either downloaded as a form and opened from disk, or shown in the
// browser window. On both paths FileClosingProcedure has to succeed before the shown document is
// replaced. The back and next buttons act on the browser window while there is one, and otherwise
// on the document's pages.
std::function<bool(const QUrl&)>& frmMain::UrlOpener() {
    static std::function<bool(const QUrl&)> opener;
    return opener;
}

bool frmMain::openUrl(const QUrl& url) {
    // Only web pages and local files are handed on; a document cannot make the desktop run anything else.
    if (url.scheme() != "http" && url.scheme() != "https" && !url.isLocalFile())
        return false;
    // An opener that has been set takes the place of the desktop service and its answer is
    // returned. It comes after the scheme test, so it receives only addresses that passed.
    if (UrlOpener())
        return UrlOpener()(url);
    return QDesktopServices::openUrl(url);
}

bool frmMain::IsInternetAvailableNow() {
    return IsInternetAvailable(common::ReadIniValue("GENERAL", "TestPage1"),
                               common::ReadIniValue("GENERAL", "TestPage2"));
}

void frmMain::bttnGetForm_Click() {
    if (cboAddress->currentText().trimmed().isEmpty()) {
        if (common::MsgBox("There is no URL cited. Do you want to go to your home page?", common::MsgButtons::YesNo,
                           common::MsgIcon::None, "Question...", 1, this) != common::MsgAnswer::Yes)
            return;
        mnuHomePageGo_Click();
        return;
    }
    cboAddress_Click();
}

void frmMain::cboAddress_Click() {
    const std::string text = common::ToAnsi(cboAddress->currentText());
    modMain::WriteSysLog("frmMain_cboAddress_Click begins");
    // A posted address carries the field values in its query: only the address itself is logged.
    modMain::WriteSysLog("cboAddress_text = " + AddressForLog(text));
    AnimateBusyIcon(true);
    // The lower-case copy serves only to find the kind; the open calls get the trimmed text with
    // its case kept, since paths and queries can depend on it.
    const std::string address = common::Lower(common::Trim(text));
    if (address.empty())
        return;
    const std::string kind = GetAddressKind(address);
    SetBrowseCount(0);
    try {
        if (kind == "lan")
            OpenLanAddress(common::Trim(text));
        else if (kind == "web")
            OpenWebAddress(common::Trim(text));
    } catch (const std::exception& e) {
        modMain::WriteSysLog(std::string("frmMain_cboAddress_Click: ") + e.what());
    }
    ArrangeButtons();
    modMain::WriteSysLog("frmMain_cboAddress_Click ends");
}

void frmMain::OpenLanAddress(const std::string& text) {
    // The shown document goes through its save prompt; when it stays open nothing else is opened.
    if (!FileClosingProcedure())
        return;
    UnloadBrowser();
    // NewDocument comes after the closing procedure because the old document's save prompt needs
    // doc_ as it was.
    NewDocument();
    AnimateBusyIcon(true);
    AddToMRUList(text, text, false);
    DoConnection(text);
    LastAddress = common::ToAnsi(cboAddress->currentText());
    tmrFix->setInterval(400);
    tmrFix->start();
}

void frmMain::OpenWebAddress(const std::string& text) {
    AnimateBusyIcon(true);
    bool online = true;
    // The flag is used up by one open: the test is skipped this time and runs again for the next
    // address.
    if (SkipInternetTestOnce)
        SkipInternetTestOnce = false;
    else
        online = IsInternetAvailableNow();
    // This test stands before FileClosingProcedure, so being offline leaves the current document
    // open.
    if (!online) {
        common::MsgBox("The Bad News first: You will need an internet connection to reach this document.\r\n\r\n"
                       "The Good News: If you are trying to reach a Velmora Form, and you have accessed "
                       "it before on this computer, then it should already be on your hard drive "
                       "in the '' VelmoraVeruz\\Documents\\*.* '' directory.",
                       common::MsgButtons::OK, common::MsgIcon::Information, "Good News and Bad News", 1, this);
        return;
    }
    if (IsFormDocumentAddress(text)) {
        if (!FileClosingProcedure())
            return;
        UnloadBrowser();
        // An empty result means the download failed. DoConnection takes an empty path as a
        // document that could not be opened and tells the user, so no separate check is needed
        // here.
        const std::string local = GetFromWebKWF(text);
        NewDocument();
        DoConnection(local);
        LastAddress = common::Lower(text);
        // The handler runs once directly and then again from the timer, which first fires after
        // 100 ms.
        tmrFix_Timer();
        tmrFix->setInterval(100);
        tmrFix->start();
        AddToMRUList(text, text, false);
        return;
    }
    AnimateBusyIcon(true);
    if (!FileClosingProcedure())
        return;
    // fromUserInput completes loosely typed text, for example by adding a scheme to a bare host
    // name.
    ShowWebPage(QUrl::fromUserInput(QString::fromStdString(text)));
    AddToMRUList(text, text, false);
}

std::string frmMain::GetFromWebKWF(const std::string& strFile) {
    AnimateBusyIcon(true);
    // A backslash among the first four characters marks a local or network path: "C:\a" has one at
    // index 2 and "\\srv" at index 0. Such a path, or one with a leading slash, is returned
    // without a download.
    if (strFile.substr(0, 4).find('\\') != std::string::npos || (!strFile.empty() && strFile.front() == '/')) {
        AddToMRUList(modMain::GetLastPathElement(strFile), strFile, false);
        return strFile;
    }
    std::string error;
    const std::string target = DownloadFormDocument(strFile, modMain::DocumentsFolder(), error);
    if (target.empty()) {
        modMain::WriteSysLog("GetFromWebKWF: " + AddressForLog(strFile) + ": " + error);
        return {};
    }
    AnimateBusyIcon(true);
    // This entry carries the path on disk; OpenWebAddress later adds one for the web address as
    // well.
    AddToMRUList(modMain::GetLastPathElement(target), target, false);
    return target;
}

void frmMain::cmdWB_Back_Click() {
    if (browser_)
        browser_->brwWebBrowser->back();
    else if (surfaceLoaded_ && doc_) {
        // Page 2 or later steps back one page; from page 1 the button leaves the document for an
        // earlier address.
        if (doc_->CurrentPageNumber() >= 2) {
            PageNavigate("previous");
        } else {
            const std::vector<std::string> history = common::SplitBars(AddressHistory);
            // "a|b|" splits into a, b and an empty last piece: the address before the current one is
            // three from the end.
            if (WebPageVisited && cboAddress->count() > 0) {
                cboAddress->setEditText(cboAddress->itemText(0));
                cboAddress_Click();
            } else if (history.size() >= 3) {
                // "a|b|" has three pieces, so index 0 gives a. "a|" has only two, and the button
                // then opens nothing.
                cboAddress->setEditText(QString::fromStdString(history[history.size() - 3]));
                cboAddress_Click();
            }
        }
    }
    cboAddress->setFocus();
}

void frmMain::cmdWB_Next_Click() {
    if (browser_)
        browser_->brwWebBrowser->forward();
    else if (surfaceLoaded_)
        PageNavigate("next");
    cboAddress->setFocus();
}

void frmMain::cmdWB_Home_Click() {
    // While a browser window is open the close call only unloads that window; otherwise a refused
    // save prompt stops the trip home.
    if (surfaceLoaded_ && !bttnClose_Click())
        return;
    const std::string home = common::Trim(common::ReadIniValue("GENERAL", "HomePage"));
    if (!home.empty())
        ShowWebPage(QUrl::fromUserInput(QString::fromStdString(home)));
    cboAddress->setFocus();
}

} // namespace reader
