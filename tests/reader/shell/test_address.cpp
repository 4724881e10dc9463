// The address bar: what an address is, the download of form documents against a real web server on
// 127.0.0.1 (reuse, series names, refusals, time-outs, hostile names) and the log line of an address.
#include "tests/reader/shell/ShellFixture.h"
#include "tests/reader/shell/WebServer.h"

#include "reader/shell/MRUList.h"

#include <QComboBox>

namespace {

using shelltest::ShellTest;

TEST(AddressKind, WebWinsThenLocalAndNetworkPaths) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://example.org/a.kwf", "web"}, {"www.example.org", "web"},       {"c:\\forms\\page.htm", "web"},
        {"/home/ann/page.html", "web"},      {"\\\\server\\share\\a.kwf", "lan"}, {"c:\\forms\\a.kwf", "lan"},
        {"/home/ann/a.kwf", "lan"},          {"forms\\a.kwf", ""},             {"", ""},
    };
    for (auto [address, kind] : cases)
        EXPECT_EQ(reader::GetAddressKind(address), kind) << address;
}

TEST(AddressForLog, NeitherTheValuesOfAPostNorAPasswordReachTheLog) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://example.org/post.asp?Name=Ada&SSN=123", "http://example.org/post.asp"},
        {"https://ann:secret@example.org/a.kwf#top", "https://example.org/a.kwf"},
        {"/home/ann/a.kwf", "/home/ann/a.kwf"},
    };
    for (auto [address, logged] : cases)
        EXPECT_EQ(reader::AddressForLog(address), logged) << address;
}

class DownloadTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        site = folder.str() + "/site/";
        target = folder.str() + "/downloads/";
        QDir().mkpath(QString::fromStdString(site + "forms"));
    }
    std::string site, target;
};

TEST_F(DownloadTest, ACopyIsReusedOnlyWhenItsBytesEqualTheDownload) {
    shelltest::StaticServer server(QString::fromStdString(site));
    ASSERT_TRUE(server.started());
    shelltest::WriteAll(site + "forms/Intake.KWF", "first version");
    std::string error;
    const std::string first = reader::DownloadFormDocument(server.url("forms/Intake.KWF?who=ann"), target, error);
    EXPECT_EQ(first, target + "intake.kwf");
    EXPECT_EQ(shelltest::ReadAll(first), "first version");
    EXPECT_EQ(reader::DownloadFormDocument(server.url("forms/Intake.KWF"), target, error), first);

    // Same length, other bytes: a new copy, never over the old one.
    shelltest::WriteAll(site + "forms/Intake.KWF", "other version");
    EXPECT_EQ(reader::DownloadFormDocument(server.url("forms/Intake.KWF"), target, error), target + "intake_#1.kwf");
    shelltest::WriteAll(site + "forms/Intake.KWF", "third");
    EXPECT_EQ(reader::DownloadFormDocument(server.url("forms/Intake.KWF"), target, error), target + "intake_#2.kwf");
    EXPECT_EQ(shelltest::ReadAll(first), "first version");
    EXPECT_EQ(shelltest::ReadAll(target + "intake_#1.kwf"), "other version");
}

TEST_F(DownloadTest, ErrorsRefusalsAndTimeOutsWriteNothing) {
    shelltest::StaticServer server(QString::fromStdString(site));
    shelltest::SilentServer silent;
    ASSERT_TRUE(server.started() && silent.started());
    reader::SetWebTimeoutMs(800);
    const std::string refused = "http://127.0.0.1:" + std::to_string(testservers::FreePort()) + "/a.kwf";
    for (const std::string& address :
         {server.url("forms/missing.kwf"), silent.url("slow.kwf"), refused, std::string("ftp://127.0.0.1/a.kwf")}) {
        std::string error;
        EXPECT_EQ(reader::DownloadFormDocument(address, target, error), "") << address;
        EXPECT_FALSE(error.empty()) << address;
    }
    EXPECT_TRUE(QDir(QString::fromStdString(target)).isEmpty());
}

