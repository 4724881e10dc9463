// The web commands against a real web server on 127.0.0.1: the address filled in from the fields, the
// post page line by line, the form post as the server receives it, encrypted values, and the waits
// that end with an empty text or "-1".
#include "tests/support/HttpReceiver.h"

#include "reader/elements/AXTextBox.h"
#include "reader/return/Sending.h"
#include "reader/return/WebPost.h"

#include "tests/reader/document/FormFixture.h"

#include "common/crypto/Crypto.h"
#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"

#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>
#include <functional>
#include <tuple>

using namespace reader;

namespace {

std::string ReadAll(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

// The value of one field of a form-encoded body, decoded.
std::string FormValue(const std::string& body, const std::string& name) {
    for (const QString& pair : QString::fromLatin1(body).split('&')) {
        if (pair.section('=', 0, 0) == QString::fromStdString(name)) {
            QByteArray v = pair.section('=', 1).toLatin1();
            v.replace('+', ' ');
            return QByteArray::fromPercentEncoding(v).toStdString();
        }
    }
    return "<absent>";
}

class WebShell : public fixture::RecordingShell {
public:
    std::string session = "unset", calDate;
    std::vector<bool> busy;
    // Each try of a post reads its address through here first.
    int addressesRead = 0;
    std::function<void(int)> onAddress;
    std::string substituteVariables(const std::string& text, bool urlMode) override {
        ++addressesRead;
        if (onAddress)
            onAddress(addressesRead);
        return fixture::RecordingShell::substituteVariables(text, urlMode);
    }
    void animateBusyIcon(bool on) override { busy.push_back(on); }
    void setSessionValue(const std::string& v) override { session = v; }
    std::string systemVariable(const std::string& name) override {
        return name == "SysVarSession" ? session : name == "SysVarCalDate" ? calDate : std::string();
    }
};

std::string CheckedBox(int n, const std::string& field) {
    std::string block = fixture::CheckBox(n, field, "", 200);
    const std::string from = "<Value>0</Value>";
    block.replace(block.find(from), from.size(), "<Value>-1</Value>");
    return block;
}

std::string RepeatingBox(int n, const std::string& field, int top) {
    std::string block = fixture::TextBox(n, field, "L", 30, 300, top, 9, "row value");
    const std::string from = "<IsRepeatingField>0</IsRepeatingField>";
    block.replace(block.find(from), from.size(), "<IsRepeatingField>-1</IsRepeatingField>");
    return block;
}

// Two pages: page 1 (shown) with City, Note, an empty Remark and a repeating field; page 2 with a
// ticked check box and Zip.
struct WebForm : fixture::ReaderTest {
    WebShell web;
    std::unique_ptr<ActiveDocument> doc;
    testsupport::TempFolder serverRoot;
    std::unique_ptr<testservers::HttpReceiver> http;
    const QDateTime when{QDate(2026, 12, 15), QTime(10, 30, 5)};

    void SetUp() override {
        fixture::ReaderTest::SetUp();
        const std::string page1 = fixture::PageText(fixture::TextBox(1, "City", "L", 30, 40, 40, 1, "Paris") +
                                                    fixture::TextBox(2, "Note", "L", 30, 40, 80, 2, "x & y") +
                                                    fixture::TextBox(3, "Remark", "L", 30, 40, 120, 3) +
                                                    RepeatingBox(4, "Item", 160));
        const std::string page2 = fixture::PageText(CheckedBox(1, "Agree") +
                                                    fixture::TextBox(1, "Zip", "L", 10, 40, 40, 1, "75001"));
        doc = std::make_unique<ActiveDocument>(web, surface);
        ASSERT_TRUE(doc->DocumentSetUp(fixture::CompileForm({page1, page2})));
        http = std::make_unique<testservers::HttpReceiver>(serverRoot.path());
        ASSERT_TRUE(http->started()) << http->log();
    }
    AXTextBox* Field(const QString& name) {
        for (AXTextBox* box : surface.findChildren<AXTextBox*>())
            if (box->FieldName() == name)
                return box;
        return nullptr;
    }
    bool Received(int n) const { return QFile::exists(serverRoot.path() + "/request-" + QString::number(n) + ".bin"); }
};

} // namespace

TEST_F(WebForm, FieldsComeFromEveryPageTheShownOneAsTyped) {
    ASSERT_NE(Field("City"), nullptr);
    Field("City")->SetText("New York");
    std::vector<std::pair<std::string, std::string>> got;
    for (const DocumentField& f : CollectDocumentFields(*doc, false, ShownPage::Written))
        got.emplace_back(f.name.toStdString(), f.value.toStdString());
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"City", "New York"}, {"Note", "x & y"}, {"Remark", ""}, {"Agree", "-1"}, {"Zip", "75001"}};
    EXPECT_EQ(got, expected);
    ASSERT_EQ(CollectDocumentFields(*doc, true, ShownPage::Written).size(), 1u);
    EXPECT_EQ(CollectDocumentFields(*doc, true, ShownPage::Written)[0].name, "Item");
}

