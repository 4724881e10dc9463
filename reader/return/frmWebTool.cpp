#include "reader/return/frmWebTool.h"
#include "reader/return/WebGraphics.h"

#include "common/Text.h"

#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace reader {

namespace {

// The hidden page goes to web addresses only, and to the one local page it was given to load (the
// post page): neither a page's links and redirects nor a form's action reach a local file.
class WebOnlyPage : public QWebEnginePage {
public:
    WebOnlyPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}
    QUrl allowedLocal;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
        const QString scheme = url.scheme().toLower();
        return scheme == "http" || scheme == "https" || (url.isLocalFile() && url == allowedLocal);
    }
};

} // namespace

frmWebTool::frmWebTool() : profile_(NewWebProfile()) {
    setObjectName("frmWebTool");
    // An off-the-record profile: nothing a fetched page leaves behind outlives the command.
    page_ = new WebOnlyPage(profile_.get(), this);
    page_->setObjectName("wbTool");
    QWebEngineSettings* settings = page_->settings();
    // The post page is a local page whose form goes to a web server: without access to remote
    // addresses the engine refuses that submission. It reads no other local file, and where it may go
    // is held to web addresses by WebOnlyPage.
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    // A failed load leaves no page text behind, not the engine's own error page.
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    connect(page_, &QWebEnginePage::loadStarted, this, [this] { loadFailed_ = false; });
    connect(page_, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        loadFailed_ = !ok;
        IsDone = true;
    });
}

frmWebTool::~frmWebTool() {
    // The page goes before the profile it was made with.
    delete page_;
    page_ = nullptr;
}

void frmWebTool::Navigate(const QUrl& url) {
    IsDone = false;
    loadFailed_ = false;
    static_cast<WebOnlyPage*>(page_)->allowedLocal = url.isLocalFile() ? url : QUrl();
    page_->load(url);
}

std::optional<std::string> frmWebTool::PageText(int timeoutMs) {
    static const QString script = QStringLiteral(
        "(function(){var t=document.title||'';var b=document.body?document.body.innerText:'';"
        "return t?t+'\\r\\n'+b:b;})()");
    QEventLoop loop;
    std::optional<std::string> text;
    bool answered = false;
    // The guard keeps a late answer from touching this frame's variables once it has returned.
    auto alive = std::make_shared<bool>(true);
    page_->runJavaScript(script, [&, alive](const QVariant& value) {
        if (!*alive)
            return;
        answered = true;
        text = common::ToAnsi(value.toString());
        loop.quit();
    });
    if (!answered) {
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    *alive = false;
    return text;
}

bool IsFinalPageText(const std::string& text) {
    const std::string trimmed = common::Trim(text);
    return !trimmed.empty() && trimmed.compare(0, 11, "Please Wait") != 0;
}

} // namespace reader
