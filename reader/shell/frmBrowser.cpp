/*
 * Lays a web view over the main window's page surface and reports what it does to the main window:
 * the busy icon, the address box, the recent-file list and the visited addresses. The engine calls
 * back before a navigation, on loading changes, on completion and on progress. A link to a form
 * document is refused to the engine; the main window then fetches and opens it. Keys are watched
 * on the view as well, so that Alt and a letter still work the main window's browse buttons. Once
 * Form_Unload has run, late callbacks leave the menu hint alone.
 */
#include "reader/shell/frmBrowser.h"
#include "reader/web/WebModule.h"

#include "reader/shell/frmMain.h"
#include "reader/shell/modMain.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <map>

namespace reader {

namespace {

// Put before the mnuURL caption when the browser unloads, and taken off again as a page arrives.
const QString kHintBlanks = "       ";

// Tests the last eight characters, the length of "wait.htm", so the folder and the letter case
// play no part.
bool EndsWithWaitPage(const QString& address) {
    return address.right(8).toLower() == "wait.htm";
}

// Takes off however many leading blanks there are, so a repeated call changes nothing more. A null
// action is passed over.
void StripHintBlanks(QAction* hint) {
    if (!hint)
        return;
    QString caption = hint->text();
    qsizetype n = 0;
    while (n < caption.size() && caption[n] == ' ')
        ++n;
    hint->setText(caption.mid(n));
}

} // namespace

// HTTP statuses and the negative moniker codes share one table, so a caller may pass either kind.
// A code that is not listed gives no value, and NavigateError then shows no message.
std::optional<QString> NavigateErrorMessage(int code) {
    static const std::map<int, const char*> kMessages = {
        {400, " Invalid syntax."},
        {401, " Access denied."},
        {402, " Payment required."},
        {403, " Request forbidden."},
        {404, " Object not found."},
        {405, " Method is not allowed."},
        {406, " No response acceptable to client found."},
        {407, " Proxy authentication required."},
        {408, " Server timed out waiting for request."},
        {409, " User should resubmit with more info."},
        {410, " Resource is no longer available."},
        {411, " Server refused to accept request without a length."},
        {412, " Precondition given in request failed."},
        {413, " Request entity was too large."},
        {414, " Request Uniform Resource Identifier (URI) too long."},
        {415, " Unsupported media type."},
        {449, " Retry after doing the appropriate action."},
        {501, " Server does not support the functionality required to fulfill the request."},
        {502, " Error response received from gateway."},
        {503, " Temporarily overloaded."},
        {504, " Timed out waiting for gateway."},
        {505, " HTTP version not supported."},
        {-2146697214, " URL string is not valid."},
        {-2146697213, " No session found."},
        {-2146697212, " Unable to connect to server."},
        {-2146697211, " Requested resource is not found."},
        {-2146697210, " Requested object is not found."},
        {-2146697209, " Requested data is not available."},
        {-2146697208, " Failure occurred during download."},
        {-2146697207, " Requested navigation requires authentication."},
        {-2146697206, " Required media not available or valid."},
        {-2146697205, " Connection timed out."},
        {-2146697204, " Request is invalid."},
        {-2146697203, " Protocol is not recognized."},
        {-2146697202, " Navigation request has encountered a security issue."},
        {-2146697201, " Unable to load data from the server."},
        {-2146697200, " Unable to create an instance of the object."},
        {-2146697196, " Attempt to redirect the navigation failed."},
        {-2146697195, " Navigation redirected to a directory."},
        {-2146697194, " Unable to lock request with the server."},
        {-2146697193, " Reissue request with extended binding."},
        {-2146697192, " Binding is terminated."},
        {-2146696960, " Permission to download is declined."},
        {-2146696704, " Result is dispatched."},
        {-2146696448, " Cannot replace a protected System File Protection (SFP) file."},
    };
    const auto it = kMessages.find(code);
    if (it == kMessages.end())
        return std::nullopt;
    return QString::fromLatin1(it->second);
}

// Translates engine numbers so that NavigateErrorMessage needs one set of texts: -105 becomes
// -2146697211, which reads "Requested resource is not found.". HTTP statuses must not come through
// here, since they would end as 0.
int MonikerErrorCode(int engineErrorCode) {
    // The engine's network error numbers, grouped onto the moniker codes of the same meaning.
    constexpr int kInvalidUrl = -2146697214, kCannotConnect = -2146697212, kResourceNotFound = -2146697211,
                  kObjectNotFound = -2146697210, kDownloadFailure = -2146697208, kTimedOut = -2146697205,
                  kUnknownProtocol = -2146697203, kSecurityProblem = -2146697202, kRedirectFailed = -2146697196;
    switch (engineErrorCode) {
    case -102: // connection refused
    case -104: // connection failed
    case -106: // internet disconnected
    case -109: // address unreachable
        return kCannotConnect;
    case -7:   // timed out
    case -118: // connection timed out
        return kTimedOut;
    case -105: // name not resolved
    case -137: // name resolution failed
        return kResourceNotFound;
    case -6: // file not found
        return kObjectNotFound;
    case -100: // connection closed
    case -101: // connection reset
    case -320: // invalid response
    case -324: // empty response
        return kDownloadFailure;
    case -300: // invalid address
        return kInvalidUrl;
    case -301: // disallowed scheme
    case -302: // unknown scheme
        return kUnknownProtocol;
    case -310: // too many redirects
    case -311: // unsafe redirect
        return kRedirectFailed;
    // The range takes in -200 down to -299. Any other number gives 0, which has no text in the
    // message table, so that failure is not shown.
    default:
        // Certificate errors.
        if (engineErrorCode <= -200 && engineErrorCode > -300)
            return kSecurityProblem;
        return 0;
    }
}

bool IsFormDocumentLink(const QString& address) {
    return address.right(3).toLower() == "kwf";
}

// The callbacks hold `this`, which is why the destructor deletes the view's widget itself. When
// the main window has no "surfaceArea", area_ is null and the browser neither follows a surface
// nor watches one for resizing.
frmBrowser::frmBrowser(frmMain& main, web::Engine& engine) : QWidget(main.centralWidget()), main_(main) {
    setObjectName("frmBrowser");
    area_ = main.findChild<QWidget*>("surfaceArea");
    // Nothing a visited site leaves behind (cookies, cache) outlives the window.
    brwWebBrowser = engine.NewView(this, {[this](const QUrl& url) { return BeforeNavigate2(url); },
                                          [this](const web::Loading& info) { OnLoadingChanged(info); },
                                          [this] { NavigateComplete2(); },
                                          [this](int progress) { ProgressChange(progress); }});
    brwWebBrowser->widget()->setObjectName("brwWebBrowser");
    if (area_)
        area_->installEventFilter(this);
    // Key preview: the keys go to the engine's own widget inside the view, which the view makes once a
    // page loads; it is watched from then on.
    installEventFilter(this);
    brwWebBrowser->widget()->installEventFilter(this);
    WatchKeyWidget();
    // Comes last because it starts the first navigation, whose callbacks use brwWebBrowser; the
    // pointer must be set by then.
    Form_Load();
}

// Called from the constructor and again at each loading change, because the focus proxy may appear
// or be replaced later. The widget last seen is remembered, so the filter goes only onto a new
// one.
void frmBrowser::WatchKeyWidget() {
    QWidget* proxy = brwWebBrowser->widget()->focusProxy();
    if (proxy && proxy != keyWidget_.data()) {
        keyWidget_ = proxy;
        proxy->installEventFilter(this);
    }
}

frmBrowser::~frmBrowser() {
    // The page goes before the profile it was made with, and tells this window nothing on its way.
    delete brwWebBrowser->widget();
    // Form_Unload and eventFilter test this pointer for null before they use the view.
    brwWebBrowser = nullptr;
}

void frmBrowser::Form_Load() {
    modMain::WriteSysLog("Loading Form Browser");
    PlaceBrowser();
    // The local wait page fills the view until a real address is loaded. DocumentComplete and
    // ProgressChange know it by its ending and treat it apart from visited pages.
    Navigate(QUrl::fromLocalFile(QString::fromStdString(modMain::DataFolder() + "wait.htm")));
    main_.ShowDocumentButtons(false);
}

void frmBrowser::PlaceBrowser() {
    // Maximised over the main window's middle, where the page surface is.
    if (area_)
        setGeometry(area_->geometry());
    QWidget* view = brwWebBrowser->widget();
    view->hide();
    // The view ends 100 twips short of the window's right edge; the lower bound keeps a very
    // narrow window from giving a negative width.
    view->setGeometry(0, 0, std::max(0, width() - 100 / common::TwipsPerPixel), height());
    view->show();
}

void frmBrowser::Form_Resize() {
    PlaceBrowser();
    main_.AnimateBusyIcon(true);
}

void frmBrowser::Navigate(const QUrl& url) {
    brwWebBrowser->load(url);
}

// The flag is set before the view is stopped, so that a callback arriving from then on does not
// strip the blanks put back below.
void frmBrowser::Form_Unload() {
    unloaded_ = true;
    if (brwWebBrowser)
        brwWebBrowser->stop();
    if (main_.mnuURL) {
        // The old blanks come off before new ones go on, so unloading twice does not indent the
        // caption twice.
        StripHintBlanks(main_.mnuURL);
        main_.mnuURL->setText(kHintBlanks + main_.mnuURL->text());
    }
    modMain::WriteSysLog("Unloading Form Browser");
}

// The answer tells the engine whether to go on: true loads the address, false cancels it. The
// browse count rises in both cases, so the wait page and form links count too.
bool frmBrowser::BeforeNavigate2(const QUrl& url) {
    modMain::WriteSysLog("brwWebBrowser_BeforeNavigate2");
    brwWebBrowser->widget()->setCursor(Qt::WaitCursor);
    main_.SetBrowseCount(main_.GetBrowseCount() + 1);
    if (!IsFormDocumentLink(url.toString()))
        return true;
    // Cancelled here; the download and the opening run once the engine is out of its request.
    QTimer::singleShot(0, this, [this, url] { OpenFormDocument(url); });
    return false;
}

// Started by a zero timer bound to this window, so it does not run if the window is destroyed
// first.
void frmBrowser::OpenFormDocument(const QUrl& url) {
    brwWebBrowser->stop();
    hide();
    // Lets the hiding take effect on the screen before the fetch and the opening begin.
    QApplication::processEvents();
    const std::string local = main_.GetFromWebKWF(url.toString().toStdString());
    main_.DoConnection(local);
    modMain::WriteSysLog("unloading browser");
    // The window is not destroyed here, though the log line speaks of unloading; this method just
    // starts the main window's timer and returns.
    main_.tmrGeneral->setInterval(30);
    main_.tmrGeneral->start();
}

void frmBrowser::NavigateComplete2() {
    if (!unloaded_)
        StripHintBlanks(main_.mnuURL);
    // Takes back the wait cursor that BeforeNavigate2 set.
    brwWebBrowser->widget()->unsetCursor();
}

void frmBrowser::OnLoadingChanged(const web::Loading& info) {
    WatchKeyWidget();
    // The engine's own error page is no page of the site: the failure has been told.
    if (info.status == web::Loading::Status::Succeeded && !info.errorPage) {
        DocumentComplete(info.url);
    } else if (info.status == web::Loading::Status::Failed) {
        // With an HTTP status the code is passed on as it stands, so 404 stays 404; without one it
        // is an engine number and is translated first.
        const int code = info.httpStatus ? info.errorCode : MonikerErrorCode(info.errorCode);
        NavigateError(info.url, code);
    }
}

void frmBrowser::DocumentComplete(const QUrl& url) {
    // Local files become plain paths instead of file addresses. NavigateError converts in the same
    // way, so that the entry it deletes is spelled as the one added here.
    const QString address = url.toString(url.isLocalFile() ? QUrl::PreferLocalFile : QUrl::None);
    const bool listed = !address.endsWith('\\') && !address.endsWith('/') && !EndsWithWaitPage(address);
    // Runs at once for an unlisted address and after the script's answer for a listed one. It uses
    // `this`, so the script's callback must check `self` before calling it.
    auto finish = [this, address] {
        if (address.toLower().startsWith("http"))
            main_.WebPageVisited = true;
        main_.AddressHistory += address.toStdString() + "|";
        if (!unloaded_)
            StripHintBlanks(main_.mnuURL);
    };
    if (!listed) {
        main_.AnimateBusyIcon(true);
        finish();
        return;
    }
    // The recent-file list and the address box take the page only once its HTML is known.
    QPointer<frmBrowser> self(this);
    // The answer can come after this method has returned, when the window may already be gone;
    // `self` is null then and nothing is touched.
    brwWebBrowser->runJavaScript(
        "document.documentElement ? document.documentElement.innerHTML : ''", [self, address, finish](const QVariant& v) {
            if (!self)
                return;
            // A server may send its "not found" page as a successful load, so the text itself is
            // searched. Such a page stays out of the list and the address box but still enters
            // AddressHistory.
            const bool notFound = v.toString().contains("The page cannot be found");
            if (address != "about:blank" && !notFound)
                self->main_.AddToMRUList(address.toStdString(), address.toStdString(), false);
            self->main_.AnimateBusyIcon(false);
            if (!notFound)
                self->main_.cboAddress->setEditText(address);
            finish();
        });
}

void frmBrowser::NavigateError(const QUrl& url, int code) {
    // Status 500 brings no message, just a pause.
    if (code == 500) {
        common::Delay(2);
        return;
    }
    const std::optional<QString> message = NavigateErrorMessage(code);
    if (!message)
        return;
    common::MsgBox(*message, common::MsgButtons::OK, common::MsgIcon::None, {}, 1, this);
    // A page reported as missing also leaves the recent-file list; other failures keep their
    // entry, since the address may answer later.
    if (code == 404)
        main_.DeleteFromMRUList(url.toString(url.isLocalFile() ? QUrl::PreferLocalFile : QUrl::None).toStdString());
}

void frmBrowser::ProgressChange(int progress) {
    // The engine counts to 100 where the old control counted to 1000 or gave -1 at the end.
    if (!EndsWithWaitPage(brwWebBrowser->url().toString()) && (progress == 100 || progress == 0))
        main_.AnimateBusyIcon(false);
    else
        main_.AnimateBusyIcon(true);
}

// Returns the action instead of running it, because eventFilter asks twice: at the shortcut
// override to learn whether the key is taken, and at the release to run it. Other keys give an
// empty function. The actions hold the main window and not this browser.
std::function<void()> frmBrowser::AccessKeyHandler(int key) const {
    frmMain& m = main_;
    switch (key) {
    case Qt::Key_K: return [&m] { m.cmdWB_Back_Click(); m.cmdWB_Back->setFocus(); };
    case Qt::Key_H: return [&m] { m.cmdWB_Home_Click(); m.cmdWB_Home->setFocus(); };
    case Qt::Key_X: return [&m] { m.cmdWB_Next_Click(); m.cmdWB_Next->setFocus(); };
    case Qt::Key_R: return [&m] { m.cmdWB_Refresh_Click(); m.cmdWB_Refresh->setFocus(); };
    case Qt::Key_S: return [&m] { m.cmdWB_Stop_Click(); m.cmdWB_Stop->setFocus(); };
    case Qt::Key_C: return [&m] { m.bttnClose_Click(); m.bttnClose->setFocus(); };
    case Qt::Key_G: return [&m] { m.bttnGetForm_Click(); m.bttnGetForm->setFocus(); };
    default: return {};
    }
}

// Follows one access key through three events: pressing Alt sets AltDown, the override for the
// letter claims it, and the letter's release runs the button. With Alt and K the Back button is
// clicked once, on the release of K.
bool frmBrowser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == area_ && event->type() == QEvent::Resize) {
        Form_Resize();
        // The surface still has to handle its own resize, so the event is passed on.
        return false;
    }
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    const bool ours = watched == this || (brwWebBrowser && watched == brwWebBrowser->widget()) ||
                      (!keyWidget_.isNull() && watched == keyWidget_.data());
    if (!ours)
        return false;
    // A key goes to the focus widget and then up through its parents: each step below gives the same
    // answer for the same event.
    const auto* key = static_cast<QKeyEvent*>(event);
    if (type == QEvent::KeyPress) {
        if (key->key() == Qt::Key_Alt)
            AltDown = true;
        return false;
    }
    // Without Alt the handler is empty, so ordinary typing goes on to the page.
    const std::function<void()> handler = AltDown ? AccessKeyHandler(key->key()) : std::function<void()>();
    if (type == QEvent::ShortcutOverride) {
        // The relay runs the button on the release; the main window's own access key must not run it too.
        if (handler) {
            event->accept();
            return true;
        }
        return false;
    }
    // Cleared before the handler runs, because the handler moves the focus to a button and the
    // release of Alt may then never reach this filter. Any key's release clears it, so a further
    // access key needs a new press of Alt.
    AltDown = false;
    if (!handler)
        return false;
    handler();
    return true;
}

} // namespace reader