// The wizards write a repeating flag as 1; a stored page may carry "True": neither field is posted.
TEST_F(WebForm, ARepeatingFlagOfOneOrTrueCountsAsRepeating) {
    auto flagged = [](int n, const std::string& field, int top, const std::string& flag) {
        std::string block = fixture::TextBox(n, field, "L", 30, 300, top, 9, "row value");
        const std::string from = "<IsRepeatingField>0</IsRepeatingField>";
        block.replace(block.find(from), from.size(), "<IsRepeatingField>" + flag + "</IsRepeatingField>");
        return block;
    };
    const std::string page1 = fixture::PageText(fixture::TextBox(1, "City", "L", 30, 40, 40, 1, "Paris") +
                                                flagged(2, "Item", 160, "1"));
    const std::string page2 = fixture::PageText(flagged(1, "Line", 40, "True") +
                                                fixture::TextBox(2, "Zip", "L", 10, 40, 80, 2, "75001"));
    doc = std::make_unique<ActiveDocument>(web, surface);
    ASSERT_TRUE(doc->DocumentSetUp(fixture::CompileForm({page1, page2})));
    auto names = [&](bool repeating) {
        std::vector<std::string> out;
        for (const DocumentField& f : CollectDocumentFields(*doc, repeating, ShownPage::Written))
            out.push_back(f.name.toStdString());
        return out;
    };
    EXPECT_EQ(names(false), (std::vector<std::string>{"City", "Zip"}));
    EXPECT_EQ(names(true), (std::vector<std::string>{"Item", "Line"}));
}

TEST_F(WebForm, AddressGetsEncodedValuesInTheirOwnCase) {
    web.calDate = "12/24/2026";
    const std::pair<std::string, std::string> cases[] = {
        {"http://Host/Look?c=[City]&n=[Note]", "http://Host/Look?c=Paris&n=x+%26+y"},
        {"http://h/?z=[Zip]&a=[Agree]&r=[Remark]", "http://h/?z=75001&a=%2D1&r="},
        // Names match exactly; anything else is left for the interpreter's own replacement.
        {"http://h/?c=[city]&u=[Unknown]", "http://h/?c=[city]&u=[Unknown]"},
        {"http://h/?e=[]&c=[City][]", "http://h/?e=&c=Paris"},
        // System tokens in any case, their values encoded as well.
        {"http://h/?d=[SYSDATE]&t=[SysTime]&m=[sysmacaddress]&k=[SysVarCalDate]",
         "http://h/?d=20261215&t=10%3A30%3A05&m=00%2D1A%2D2B%2D3C%2D4D%2D5E&k=12%2F24%2F2026"},
    };
    for (const auto& [address, expected] : cases)
        EXPECT_EQ(FillWebAddress(*doc, address, when), expected) << address;
}

TEST_F(WebForm, FetchSendsTheFilledAddressAndKeepsThePageText) {
    http->SetReply("<html><head><title>Result</title></head><body><p>Rate: 7</p></body></html>");
    const std::string text = GetWebData(*doc, http->url("/look?c=[City]&n=[Note]"));
    EXPECT_EQ(http->Request(1), "/look?c=Paris&n=x+%26+y");
    EXPECT_EQ(text, "Result\r\nRate: 7");
    EXPECT_EQ(web.session, text);
    // The busy icon turned while the page loaded and is idle again.
    ASSERT_GE(web.busy.size(), 2u);
    EXPECT_TRUE(web.busy.front());
    EXPECT_FALSE(web.busy.back());
}

