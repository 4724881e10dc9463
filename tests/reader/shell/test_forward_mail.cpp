// File > Forward as an E-mail Attachment on the real main window: the open document, saved first when
// it has changes, reaches a real SMTP server on 127.0.0.1; every box and window the path can open is
// answered, so none waits for a person.
#include "tests/reader/shell/ShellFixture.h"

#include "reader/return/SmtpMail.h"
#include "reader/return/frmMailLogon.h"
#include "reader/return/frmMailSend.h"
#include "reader/return/modMail.h"

#include "tests/processor/UserConfig.h"
#include "tests/reader/return/ModalWindows.h"
#include "tests/support/Servers.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

namespace {

using common::MsgAnswer;
using modaltest::ModalWindows;

// The attachment of a received message, decoded.
std::string Attachment(const std::string& message) {
    // Gives an empty string when no attachment name is found, so a message without an attachment
    // shows up as a failed check in the caller instead of a bad substring.
    const auto name = message.find("filename=\"");
    if (name == std::string::npos)
        return {};
    // The search starts at the name, so it finds the blank line that closes the headers holding
    // it; the 4 steps over that CR LF CR LF to the first encoded character.
    const auto body = message.find("\r\n\r\n", name) + 4;
    const auto end = message.find("\r\n--", body);
    // The Base64 text may be wrapped: fromBase64 skips characters outside its alphabet, line
    // breaks among them.
    return QByteArray::fromBase64(QByteArray::fromStdString(message.substr(body, end - body))).toStdString();
}

// Gives each test its own SMTP server and an open form. No account is stored here, so a test can
// also run without one.
class ForwardMailTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        server = std::make_unique<testservers::SmtpServer>(mailRoot.path() + "/Maildir");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // server that did not start.
        ASSERT_TRUE(server->started()) << server->log();
        path = Form();
        StartWith(path);
        window->tmrPage->stop();
        ASSERT_TRUE(window->SurfaceLoaded());
        reader::SetMailTimeoutMs(5000);
    }
    // Needs the running server, because the account takes the port from it.
    void StoreAccount() {
        reader::SmtpAccount a;
        a.server = "127.0.0.1";
        a.port = server->port();
        a.user = "ann";
        a.password = "secret";
        a.from = "ann@example.org";
        ASSERT_TRUE(reader::SaveSmtpAccount(a));
    }

    testconfig::UserConfig config; // the key that protects the stored password stays in the test's folder
    testsupport::TempFolder mailRoot;
    // Declared after mailRoot, so it is destroyed first, while the folder holding its Maildir
    // still exists.
    std::unique_ptr<testservers::SmtpServer> server;
    std::string path;
};

// Follows one typed value all the way: into the field, into the saved file, through the server as
// an attachment, and back out of the reopened file.
TEST_F(ForwardMailTest, AChangedDocumentIsSavedAndTheServerGetsTheSavedFile) {
    common::WriteIniValue("GENERAL", "EmailClient", "MAPI");
    StoreAccount();
    Type(1, "Oslo");
    ASSERT_TRUE(window->Document()->IsDirty());

    common::DialogScript dialogs; // the opened file takes the changes without a question
    {
        // The handler is queued before the menu item is triggered, since it is what fills in and
        // closes the send window.
        ModalWindows windows;
        windows.then<reader::frmMailSend>([](reader::frmMailSend& w) {
            // No address comes with the menu: the person types it in the send window.
            EXPECT_EQ(w.txtTo->text(), reader::kRecipientPlaceholder);
            EXPECT_EQ(w.txtSubject->text(), "Sending Intake.kwf");
            EXPECT_EQ(w.lblAttachment->text(), "Intake.kwf");
            w.txtTo->setText("bob@example.org");
            w.cmdSend->click();
        });
        window->mnuEmail->trigger();
    }
    // No answer was scripted, so an empty list shows that the save asked nothing.
    EXPECT_EQ(dialogs.asked().size(), 0u);
    EXPECT_FALSE(window->Document()->IsDirty());

    const auto messages = server->Messages();
    ASSERT_EQ(messages.size(), 1u) << server->log();
    // The sender is the stored account's From, the recipient the address typed in the send window.
    EXPECT_NE(messages[0].find("X-Envelope: ann@example.org -> bob@example.org\r\n"), std::string::npos);
    const std::string sent = Attachment(messages[0]);
    EXPECT_FALSE(sent.empty());
    // Compares with the file as it is on disk after the send; had the message been built before
    // the save, it would lack the typed value and differ.
    EXPECT_EQ(sent, shelltest::ReadAll(path));

    // What went is the document with the typed value in it.
    window.reset();
    // The first window is gone by now, so the value can only come from the file.
    StartWith(path);
    window->tmrPage->stop();
    EXPECT_EQ(Text(1).Text(), "Oslo");
}

