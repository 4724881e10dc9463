#include "helpers/sendwright/frmSendwright.h"

#include "common/Text.h"

#include <QFont>
#include <QVBoxLayout>

namespace helpers {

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
    wb = new QTextBrowser(this);
    wb->setObjectName("wb");
    wb->setOpenLinks(false);
    wb->hide();
    layout->addWidget(lblMsg);
    layout->addWidget(wb);
    tmr = new QTimer(this);
    tmr->setObjectName("tmr");
    tmr->setInterval(100);
    tmr->setSingleShot(true);
    connect(tmr, &QTimer::timeout, this, &frmSendwright::FillUploadPage);
    QTimer::singleShot(0, this, &frmSendwright::Load);
}

void frmSendwright::Abort(const std::string& why) {
    log_.Write("Aborted: " + why);
    reject();
}

void frmSendwright::Load() {
    const HttpResult page = FetchPage(request_.url, timeoutMs_);
    if (!page.error.empty()) {
        Abort(page.error);
        return;
    }
    page_ = page.body;
    wb->setHtml(common::FromAnsi(page_));
    wb->show();
    lblMsg->hide();
    tmr->start();
}

void frmSendwright::FillUploadPage() {
    if (filling_)
        return;
    filling_ = true;
    UploadForm form;
    std::string error;
    if (!FindUploadForm(page_, request_.url, form, error)) {
        Abort(error);
        return;
    }
    const HttpResult answer = PostUpload(form, request_.file, timeoutMs_);
    if (!answer.error.empty()) {
        Abort(answer.error);
        return;
    }
    wb->setHtml(common::FromAnsi(answer.body));
    setWindowTitle("File Sent");
    log_.Write("File Sent");
    sent_ = true;
    accept();
}

} // namespace helpers
