/*
 * Runs one upload as a chain of timer steps: the constructor queues Load, Load fetches and shows
 * the page, and tmr then calls FillUploadPage, which posts the file. The two transfers block the
 * GUI thread, so the timers give the window its chances to draw in between. A sent file ends in
 * accept, a failure in reject through Abort, and an unreachable server at the first step leaves
 * the window open. The dialog's finished signal ends the program, and sent_ decides its exit code.
 */
#include "helpers/sendwright/frmSendwright.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QUrl>
#include <QVBoxLayout>

namespace helpers {

namespace {
constexpr int kSentShownMs = 1500;
} // namespace

// The log is held by reference and must outlive the window.
frmSendwright::frmSendwright(UploadRequest request, UploadLog& log, long timeoutMs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), request_(std::move(request)), log_(log),
      timeoutMs_(timeoutMs) {
    setObjectName("frmSendwright");
    setWindowTitle("Velmora Veruz");
    auto* layout = new QVBoxLayout(this);
    lblMsg = new QLabel("Please Wait", this);
    lblMsg->setObjectName("lblMsg");
    lblMsg->setAlignment(Qt::AlignCenter);
    lblMsg->setFont(QFont("Times New Roman", 28));
    lblStatus = new QLabel(this);
    lblStatus->setObjectName("lblStatus");
    lblStatus->setAlignment(Qt::AlignCenter);
    lblStatus->setWordWrap(true);
    wb = new QTextBrowser(this);
    wb->setObjectName("wb");
    // A click on a link in the shown page must not lead the view away from it.
    wb->setOpenLinks(false);
    wb->hide();
    layout->addWidget(lblMsg);
    layout->addWidget(lblStatus);
    layout->addWidget(wb);
    tmr = new QTimer(this);
    tmr->setObjectName("tmr");
    tmr->setInterval(100);
    tmr->setSingleShot(true);
    connect(tmr, &QTimer::timeout, this, &frmSendwright::FillUploadPage);
    // Load waits for the event loop; called directly, it would hold the constructor for as long as
    // the server takes.
    QTimer::singleShot(0, this, &frmSendwright::Load);
}

QString frmSendwright::FileName() const {
    return QFileInfo(common::FromAnsi(request_.file)).fileName();
}

QString frmSendwright::Host() const {
    const QUrl url(common::FromAnsi(request_.url));
    // A text in which QUrl finds no host is shown whole, so the line never has a gap.
    return url.host().isEmpty() ? common::FromAnsi(request_.url) : url.host();
}

// User input is left in the queue, so a click or a close is not handled in the middle of Load.
void frmSendwright::Status(const QString& text) {
    lblStatus->setText(text);
    // The wait on the server holds the program: what it waits for is drawn before it begins.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    lblStatus->repaint();
}

// sent_ is still false here, so main returns 1 once the window is gone.
void frmSendwright::Abort(const std::string& why) {
    log_.Write("Aborted: " + why);
    reject();
}

// Does not call reject. Address and reason are escaped because characters such as "&" or "<" in
// them would be read as markup.
void frmSendwright::NoConnection(const std::string& why) {
    // The page a browser shows in place of one it cannot reach, under the box; the window stays
    // until it is closed, as the browser's would.
    wb->setHtml("<html><head><title>No page to display</title></head><body><p>" +
                common::FromAnsi(request_.url).toHtmlEscaped() + "</p><p>" +
                common::FromAnsi(why).toHtmlEscaped() + "</p></body></html>");
    wb->show();
    lblMsg->hide();
    lblStatus->setText(FileName() + " was not sent: " + Host() + " cannot be reached.");
    common::MsgBox("Internet Connection Failed", common::MsgButtons::OK, common::MsgIcon::Critical,
                   "Data Transfer Problem", 1, this);
}

void frmSendwright::Load() {
    Status("Sending " + FileName() + " to " + Host() + " ...");
    const HttpResult page = FetchPage(request_.url, timeoutMs_);
    // Tested before the error text, since an unreachable server fills both and would otherwise end
    // in Abort.
    if (page.unreachable) {
        NoConnection(page.error);
        return;
    }
    if (!page.error.empty()) {
        Abort(page.error);
        return;
    }
    // The bytes as received are kept for FindUploadForm; the browser widget gets a converted copy.
    page_ = page.body;
    wb->setHtml(common::FromAnsi(page_));
    wb->show();
    lblMsg->hide();
    tmr->start();
}

void frmSendwright::FillUploadPage() {
    if (filling_)
        return;
    // Never cleared, so one window posts the file at most once.
    filling_ = true;
    UploadForm form;
    std::string error;
    if (!FindUploadForm(page_, request_.url, form, error)) {
        Abort(error);
        return;
    }
    // The time limit applies anew: with the default 30000 ms, fetching and posting can take up to
    // 60 seconds together.
    const HttpResult answer = PostUpload(form, request_.file, timeoutMs_);
    // A server lost between the two transfers also ends here, with the window closed and the
    // reason in the log.
    if (!answer.error.empty()) {
        Abort(answer.error);
        return;
    }
    wb->setHtml(common::FromAnsi(answer.body));
    setWindowTitle("File Sent");
    log_.Write("File Sent");
    // Set before the closing timer starts, so that a user who closes the window early still gets
    // exit code 0.
    sent_ = true;
    // The window says so long enough to be read, then goes by itself.
    lblStatus->setText(FileName() + " was sent to " + Host() + ".");
    QTimer::singleShot(kSentShownMs, this, &QDialog::accept);
}

} // namespace helpers
