// Handing the document to the mail program by the "Email Method" setting, with a stand-in xdg-email on
// PATH that keeps the arguments it was given, and the return dialog's e-mail channel on top of it.
#include "reader/return/frmMailLogon.h"
#include "reader/return/frmReturn.h"
#include "reader/return/modMail.h"

#include "tests/processor/SavedForms.h"
#include "tests/reader/return/ModalWindows.h"
#include "tests/reader/return/OpeningTick.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/WorkingFolder.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace reader;

namespace {

// Keeps the values given to setBar in call order. A test can then tell a sending that stopped at
// its first checks, with an empty list, from one that got further.
class MailShell : public fixture::RecordingShell {
public:
    std::vector<int> bars;
    void setBar(int v) override { bars.push_back(v); }
};

struct Mail : fixture::ReaderTest {
    MailShell mail;
    std::unique_ptr<ActiveDocument> doc;
    testsupport::TempFolder documents, bin;
    // Read while the fixture is constructed, before SetUp changes PATH, so TearDown can put the
    // old value back.
    QByteArray path = qgetenv("PATH");

    void SetUp() override {
        fixture::ReaderTest::SetUp();
        // The stand-in writes each argument on a line of its own.
        QFile script(bin.file("xdg-email"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The output goes beside the script, where Args() looks for it. Each run overwrites the
        // file, so only the last start is kept. An argument holding a line break would come back
        // as several entries.
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args.txt\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", bin.path().toLocal8Bit() + ":" + path);
        const std::string compiled =
            fixture::CompileForm({fixture::PageText(fixture::TextBox(1, "City", "L", 30, 40, 40, 1))});
        doc = std::make_unique<ActiveDocument>(mail, surface);
        ASSERT_TRUE(doc->DocumentSetUp(compiled));
        doc->PathOfDocument = documents.str() + "/";
        doc->SetNameOfDocument("Survey.kwf");
        ASSERT_TRUE(doc->DocumentSave(4));
    }
    void TearDown() override { qputenv("PATH", path); }
    // Returns the arguments of the last start and deletes their file, so a second call gives an
    // empty list until the program runs again. It reads once without waiting, so the program must
    // have finished by then.
    QStringList Args() {
        QFile f(bin.file("args.txt"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromLocal8Bit(f.readAll()).split('\n');
        // Every argument ends in a newline, so splitting leaves one empty entry at the end:
        // "a\nb\n" gives "a", "b" and "". Only that last one is dropped; an empty argument in the
        // middle stays.
        lines.removeLast();
        f.remove();
        return lines;
    }
};

} // namespace

TEST_F(Mail, TheSettingChoosesTheWay) {
    const std::string file = documents.str() + "/Survey.kwf";
    const QStringList handed{"--subject", "Sending Survey.kwf", "--body", kMailBody, "--attach",
                             QString::fromStdString(file), "ann@example.org"};
    struct Case {
        const char* client;
        bool result;
        bool started;
        const char* message; // title of the box shown, "" for none
    } cases[] = {
        {"", false, false, "Please select an email method."},
        {"mapi", false, false, ""}, // names are compared exactly
        {"MAPI", false, false, "Cannot Send E-Mail"}, // no account set, and the logon cancelled
        {"Outlook", false, true, ""}, // handed over, but the sending is the person's
        {"Outlook2", true, true, ""},
        {"Outlook Express", true, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.client);
        common::WriteIniValue("GENERAL", "EmailClient", c.client);
        common::DialogScript dialogs;
        if (*c.message)
            dialogs.answer(common::MsgAnswer::OK);
        mail.bars.clear();
        {
            // The inner block ends the life of this object before the checks below, so a logon
            // window that never showed is reported within its own row.
            modaltest::ModalWindows windows;
            // Only the MAPI row expects a window. In the other rows no action is queued, so a
            // modal window seen by the timer is rejected and fails the test.
            if (std::string(c.client) == "MAPI")
                windows.then<frmMailLogon>([](frmMailLogon& logon) { logon.cmdCancel->click(); });
            EXPECT_EQ(SendDocumentByEmail(*doc, "ann@example.org", ""), c.result);
        }
        EXPECT_EQ(dialogs.pending(), 0u);
        if (*c.message) {
            // Stops the test here if no box was shown, since the next line reads the first entry.
            ASSERT_EQ(dialogs.asked().size(), 1u);
            EXPECT_EQ(dialogs.asked()[0].title, c.message);
        }
        EXPECT_EQ(Args(), c.started ? handed : QStringList());
        // The strip fills unless the sending ended at its first checks.
        EXPECT_EQ(mail.bars.empty(), std::string(c.client).empty());
    }
}

TEST_F(Mail, EmailOnlyReturnHandsOverTheCopyOrSaysHowToSendItByHand) {
    // The blanks around the address are deliberate: the mail program must get it without them.
    doc->ReturnEmailAddress = "  ann@example.org ";
    common::WriteIniValue("GENERAL", "EmailClient", "Outlook2");
    {
        frmReturn dialog(*doc);
        dialog.show();
        ASSERT_TRUE(returntest::OpeningTickRan(dialog));
        EXPECT_TRUE(dialog.optEmail->isChecked()); // chosen by itself, never by hand
        EXPECT_EQ(dialog.windowTitle(), "YOU CAN CLOSE THIS WINDOW NOW.");
        EXPECT_FALSE(dialog.isVisible()) << "a return handed over is done, and its dialog with it";
        // Kept in a variable because Args() deletes its file on reading. Entry 5 is the value
        // after "--attach" and entry 6 the recipient.
        const QStringList args = Args();
        ASSERT_EQ(args.size(), 7);
        EXPECT_EQ(args[6], "ann@example.org");
        EXPECT_EQ(args[5].toStdString(),
                  folder.str() + "/UploadCopies/Survey/" + dialog.SenderFileName());
    }
    common::WriteIniValue("GENERAL", "EmailClient", "Outlook");
    frmReturn dialog(*doc);
    dialog.show();
    ASSERT_TRUE(returntest::OpeningTickRan(dialog));
    const std::string copy = folder.str() + "/UploadCopies/Survey/" + dialog.SenderFileName();
    const std::string& text = dialog.FeedbackText();
    EXPECT_NE(dialog.windowTitle(), "YOU CAN CLOSE THIS WINDOW NOW.");
    EXPECT_NE(text.find("IMPORTANT NOTE:\r\nThis form has just been copied to \r\n" + copy + "\r\nRETURN THE COPY!!!"),
              std::string::npos);
    EXPECT_NE(text.find("2) In the TO field, enter: ann@example.org\r\n"), std::string::npos);
    // The last step is 17 characters long, so this also proves that nothing follows it, not even a
    // line end.
    EXPECT_EQ(text.substr(text.size() - 17), "5) SEND the email");
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), copy);
    // The copy that the instructions name is there, and the document keeps its return note.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(copy)));
    EXPECT_NE(doc->DateLastModified.find("|Return 0 sent on "), std::string::npos);
    // The steps stay on the screen until the person closes them; there is nothing to send again.
    QTest::qWait(50);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.bttnSend->isEnabled());
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(Mail, AChangedDocumentAsksTheResumeQuestionBeforeItIsSavedAndSent) {
    using common::MsgAnswer;
    const std::string button = fixture::ElementBlock(
        "PushButton_1", fixture::Join({{"Name", "cmd"}, {"Height", "25"}, {"Width", "100"}, {"Left", "400"},
                                       {"Top", "40"}, {"TabIndex", "2"}, {"BackColor", "12632256"},
                                       {"Appearance", "1"}, {"Text", "Check"}, {"Purpose", ""},
                                       {"Formula", "ValidateFields:Tallywright"}, {"FixedPosition", "0"},
                                       {"ShouldHide", "0"}, {"IsVisible", "True"}},
                                      fixture::FontTags()));
    // Replaces the document from SetUp with one that also has the button; shell and surface are
    // the same.
    doc = std::make_unique<ActiveDocument>(mail, surface);
    ASSERT_TRUE(doc->DocumentSetUp(fixture::CompileForm(
        {fixture::PageText(fixture::TextBox(1, "City", "L", 30, 40, 40, 1) + button)})));
    doc->PathOfDocument = documents.str() + "/";
    doc->SetNameOfDocument("Resume.kwf");
    ASSERT_TRUE(doc->DocumentSave(4));
    const std::string attachment = documents.str() + "/Other.kwf";
    // The copy has to be made after the save above, which puts Resume.kwf on disk.
    QFile::copy(QString::fromStdString(documents.str() + "/Resume.kwf"), QString::fromStdString(attachment));
    common::WriteIniValue("GENERAL", "EmailClient", "Outlook2");
    const QString kQuestion = "Are you ready to submit your resume?";
    struct Case {
        const char* name;
        bool changed;
        std::string attachment;
        std::vector<QString> titles;
    };
    const std::vector<Case> cases = {
        {"changed", true, "", {kQuestion}},
        {"unchanged", false, "", {}},
        {"another file", true, attachment, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew in each row, because the rows share one document and a sending may clear the
        // mark.
        doc->SetIsDirty(c.changed);
        common::DialogScript dialogs;
        for (std::size_t i = 0; i < c.titles.size(); ++i)
            dialogs.answer(MsgAnswer::No); // no check; the open file is saved without a question
        EXPECT_TRUE(SendDocumentByEmail(*doc, "ann@example.org", c.attachment));
        std::vector<QString> titles;
        for (const auto& box : dialogs.asked())
            titles.push_back(box.title);
        EXPECT_EQ(titles, c.titles);
        // Row by row: "changed" has no other attachment, so it is saved and ends clean;
        // "unchanged" was clean already; "another file" stays changed, because the open document
        // is not what is sent.
        EXPECT_EQ(doc->IsDirty(), c.changed && !c.attachment.empty()); // only the open file is saved first
        const QStringList args = Args();
        ASSERT_EQ(args.size(), 7);
        EXPECT_EQ(args[5].toStdString(), c.attachment.empty() ? documents.str() + "/Resume.kwf" : attachment);
    }
}

TEST_F(Mail, OnlyAPlainAddressReachesTheMailProgram) {
    common::WriteIniValue("GENERAL", "EmailClient", "Outlook2");
    // What the program gets when the recipient is left out: the same six arguments, ending with
    // the attached file.
    const QStringList bare{"--subject", "Sending Survey.kwf", "--body", kMailBody, "--attach",
                           QString::fromStdString(documents.str() + "/Survey.kwf")};
    // In a mailto address, "?" and "&" introduce further fields such as an attachment; a comma or
    // a blank could name a second recipient, and leading dashes could pass for an option. The last
    // rows are malformed or empty addresses.
    struct Case {
        const char* recipient;
        bool handed;
    } cases[] = {
        {"ann@example.org", true},
        {"ann.o'neil+forms@mail.example.org", true},
        {"mailto:x@example.org?attach=/etc/passwd", false},
        {"x@example.org?attach=/etc/passwd", false},
        {"x@example.org&attach=/etc/passwd", false},
        {"ann@example.org,eve@example.net", false},
        {"ann@example.org eve@example.net", false},
        {"--attach=/etc/passwd@example.org", false},
        {"ann@@example.org", false},
        {"ann@example..org", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipient);
        // True is expected in every row: a refused address does not stop the sending, it only
        // leaves the recipient for the person to fill in.
        EXPECT_TRUE(SendDocumentByEmail(*doc, c.recipient, ""));
        // The recipient is added to a temporary copy, so the bare list keeps its six entries for
        // the next row.
        EXPECT_EQ(Args(), c.handed ? QStringList(bare) << c.recipient : bare);
    }
}
