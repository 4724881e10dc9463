// Sending the document by SMTP when the "Email Method" is "MAPI": the send window, the account window
// on a missing or refused login, and what a real SMTP server on 127.0.0.1 received.
#include "reader/return/frmMailLogon.h"
#include "reader/return/frmMailSend.h"
#include "reader/return/frmReturn.h"
#include "reader/return/modMail.h"

#include "tests/processor/FormDocuments.h"
#include "tests/processor/SavedForms.h"
#include "tests/processor/UserConfig.h"
#include "tests/reader/return/ModalWindows.h"
#include "tests/support/Servers.h"

#include "processor/Processor.h"

#include "common/dialogs/Dialogs.h"
#include "common/mail/MailMessage.h"
#include "common/crypto/ProtectedSetting.h"
#include "common/text/TagText.h"
#include "common/text/WorkingFolder.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace reader;
using modaltest::ModalWindows;

namespace {

// The decoded attachment of a received message, and its headers up to the first part.
struct Received {
    std::string head, attachment, attachmentName, note;
};

// Cuts a message apart by plain searches, relying on a quoted boundary, the note as the first part
// and a base64 attachment. If the boundary or the file name is not found, it returns what it has
// so far and the other fields stay empty.
Received Parse(const std::string& message) {
    Received r;
    r.head = message.substr(0, message.find("\r\n\r\n"));
    const auto b = r.head.find("boundary=\"");
    if (b == std::string::npos)
        return r;
    // Both searched marks, boundary=" and filename=", are 10 characters long, hence the 10 here
    // and below. The two dashes put in front make the later searches find the delimiter lines and
    // not the value quoted in the header.
    const std::string boundary = "--" + r.head.substr(b + 10, r.head.find('"', b + 10) - b - 10);
    const auto textPart = message.find("\r\n\r\n", message.find(boundary)) + 4;
    // The line end before a delimiter belongs to the delimiter, so it is left out of the note.
    r.note = message.substr(textPart, message.find("\r\n" + boundary, textPart) - textPart);
    const auto name = message.find("filename=\"");
    if (name == std::string::npos)
        return r;
    r.attachmentName = message.substr(name + 10, message.find('"', name + 10) - name - 10);
    const auto body = message.find("\r\n\r\n", name) + 4;
    const std::string encoded = message.substr(body, message.find(boundary, body) - body);
    // The cut still holds the line ends of the encoded text; the decoder skips characters outside
    // its alphabet, so they need not be removed first.
    r.attachment = QByteArray::fromBase64(QByteArray::fromStdString(encoded)).toStdString();
    return r;
}

struct SmtpMail : fixture::ReaderTest {
    testconfig::UserConfig config;
    // Declared before the server, so the folder that holds its Maildir is removed only after the
    // server object is gone.
    testsupport::TempFolder documents, mailRoot;
    std::unique_ptr<testservers::SmtpServer> server;
    std::unique_ptr<ActiveDocument> doc;
    std::string file;

    void SetUp() override {
        fixture::ReaderTest::SetUp();
        // Each test gets a server and a mailbox of its own, so the message counts in the tests
        // start from zero.
        server = std::make_unique<testservers::SmtpServer>(mailRoot.path() + "/Maildir");
        ASSERT_TRUE(server->started()) << server->log();
        const std::string compiled =
            fixture::CompileForm({fixture::PageText(fixture::TextBox(1, "City", "L", 30, 40, 40, 1))});
        // Built on the base fixture's shell, whose status line the tests read to see what a person
        // is told.
        doc = std::make_unique<ActiveDocument>(shell, surface);
        ASSERT_TRUE(doc->DocumentSetUp(compiled));
        doc->PathOfDocument = documents.str() + "/";
        doc->SetNameOfDocument("Survey.kwf");
        ASSERT_TRUE(doc->DocumentSave(4));
        file = documents.str() + "/Survey.kwf";
        common::WriteIniValue("GENERAL", "EmailClient", "MAPI");
        // Bounds the wait for a server, so that a case without an answer fails within seconds and
        // does not hold up the run.
        SetMailTimeoutMs(5000);
    }
    // Port 0 stands for the port of the running server. The server takes the login ann with
    // "secret", so a test passes another password to have the login refused.
    void StoreAccount(const std::string& password, int port = 0, const std::string& security = "none") {
        SmtpAccount a;
        a.security = security;
        a.server = "127.0.0.1";
        a.port = port ? port : server->port();
        a.user = "ann";
        a.password = password;
        a.from = "ann@example.org";
        ASSERT_TRUE(SaveSmtpAccount(a));
    }
    std::string SysLog() const { return common::GetFileData(folder.str() + "/SysLog.log"); }
};

} // namespace

