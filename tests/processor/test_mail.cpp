// Mail messages taken apart, and a processing run over a real POP3 mailbox.
#include "FormDocuments.h"
#include "tests/support/Servers.h"

#include "processor/Processor.h"
#include "processor/RunDisplay.h"

#include "common/mail/MailMessage.h"

#include "common/dialogs/Dialogs.h"

#include <QByteArray>
#include <QProcess>
#include <QTemporaryFile>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace processor;
using common::MailMessage;
using common::SavedMailName;

namespace {

std::string Message(const std::string& from, const std::string& date,
                    const std::vector<std::pair<std::string, std::string>>& attachments) {
    return testservers::MessageWithAttachments(from, date, attachments);
}

// The guid is also the answer text, so documents made with different guids differ in content as
// well as in identity.
std::string Doc(const std::string& guid) {
    testdocs::DocumentPlan s;
    s.guid = guid;
    s.pages = {testdocs::PageText(testdocs::TextBox(1, "Answer", "Main", guid))};
    return testdocs::Document(s);
}

// Stands in for the run's window: it keeps each caption in order and ignores the other reports.
// Saw compares whole captions, so an expected text must include its closing "\r\n".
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
    // The length is given because of the zero byte inside; the attachment must come back with all
    // 7 bytes, line end included.
    const std::string data("bin\r\n\x00\xff", 7);
    MailMessage m;
    m.Load(Message("Ann Lee <ann.lee@example.org>", "Tue, 15 Dec 2026 04:05:09 +0000",
                   {{"a.KWF", data}, {"b.txt", "t"}}));
    // Attachments are numbered from 1, not 0.
    EXPECT_EQ(m.AttachmentCount(), 2);
    EXPECT_EQ(m.AttachmentName(1), "a.KWF");
    EXPECT_EQ(m.AttachmentData(1), data);
    EXPECT_EQ(m.AttachmentName(2), "b.txt");
    EXPECT_EQ(m.NamePart(), "ann_lee");
    // The name is date, sender part and time: "20261215" + "ann_lee" + "040509" + ".kwf". With a
    // date that cannot be read, as in the last check of this test, the date part is empty and the
    // time is "000000".
    EXPECT_EQ(SavedMailName(m.Date(), m.NamePart()), "20261215ann_lee040509.kwf");

    MailMessage plain;
    plain.Load("From: x@y\r\nDate: Tue, 15 Dec 2026 04:05:09 +0000\r\n\r\nno parts\r\n");
    EXPECT_EQ(plain.AttachmentCount(), 0);
    // A name part that tries to climb out of the folder stays a plain file name.
    EXPECT_EQ(SavedMailName("garbage", "../../etc"), "etc000000.kwf");
}

// The server keeps its mailbox under `root`, so that folder is declared first. Each call of Run
// makes a new Processor, so two runs share only the mailbox, the working folder and the recorded
// captions and dialogs.
struct Mail : ::testing::Test {
    testsupport::TempFolder root;
    testservers::Pop3Server server{root.path()};
    testdocs::WorkingFolder wf;
    common::DialogScript dialogs;
    Captions captions;

    void SetUp() override { ASSERT_TRUE(server.started()) << "the POP3 server could not be started"; }
    bool Run(const std::string& password = "secret") {
        Processor processor(wf.path);
        // The processor holds only a pointer; the captions belong to the fixture and so outlive
        // the local processor.
        processor.display = &captions;
        RunSettings r;
        // Host and port, user and password are parted by commas, with uneven blanks around the
        // user that the run has to cope with.
        r.address = "127.0.0.1:" + std::to_string(server.port()) + ", ann@example.org , " + password;
        r.shownAddress = "127.0.0.1";
        r.kind = "An Email Server";
        r.interval = "0";
        // True does not mean that mail was fetched: a refused logon gives true as well, so the
        // tests look at the mailbox and the folders instead.
        return processor.ProcessReturnedVeruz(r);
    }
};

