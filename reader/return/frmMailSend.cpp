/*
 * Shows a prepared mail in a modal dialog and gives back the edited version. The constructor
 * copies the message and fills the fields from it; the buttons only accept or reject the dialog,
 * and nothing is transmitted here. Message() then lays the field texts over the stored copy.
 */
#include "reader/return/frmMailSend.h"

#include "common/text/Text.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace reader {

frmMailSend::frmMailSend(const MailMessage& message, QWidget* parent) : QDialog(parent), message_(message) {
    setObjectName("frmMailSend");
    setWindowTitle("Send E-Mail");
    setModal(true);
    txtTo = new QLineEdit(common::FromAnsi(message.to), this);
    txtTo->setObjectName("txtTo");
    txtSubject = new QLineEdit(common::FromAnsi(message.subject), this);
    txtSubject->setObjectName("txtSubject");
    txtNote = new QPlainTextEdit(common::FromAnsi(message.note), this);
    txtNote->setObjectName("txtNote");
    // Only the file name is shown, so "/tmp/a/form.kwf" reads "form.kwf"; the tooltip carries the
    // full path.
    lblAttachment = new QLabel(QFileInfo(common::FromAnsi(message.attachment)).fileName(), this);
    lblAttachment->setObjectName("lblAttachment");
    lblAttachment->setToolTip(common::FromAnsi(message.attachment));
    cmdSend = new QPushButton("&Send", this);
    cmdSend->setObjectName("cmdSend");
    // Enter in a one-line field presses this button; in the note it starts a new line.
    cmdSend->setDefault(true);
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");

    auto* form = new QFormLayout;
    form->addRow("To:", txtTo);
    form->addRow("Subject:", txtSubject);
    form->addRow("Attached:", lblAttachment);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSend);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(txtNote);
    layout->addLayout(buttons);
    connect(cmdSend, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // With a missing or malformed recipient the cursor starts there, its text selected so that
    // typing replaces it.
    if (message.to.empty() || !IsMailAddress(message.to)) {
        txtTo->setFocus();
        txtTo->selectAll();
    }
}

MailMessage frmMailSend::Message() const {
    // Starting from the stored copy keeps whatever has no editable field here.
    MailMessage m = message_;
    m.to = common::Trim(common::ToAnsi(txtTo->text()));
    m.subject = common::ToAnsi(txtSubject->text());
    // The note keeps the line ends a message carries.
    m.note = common::ToAnsi(txtNote->toPlainText().replace("\n", "\r\n"));
    return m;
}

} // namespace reader