TEST_F(SmtpMail, TheSendWindowShowsTheMessageAndTheServerGetsTheDocumentByteForByte) {
    StoreAccount("secret");
    // A "." line in the note must not end the message on the wire.
    const QString note = "Please see the attached file.\n.\nThanks";
    // The send call does not return while its window is open, so what is to happen in the window
    // is queued beforehand.
    ModalWindows windows;
    windows.then<frmMailSend>([&](frmMailSend& w) {
        EXPECT_EQ(w.txtTo->text(), "bob@example.org");
        EXPECT_EQ(w.txtSubject->text(), "Sending Survey.kwf");
        EXPECT_EQ(w.txtNote->toPlainText(), "Please see the attached file. \n\n        ");
        EXPECT_EQ(w.lblAttachment->text(), "Survey.kwf");
        w.txtNote->setPlainText(note);
        w.cmdSend->click();
    });
    // An empty attachment name means the open document itself, which gives the subject and the
    // attachment their name.
    EXPECT_TRUE(SendDocumentByEmail(*doc, "bob@example.org", ""));
    EXPECT_EQ(shell.status, "The mail was sent to bob@example.org.");
    const auto messages = server->Messages();
    ASSERT_EQ(messages.size(), 1u) << server->log();
    const Received got = Parse(messages[0]);
    // The pair of sender and recipient is checked apart from the From header, since SMTP passes
    // the two separately.
    EXPECT_NE(got.head.find("X-Envelope: ann@example.org -> bob@example.org\r\n"), std::string::npos);
    EXPECT_NE(got.head.find("\r\nSubject: Sending Survey.kwf\r\n"), std::string::npos);
    EXPECT_NE(got.head.find("\r\nFrom: ann@example.org\r\n"), std::string::npos);
    // Line ends arrive as "\r\n". SMTP doubles a dot at the start of a line and the receiver takes
    // it off again, so the lone dot comes back as one.
    EXPECT_EQ(got.note, "Please see the attached file.\r\n.\r\nThanks");
    EXPECT_EQ(got.attachmentName, "Survey.kwf");
    EXPECT_EQ(got.attachment, common::GetFileData(file));
    // Without this, the comparison above would also hold if both the file and the attachment read
    // as empty.
    EXPECT_FALSE(got.attachment.empty());
    // The account's password is kept protected and reaches no log.
    const std::string log = SysLog();
    EXPECT_NE(log.find("End MAPI session"), std::string::npos);
    EXPECT_NE(log.find("MenuFileEmail Ends"), std::string::npos);
    EXPECT_EQ(log.find("secret"), std::string::npos);
    EXPECT_TRUE(common::IsProtectedSetting(common::ReadIniValue("SMTP", "Password")));
    // The stored value is marked as protected, and the whole configuration file is searched as
    // well, so the password may not stand under another key either.
    EXPECT_EQ(common::GetFileData(folder.str() + "/config.ini").find("secret"), std::string::npos);
}

