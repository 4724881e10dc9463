/*
 * Loads web or local pages in a hidden page and reads their text back. Navigate resets the two
 * result flags and starts a load, the callbacks handed over in the constructor set them when it
 * ends, and PageText runs a script in the page to fetch title and body.
 */
#include "reader/return/frmWebTool.h"
#include "reader/return/WebModuleLoad.h"

#include "common/text/Text.h"

#include <QEventLoop>
#include <QTimer>

namespace reader {

frmWebTool::frmWebTool() {
    setObjectName("frmWebTool");
    // An off-the-record page: nothing a fetched page leaves behind outlives the command.
    if (web::Engine* engine = WebModuleEngine(&missing_))
        page_ = engine->NewHiddenPage({[this] { loadFailed_ = false; },
                                       [this](bool ok) {
                                           loadFailed_ = !ok;
                                           IsDone = true;
                                       }});
}

frmWebTool::~frmWebTool() = default;

void frmWebTool::Navigate(const QUrl& url) {
    // Without a page both flags turn true at once, so a caller waiting on IsDone does not wait for
    // a load that never starts.
    IsDone = !page_;
    loadFailed_ = !page_;
    if (page_)
        page_->load(url);
}

std::optional<std::string> frmWebTool::PageText(int timeoutMs) {
    static const QString script = QStringLiteral(
        "(function(){var t=document.title||'';var b=document.body?document.body.innerText:'';"
        "return t?t+'\\r\\n'+b:b;})()");
    if (!page_)
        return std::nullopt;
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
    // The answer may come during the call itself; a quit before exec has no effect, and the loop
    // would then run until the timeout.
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
