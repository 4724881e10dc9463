#pragma once
// The web page that the web commands load without ever showing it: it fetches an address or runs a
// local page (the post page submits itself), says when a load has completed and gives the text of
// the page that is loaded now. A local page reads no other local file, and no page goes on to a local
// file other than the one it was given.
#include <QObject>
#include <QUrl>
#include <memory>
#include <optional>
#include <string>

namespace reader {

namespace web {
class HiddenPage;
}

class frmWebTool : public QObject {
public:
    // Without the web module the page is missing: every load fails at once (the reason is in the session
    // log's line of the command) and there is never a page text.
    frmWebTool();
    ~frmWebTool() override;

    // Set by the first completed load after Navigate.
    bool IsDone = false;
    // True when the latest load ended without a page (refused, unreachable, aborted).
    bool LoadFailed() const { return loadFailed_; }

    // Loads a web address, or the local page at a file address; from then on the page goes on to web
    // addresses and that one local page only.
    void Navigate(const QUrl& url);
    // The page's title, a CR LF, then the text of its body (no title: the body text alone), as
    // Windows-1252 bytes; nothing when the page gives no answer within the time.
    std::optional<std::string> PageText(int timeoutMs);

    // Why the page is missing; empty when there is one.
    const std::string& Missing() const { return missing_; }

private:
    bool loadFailed_ = false;
    std::string missing_;
    std::unique_ptr<web::HiddenPage> page_;
};

// A page text that a command may take: after trimming it is not empty and does not begin with the
// words "Please Wait" (letter case counts) that a page shows while its answer is on the way.
bool IsFinalPageText(const std::string& text);

} // namespace reader
