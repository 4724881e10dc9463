#include "reader/return/modMail.h"

#include "reader/document/ActiveDocument.h"

#include "common/Dialogs.h"
#include "common/WorkingFolder.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace reader {

namespace {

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
    if (!recipient.empty())
        args << QString::fromLatin1(recipient);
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
    if (attachment.empty() && doc.IsDirty())
        doc.DocumentSave(2);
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
        common::MsgBox("MAPI is not installed on this computer.", common::MsgButtons::OK,
                       common::MsgIcon::Exclamation, "Cannot Send E-Mail");
        return false;
    }
    doc.Shell().setBar(100);
    doc.WriteSysLog("MenuFileEmail Ends");
    return result;
}

} // namespace reader
