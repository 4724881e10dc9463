#pragma once
// The reader's web browser window: web pages shown in the main window's middle, links to form
// documents caught and opened in the reader, the main window's Alt keys relayed while a page has the
// focus, and navigation errors told in words.
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

namespace reader {

class frmMain;

namespace web {
class Engine;
class View;
struct Loading;
} // namespace web

// The text a failed navigation shows for an HTTP status or a moniker code; none for 500 and for a code
// the table does not know.
std::optional<QString> NavigateErrorMessage(int code);
// The moniker code that the web engine's network error stands for (refused, timed out, unresolved,
// ...); 0 when none does.
int MonikerErrorCode(int engineErrorCode);
// A link to a form document: the last three characters of the whole address, query included, are
// "kwf" in any case.
bool IsFormDocumentLink(const QString& address);

class frmBrowser : public QWidget {
public:
    // The page view comes from the web module's `engine`.
    frmBrowser(frmMain& main, web::Engine& engine);
    ~frmBrowser() override;

    web::View* brwWebBrowser = nullptr;
    // Set when Alt went down; every key release clears it.
    bool AltDown = false;

    void Navigate(const QUrl& url);
    // Stops loading, puts the hint menu's blanks back and logs; the owner deletes the window after.
    void Form_Unload();

    // The engine's navigation request: false cancels it (a form document link).
    bool BeforeNavigate2(const QUrl& url);
    void NavigateComplete2();
    void DocumentComplete(const QUrl& url);
    void NavigateError(const QUrl& url, int code);
    void ProgressChange(int progress);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void Form_Resize();
    void PlaceBrowser();
    void WatchKeyWidget();
    void OnLoadingChanged(const web::Loading& info);
    void OpenFormDocument(const QUrl& url);
    // The toolbar handler of an Alt key, or none for a key that selects nothing.
    std::function<void()> AccessKeyHandler(int key) const;

    frmMain& main_;
    QWidget* area_ = nullptr;
    QPointer<QWidget> keyWidget_; // the engine's widget that has the keys
    // Set once the window is unloaded: a page or a script's answer that the engine still reports after that
    // is recorded as before, but no longer strips the address hint that the unloading restored.
    bool unloaded_ = false;
};

} // namespace reader
