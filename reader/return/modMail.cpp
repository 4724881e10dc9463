#include "reader/return/modMail.h"
#include "reader/return/SmtpMail.h"
#include "reader/return/frmMailLogon.h"
#include "reader/return/frmMailSend.h"

#include "reader/document/ActiveDocument.h"
#include "reader/fillin/Validation.h"

#include "common/transfer/Curl.h"
#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"
#include "common/dialogs/WaitCursor.h"
#include "common/dialogs/WindowPlacement.h"
#include "common/text/WorkingFolder.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <cstring>
#include <iterator>

namespace reader {

namespace {

long mailTimeoutMs = 30000;

template <class Dialog> bool RunWithNormalPointer(Dialog& dialog) {
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const bool accepted = common::ExecInFront(dialog, dialog.parentWidget()) == QDialog::Accepted;
    QApplication::restoreOverrideCursor();
    return accepted;
}

void MailError(ActiveDocument& doc, const std::string& text) {
    doc.WriteSysLog(text);
    // The status line tells the outcome of this mail, not that of the one before.
    doc.Shell().showStatus(common::FromAnsi("The mail was not sent: " + text));
    common::MsgBox(common::FromAnsi(text), common::MsgButtons::OK, common::MsgIcon::Exclamation,
                   "Cannot Send E-Mail");
}

// Asks for the account; false when the person cancels. What is typed is kept for the next message.
bool AskForAccount(ActiveDocument& doc, SmtpAccount& account, bool refused, QWidget* owner) {
    frmMailLogon logon(account, refused, owner);
    if (!RunWithNormalPointer(logon))
        return false;
    account = logon.Account();
    // Not keeping the account costs only the question next time; this message still goes.
    try {
        if (!SaveSmtpAccount(account))
            doc.WriteSysLog("The mail account could not be written to the settings file.");
    } catch (const std::exception& e) {
        doc.WriteSysLog(std::string("The mail account could not be kept: ") + e.what());
    }
    return true;
}

// The mail program is started with the message parts as separate arguments, never as one command line.
bool RunXdgEmail(ActiveDocument& doc, const std::string& recipient, const std::string& subject,
                 const std::string& attachment) {
    const QString program = QStandardPaths::findExecutable("xdg-email");
    if (program.isEmpty()) {
        common::MsgBox("No mail program can be started on this computer (xdg-email is missing).",
                       common::MsgButtons::OK, common::MsgIcon::Exclamation, "Cannot Send E-Mail");
        return false;
    }
    QStringList args{"--subject", QString::fromLatin1(subject), "--body", kMailBody, "--attach",
                     QString::fromLocal8Bit(attachment)};
    // Only a plain address goes on: a "mailto:" text or a query could attach files or add recipients.
    if (IsMailAddress(recipient))
        args << QString::fromLatin1(recipient);
    else if (!common::Trim(recipient).empty())
        doc.WriteSysLog("The recipient is no plain e-mail address; the message opens without one.");
    QProcess mail;
    mail.start(program, args);
    if (!mail.waitForFinished(30000)) {
        mail.kill();
        mail.waitForFinished(2000);
        doc.WriteSysLog("The mail program did not answer in time.");
        return false;
    }
    return mail.exitStatus() == QProcess::NormalExit && mail.exitCode() == 0;
}

} // namespace

bool SendDocumentByEmail(ActiveDocument& doc, const std::string& recipient, const std::string& attachment) {
    doc.WriteSysLog("MenuFileEmail Begins");
    const std::string client = common::ReadIniValue("GENERAL", "EmailClient");
    if (client.empty()) {
        common::MsgBox("Click on the Options Menu Item. Then click on ''Email Method'' and make your selection",
                       common::MsgButtons::OK, common::MsgIcon::Information, "Please select an email method.");
        return false;
    }
    if (attachment.empty() && doc.IsDirty()) {
        ConfirmResumeSubmission(doc, common::WorkingFolder()); // the mailing goes on whatever it answers
        doc.DocumentSave(2);
    }
    const std::string file = attachment.empty() ? doc.PathOfDocument + doc.NameOfDocument() : attachment;
    const std::string subject = "Sending " + doc.NameOfDocument();
    bool result = false;
    if (client == "Outlook") {
        doc.WriteSysLog("Outlook Option Selected");
        RunXdgEmail(doc, recipient, subject, file); // the person sends it; this reader never learns whether
    } else if (client == "Outlook2") {
        result = RunXdgEmail(doc, recipient, subject, file);
    } else if (client == "Outlook Express") {
        doc.WriteSysLog("Outlook Express Option Selected");
        result = RunXdgEmail(doc, recipient, subject, file);
    } else if (client == "MAPI") {
        doc.WriteSysLog("MAPI option Selected");
        if (!MailAvailable()) {
            common::MsgBox("MAPI is not installed on this computer.", common::MsgButtons::OK,
                           common::MsgIcon::Exclamation, "Cannot Send E-Mail");
            return false;
        }
        const std::string to = common::Trim(recipient).empty() ? kRecipientPlaceholder : recipient;
        // Unlike a hand-over to a mail program, here the reader knows when the message has gone.
        result = SendMapiMail(doc, kMailBody, subject, to, file);
    }
    doc.Shell().setBar(100);
    doc.WriteSysLog("MenuFileEmail Ends");
    return result;
}

std::string MapiErrorName(int code) {
    static const char* const names[] = {
        nullptr, "MAPI USER ABORT", "FAILURE", "LOGIN FAILURE", "DISK FULL", "INSUFFICIENT MEMORY",
        "BLK TOO SMALL", nullptr, "TOO MANY SESSIONS", "TOO MANY FILES", "TOO MANY RECIPIENTS",
        "ATTACHMENT NOT FOUND", "ATTACHMENT OPEN FAILURE", "ATTACHMENT WRITE FAILURE", "UNKNOWN RECIPIENT",
        "BAD RECIPTYPE", "NO MESSAGES", "INVALID MESSAGE", "TEXT TOO LARGE", "INVALID SESSION",
        "TYPE NOT SUPPORTED", "AMBIGUOUS RECIPIENT", "MESSAGE IN USE", "NETWORK FAILURE", "INVALID EDITFIELDS",
        "INVALID RECIPS", "NOT SUPPORTED"};
    if (code < 0 || code >= static_cast<int>(std::size(names)) || !names[code])
        return "GENERAL ERROR";
    return names[code];
}

bool MailAvailable() {
    const curl_version_info_data* info = common::Curl().version_info(CURLVERSION_NOW);
    for (const char* const* p = info ? info->protocols : nullptr; p && *p; ++p)
        if (std::strcmp(*p, "smtp") == 0)
            return true;
    return false;
}

void SetMailTimeoutMs(long ms) {
    mailTimeoutMs = ms;
}

bool SendMapiMail(ActiveDocument& doc, const std::string& note, const std::string& subject,
                  const std::string& recipient, const std::string& attachment) {
    const bool found = QFileInfo(common::FromAnsi(attachment)).isFile();
    // The window the sending was asked from owns each of its windows: the first one closing must not
    // leave the next without one.
    QWidget* const owner = common::DialogOwner(nullptr);
    doc.WriteSysLog("Begin MAPI section. Attaching: " + attachment);
    doc.WriteSysLog(std::string("Attachment found = ") + (found ? "True" : "False"));
    // The dialogs put the normal pointer back while they are open.
    const common::WaitCursor wait;
    MailMessage message;
    message.note = common::Trim(note) + " \r\n\r\n        ";
    message.subject = common::Trim(subject);
    message.to = common::Trim(recipient);
    message.attachment = attachment;
    if (!found) {
        MailError(doc, "Error sending message. (" + MapiErrorName(kMailAttachmentNotFound) + ")");
        return false;
    }
    SmtpAccount account = ReadSmtpAccount();
    if (!account.Complete() && !AskForAccount(doc, account, false, owner)) {
        MailError(doc, "Error logging into messaging software. (" + MapiErrorName(kMailUserAbort) + ")");
        return false;
    }
    message.from = account.from;
    frmMailSend send(message, owner);
    if (!RunWithNormalPointer(send)) {
        doc.WriteSysLog("The message was not sent: the send window was cancelled.");
        doc.Shell().showStatus("The mail was not sent.");
        return false;
    }
    message = send.Message();
    message.from = account.from;
    for (;;) {
        const SmtpOutcome outcome = SmtpSend(account, message, mailTimeoutMs);
        if (outcome.code == kMailSuccess)
            break;
        doc.WriteSysLog("The mail server answered: " + outcome.detail);
        if (outcome.code == kMailLoginFailure) {
            if (AskForAccount(doc, account, true, owner)) {
                message.from = account.from;
                continue;
            }
            MailError(doc, "Error logging into messaging software. (" + MapiErrorName(kMailLoginFailure) + ")");
            return false;
        }
        MailError(doc, "Error sending message. (" + MapiErrorName(outcome.code) + ")");
        return false;
    }
    doc.WriteSysLog("End MAPI session");
    // The send window is gone by now: the main window says that the mail went.
    doc.Shell().showStatus(common::FromAnsi("The mail was sent to " + message.to + "."));
    return true;
}

} // namespace reader