TEST_F(SmtpMail, RefusalsAndCancelsEndWithTheirMessageAndNothingSent) {
    // A port on which no server was started, for the case in which the connection itself fails.
    const int closed = testservers::FreePort();
    // One way for a mail to end without being sent: the account stored beforehand, what is asked
    // for, the windows expected in their order, and the message that closes it.
    struct Case {
        const char* what;
        const char* password;       // stored account's password; nullptr for no account at all
        bool closedPort;
        const char* security;
        std::string recipient, attachment;
        std::vector<std::function<void(ModalWindows&)>> windows;
        const char* message; // "" for no box
    };
    // These helpers click nothing yet. Each one queues its click on the ModalWindows it is given,
    // and the click happens when a window of that type opens.
    auto send = [](ModalWindows& w) { w.then<frmMailSend>([](frmMailSend& s) { s.cmdSend->click(); }); };
    auto cancelSend = [](ModalWindows& w) { w.then<frmMailSend>([](frmMailSend& s) { s.cmdCancel->click(); }); };
    auto cancelLogon = [](ModalWindows& w) {
        w.then<frmMailLogon>([](frmMailLogon& l) { l.cmdCancel->click(); });
    };
    auto refusedLogon = [](ModalWindows& w) {
        w.then<frmMailLogon>([](frmMailLogon& l) {
            // The refused password is never put back on screen.
            EXPECT_TRUE(l.txtPassword->text().isEmpty());
            EXPECT_EQ(l.txtPassword->echoMode(), QLineEdit::Password);
            EXPECT_EQ(l.txtUser->text(), "ann");
            l.cmdCancel->click();
        });
    };
    // The windows show where each attempt ends. A refused login appears after the send window and
    // gives LOGIN FAILURE when given up, a missing account asks for the login first and gives MAPI
    // USER ABORT, and a missing attachment opens no window at all.
    const Case cases[] = {
        {"unknown recipient", "secret", false, "none", "bob@elsewhere.net", "", {send},
         "Error sending message. (UNKNOWN RECIPIENT)"},
        {"no server", "secret", true, "none", "bob@example.org", "", {send}, "Error sending message. (NETWORK FAILURE)"},
        {"refused login given up", "wrong", false, "none", "bob@example.org", "", {send, refusedLogon},
         "Error logging into messaging software. (LOGIN FAILURE)"},
        {"no account, logon cancelled", nullptr, false, "none", "bob@example.org", "", {cancelLogon},
         "Error logging into messaging software. (MAPI USER ABORT)"},
        {"send window cancelled", "secret", false, "none", "bob@example.org", "", {cancelSend}, ""},
        {"missing attachment", "secret", false, "none", "bob@example.org", "/nowhere/Gone.kwf", {},
         "Error sending message. (ATTACHMENT NOT FOUND)"},
        // An account that wants an encrypted line never logs in over a plain one.
        {"starttls refused by the server", "secret", false, "starttls", "bob@example.org", "", {send},
         "Error sending message. (NETWORK FAILURE)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before stored, so that the case without an account really finds
        // none.
        for (const char* key : {"Server", "Port", "User", "Password", "From"})
            common::WriteIniValue("SMTP", key, "");
        // nullptr leaves the account out altogether, which differs from an account whose login is
        // refused.
        if (c.password)
            StoreAccount(c.password, c.closedPort ? closed : 0, c.security);
        common::DialogScript dialogs;
        // A cancelled send window has an empty message: the person chose it, so no box is scripted
        // and none may appear.
        if (*c.message)
            dialogs.answer(common::MsgAnswer::OK);
        shell.status = "The mail was sent to someone@example.org."; // from a mail before
        {
            // Made anew for each case, so no window queued for one case is left to answer for the
            // next.
            ModalWindows windows;
            for (const auto& w : c.windows)
                w(windows);
            EXPECT_FALSE(SendDocumentByEmail(*doc, c.recipient, c.attachment));
        }
        // A box that was scripted but never came up would still be pending here.
        EXPECT_EQ(dialogs.pending(), 0u);
        if (*c.message) {
            ASSERT_EQ(dialogs.asked().size(), 1u);
            EXPECT_EQ(dialogs.asked()[0].text, c.message);
            EXPECT_EQ(dialogs.asked()[0].title, "Cannot Send E-Mail");
        } else {
            EXPECT_TRUE(dialogs.asked().empty());
        }
        // The status line tells this mail's outcome.
        EXPECT_EQ(shell.status.toStdString(),
                  *c.message ? std::string("The mail was not sent: ") + c.message : std::string("The mail was not sent."));
        // The same server serves all the cases, so this also shows that none of the earlier ones
        // delivered anything late.
        EXPECT_TRUE(server->Messages().empty());
    }
    EXPECT_EQ(SysLog().find("wrong"), std::string::npos);
}

TEST_F(SmtpMail, AnAccountTypedInTheLogonWindowSendsAndIsKeptProtected) {
    // The login is refused on the first attempt, which is what brings up the account window after
    // the send window. Once the account is put right the message goes out without the send window
    // being shown again.
    StoreAccount("wrong");
    ModalWindows windows;
    windows.then<frmMailSend>([](frmMailSend& w) {
        // No address given: the field asks for one, and the person types it.
        EXPECT_EQ(w.txtTo->text(), kRecipientPlaceholder);
        w.txtTo->setText("carol@example.org");
        w.cmdSend->click();
    });
    common::DialogScript dialogs;
    // Answers the box about the sender's address that the first click on OK brings up.
    dialogs.answer(common::MsgAnswer::OK);
    windows.then<frmMailLogon>([](frmMailLogon& l) {
        // A sender that is no address keeps the window open with its message.
        l.txtFrom->setText("ann");
        l.txtPassword->setText("secret");
        l.cmdOK->click();
        // The click returns only after the box is answered, so a window that had accepted the
        // address would already be closed here.
        EXPECT_TRUE(l.isVisible());
        l.txtFrom->setText("ann@example.org");
        l.cmdOK->click();
    });
    // A recipient of blanks counts as none given, which is why the field shows its placeholder.
    EXPECT_TRUE(SendDocumentByEmail(*doc, "   ", ""));
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].text, "Please enter your e-mail address.");
    const auto messages = server->Messages();
    // Exactly one message: the refused attempt left nothing behind, and the repeated one was not
    // delivered twice.
    ASSERT_EQ(messages.size(), 1u) << server->log();
    EXPECT_NE(messages[0].find("X-Envelope: ann@example.org -> carol@example.org\r\n"), std::string::npos);
    // Reading the account gives back the plain password, while the check below it looks at the
    // stored text and finds it protected.
    EXPECT_EQ(ReadSmtpAccount().password, "secret");
    EXPECT_TRUE(common::IsProtectedSetting(common::ReadIniValue("SMTP", "Password")));
    EXPECT_EQ(SysLog().find("secret"), std::string::npos);
}