TEST_F(WebForm, FetchWaitsForTheFinalText) {
    // An answer ends the wait at once, so its wait is only a guard; a page that never answers takes its
    // whole wait, which is kept short: its text is empty however long it waits.
    const WebWaits answered{100, testsupport::kGuardMs}, never{100, 1500};
    const std::tuple<std::string, std::string, WebWaits> cases[] = {
        // A waiting page that shows its answer a moment later.
        {"<title>Please Wait</title><body><script>setTimeout(function(){document.title='';"
         "document.body.innerText='Done 42';},400)</script></body>",
         "Done 42", answered},
        // The words in lower case are an answer.
        {"<body>please wait</body>", "please wait", answered},
        // A page that never gets past waiting gives up empty.
        {"<title>Please Wait</title><body></body>", "", never},
        // So does a page without any text.
        {"<body></body>", "", never},
    };
    for (const auto& [reply, expected, waits] : cases) {
        http->SetReply(reply);
        EXPECT_EQ(GetWebData(*doc, http->url("/wait"), waits), expected) << reply;
        EXPECT_EQ(web.session, expected);
    }
}

TEST_F(WebForm, FetchRefusesWhatIsNoWebAddressAndEndsOnARefusedConnection) {
    common::DialogScript dialogs;
    dialogs.answer(common::MsgAnswer::OK);
    EXPECT_EQ(GetWebData(*doc, "file:///etc/passwd?[City]"), "");
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].title, "GetWebData function");
    EXPECT_TRUE(dialogs.asked()[0].text.contains("file:///etc/passwd?Paris"));
    EXPECT_NE(ReadAll(common::WorkingFolder() + "SysLog.log").find("Error in the GetWebData function: "),
              std::string::npos);

    // Nobody listens: the load fails and the command ends empty, not after the final-text wait, which is
    // made far longer than a refused load takes on any machine.
    const int finalTextMs = 3 * testsupport::kGuardMs;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(GetWebData(*doc, "http://127.0.0.1:" + std::to_string(testservers::FreePort()) + "/",
                         WebWaits{100, finalTextMs}),
              "");
    EXPECT_LT(clock.elapsed(), testsupport::kGuardMs);
}

TEST(PostPageText, LinesInOrderWithValuesEscaped) {
    const QDateTime when(QDate(2026, 12, 15), QTime(9, 5, 7));
    const std::vector<DocumentField> fields = {{"City", "Paris"}, {"Quote", "a\"<b&c>"}, {"", "unnamed"}, {"Empty", ""}};
    EXPECT_EQ(PostPage("http://h/p?a=1&b=\"2\"", "00-1A-2B-3C-4D-5E", fields, std::nullopt, when),
              "<head>\r\n"
              "<title>Please Wait</title>\r\n"
              "</head>\r\n"
              "<body>\r\n"
              "<form method=post action=\"http://h/p?a=1&amp;b=&quot;2&quot;\" name=\"myform\">\r\n"
              "<input  type=hidden name=\"sw_ID_of_Returner\" value=\"00-1A-2B-3C-4D-5E\">\r\n"
              "<input  type=hidden name=\"sw_Date_of_Return\" value=\"20261215\">\r\n"
              "<input  type=hidden name=\"sw_Time_of_Return\" value=\"09:05:07\">\r\n"
              "<input  type=hidden name=\"City\" value=\"Paris\">\r\n"
              "<input  type=hidden name=\"Quote\" value=\"a&quot;&lt;b&amp;c&gt;\">\r\n"
              "<input  type=hidden name=\"Empty\" value=\"\">\r\n"
              "</form>\r\n"
              "<SCRIPT language=JavaScript>\r\n"
              "window.onLoad = document.myform.submit();\r\n"
              "</script>\r\n"
              "</body>\r\n"
              "\r\n");
    // No fields: the three hidden values still go.
    const std::string bare = PostPage("http://h/", "ID", {}, std::nullopt, when);
    EXPECT_NE(bare.find("name=\"sw_Time_of_Return\" value=\"09:05:07\">\r\n</form>"), std::string::npos);
}