TEST_F(DownloadTest, TheLocalNameIsASafeBaseNameInTheFolder) {
    shelltest::StaticServer server(QString::fromStdString(site));
    ASSERT_TRUE(server.started());
    shelltest::WriteAll(site + "forms/a b;c.kwf", "form");
    std::string error;
    const std::string local = reader::DownloadFormDocument(server.url("forms/a%20b%3Bc.kwf"), target, error);
    EXPECT_EQ(local, target + "a_b_c.kwf") << error;
    // An encoded "../" in the address never leaves the folder.
    shelltest::WriteAll(site + "evil.kwf", "evil");
    const std::string climbed = reader::DownloadFormDocument(server.url("forms/..%2Fevil.kwf"), target, error);
    if (!climbed.empty()) {
        EXPECT_EQ(reader::modMain::GetFolder(climbed), target);
    }
}

TEST_F(DownloadTest, TheAddressBarOpensADownloadedFormAndLogsTheAddressWithoutItsQuery) {
    const std::string form = Form();
    QFile::copy(QString::fromStdString(form), QString::fromStdString(site + "forms/Intake.kwf"));
    shelltest::StaticServer server(QString::fromStdString(site));
    ASSERT_TRUE(server.started());
    reader::frmMain& w = StartWith("");
    w.tmrPage->stop();
    w.cboAddress->setEditText(QString::fromStdString(server.url("forms/Intake.kwf?ssn=123-45&name=ann")));
    w.cboAddress_Click();
    ASSERT_TRUE(w.SurfaceLoaded());
    EXPECT_EQ(w.Document()->NameOfDocument(), "intake.kwf");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(base + "VelmoraVeruz/Documents/intake.kwf")));
    const std::string log = shelltest::ReadAll(dataFolder + "SysLog.log");
    EXPECT_NE(log.find("cboAddress_text = " + server.url("forms/Intake.kwf") + "\r\n"), std::string::npos);
    EXPECT_EQ(log.find("ssn="), std::string::npos) << log;

    // A missing form: "Document not Found", the open document gone through its prompt first.
    w.SkipInternetTestOnce = true;
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    w.cboAddress->setEditText(QString::fromStdString(server.url("forms/Gone.kwf")));
    w.cboAddress_Click();
    ASSERT_FALSE(script.asked().empty());
    EXPECT_EQ(script.asked().back().text, "Document not Found");
    EXPECT_EQ(script.asked().back().title, "Velmora Veruz Message");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(base + "VelmoraVeruz/Documents/gone.kwf")));
}

TEST_F(DownloadTest, WithoutAConnectionAWebAddressShowsTheGoodAndBadNews) {
    reader::frmMain& w = StartWith("");
    w.tmrPage->stop();
    w.SkipInternetTestOnce = false; // the test pages are empty: no connection
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    w.cboAddress->setEditText("http://127.0.0.1:9/a.kwf");
    w.cboAddress_Click();
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "Good News and Bad News");
    EXPECT_TRUE(script.asked()[0].text.startsWith(
        "The Bad News first: You will need an internet connection to reach this document.\r\n\r\nThe Good News: "));
}

TEST(InternetTest, AnyAnswerOfATestPageCounts) {
    testsupport::TempFolder root;
    shelltest::StaticServer server(root.path());
    ASSERT_TRUE(server.started());
    const std::string closed = "http://127.0.0.1:" + std::to_string(testservers::FreePort()) + "/";
    EXPECT_TRUE(reader::IsInternetAvailable(closed, server.url("missing.html")));
    EXPECT_FALSE(reader::IsInternetAvailable(closed, ""));
}

// --- the recent-file list ----------------------------------------------------------------------------

class MRUTest : public ::testing::Test {
protected:
    std::string File(const std::string& name) {
        const std::string path = folder.str() + "/" + name;
        shelltest::WriteAll(path, "x");
        return path;
    }
    testsupport::TempFolder folder;
    reader::MRUList list;
};

