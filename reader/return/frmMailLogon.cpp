/*
 * Asks the user for the account that sends mail. The constructor fills the fields from the given
 * account, OK checks them and closes the dialog only when they pass, and Account rebuilds an
 * account from whatever the fields hold at that moment. The check itself works on Account's
 * result, so it judges the same trimmed values that a later call returns.
 */
#include "reader/return/frmMailLogon.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace reader {

frmMailLogon::frmMailLogon(const SmtpAccount& account, bool refused, QWidget* parent) : QDialog(parent) {
    setObjectName("frmMailLogon");
    setWindowTitle("Mail Account");
    setModal(true);
    lblMessage = new QLabel(refused ? "The mail server did not accept this account. Please check it."
                                    : "Please enter the account that sends your e-mail.",
                            this);
    lblMessage->setObjectName("lblMessage");
    auto make = [this](const char* name, const std::string& text) {
        auto* edit = new QLineEdit(common::FromAnsi(text), this);
        edit->setObjectName(name);
        return edit;
    };
    txtServer = make("txtServer", account.server);
    txtPort = make("txtPort", std::to_string(account.port));
    // Typing is limited to 1 to 65535, but a validator still lets the field stand empty, which is
    // why cmdOK_Click tests the port again.
    txtPort->setValidator(new QIntValidator(1, 65535, txtPort));
    cboSecurity = new QComboBox(this);
    cboSecurity->setObjectName("cboSecurity");
    cboSecurity->addItems({"none", "starttls", "ssl"});
    // The box is not editable, so a value outside its list leaves the first entry, "none",
    // selected.
    cboSecurity->setCurrentText(QString::fromStdString(account.security));
    txtUser = make("txtUser", account.user);
    // After a refusal the password has to be typed anew; the other fields keep their values for
    // correction.
    txtPassword = make("txtPassword", refused ? std::string() : account.password);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtFrom = make("txtFrom", account.from);

    auto* form = new QFormLayout;
    form->addRow("Server:", txtServer);
    form->addRow("Port:", txtPort);
    form->addRow("Security:", cboSecurity);
    form->addRow("User name:", txtUser);
    form->addRow("Password:", txtPassword);
    form->addRow("Your e-mail address:", txtFrom);
    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblMessage);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // OK goes through the checks instead of straight to accept; Cancel skips them.
    connect(cmdOK, &QPushButton::clicked, this, &frmMailLogon::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    if (refused)
        txtPassword->setFocus();
}

SmtpAccount frmMailLogon::Account() const {
    SmtpAccount a;
    a.server = common::Trim(common::ToAnsi(txtServer->text()));
    // An empty field gives 0, which the OK check turns away.
    a.port = txtPort->text().toInt();
    a.security = cboSecurity->currentText().toStdString();
    a.user = common::Trim(common::ToAnsi(txtUser->text()));
    // Left untrimmed, since blanks can belong to a password.
    a.password = common::ToAnsi(txtPassword->text());
    a.from = common::Trim(common::ToAnsi(txtFrom->text()));
    return a;
}

void frmMailLogon::cmdOK_Click() {
    const SmtpAccount a = Account();
    // Returning without accept keeps the dialog open with everything typed so far. User name and
    // password are not tested, so an account without them passes.
    if (a.server.empty() || a.port <= 0) {
        common::MsgBox("Please enter the mail server and its port.", common::MsgButtons::OK,
                       common::MsgIcon::Exclamation, windowTitle(), 1, this);
        return;
    }
    if (!IsMailAddress(a.from)) {
        common::MsgBox("Please enter your e-mail address.", common::MsgButtons::OK, common::MsgIcon::Exclamation,
                       windowTitle(), 1, this);
        return;
    }
    accept();
}

} // namespace reader