TEST_F(WebForm, PostReachesTheServerByteForByte) {
    http->SetReply("<html><body>Thank you, 00-1A</body></html>");
    const std::string answer = GetValueFromHTTPPost(*doc, http->url("/receive"), false, "00-1A-2B-3C-4D-5E", {}, when);
    EXPECT_EQ(answer, "Thank you, 00-1A");
    EXPECT_EQ(http->Request(1), "sw_ID_of_Returner=00-1A-2B-3C-4D-5E&sw_Date_of_Return=20261215"
                                "&sw_Time_of_Return=10%3A30%3A05&City=Paris&Note=x+%26+y&Remark=&Agree=-1&Zip=75001");
    EXPECT_FALSE(Received(2));
    // The post page stays until the next post.
    EXPECT_EQ(ReadAll(common::WorkingFolder() + "Post.htm"),
              PostPage(http->url("/receive"), "00-1A-2B-3C-4D-5E",
                       CollectDocumentFields(*doc, false, ShownPage::Written), std::nullopt, when));
    const std::string log = ReadAll(common::WorkingFolder() + "SysLog.log");
    EXPECT_LT(log.find("Begin GetValueFromHTTPPost"), log.find("File Made"));
    EXPECT_LT(log.find("File Made"), log.find("Begin PostHTMLForm"));
}

TEST_F(WebForm, QuotesAndAngleBracketsArriveUnchanged) {
    const std::string path = common::WorkingFolder() + "Post.htm";
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(
        PostPage(http->url("/receive"), "ID",
                 {{"Quote", "a\"<b"}, {"Sign", common::FromAnsi("caf\xE9 & <tea>")}}, std::nullopt, when)));
    f.close();
    http->SetReply("<body>ok</body>");
    EXPECT_EQ(LoadPostPage(*doc, 0), "ok");
    EXPECT_EQ(FormValue(http->Request(1), "Quote"), "a\"<b");
    EXPECT_EQ(FormValue(http->Request(1), "Sign"), "caf\xE9 & <tea>");
}

TEST_F(WebForm, EncryptedPostSendsValuesTheServerCanOpen) {
    const std::string key = "K3y!Imp0rt#9";
    ASSERT_TRUE(common::WriteIniValue("Keys", "ImportKey", key));
    http->SetReply("<body>stored</body>");
    EXPECT_EQ(GetValueFromHTTPPost(*doc, http->url("/receive"), true, "00-1A-2B-3C-4D-5E", {}, when), "stored");
    const std::string body = http->Request(1);
    // Names and the hidden values stay readable; a value is sealed, an empty one stays empty.
    EXPECT_EQ(FormValue(body, "sw_ID_of_Returner"), "00-1A-2B-3C-4D-5E");
    EXPECT_EQ(FormValue(body, "sw_Time_of_Return"), "10:30:05");
    EXPECT_EQ(FormValue(body, "Remark"), "");
    const std::string sealed = FormValue(body, "Note");
    EXPECT_EQ(sealed.rfind("VZ1:", 0), 0u) << sealed;
    EXPECT_EQ(common::DecryptString(sealed, key), "x & y");
    EXPECT_EQ(common::DecryptString(FormValue(body, "Agree"), key), "-1");
    EXPECT_EQ(common::DecryptString(sealed, "wrong key 12"), "");
}

TEST_F(WebForm, EncryptedPostWithoutItsKeySendsNothing) {
    EXPECT_EQ(GetValueFromHTTPPost(*doc, http->url("/receive"), true, "ID", WebWaits{10, 500}, when), "-1");
    EXPECT_FALSE(Received(1));
    EXPECT_NE(ReadAll(common::WorkingFolder() + "SysLog.log")
                  .find("Error in the HTTPPost command: The setting ImportKey in section [Keys] of config.ini is missing."),
              std::string::npos);
}

TEST_F(WebForm, SevenEmptyAnswersGiveMinusOne) {
    http->SetReply("");
    EXPECT_EQ(GetValueFromHTTPPost(*doc, http->url("/receive"), false, "ID", WebWaits{10, 1500}, when), "-1");
    EXPECT_EQ(web.addressesRead, 7);
    EXPECT_FALSE(Received(8));
}