TEST_F(SmtpMail, AnAccountThatCannotBeKeptStillSendsThisMessage) {
    // The configuration folder cannot be made, so neither can the key that protects the password.
    const QString blocker = mailRoot.path() + "/not-a-folder";
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Set after the fixture has written its own settings and before the account is typed in, so
    // only the keeping of the account fails.
    qputenv("XDG_CONFIG_HOME", blocker.toUtf8());
    ModalWindows windows;
    // No account is stored, so the login window is queued first and the send window second, the
    // reverse of a refused login.
    windows.then<frmMailLogon>([&](frmMailLogon& l) {
        l.txtServer->setText("127.0.0.1");
        l.txtPort->setText(QString::number(server->port()));
        l.txtUser->setText("ann");
        l.txtPassword->setText("secret");
        l.txtFrom->setText("ann@example.org");
        l.cmdOK->click();
    });
    windows.then<frmMailSend>([](frmMailSend& w) { w.cmdSend->click(); });
    EXPECT_TRUE(SendDocumentByEmail(*doc, "bob@example.org", ""));
    EXPECT_EQ(server->Messages().size(), 1u);
    // A password that cannot be protected is not written in plain form instead. The typed account
    // serves this message and the stored setting stays empty.
    EXPECT_TRUE(common::ReadIniValue("SMTP", "Password").empty());
}

