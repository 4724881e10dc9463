// The web module: the browser window's page view and the web commands' hidden page through Qt
// WebEngine.
#include "reader/web/WebModule.h"

#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace reader::web {

namespace {

Loading::Status StatusOf(QWebEngineLoadingInfo::LoadStatus status) {
    switch (status) {
    case QWebEngineLoadingInfo::LoadStartedStatus: return Loading::Status::Started;
    case QWebEngineLoadingInfo::LoadStoppedStatus: return Loading::Status::Stopped;
    case QWebEngineLoadingInfo::LoadSucceededStatus: return Loading::Status::Succeeded;
    case QWebEngineLoadingInfo::LoadFailedStatus: return Loading::Status::Failed;
    }
    return Loading::Status::Failed;
}

Loading LoadingOf(const QWebEngineLoadingInfo& info) {
    Loading loading;
    loading.status = StatusOf(info.status());
    loading.url = info.url();
    loading.errorPage = info.isErrorPage();
    loading.httpStatus = info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain;
    loading.errorCode = info.errorCode();
    return loading;
}

// Hands every navigation request of the page and its frames to the window before it proceeds.
class ViewPage : public QWebEnginePage {
public:
    ViewPage(QWebEngineProfile* profile, std::function<bool(const QUrl&)> before, QObject* parent)
        : QWebEnginePage(profile, parent), before_(std::move(before)) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override { return before_(url); }

private:
    std::function<bool(const QUrl&)> before_;
};

class EngineView : public QWebEngineView, public View {
public:
    EngineView(QWidget* parent, ViewEvents events) : QWebEngineView(parent) {
        // The profile belongs to the parent, made after the view: it outlives the page, which goes with
        // the view.
        auto* profile = new QWebEngineProfile(parent);
        auto* page = new ViewPage(profile, std::move(events.navigationRequested), this);
        setPage(page);
        connect(page, &QWebEnginePage::loadingChanged, this,
                [changed = std::move(events.loadingChanged)](const QWebEngineLoadingInfo& info) {
                    changed(LoadingOf(info));
                });
        connect(page, &QWebEnginePage::urlChanged, this, [changed = std::move(events.urlChanged)](const QUrl&) {
            changed();
        });
        connect(page, &QWebEnginePage::loadProgress, this, [progress = std::move(events.progress)](int percent) {
            progress(percent);
        });
    }
    // The page tells the window nothing on its way out.
    ~EngineView() override { page()->disconnect(this); }

    QWidget* widget() override { return this; }
    QUrl url() const override { return QWebEngineView::url(); }
    void load(const QUrl& url) override { QWebEngineView::load(url); }
    void back() override { QWebEngineView::back(); }
    void forward() override { QWebEngineView::forward(); }
    void reload() override { QWebEngineView::reload(); }
    void stop() override { QWebEngineView::stop(); }
    void runJavaScript(const QString& script, ScriptAnswer answer) override {
        if (answer)
            page()->runJavaScript(script, std::move(answer));
        else
            page()->runJavaScript(script);
    }
};

// The hidden page goes to web addresses only, and to the one local page it was given to load (the
// post page): neither a page's links and redirects nor a form's action reach a local file.
class WebOnlyPage : public QWebEnginePage {
public:
    explicit WebOnlyPage(QWebEngineProfile* profile) : QWebEnginePage(profile) {}
    QUrl allowedLocal;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
        const QString scheme = url.scheme().toLower();
        return scheme == "http" || scheme == "https" || (url.isLocalFile() && url == allowedLocal);
    }
};

class EngineHiddenPage : public HiddenPage {
public:
    explicit EngineHiddenPage(PageEvents events)
        : profile_(std::make_unique<QWebEngineProfile>()), page_(std::make_unique<WebOnlyPage>(profile_.get())) {
        page_->setObjectName("wbTool");
        QWebEngineSettings* settings = page_->settings();
        // The post page is a local page whose form goes to a web server: without access to remote
        // addresses the engine refuses that submission. It reads no other local file, and where it may go
        // is held to web addresses by WebOnlyPage.
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        // A failed load leaves no page text behind, not the engine's own error page.
        settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        started_ = QObject::connect(page_.get(), &QWebEnginePage::loadStarted, page_.get(),
                                    [started = std::move(events.loadStarted)] { started(); });
        finished_ = QObject::connect(page_.get(), &QWebEnginePage::loadFinished, page_.get(),
                                     [finished = std::move(events.loadFinished)](bool ok) { finished(ok); });
    }
    // The page goes before the profile it was made with, and tells its owner nothing on its way.
    ~EngineHiddenPage() override {
        QObject::disconnect(started_);
        QObject::disconnect(finished_);
    }

    void load(const QUrl& url) override {
        page_->allowedLocal = url.isLocalFile() ? url : QUrl();
        page_->load(url);
    }
    void runJavaScript(const QString& script, ScriptAnswer answer) override {
        page_->runJavaScript(script, std::move(answer));
    }

private:
    std::unique_ptr<QWebEngineProfile> profile_;
    std::unique_ptr<WebOnlyPage> page_;
    QMetaObject::Connection started_, finished_;
};

class QtEngine : public Engine {
public:
    View* NewView(QWidget* parent, ViewEvents events) override { return new EngineView(parent, std::move(events)); }
    std::unique_ptr<HiddenPage> NewHiddenPage(PageEvents events) override {
        return std::make_unique<EngineHiddenPage>(std::move(events));
    }
};

} // namespace

} // namespace reader::web

extern "C" __attribute__((visibility("default"))) reader::web::Engine* velmora_web_engine() {
    static reader::web::QtEngine engine;
    return &engine;
}