// Runs each row on the same window and server. The form is never edited, so it must stay
// unchanged, and the server's list must still be empty after every row.
TEST_F(ForwardMailTest, EachWayThatSendsNothingEndsWithItsOwnBoxOrNone) {
    struct Case {
        const char* what;
        const char* method;
        bool account;
        std::function<void(ModalWindows&)> windows; // empty: no window may show
        const char* title;                          // "" for no box
        const char* text;
    };
    const Case cases[] = {
        {"no method chosen", "", true, {}, "Please select an email method.",
         "Click on the Options Menu Item. Then click on ''Email Method'' and make your selection"},
        {"a method in another letter case is none", "mapi", true, {}, "", ""},
        {"send window cancelled", "MAPI", true,
         [](ModalWindows& w) { w.then<reader::frmMailSend>([](reader::frmMailSend& s) { s.cmdCancel->click(); }); },
         "", ""},
        {"no account and the logon cancelled", "MAPI", false,
         [](ModalWindows& w) { w.then<reader::frmMailLogon>([](reader::frmMailLogon& l) { l.cmdCancel->click(); }); },
         "Cannot Send E-Mail", "Error logging into messaging software. (MAPI USER ABORT)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        common::WriteIniValue("GENERAL", "EmailClient", c.method);
        // Blanks the account a former row stored. Without this the last row would find one and
        // never reach the logon window.
        for (const char* key : {"Server", "Port", "User", "Password", "From"})
            common::WriteIniValue("SMTP", key, "");
        if (c.account)
            StoreAccount();
        common::DialogScript dialogs;
        // An answer is queued only for a row that expects a box; the pending count below then
        // shows that the box really came and used it.
        if (*c.title)
            dialogs.answer(MsgAnswer::OK);
        {
            ModalWindows windows;
            if (c.windows)
                c.windows(windows);
            window->cmdFile_Email->click(); // the tool button does what the menu item does
        }
        EXPECT_EQ(dialogs.pending(), 0u);
        if (*c.title) {
            ASSERT_EQ(dialogs.asked().size(), 1u);
            EXPECT_EQ(dialogs.asked()[0].title, c.title);
            EXPECT_EQ(dialogs.asked()[0].text, c.text);
        } else {
            EXPECT_TRUE(dialogs.asked().empty());
        }
        EXPECT_TRUE(server->Messages().empty());
        EXPECT_FALSE(window->Document()->IsDirty());
    }
}

// Both rounds cancel the send window, so what is tested is the order before it: the question, the
// check if accepted, and the save.
TEST_F(ForwardMailTest, AResumeIsOfferedItsCheckBeforeItIsSavedAndSent) {
    const QString kQuestion = "Are you ready to submit your resume?";
    struct Case {
        MsgAnswer answer;
        std::vector<QString> titles; // every box, in order
    };
    // No gives the question alone; Yes adds the box with the check's result.
    const Case cases[] = {
        {MsgAnswer::No, {kQuestion}},
        {MsgAnswer::Yes, {kQuestion, "Results"}},
    };
    // SetUp has already opened the default form; its window goes before the resume is opened in a
    // new one.
    window.reset();
    path = Form({fixture::PageText(fixture::TextBox(1, "Price", "L", 30, 40, 40, 1) +
                                   fixture::PushButton({.n = 1, .caption = "Check", .formula = "ValidateFields:Tallywright"}))},
                "Resume.kwf");
    StartWith(path);
    window->tmrPage->stop();
    common::WriteIniValue("GENERAL", "EmailClient", "MAPI");
    // Sets up the check that the form's button names, with Price as its field. Typing 2 there in
    // each round gives it a value, so Yes ends in the all-clear.
    common::WriteProfileString(dataFolder + "config.ini", "Tallywright_Validate", "Person-Price", "Your price");
    StoreAccount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.titles.size());
        // The round before saved the document, so typing again is what makes it dirty for this
        // one.
        Type(1, "2");
        ASSERT_TRUE(window->Document()->IsDirty());
        common::DialogScript dialogs;
        dialogs.answer(c.answer);
        if (c.answer == MsgAnswer::Yes)
            dialogs.answer(MsgAnswer::OK); // the all-clear of the check
        {
            ModalWindows windows;
            windows.then<reader::frmMailSend>([](reader::frmMailSend& w) { w.cmdCancel->click(); });
            window->mnuEmail->trigger();
        }
        std::vector<QString> titles;
        for (const auto& box : dialogs.asked())
            titles.push_back(box.title);
        // Comparing whole lists checks the order of the boxes as well as their number.
        EXPECT_EQ(titles, c.titles);
        EXPECT_FALSE(window->Document()->IsDirty()) << "saved whatever the answer";
    }
    EXPECT_TRUE(server->Messages().empty());
}

} // namespace