TEST_F(Mail, RunSavesTheFirstFormOfEveryMessageAndDeletesTheMessages) {
    const std::string date = "Tue, 15 Dec 2026 04:05:09 +0000";
    // Two forms in one message: only the first is saved, and the second goes when the message is
    // deleted.
    server.Deliver("1.eml",
                   Message("ann@example.org", date, {{"first.kwf", Doc("G1")}, {"second.kwf", Doc("G2")}}));
    server.Deliver("2.eml",
                   Message("ann@example.org", date, {{"x.kwf", Doc("G3")}})); // same second and sender
    // A message without any form is deleted too, and adds nothing to the processed folder.
    server.Deliver("3.eml", Message("bob@example.org", date, {{"readme.txt", "no form"}}));
    ASSERT_TRUE(Run());
    EXPECT_EQ(server.Messages(), 0) << "every read message is deleted";
    // Messages 1 and 2 both lead to 20261215ann040509.kwf, so the later one gets "_1" instead of
    // replacing the first.
    EXPECT_EQ(testdocs::Files(wf.processed()),
              (std::vector<std::string>{"20261215ann040509.kwf", "20261215ann040509_1.kwf"}));
    EXPECT_TRUE(
        captions.Saw("There are 2 KWF attachments, but only the first one will be taken. This system is made "
                     "for individual returns, not bulk returns\r\n"));
    EXPECT_TRUE(captions.Saw("Attachment found and saved\r\n"));
    EXPECT_TRUE(captions.Saw("Disconnecting....\r\n"));
    // Finding DELE shows that the log does record the session, without which the missing password
    // would prove nothing.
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
    // Unlike a refused FTP logon, this one asks the user nothing.
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(Mail, AMessageWhoseDocumentCannotBeSavedStaysInTheMailbox) {
    server.Deliver("1.eml",
                   Message("ann@example.org", "Tue, 15 Dec 2026 04:05:09 +0000", {{"a.kwf", Doc("G1")}}));
    // With a plain file in place of the inbox folder, no document can be created under that path.
    // This fails even for a privileged user, whom read-only permissions would not stop.
    QDir(QString::fromStdString(wf.inbox())).removeRecursively();
    testdocs::Write(wf.path + "LocalInbox", "a file where the inbox should be");
    ASSERT_TRUE(Run());
    // The message is the only copy of the document, so it may be deleted only after the save has
    // worked.
    EXPECT_EQ(server.Messages(), 1);
}

namespace {

// A POP3 server of its own whose first message never ends: "LIST 1" gives the size it is told, and
// "RETR 1" streams lines until the client goes. The second message holds a form document. Deletions
// take effect at QUIT, as on any server; every command is logged.
class EndlessMailbox {
public:
    EndlessMailbox(const std::string& listedSize, const std::string& second, const QString& log)
        : port_(testservers::FreePort()) {
        // LIST answers for message 1 with the size given to the constructor, whatever RETR then
        // sends. Once RETR 1 is streaming, the session reads no further command, so a client that
        // gives up must open a new connection to go on. Each command is logged before it is
        // answered, so the log already holds a command when its reply arrives.
        static const char* const script = R"(
import sys, socketserver, threading
port, listed, second, log = int(sys.argv[1]), sys.argv[2], open(sys.argv[3], 'rb').read(), sys.argv[4]
kept = {1: None, 2: second}
lock = threading.Lock()
class Session(socketserver.StreamRequestHandler):
    def say(self, text):
        self.wfile.write(text.encode() + b'\r\n')
    def handle(self):
        deleted = set()
        self.say('+OK ready')
        for raw in self.rfile:
            line = raw.decode(errors='replace').strip()
            with lock, open(log, 'a') as f:
                f.write(line + '\n')
            words = line.split()
            verb = words[0].upper() if words else ''
            n = int(words[1]) if len(words) > 1 and words[1].isdigit() else 0
            size = lambda m: listed if m == 1 else str(len(kept[m]))
            if verb == 'CAPA':
                self.wfile.write(b'+OK\r\nUSER\r\nUIDL\r\n.\r\n')
            elif verb in ('USER', 'PASS', 'NOOP'):
                self.say('+OK')
            elif verb == 'LIST' and n:
                self.say('+OK %d %s' % (n, size(n)))
            elif verb == 'LIST':
                self.wfile.write(('+OK\r\n' + ''.join('%d %s\r\n' % (m, size(m)) for m in sorted(kept)) + '.\r\n').encode())
            elif verb == 'UIDL' and n:
                self.say('+OK %d id%d' % (n, n))
            elif verb == 'DELE':
                deleted.add(n)
                self.say('+OK')
            elif verb == 'RETR' and n == 2:
                self.wfile.write(b'+OK\r\n' + kept[2].replace(b'\r\n.', b'\r\n..') + b'\r\n.\r\n')
            elif verb == 'RETR':
                self.say('+OK')
                try:
                    while True:
                        self.wfile.write((b'x' * 1000 + b'\r\n') * 64)
                except OSError:
                    return
            elif verb == 'QUIT':
                with lock:
                    for m in deleted:
                        kept.pop(m, None)
                self.say('+OK')
                return
            else:
                self.say('-ERR')
class Server(socketserver.ThreadingTCPServer):
    allow_reuse_address = True
    daemon_threads = True
server = Server(('127.0.0.1', port), Session)
print('ready', flush=True)
server.serve_forever()
)";
        // The temporary file has a name only once it is opened, and the flush is needed because
        // another process reads it. It stays open as a member, since it is removed when the object
        // goes.
        secondFile_.open();
        secondFile_.write(second.data(), static_cast<qint64>(second.size()));
        secondFile_.flush();
        process_.setProcessChannelMode(QProcess::MergedChannels);
        // After -c and the script, the arguments start at sys.argv[1], so their order here must
        // match the order in which the script unpacks them.
        process_.start("/usr/bin/python3", {"-c", script, QString::number(port_),
                                            QString::fromStdString(listedSize), secondFile_.fileName(), log});
        QByteArray output;
        // The script prints "ready" only after its socket is listening, so a test that sees
        // started() true can connect at once.
        started_ = process_.waitForStarted(testsupport::kGuardMs) &&
                   testservers::WaitForOutput(process_, "ready", output);
    }
    ~EndlessMailbox() {
        // The script serves forever and never ends by itself, so it is killed, then waited for so
        // that no running process is left to the QProcess destructor.
        process_.kill();
        process_.waitForFinished(5000);
    }
    bool started() const { return started_; }
    int port() const { return port_; }

private:
    int port_;
    // Declared before the process, so the file is removed only after the process object is gone.
    QTemporaryFile secondFile_;
    QProcess process_;
    bool started_ = false;
};

} // namespace

