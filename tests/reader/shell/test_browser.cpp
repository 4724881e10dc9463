// The browser window against python's web server on 127.0.0.1: a link to a form document opens the form
// and closes the window, failed navigations show their message and leave the recent files, the
// main window's Alt keys reach the toolbar while a page has the focus, and the hint menu gets its
// blanks back.
#include "tests/reader/shell/ShellFixture.h"
#include "tests/reader/shell/WebServer.h"

#include "reader/shell/frmBrowser.h"
#include "reader/web/WebModule.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QElapsedTimer>
#include <algorithm>
#include <functional>

namespace {

bool WaitFor(const std::function<bool()>& done, int ms = 30000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

bool InMRU(reader::frmMain& w, const std::string& file) {
    const auto& files = w.MRU().MRUFiles;
    return std::find(files.begin(), files.end(), file) != files.end();
}

TEST(BrowserTables, FormDocumentLinksAndErrorTexts) {
    const std::pair<const char*, bool> links[] = {
        {"http://h/forms/Intake.KWF", true},    {"http://h/getkwf", true},
        {"http://h/open?name=a.kwf", true},     {"http://h/a.kwf?who=ann", false},
        {"http://h/a.kwf#top", false},          {"http://h/page.html", false},
    };
    for (auto [address, caught] : links)
        EXPECT_EQ(reader::IsFormDocumentLink(address), caught) << address;

    // The engine's network errors reach the moniker rows; HTTP statuses read the table directly.
    const std::pair<int, const char*> engine[] = {
        {-102, " Unable to connect to server."}, {-118, " Connection timed out."}, {-7, " Connection timed out."},
        {-105, " Requested resource is not found."}, {-202, " Navigation request has encountered a security issue."},
    };
    for (auto [code, text] : engine)
        EXPECT_EQ(reader::NavigateErrorMessage(reader::MonikerErrorCode(code)), QString(text)) << code;
    EXPECT_EQ(reader::MonikerErrorCode(-3), 0); // a cancelled navigation is no error
    EXPECT_EQ(reader::NavigateErrorMessage(404), QString(" Object not found."));
    for (int silent : {500, 200, 0, 418})
        EXPECT_FALSE(reader::NavigateErrorMessage(silent).has_value()) << silent;
}

class BrowserTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        reader::SetWebTimeoutMs(15000); // the engine's processes share a busy machine
        site = folder.str() + "/site/";
        QDir().mkpath(QString::fromStdString(site));
        server = std::make_unique<shelltest::StaticServer>(QString::fromStdString(site));
        ASSERT_TRUE(server->started());
        common::WriteProfileString(program + "config.ini", "GENERAL", "TestPage1", server->url(""));
        shelltest::WriteAll(site + "a.html",
                            "<html><body><a id='form' href='forms/Intake.KWF'>"
                            "Intake</a></body></html>");
        shelltest::WriteAll(site + "b.html", "<html><body>Page B</body></html>");
        QDir().mkpath(QString::fromStdString(site + "forms"));
        QFile::copy(QString::fromStdString(Form()), QString::fromStdString(site + "forms/Intake.KWF"));
        reader::frmMain& w = StartWith("");
        w.tmrPage->stop();
        w.resize(900, 700);
        w.show();
    }

    void TearDown() override {
        window.reset();
        server.reset();
        ShellTest::TearDown();
    }

    reader::frmBrowser* Browser() { return window->Browser(); }

    // Opens the address from the address bar and waits until the page is complete. The address box holds
    // the address from the start, so the page is complete once the window has added it to the address
    // history once more.
    void Open(const std::string& address) {
        const int before = Completed(address);
        window->cboAddress->setEditText(QString::fromStdString(address));
        window->cboAddress_Click();
        ASSERT_NE(Browser(), nullptr);
        ASSERT_TRUE(WaitFor([&] { return Completed(address) > before; })) << window->AddressHistory;
        ASSERT_TRUE(Shows(address));
    }

    // The loads of the address that the window has completed.
    int Completed(const std::string& address) const {
        const std::string entry = address + "|";
        int n = 0;
        for (std::size_t at = window->AddressHistory.find(entry); at != std::string::npos;
             at = window->AddressHistory.find(entry, at + entry.size()))
            ++n;
        return n;
    }

    bool Shows(const std::string& address) {
        return WaitFor([&] {
            return Browser() && Browser()->brwWebBrowser->url().toString().toStdString() == address &&
                   window->cboAddress->currentText().toStdString() == address;
        });
    }

    void Click(const char* id) {
        Browser()->brwWebBrowser->runJavaScript(QString("document.getElementById('%1').click()").arg(id));
    }

    QWidget* KeyTarget() {
        QWidget* view = Browser()->brwWebBrowser->widget();
        return view->focusProxy() ? view->focusProxy() : view;
    }

    std::string site;
    std::unique_ptr<shelltest::StaticServer> server;
};