TEST_F(SmtpMail, HeaderValuesCannotAddHeadersOrRecipients) {
    // The account and the message are built by hand and given straight to SmtpSend, so no window
    // has a chance to alter the values first.
    SmtpAccount a;
    a.server = "127.0.0.1";
    a.port = server->port();
    a.user = "ann";
    a.password = "secret";
    a.from = "ann@example.org";
    MailMessage m;
    m.from = a.from;
    m.to = "bob@example.org";
    m.subject = "Survey\r\nBcc: eve@example.org";
    m.note = "Hello";
    m.attachment = file;
    EXPECT_EQ(SmtpSend(a, m, 5000).code, kMailSuccess);
    // The value closes the address bracket and goes on with a second RCPT command. It is refused
    // as an unknown recipient, not shortened to bob's address.
    m.to = "bob@example.org>\r\nRCPT TO:<eve@example.org";
    EXPECT_EQ(SmtpSend(a, m, 5000).code, kMailUnknownRecipient);
    const auto messages = server->Messages();
    // One message from two calls: the refused recipient kept the whole second mail from going out.
    ASSERT_EQ(messages.size(), 1u);
    const Received got = Parse(messages[0]);
    EXPECT_NE(got.head.find("X-Envelope: ann@example.org -> bob@example.org\r\n"), std::string::npos);
    EXPECT_NE(got.head.find("\r\nSubject: SurveyBcc: eve@example.org\r\n"), std::string::npos);
    EXPECT_EQ(got.head.find("\r\nBcc:"), std::string::npos);
}

TEST(MapiErrorName, UnlistedCodesAreAGeneralError) {
    // The unnamed codes lie on every side of the named ones: -1 and 0 below the first, 7 in a gap
    // between 3 and 26, and 27 just past 26.
    const std::pair<int, const char*> cases[] = {{1, "MAPI USER ABORT"}, {3, "LOGIN FAILURE"},
                                                 {26, "NOT SUPPORTED"},  {0, "GENERAL ERROR"},
                                                 {7, "GENERAL ERROR"},   {27, "GENERAL ERROR"},
                                                 {-1, "GENERAL ERROR"}};
    for (const auto& [code, name] : cases)
        EXPECT_EQ(MapiErrorName(code), name) << code;
}

