// Uploads against a receiver on 127.0.0.1 written with Python's standard library: what it receives,
// the exact log lines, and the failures that must never read "File Sent".
#include "helpers/sendwright/Upload.h"
#include "helpers/sendwright/frmSendwright.h"

#include "tests/support/Servers.h"
#include "tests/support/TempFolder.h"

#include "common/dialogs/Dialogs.h"

#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace helpers;

namespace {

// GET /<page> serves the page of that name; POST stores the body in "received" and answers 200, or 500
// when the form's action is /broken; GET /slow never answers within the test's time-out.
const char* const kReceiver = R"(
import http.server, os, sys, time
root = sys.argv[2]
pages = {
  'form': '<html><head><title>Upload</title></head><body><form method="post" enctype="multipart/form-data" action="/receive">'
          '<input type="hidden" name="token" value="abc123">'
          '<input type="text" name="who" value="Ann">'
          '<input type="text" name="empty">'
          '<input type=file name="upfile">'
          '<input type="hidden" name="after" value="x">'
          '<input type="submit" name="send" value="Upload"></form></body></html>',
  'broken': '<html><body><form method="post" action="/broken"><input type="file" name="f"><input type="submit" value="Go"></form></body></html>',
  'nofile': '<html><body><form action="/receive"><input type="text" name="a"><input type="submit"></form></body></html>',
}
class H(http.server.BaseHTTPRequestHandler):
  def log_message(self, *a): pass
  def do_GET(self):
    if self.path == '/slow':
      time.sleep(5)
    page = pages.get(self.path.strip('/'))
    if page is None:
      self.send_response(404); self.end_headers(); return
    body = page.encode()
    self.send_response(200); self.send_header('Content-Type', 'text/html'); self.send_header('Content-Length', str(len(body))); self.end_headers(); self.wfile.write(body)
  def do_POST(self):
    data = self.rfile.read(int(self.headers['Content-Length']))
    open(os.path.join(root, 'received'), 'wb').write(self.headers['Content-Type'].encode() + b'\n' + data)
    code = 500 if self.path == '/broken' else 200
    self.send_response(code); self.send_header('Content-Length', '6'); self.end_headers(); self.wfile.write(b'Thanks')
http.server.ThreadingHTTPServer(('127.0.0.1', int(sys.argv[1])), H).serve_forever()
)";

// The fixture starts a Python receiver for each test and shares one temporary folder with it. The
// folder is declared first because the log and the file build their paths from it, and because
// members are destroyed in reverse order, so it outlives the process that writes into it. Send
// runs a whole upload from a command line; afterwards Entries tells what was logged and Received
// what arrived.
struct Upload : ::testing::Test {
    testsupport::TempFolder folder;
    // Picked before the receiver starts, since the script takes the port as an argument and Url
    // builds the addresses from the same number.
    int port = testservers::FreePort();
    QProcess receiver;
    common::DialogScript dialogs;
    UploadLog log{folder.str() + "/UploadLog.log"};
    std::string file = folder.str() + "/resume.kwf";
    // The length is given because the text holds a zero byte: without it the string would end
    // after "KWF". The count is 3 letters, 3 bytes from \x00 to \xff, 5 for " body" and 2 for the
    // line end, 13 in all.
    const std::string bytes = std::string("KWF\x00\x01\xff body\r\n", 13);

