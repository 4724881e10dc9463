#pragma once
// Asks for the mail account that sends the reader's messages: when none is set yet, and again when the
// server refused the login. The password is typed masked and never shown again.
#include "reader/return/SmtpMail.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace reader {

class frmMailLogon : public QDialog {
    Q_OBJECT
public:
    // `refused` says the server turned the account down; the password field then starts empty.
    frmMailLogon(const SmtpAccount& account, bool refused, QWidget* parent = nullptr);

    QLabel* lblMessage = nullptr;
    QLineEdit *txtServer = nullptr, *txtPort = nullptr, *txtUser = nullptr, *txtPassword = nullptr,
              *txtFrom = nullptr;
    QComboBox* cboSecurity = nullptr;
    QPushButton *cmdOK = nullptr, *cmdCancel = nullptr;

    // The account as typed.
    SmtpAccount Account() const;

private:
    void cmdOK_Click();
};

} // namespace reader