TEST_F(WebForm, AnAnswerOnTheLastTryIsKept) {
    // Nobody listens on the post's port until the seventh try: the first six fail at once, so the wait
    // of a try is only a guard for the one that is answered.
    const int port = testservers::FreePort();
    const std::string action = "http://127.0.0.1:" + std::to_string(port) + "/receive";
    testsupport::TempFolder lateRoot;
    std::unique_ptr<testservers::HttpReceiver> late;
    web.onAddress = [&](int tries) {
        if (tries != 7)
            return;
        late = std::make_unique<testservers::HttpReceiver>(lateRoot.path(), port);
        ASSERT_TRUE(late->started()) << late->log();
        late->SetReply("<body>late answer</body>");
    };
    EXPECT_EQ(GetValueFromHTTPPost(*doc, action, false, "ID", WebWaits{10, testsupport::kGuardMs}, when),
              "late answer");
    EXPECT_EQ(web.addressesRead, 7);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(FormValue(late->Request(1), "sw_ID_of_Returner"), "ID");
}

TEST_F(WebForm, CommandsStoreTheirResultAsTheSessionValue) {
    http->SetReply("<body>from the web</body>");
    EXPECT_TRUE(RunWebCommand(*doc, "GetFromWeb", http->url("/q?z=[Zip]")));
    EXPECT_EQ(web.session, "from the web");
    EXPECT_EQ(http->Request(1), "/q?z=75001");
    http->SetReply("<body>posted</body>");
    web.session.clear();
    EXPECT_TRUE(RunWebCommand(*doc, "GetValueFromHTTPPost", http->url("/receive")));
    EXPECT_EQ(web.session, "posted");
    EXPECT_EQ(FormValue(http->Request(2), "sw_ID_of_Returner"), web.mac);
    EXPECT_FALSE(RunWebCommand(*doc, "HTTPPost", http->url("/receive")));
}

// A local file that no document may reach, with a text that would show if one did.
struct SecretFile {
    testsupport::TempFolder folder;
    std::string path = folder.str() + "/secret.txt";
    SecretFile() {
        QFile f(QString::fromStdString(path));
        f.open(QIODevice::WriteOnly);
        f.write("top secret");
    }
};

TEST_F(WebForm, ADocumentsAddressesReachTheWebOnly) {
    const SecretFile secret;
    const WebWaits quick{10, 1500};
    for (const std::string& address : {secret.path, "file://" + secret.path, std::string("ftp://127.0.0.1/secret.txt")}) {
        SCOPED_TRACE(address);
        common::DialogScript dialogs;
        dialogs.answer(common::MsgAnswer::OK);
        EXPECT_EQ(PostHTMLForm(*doc, address, 1, quick), "");
        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_EQ(dialogs.asked()[0].title, "PostHTMLForm function");
    }
    // A post whose action is no web address is not made at all.
    EXPECT_EQ(GetValueFromHTTPPost(*doc, "file://" + secret.path, false, "ID", quick, when), "-1");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(common::WorkingFolder() + "Post.htm")));
    EXPECT_NE(ReadAll(common::WorkingFolder() + "SysLog.log").find("Error in the HTTPPost command: Only web addresses"),
              std::string::npos);
}

TEST_F(WebForm, TheLocalPageReadsNoOtherFileNorAWebAnswerAndGoesToNoLocalFile) {
    const SecretFile secret;
    http->SetReply("<body>the server's answer</body>");
    auto writePostPage = [](const std::string& text) {
        QFile f(QString::fromStdString(common::WorkingFolder() + "Post.htm"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(text));
    };
    writePostPage("<body><p id=out></p><script>\n"
                  "function get(u) { try { var x = new XMLHttpRequest(); x.open('GET', u, false); x.send();"
                  " return x.responseText; } catch (e) { return 'refused'; } }\n"
                  "document.getElementById('out').textContent = 'file: ' + get('file://" + secret.path +
                  "') + ', web: ' + get('" + http->url("/answer") + "');\n</script></body>");
    EXPECT_EQ(LoadPostPage(*doc, 0, WebWaits{10, 5000}), "file: refused, web: refused");
    // A form that would go to a local file stays where it is.
    writePostPage("<head><title>Please Wait</title></head><body><form method=get action=\"file://" + secret.path +
                  "\" name=\"myform\"></form><script>document.myform.submit();</script></body>");
    EXPECT_EQ(LoadPostPage(*doc, 0, WebWaits{10, 1500}).find("top secret"), std::string::npos);
}
