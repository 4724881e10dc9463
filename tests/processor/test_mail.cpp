// Mail messages taken apart, and a processing run over a real POP3 mailbox.
#include "FormDocuments.h"
#include "tests/support/Servers.h"

#include "processor/Processor.h"
#include "processor/RunDisplay.h"

#include "common/MailMessage.h"

#include "common/Dialogs.h"

#include <QByteArray>
#include <gtest/gtest.h>

using namespace processor;
using common::MailMessage;
using common::SavedMailName;

namespace {

std::string Message(const std::string& from, const std::string& date,
                    const std::vector<std::pair<std::string, std::string>>& attachments) {
    return testservers::MessageWithAttachments(from, date, attachments);
}

std::string Doc(const std::string& guid) {
    testdocs::DocumentPlan s;
    s.guid = guid;
    s.pages = {testdocs::PageText(testdocs::TextBox(1, "Answer", "Main", guid))};
    return testdocs::Document(s);
}

struct Captions : RunDisplay {
    std::vector<std::string> seen;
    void SetCaption(const std::string& c) override { seen.push_back(c); }
    void SetBar(int) override {}
    void Reporter(int) override {}
    void ShowTableRow(const std::string&, int) override {}
    bool Saw(const std::string& text) const {
        return std::find(seen.begin(), seen.end(), text) != seen.end();
    }
};

} // namespace

TEST(MailMessage, AttachmentsDateAndName) {
    const std::string data("bin\r\n\x00\xff", 7);
    MailMessage m;
    m.Load(Message("Ann Lee <ann.lee@example.org>", "Tue, 15 Dec 2026 04:05:09 +0000",
                   {{"a.KWF", data}, {"b.txt", "t"}}));
    EXPECT_EQ(m.AttachmentCount(), 2);
    EXPECT_EQ(m.AttachmentName(1), "a.KWF");
    EXPECT_EQ(m.AttachmentData(1), data);
    EXPECT_EQ(m.AttachmentName(2), "b.txt");
    EXPECT_EQ(m.NamePart(), "ann_lee");
    EXPECT_EQ(SavedMailName(m.Date(), m.NamePart()), "20261215ann_lee040509.kwf");

    MailMessage plain;
    plain.Load("From: x@y\r\nDate: Tue, 15 Dec 2026 04:05:09 +0000\r\n\r\nno parts\r\n");
    EXPECT_EQ(plain.AttachmentCount(), 0);
    // A name part that tries to climb out of the folder stays a plain file name.
    EXPECT_EQ(SavedMailName("garbage", "../../etc"), "etc000000.kwf");
}

struct Mail : ::testing::Test {
    testsupport::TempFolder root;
    testservers::Pop3Server server{root.path()};
    testdocs::WorkingFolder wf;
    common::DialogScript dialogs;
    Captions captions;

    void SetUp() override { ASSERT_TRUE(server.started()) << "the POP3 server could not be started"; }
    bool Run(const std::string& password = "secret") {
        Processor processor(wf.path);
        processor.display = &captions;
        RunSettings r;
        r.address = "127.0.0.1:" + std::to_string(server.port()) + ", ann@example.org , " + password;
        r.shownAddress = "127.0.0.1";
        r.kind = "An Email Server";
        r.interval = "0";
        return processor.ProcessReturnedVeruz(r);
    }
};

TEST_F(Mail, RunSavesTheFirstFormOfEveryMessageAndDeletesTheMessages) {
    const std::string date = "Tue, 15 Dec 2026 04:05:09 +0000";
    server.Deliver("1.eml",
                   Message("ann@example.org", date, {{"first.kwf", Doc("G1")}, {"second.kwf", Doc("G2")}}));
    server.Deliver("2.eml",
                   Message("ann@example.org", date, {{"x.kwf", Doc("G3")}})); // same second and sender
    server.Deliver("3.eml", Message("bob@example.org", date, {{"readme.txt", "no form"}}));
    ASSERT_TRUE(Run());
    EXPECT_EQ(server.Messages(), 0) << "every read message is deleted";
    EXPECT_EQ(testdocs::Files(wf.processed()),
              (std::vector<std::string>{"20261215ann040509.kwf", "20261215ann040509_1.kwf"}));
    EXPECT_TRUE(
        captions.Saw("There are 2 KWF attachments, but only the first one will be taken. This system is made "
                     "for individual returns, not bulk returns\r\n"));
    EXPECT_TRUE(captions.Saw("Attachment found and saved\r\n"));
    EXPECT_TRUE(captions.Saw("Disconnecting....\r\n"));
    const std::string log = testdocs::Read(wf.path + "pop3.log");
    EXPECT_NE(log.find("DELE"), std::string::npos);
    EXPECT_EQ(log.find("secret"), std::string::npos) << "no password in the protocol log";
}

TEST_F(Mail, RefusedLogonKeepsTheMailbox) {
    server.Deliver("1.eml",
                   Message("ann@example.org", "Tue, 15 Dec 2026 04:05:09 +0000", {{"a.kwf", Doc("G1")}}));
    ASSERT_TRUE(Run("wrong"));
    EXPECT_EQ(server.Messages(), 1);
    EXPECT_TRUE(testdocs::Files(wf.inbox()).empty());
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(Mail, AMessageWhoseDocumentCannotBeSavedStaysInTheMailbox) {
    server.Deliver("1.eml",
                   Message("ann@example.org", "Tue, 15 Dec 2026 04:05:09 +0000", {{"a.kwf", Doc("G1")}}));
    QDir(QString::fromStdString(wf.inbox())).removeRecursively();
    testdocs::Write(wf.path + "LocalInbox", "a file where the inbox should be");
    ASSERT_TRUE(Run());
    EXPECT_EQ(server.Messages(), 1);
}