TEST_F(SmtpMail, EmailReturnClosesWhenTheServerTookTheCopyAndOtherwiseSaysHowToSendIt) {
    StoreAccount("secret");
    // The blanks around the address must be gone wherever it is shown or used, as the status line
    // and the instructions below check.
    doc->ReturnEmailAddress = " dan@example.org ";
    {
        ModalWindows windows;
        // Queued before the dialog is shown, because the dialog starts sending by itself and no
        // button in it is pressed here.
        windows.then<frmMailSend>([](frmMailSend& w) { w.cmdSend->click(); });
        frmReturn dialog(*doc);
        dialog.show();
        // Waiting this way keeps events running, which the dialog needs to get on with its work; a
        // plain sleep would stop it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.windowTitle() == "YOU CAN CLOSE THIS WINDOW NOW."; }, 10000));
        const auto messages = server->Messages();
        ASSERT_EQ(messages.size(), 1u);
        const Received got = Parse(messages[0]);
        EXPECT_EQ(got.attachmentName, dialog.SenderFileName());
        // The mail carries the copy kept under UploadCopies with the sender file name, not
        // Survey.kwf itself, so what was received can be compared with a file that stays.
        EXPECT_EQ(got.attachment, common::GetFileData(folder.str() + "/UploadCopies/Survey/" + dialog.SenderFileName()));
        EXPECT_EQ(shell.status.toStdString(),
                  "Sent by mail to dan@example.org under the name " + dialog.SenderFileName() + ".");
        // The title changes first and the dialog closes by itself a little later, so the two are
        // waited for one after the other.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 5000));
    }
    ModalWindows windows;
    // The second round cancels the send window, so the dialog has to fall back on telling the
    // person how to send the copy by hand.
    windows.then<frmMailSend>([](frmMailSend& w) { w.cmdCancel->click(); });
    frmReturn dialog(*doc);
    dialog.show();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return dialog.FeedbackText().find("5) SEND the email") != std::string::npos; }, 10000));
    EXPECT_NE(dialog.windowTitle(), "YOU CAN CLOSE THIS WINDOW NOW.");
    EXPECT_NE(dialog.FeedbackText().find("2) In the TO field, enter: dan@example.org\r\n"), std::string::npos);
    // Still the one message of the first round.
    EXPECT_EQ(server->Messages().size(), 1u);
    EXPECT_EQ(shell.status.toStdString(), "Not sent by mail to dan@example.org: the copy to send by hand is " +
                                              folder.str() + "/UploadCopies/Survey/" + dialog.SenderFileName() +
                                              " (its path is on the clipboard).");
    // The steps to send it by hand stay shown until the person closes them.
    QTest::qWait(50);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(SmtpMail, AnEncryptedLineIsUsedOnlyWithAServerWhoseCertificateChecksOut) {
    testsupport::TempFolder keys;
    const QString cert = QString::fromStdString(keys.str() + "/cert.pem"), key = QString::fromStdString(keys.str() + "/key.pem");
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert, "-days", "2",
                              "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
    // waitForFinished also gives false when openssl could not be started, so a machine without it
    // fails here and not later in a server.
    ASSERT_TRUE(openssl.waitForFinished(30000) && openssl.exitCode() == 0) << openssl.readAllStandardError().toStdString();
    testsupport::TempFolder sslBox, startTlsBox;
    // One server speaks TLS from the first byte, the other starts in plain text and switches on
    // STARTTLS. Each has its own mailbox, so their counts do not mix.
    testservers::SmtpServer implicit(sslBox.path() + "/Maildir", "ssl", cert, key);
    testservers::SmtpServer upgraded(startTlsBox.path() + "/Maildir", "starttls", cert, key);
    ASSERT_TRUE(implicit.started()) << implicit.log();
    ASSERT_TRUE(upgraded.started()) << upgraded.log();

    MailMessage m;
    m.from = "ann@example.org";
    m.to = "bob@example.org";
    m.subject = "Sending Survey.kwf";
    m.note = "Hello";
    m.attachment = file;
    struct Case {
        const char* what;
        // A reference, because several cases share one running server.
        testservers::SmtpServer& server;
        const char* security;
        bool trusted;
        bool sent;
    };
    const Case cases[] = {
        {"ssl, trusted", implicit, "ssl", true, true},
        {"starttls, trusted", upgraded, "starttls", true, true},
        // The system's authorities do not know the test's certificate: nothing goes out.
        {"ssl, unknown certificate", implicit, "ssl", false, false},
        {"starttls, unknown certificate", upgraded, "starttls", false, false},
        // A plain account takes the STARTTLS the server offers: it never logs in in the clear (this server
        // takes no login before STARTTLS), and with a certificate that does not check out it sends nothing.
        {"none against starttls", upgraded, "none", true, true},
        {"none against starttls, unknown certificate", upgraded, "none", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SmtpAccount a;
        a.server = "127.0.0.1";
        a.port = c.server.port();
        a.security = c.security;
        a.user = "ann";
        a.password = "secret";
        a.from = m.from;
        // With the test's own certificate as authority the check succeeds; an empty name leaves
        // only the system's authorities, which cannot vouch for it.
        SetMailCertificateAuthority(c.trusted ? cert.toStdString() : std::string());
        // The servers keep the mails of earlier cases, so each case compares with the count before
        // it: one more if it was sent, the same if not.
        const std::size_t before = c.server.Messages().size();
        const SmtpOutcome outcome = SmtpSend(a, m, 5000);
        EXPECT_EQ(outcome.code == kMailSuccess, c.sent) << outcome.detail;
        // The detail is text a person or a log may see, so the password must not be in it, however
        // the attempt ended.
        EXPECT_EQ(outcome.detail.find("secret"), std::string::npos);
        const auto messages = c.server.Messages();
        ASSERT_EQ(messages.size(), before + (c.sent ? 1 : 0));
        if (c.sent)
            EXPECT_EQ(Parse(messages.back()).attachment, common::GetFileData(file));
    }
    // The authority is set for the whole process and not for one account, so it is cleared for the
    // tests that follow.
    SetMailCertificateAuthority({});
}

TEST(MailDate, CarriesTheDayNameAndTheOffsetAndItsDateStandsWhereTheProcessorReadsIt) {
    struct Case {
        QDateTime when;
        const char* header;
        const char* stored; // the name the processor gives a return from ann@example.org
    };
    // The stored name takes the date and time as written in the header and does not convert them
    // by the offset. The second case is sent at 08:04:09 with -0530 and is stored as 080409,
    // though it is 13:34:09 in UTC; in the third, UTC would still be in the old year. The padding
    // of 05, 08, 04 and 09 must hold in both forms.
    const Case cases[] = {
        {QDateTime(QDate(2026, 12, 16), QTime(21, 14, 18), QTimeZone(0)), "Wed, 16 Dec 2026 21:14:18 +0000",
         "20261216ann211418.kwf"},
        {QDateTime(QDate(2026, 3, 5), QTime(8, 4, 9), QTimeZone(-(5 * 3600 + 30 * 60))),
         "Thu, 05 Mar 2026 08:04:09 -0530", "20260305ann080409.kwf"},
        {QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0), QTimeZone(3600)), "Fri, 01 Jan 2027 00:00:00 +0100",
         "20270101ann000000.kwf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MailDate(c.when), c.header);
        // The processor's own function reads the header the reader writes, so a change to the form
        // on either side fails here.
        EXPECT_EQ(common::SavedMailName(MailDate(c.when), "ann"), c.stored) << c.header;
    }
}