TEST_F(MRUTest, AddKeepsOneEntryPerFileAndOneWebAddressOnTop) {
    const std::string a = File("a.kwf"), b = File("b.kwf");
    list.Add("http://x/one.html", "http://x/one.html", false);
    list.Add(a, a, false);
    list.Add(b, b, false);
    std::string upper = a;
    upper.replace(upper.size() - 5, 5, "A.KWF");
    list.Add("A.KWF", upper, false);
    EXPECT_EQ(list.MRUFiles, (std::vector<std::string>{upper, b}));
    list.Add("http://x/two.html", "http://x/two.html", false);
    list.Add("http://x/three.html", "http://x/three.html", false);
    EXPECT_EQ(list.MRUFiles.front(), "http://x/three.html");
    EXPECT_EQ(list.MRUFiles.size(), 3u);
    list.Add(a, a, true); // the document moved: its new place replaces the top
    EXPECT_EQ(list.MRUFiles, (std::vector<std::string>{a, b}));
    for (int i = 0; i < 40; ++i)
        list.Add("f" + std::to_string(i), "/f/" + std::to_string(i), false);
    EXPECT_EQ(list.MRUFiles.size(), 30u);
    EXPECT_EQ(list.MRUFiles.back(), "/f/10");
}

TEST_F(MRUTest, LoadDropsGoneFilesAndStopsAtTheFirstGap) {
    const std::string ini = folder.str() + "/config.ini";
    const std::string a = File("a.kwf");
    std::string doubled = a;
    doubled.replace(doubled.rfind('/'), 1, "/\\\\");
    File("\\a.kwf");
    const std::pair<const char*, std::string> stored[] = {
        {"1", a}, {"2", folder.str() + "/gone.kwf"}, {"3", "justaname"}, {"4", "http://x/page.html"},
        {"5", doubled}, {"7", File("late.kwf")}};
    for (auto& [key, value] : stored)
        common::WriteProfileString(ini, "MRU", key, value);
    list.Load(ini);
    std::string single = a;
    single.replace(single.rfind('/'), 1, "/\\");
    EXPECT_EQ(list.MRUFiles, (std::vector<std::string>{a, "http://x/page.html", single}));
    list.Save(ini);
    EXPECT_EQ(common::ReadProfileString(ini, "MRU", "4"), "");
    EXPECT_EQ(common::ReadProfileString(ini, "MRU", "7"), "");
    EXPECT_EQ(common::ReadProfileString(ini, "MRU", "3"), single);
}

TEST_F(MRUTest, TheMenuShowsTheTenNewestFilesOnceAndTheBoxTheWebAddresses) {
    for (int i = 1; i <= 12; ++i) {
        const std::string f = File("f" + std::to_string(i) + ".kwf");
        list.Add(f, f, false);
    }
    list.MRUTitles.insert(list.MRUTitles.begin() + 1, list.MRUTitles.front());
    list.MRUFiles.insert(list.MRUFiles.begin() + 1, list.MRUFiles.front());
    list.MRUTitles.insert(list.MRUTitles.begin(), "www.example.org");
    list.MRUFiles.insert(list.MRUFiles.begin(), "www.example.org");
    list.MRUTitles.insert(list.MRUTitles.begin(), "http://example.org/a.html");
    list.MRUFiles.insert(list.MRUFiles.begin(), "http://example.org/a.html");
    const auto menu = list.MenuSlots();
    ASSERT_EQ(menu.size(), 10u);
    EXPECT_EQ(menu.front().caption, "f12.kwf");
    EXPECT_EQ(menu[1].caption, "f11.kwf");
    EXPECT_EQ(menu.back().caption, "f3.kwf");
    EXPECT_EQ(list.AddressEntries(), (std::vector<std::string>{"http://example.org/a.html", "www.example.org"}));
}

} // namespace

namespace {

TEST_F(DownloadTest, AStartWithoutCommandLineOpensTheHomePageWhenTheInternetAnswers) {
    const std::string form = Form();
    QFile::copy(QString::fromStdString(form), QString::fromStdString(site + "forms/Home.kwf"));
    shelltest::StaticServer server(QString::fromStdString(site));
    ASSERT_TRUE(server.started());
    const std::string ini = program + "config.ini";
    common::WriteProfileString(ini, "GENERAL", "HomePage", server.url("forms/Home.kwf"));
    common::WriteProfileString(ini, "GENERAL", "TestPage1", server.url(""));
    reader::frmMain& w = StartWith("");
    w.tmrPage->stop();
    common::DialogScript none; // no crash behind: nothing is asked
    w.tmrPage_Timer();
    ASSERT_TRUE(w.SurfaceLoaded());
    EXPECT_EQ(w.Document()->NameOfDocument(), "home.kwf");
    EXPECT_FALSE(w.tmrPage->isActive());
}

} // namespace