    void SetUp() override {
        QFile script(folder.file("receiver.py"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(kReceiver);
        script.close();
        receiver.start("/usr/bin/python3",
                       {folder.file("receiver.py"), QString::number(port), folder.path()});
        // A started process does not listen yet, so the port is waited for as well; otherwise the
        // first request could be refused and look like a failure of the upload. When this fails,
        // googletest skips the test's body but still runs TearDown.
        ASSERT_TRUE(receiver.waitForStarted(testsupport::kGuardMs) && testservers::WaitForWebServer(port))
            << "the receiver did not start";
        QFile f(QString::fromStdString(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    // One test also calls this halfway through to take the server away, so it has to bear a second
    // call when the process has already ended.
    void TearDown() override {
        receiver.kill();
        // The wait lets the process be gone, and its port closed, before the caller goes on; it is
        // bounded at 5 seconds.
        receiver.waitForFinished(5000);
    }
    std::string Url(const char* page) const {
        return "http://127.0.0.1:" + std::to_string(port) + "/" + page;
    }
    // The log's texts without their dates.
    std::vector<std::string> Entries() {
        QFile f(QString::fromStdString(log.Path()));
        std::vector<std::string> out;
        if (!f.open(QIODevice::ReadOnly))
            return out;
        const QString text = QString::fromUtf8(f.readAll());
        // The last line ends in "\r\n" too, so a plain split would give one empty entry at the
        // end.
        for (const QString& line : text.split("\r\n", Qt::SkipEmptyParts)) {
            const qsizetype at = line.indexOf(" -- ");
            // For "1/2/2030 3:04:05 PM -- File Sent" the first " -- " is found and its four
            // characters are skipped, which leaves "File Sent". A line without the separator is
            // marked instead of dropped, so that a comparison with the expected entries fails and
            // shows it.
            out.push_back(at < 0 ? "(no date) " + line.toStdString() : line.mid(at + 4).toStdString());
        }
        return out;
    }
    // The time-out only guards a send that the server answers; a short one is for the page that never does.
    bool Send(const std::string& commandLine, long timeoutMs = testsupport::kGuardMs) {
        const UploadRequest request = CheckRequest(commandLine, log);
        // A refused request never gets a window, so false here means that nothing was tried.
        if (!request.refusal.empty())
            return false;
        frmSendwright window(request, log, timeoutMs);
        // exec runs the event loop until the window closes, so the outcome is read only after
        // that.
        window.exec();
        return window.Sent();
    }
    std::string Received() {
        QFile f(folder.file("received"));
        // The receiver stores the Content-Type on a first line and the raw body after it. An empty
        // string means that no POST was stored.
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }
};

TEST(UploadLogLines, AreStampedWithTheDateAndTheTimeToTheSecond) {
    testsupport::TempFolder folder;
    struct Case {
        QLocale locale;
        const char* line;
    };
    const Case cases[] = {
        {QLocale::c(), R"(^\d{1,2}/\d{1,2}/\d{4} \d{1,2}:\d\d:\d\d (AM|PM) -- File Sent\r\n$)"},
        {QLocale(QLocale::German, QLocale::Germany), R"(^\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d -- File Sent\r\n$)"},
    };
    // Holds the default locale as it was, to be put back after each case.
    const QLocale before;
    for (const Case& c : cases) {
        UploadLog log(folder.str() + "/UploadLog.log");
        // Both cases use the same path, and the patterns are anchored at both ends, so a line left
        // from the first case would make the second one fail.
        log.Reset();
        QLocale::setDefault(c.locale);
        log.Write("File Sent");
        // Put back directly after the one write, before any assertion can leave the test, so that
        // a failure here does not change the locale for later tests.
        QLocale::setDefault(before);
        QFile f(QString::fromStdString(log.Path()));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(f.readAll());
        EXPECT_TRUE(QRegularExpression(c.line).match(text).hasMatch()) << text.toStdString();
    }
}

TEST_F(Upload, TheFileGoesUnderItsInputsNameWithTheFormsOtherInputs) {
    // This line is missing from the entries expected below, which shows that a new request starts
    // the log afresh.
    log.Write("from an earlier run");
    ASSERT_TRUE(Send(Url("form") + "|" + file));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Verifying parameters", "File Sent"}));
    const std::string got = Received();
    // rfind with position 0 only tries the start of the text, so this asks whether the stored
    // Content-Type begins with multipart/form-data.
    EXPECT_EQ(got.rfind("multipart/form-data", 0), 0u) << got;
    // The part is compared together with the line end after it, so the zero byte, the 0xff and the
    // file's own "\r\n" must all arrive unchanged, with nothing added.
    EXPECT_NE(
        got.find(
            "name=\"upfile\"; filename=\"resume.kwf\"\r\nContent-Type: application/octet-stream\r\n\r\n" +
            bytes + "\r\n"),
        std::string::npos);
    // These cover a hidden input, a filled text input, an input that stands after the file input,
    // and the submit button, which is sent under its own name and value.
    for (const char* part : {"name=\"token\"\r\n\r\nabc123\r\n", "name=\"who\"\r\n\r\nAnn\r\n",
                             "name=\"after\"\r\n\r\nx\r\n", "name=\"send\"\r\n\r\nUpload\r\n"})
        EXPECT_NE(got.find(part), std::string::npos) << part;
    EXPECT_EQ(got.find("name=\"empty\""), std::string::npos) << "an empty text input sends nothing";
}

namespace {

// The texts a label showed on the screen, each time it was drawn.
class DrawnTexts : public QObject {
public:
    explicit DrawnTexts(QLabel* label) : label_(label) { label->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        // A label can be painted many times with one text, so a text is only added when it differs
        // from the last one. A text that was set but never painted does not appear at all.
        if (event->type() == QEvent::Paint && (texts.isEmpty() || texts.back() != label_->text()))
            texts << label_->text();
        // False passes the event on, so the label still draws itself.
        return false;
    }
    QStringList texts;

private:
    QLabel* label_;
};

} // namespace

// While it waits on the server the window says what it sends where, and once the file is up it says so
// before it goes.
TEST_F(Upload, TheWindowSaysItIsSendingAndThatItSent) {
    const UploadRequest request = CheckRequest(Url("form") + "|" + file, log);
    ASSERT_EQ(request.refusal, "");
    frmSendwright window(request, log, testsupport::kGuardMs);
    // Installed before exec shows the window, so the first drawing is caught as well.
    DrawnTexts drawn(window.lblStatus);
    window.exec();
    EXPECT_TRUE(window.Sent());
    EXPECT_EQ(drawn.texts, (QStringList{"Sending resume.kwf to 127.0.0.1 ...", "resume.kwf was sent to 127.0.0.1."}));
}

// The three cases fail at different steps: "broken" serves its form but answers the POST with 500,
// "missing" has no page at all, and "nofile" has a form without a file input.
TEST_F(Upload, FailuresAreLoggedAsAbortedNeverAsSent) {
    struct Case {
        std::string page;
        std::string entry; // the start of the second log line
        long timeoutMs;
    } cases[] = {
        {"broken", "Aborted: the server answered with HTTP status 500", testsupport::kGuardMs},
        {"missing", "Aborted: the server answered with HTTP status 404", testsupport::kGuardMs},
        {"nofile", "Aborted: the page has no file input", testsupport::kGuardMs},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Send(Url(c.page.c_str()) + "|" + file, c.timeoutMs)) << c.page;
        const auto entries = Entries();
        ASSERT_EQ(entries.size(), 2u) << c.page;
        EXPECT_EQ(entries[0], "Verifying parameters");
        // Only the start is compared, so the rest of the line may differ.
        EXPECT_EQ(entries[1].rfind(c.entry, 0), 0u) << c.page << ": " << entries[1];
    }
}

// A server that does not answer in time, or refuses the connection, is said in the box over the
// window, which stays until it is closed; nothing is sent and the log holds no outcome.
TEST_F(Upload, AServerOutOfReachIsSaidInTheBoxAndTheWindowStays) {
    // The order matters: the first case needs the receiver alive to hold back its answer, and the
    // second one ends it for good.
    const std::function<void(Upload&)> makes[] = {
        [](Upload&) {}, // the "slow" page answers too late
        [](Upload& t) { t.TearDown(); }, // nobody listens on the port any more
    };
    for (const auto& make : makes) {
        make(*this);
        const UploadRequest request = CheckRequest(Url("slow") + "|" + file, log);
        ASSERT_EQ(request.refusal, "");
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        // The time-out of 1000 ms lies well below the 5 seconds that /slow sleeps. With one above
        // that the receiver would answer 404, which is a different failure with a log entry of its
        // own.
        frmSendwright window(request, log, 1000);
        // Shown instead of run with exec, so that the test keeps control and can look at the
        // window while it is still open.
        window.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !script.asked().empty(); }, testsupport::kGuardMs));
        const common::DialogRequest& box = script.asked()[0];
        EXPECT_EQ(box.title, "Data Transfer Problem");
        EXPECT_EQ(box.text, "Internet Connection Failed");
        EXPECT_EQ(box.icon, common::MsgIcon::Critical);
        EXPECT_EQ(box.owner, &window);
        // Gives a window that wrongly closes after its box the time to do so before it is looked
        // at.
        QTest::qWait(200);
        EXPECT_TRUE(window.isVisible()) << "the window went with the box";
        EXPECT_EQ(window.result(), 0);
        EXPECT_FALSE(window.Sent());
        EXPECT_EQ(Entries(), std::vector<std::string>{"Verifying parameters"});
        EXPECT_EQ(Received(), "");
        EXPECT_EQ(window.lblStatus->text(), "resume.kwf was not sent: 127.0.0.1 cannot be reached.");
        window.reject();
    }
}

TEST_F(Upload, CommandLines) {
    struct Case {
        std::string line;
        std::string entry;
    } cases[] = {
        {"", "Nothing has been requested. Aborting"},
        {"http://x/", "Nothing has been requested. Aborting"},
        {"http://x/|", "Parameters are incomplete. Aborting"},
        {"|" + file, "Parameters are incomplete. Aborting"},
        {"\"http://x/|" + file + "\"", "The file " + file + "\" is missing. Aborting"},
    };
    for (const Case& c : cases) {
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        EXPECT_FALSE(CheckRequest(c.line, log).refusal.empty()) << c.line;
        EXPECT_EQ(Entries(), (std::vector<std::string>{"Verifying parameters", c.entry})) << c.line;
        // One refusal asks exactly once; the script is made anew for each case, so the count
        // starts at zero.
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].title, "Aborting");
    }
    // Three fields: the first two are used.
    const UploadRequest three = ParseCommandLine("http://x/|" + file + "|extra");
    EXPECT_EQ(three.refusal, "");
    EXPECT_EQ(three.file, file);
}

TEST(UploadForm, HiddenInputsAreNotTabbedThroughAndFileMatchesAnywhereInTheTag) {
    UploadForm form;
    std::string error;
    ASSERT_TRUE(FindUploadForm("<form action='up'><INPUT type=hidden name=h value=1><input name=a>"
                               "<input name='profile' type=text><input type=file name=real>"
                               "<input type=submit name=s value=Send></form>",
                               "http://host/dir/page.html", form, error))
        << error;
    // The text input wins over the real file input behind it, because the letters "file" occur in
    // its name "profile".
    EXPECT_EQ(form.fileInput, "profile");
    // The hidden input does not count, so "a" is the first tab and "profile" the second.
    EXPECT_EQ(form.tabsToFile, 2);
    // Counted on from the file input: "real" is one tab further and the submit is the second.
    EXPECT_EQ(form.tabsToSubmit, 2);
    // The relative action replaces the last part of the page's address, so page.html gives way to
    // up.
    EXPECT_EQ(form.action, "http://host/dir/up");
    EXPECT_FALSE(FindUploadForm("<form><input type=file name=f></form>", "http://h/", form, error));
    EXPECT_EQ(error, "the page has no submit after its file input");
}

} // namespace