// A message past the longest the fetch takes, whether its listing says so or it only runs on once it
// comes: it is skipped with a line in the log and left on the server, the run takes the message after
// it and ends, and its memory stays far below what the message would take.
TEST(EndlessMessage, IsSkippedAndTheRunEnds) {
    testdocs::UseSuiteKeys();
    // `listed` is the size the server claims, `logged` the text expected in pop3.log, and
    // `retrieved` whether the client should ask for message 1 at all. The limit is 64 * 1024 *
    // 1024 = 67108864 bytes. A listing of 100000000000 is over it, so no RETR is sent; 2000 is
    // under it, so the limit has to act during the download, after about 1047 of the server's
    // blocks of 64 * 1002 = 64128 bytes.
    struct Case {
        const char* what;
        std::string listed;
        const char* logged;
        bool retrieved;
    } cases[] = {
        {"listed at its size", "100000000000", "Message 1 is listed at 100000000000 bytes, more than 67108864; "
                                               "it is left on the server", false},
        {"listed short", "2000", "Message 1 ran past 67108864 bytes as it came in; it is left on the server", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case keeps its logs and processed files apart from those of the
        // other.
        testdocs::WorkingFolder wf;
        common::DialogScript dialogs;
        const QString commands = QString::fromStdString(wf.path + "commands.log");
        // Declared after the working folder, so the server process, which writes its command log
        // there, is stopped before the folder goes.
        EndlessMailbox box(c.listed,
                           Message("ann@example.org", "Tue, 15 Dec 2026 04:05:09 +0000", {{"a.kwf", Doc("G1")}}),
                           commands);
        ASSERT_TRUE(box.started());
        Processor processor(wf.path);
        RunSettings r;
        r.address = "127.0.0.1:" + std::to_string(box.port()) + ", ann@example.org , secret";
        r.shownAddress = "127.0.0.1";
        r.kind = "An Email Server";
        r.interval = "0";
        // Returning at all is part of the check: a client that read message 1 to its end would
        // never come back.
        ASSERT_TRUE(processor.ProcessReturnedVeruz(r));
        EXPECT_EQ(testdocs::Files(wf.processed()), std::vector<std::string>{"20261215ann040509.kwf"});
        const std::string log = testdocs::Read(wf.path + "pop3.log");
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        const std::string sent = testdocs::Read(commands.toStdString());
        EXPECT_EQ(sent.find("RETR 1") != std::string::npos, c.retrieved) << sent;
        // The skipped message must not be deleted, while the one after it is fetched, filed and
        // deleted as usual.
        EXPECT_EQ(sent.find("DELE 1"), std::string::npos) << sent;
        EXPECT_NE(sent.find("DELE 2"), std::string::npos) << sent;
        rusage self{};
        ASSERT_EQ(getrusage(RUSAGE_SELF, &self), 0);
        // On Linux ru_maxrss is in KiB, so dividing by 1024 gives MiB. It is the peak of the whole
        // test process since it started, so earlier tests count towards it and it never falls
        // between the cases.
        EXPECT_LT(self.ru_maxrss / 1024, 1024) << "MiB at the peak";
    }
}
