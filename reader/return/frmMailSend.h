#pragma once
// The message about to be sent, filled in, for the person to look over and change before it goes.
#include "reader/return/SmtpMail.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace reader {

class frmMailSend : public QDialog {
    Q_OBJECT
public:
    frmMailSend(const MailMessage& message, QWidget* parent = nullptr);

    QLineEdit *txtTo = nullptr, *txtSubject = nullptr;
    QPlainTextEdit* txtNote = nullptr;
    QLabel* lblAttachment = nullptr;
    QPushButton *cmdSend = nullptr, *cmdCancel = nullptr;

    // The message as it stands in the window; the attachment is the one it was given.
    MailMessage Message() const;

private:
    MailMessage message_;
};

} // namespace reader
