#pragma once
// Web pages as the web module hands them to the reader. Only the module links Qt WebEngine, and
// through it the browser engine and its many libraries: the reader loads the module the first time
// the browser window or a web command needs a page, so that a start that shows no web page loads none.
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <memory>

class QWidget;

namespace reader::web {

// Where a load of the browser window's page stands.
struct Loading {
    enum class Status { Started, Stopped, Succeeded, Failed };
    Status status = Status::Started;
    QUrl url;
    // The engine's own page for a failed load.
    bool errorPage = false;
    // `errorCode` is an HTTP status; otherwise it is the engine's network error number.
    bool httpStatus = false;
    int errorCode = 0;
};

using ScriptAnswer = std::function<void(const QVariant&)>;

// What the browser window's view tells the window.
struct ViewEvents {
    // Every navigation request of the page and its frames, before it proceeds: false cancels it.
    std::function<bool(const QUrl&)> navigationRequested;
    std::function<void(const Loading&)> loadingChanged;
    std::function<void()> urlChanged;
    // From 0 to 100.
    std::function<void(int)> progress;
};

// The browser window's page view, with its own off-the-record profile: nothing a visited site leaves
// behind (cookies, cache) outlives the parent it was made with.
class View {
public:
    virtual ~View() = default;
    // The view's widget, a child of the parent it was made with; deleting it deletes the view. Its
    // focus proxy, once a page is loaded, is the engine's widget that has the keys.
    virtual QWidget* widget() = 0;
    virtual QUrl url() const = 0;
    virtual void load(const QUrl& url) = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual void reload() = 0;
    virtual void stop() = 0;
    virtual void runJavaScript(const QString& script, ScriptAnswer answer = {}) = 0;
};

// What the hidden page tells its owner.
struct PageEvents {
    std::function<void()> loadStarted;
    std::function<void(bool ok)> loadFinished;
};

// A page that is never shown, with an off-the-record profile of its own. A local page it loads reads no
// other local file and may send a form to a web address; a failed load leaves no page text behind.
class HiddenPage {
public:
    virtual ~HiddenPage() = default;
    // Loads a web address, or the local page at a file address; from then on the page goes on to web
    // addresses and that one local page only.
    virtual void load(const QUrl& url) = 0;
    virtual void runJavaScript(const QString& script, ScriptAnswer answer) = 0;
};

class Engine {
public:
    virtual ~Engine() = default;
    virtual View* NewView(QWidget* parent, ViewEvents events) = 0;
    virtual std::unique_ptr<HiddenPage> NewHiddenPage(PageEvents events) = 0;
};

// The module's one exported function: it returns the module's engine, which lives as long as the
// program.
using Entry = Engine* (*)();
inline constexpr const char* kEntryName = "velmora_web_engine";

} // namespace reader::web
