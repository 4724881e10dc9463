#pragma once
// The small window of an upload: "Please Wait" while the page loads, then the page itself while its
// form is filled and sent, a line above it saying what is being sent where and, at the end, that it was
// sent; the window then closes by itself a moment later and the program ends with it. A page that
// cannot be reached is said in a box and leaves the window open.
#include "helpers/sendwright/Upload.h"

#include <QDialog>
#include <QLabel>
#include <QTextBrowser>
#include <QTimer>

namespace helpers {

class frmSendwright : public QDialog {
    Q_OBJECT
public:
    frmSendwright(UploadRequest request, UploadLog& log, long timeoutMs = 30000, QWidget* parent = nullptr);
    bool Sent() const { return sent_; }

    QLabel* lblMsg;
    QLabel* lblStatus; // what is being done: sending, sent, not sent
    QTextBrowser* wb;
    QTimer* tmr;

private:
    void Load();
    void FillUploadPage();
    void Abort(const std::string& why);
    // A server that refuses the connection or does not answer: the box, over the window.
    void NoConnection(const std::string& why);
    // Shows the line at once, before a wait on the server begins.
    void Status(const QString& text);
    QString FileName() const;
    QString Host() const;

    UploadRequest request_;
    UploadLog& log_;
    long timeoutMs_;
    std::string page_;
    bool filling_ = false, sent_ = false;
};

} // namespace helpers