// A return by e-mail as the processor meets it: sent through a real SMTP server, fetched from a real
// POP3 mailbox, and stored under the date and time the reader sent it at.
TEST_F(SmtpMail, AReturnFetchedFromTheMailboxIsStoredUnderTheTimeItWasSent) {
    StoreAccount("secret");
    ModalWindows windows;
    windows.then<frmMailSend>([](frmMailSend& w) { w.cmdSend->click(); });
    // Taken just before and just after sending, the two times enclose the moment written into the
    // mail, which the test cannot know exactly.
    const QDateTime before = QDateTime::currentDateTime();
    ASSERT_TRUE(SendDocumentByEmail(*doc, "forms@example.org", ""));
    const QDateTime after = QDateTime::currentDateTime();
    const auto messages = server->Messages();
    ASSERT_EQ(messages.size(), 1u) << server->log();

    testsupport::TempFolder popRoot;
    testservers::Pop3Server pop(popRoot.path());
    ASSERT_TRUE(pop.started()) << "the POP3 server could not be started";
    // The message goes into the mailbox as the SMTP server received it, so the processor reads the
    // headers the reader really wrote.
    pop.Deliver("1.eml", messages[0]);
    testdocs::WorkingFolder wf;
    processor::Processor run(wf.path);
    processor::RunSettings settings;
    // Server with port, user and password in one line, divided by commas; the blanks around the
    // user are there to be dropped.
    settings.address = "127.0.0.1:" + std::to_string(pop.port()) + ", ann@example.org , secret";
    settings.shownAddress = "127.0.0.1";
    settings.kind = "An Email Server";
    settings.interval = "0";
    ASSERT_TRUE(run.ProcessReturnedVeruz(settings));
    // A message that has been fetched and stored is also taken off the server.
    EXPECT_EQ(pop.Messages(), 0);

    std::vector<std::string> stored = testdocs::Files(wf.processed());
    // Both folders are looked at because only the stored name matters here, not whether the
    // processor accepts the form.
    for (const std::string& name : testdocs::Files(wf.rejected()))
        stored.push_back(name);
    ASSERT_EQ(stored.size(), 1u);
    std::vector<std::string> sentAt;
    // Lists the name for each second from before to after. The start is cut to a whole second, or
    // one could be missed: from 05.9 to 06.1 the steps would be 05.9 and 06.9, and 06 would be
    // left out, while 05.0 and 06.0 cover both.
    for (QDateTime t = before.addMSecs(-before.time().msec()); t <= after; t = t.addSecs(1))
        sentAt.push_back(t.toString("yyyyMMdd").toStdString() + "ann" + t.toString("HHmmss").toStdString() + ".kwf");
    EXPECT_NE(std::find(sentAt.begin(), sentAt.end(), stored[0]), sentAt.end()) << stored[0];
}