// The web engine stays out of a start: the reader, started to its window, has loaded none of it, and
// the first web page loads it through the web module. Nothing before this test in this program shows a
// web page.
TEST_F(BrowserTest, TheWebEngineLoadsWithTheFirstWebPageNotAtTheStart) {
    ASSERT_TRUE(window->isVisible());
    for (const char* library : {"libQt6WebEngine", "libfillwright_web"})
        EXPECT_FALSE(shelltest::Loaded(library)) << library;
    Open(server->url("b.html"));
    for (const char* library : {"libQt6WebEngineCore", "libQt6WebEngineWidgets", "libfillwright_web"})
        EXPECT_TRUE(shelltest::Loaded(library)) << library;
}

TEST_F(BrowserTest, AFormDocumentLinkOpensTheFormAndClosesTheWindow) {
    const QString hint = window->mnuURL->text();
    ASSERT_TRUE(hint.startsWith("       E"));
    Open(server->url("a.html"));
    EXPECT_TRUE(window->cmdWB_Back->isVisible());
    EXPECT_FALSE(window->cmdFile_Open->isVisible());
    EXPECT_TRUE(window->mnuURL->text().startsWith("Enter"));
    EXPECT_TRUE(InMRU(*window, server->url("a.html")));
    // The waiting page never reaches the recent files.
    for (const std::string& file : window->MRU().MRUFiles)
        EXPECT_EQ(file.find("wait.htm"), std::string::npos) << file;

    Click("form");
    ASSERT_TRUE(WaitFor([&] { return window->SurfaceLoaded() && Browser() == nullptr; }));
    ASSERT_TRUE(window->HasDocument());
    EXPECT_EQ(window->Document()->NameOfDocument(), "intake.kwf");
    EXPECT_EQ(shelltest::ReadAll(window->Document()->PathOfDocument + "intake.kwf"),
              shelltest::ReadAll(site + "forms/Intake.KWF"));
    EXPECT_EQ(window->mnuURL->text(), hint);
    EXPECT_NE(window->AddressHistory.find(server->url("a.html") + "|"), std::string::npos);
    EXPECT_TRUE(window->WebPageVisited);
}

TEST_F(BrowserTest, FailedNavigationsShowTheirMessageAndA404LeavesTheRecentFiles) {
    Open(server->url("a.html"));
    const std::string missing = server->url("missing.html");
    const std::string refused = "http://127.0.0.1:" + std::to_string(testservers::FreePort()) + "/x.html";
    const std::pair<std::string, const char*> cases[] = {
        {missing, " Object not found."},
        {refused, " Unable to connect to server."},
    };
    for (const auto& [address, message] : cases) {
        window->AddToMRUList(address, address, false);
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        window->ShowWebPage(QUrl(QString::fromStdString(address)));
        ASSERT_TRUE(WaitFor([&] { return !script.asked().empty(); })) << address;
        EXPECT_EQ(script.asked()[0].text.toStdString(), message) << address;
        // Only "not found" takes the address out of the list.
        EXPECT_EQ(InMRU(*window, address), address != missing) << address;
        EXPECT_NE(window->cboAddress->currentText().toStdString(), address);
    }
}

TEST_F(BrowserTest, AltKGoesBackWhileAltIsHeld) {
    Open(server->url("a.html"));
    // Opened as the address bar opens it: a page left without a click of the user is skipped by Back.
    window->ShowWebPage(QUrl(QString::fromStdString(server->url("b.html"))));
    ASSERT_TRUE(Shows(server->url("b.html")));
    Browser()->brwWebBrowser->widget()->setFocus();

    // Alt released before K: nothing.
    QTest::keyPress(KeyTarget(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(KeyTarget(), Qt::Key_Alt);
    QTest::keyClick(KeyTarget(), Qt::Key_K);
    QTest::qWait(300);
    EXPECT_EQ(Browser()->brwWebBrowser->url().toString().toStdString(), server->url("b.html"));

    QTest::keyPress(KeyTarget(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyPress(KeyTarget(), Qt::Key_K, Qt::AltModifier);
    QTest::keyRelease(KeyTarget(), Qt::Key_K, Qt::AltModifier);
    QTest::keyRelease(KeyTarget(), Qt::Key_Alt);
    ASSERT_TRUE(Shows(server->url("a.html")));
    // Back once, not twice: the waiting page is not shown again.
    QTest::qWait(300);
    EXPECT_EQ(Browser()->brwWebBrowser->url().toString().toStdString(), server->url("a.html"));

    // Alt+C closes the window; the hint menu gets its blanks back.
    Browser()->brwWebBrowser->widget()->setFocus();
    QTest::keyPress(KeyTarget(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(KeyTarget(), Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(Browser(), nullptr);
    EXPECT_TRUE(window->mnuURL->text().startsWith("       Enter"));
    // With no document behind it, the toolbar gets its document buttons back.
    ASSERT_FALSE(window->HasDocument());
    for (QPushButton* b : {window->cmdWB_Back, window->cmdWB_Home, window->cmdWB_Stop, window->cmdWB_Refresh,
                           window->cmdWB_Next})
        EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
    for (QPushButton* b : {window->cmdFile_Open, window->cmdFile_Save, window->cmdFile_SaveAs,
                           window->cmdFile_Print, window->cmdFile_Email})
        EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
    EXPECT_TRUE(window->cmdFile_Open->isEnabled());
    EXPECT_FALSE(window->cmdFile_Save->isEnabled());
}

} // namespace
