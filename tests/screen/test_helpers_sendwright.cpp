// Sendwright on the screen: it fetches the upload page of a local server, sends the file through it
// and ends on its own; without a request it says why in a box that has the focus, and ends once answered;
// a server that refuses the connection is said in a box over its window, which stays until closed.
#include "tests/screen/Screen.h"

#include "tests/support/HttpReceiver.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace screentest;

TEST(SendwrightOnScreen, TheFileGoesUpThroughTheLocalPageAndTheProgramEnds) {
    XServer x;
    SCREEN_OR_SKIP(x);
    testsupport::TempFolder web, files;
    testservers::HttpReceiver server(web.path());
    ASSERT_TRUE(server.started()) << server.log();
    server.SetReply("<html><body><form method=\"post\" enctype=\"multipart/form-data\" action=\"/receive\">"
                    "<input type=\"file\" name=\"upfile\"><input type=\"submit\" value=\"Upload\"></form></body></html>");
    const QString file = files.file("Returned.kwf");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("returned form");
    }
    Program sendwright(x, SENDWRIGHT_PATH, {QString::fromStdString(server.url("/form")) + "|" + file});
    EXPECT_TRUE(sendwright.WaitForEnd(30000)) << SaveShot(x) << "\n" << x.Tree().toStdString();
    EXPECT_EQ(sendwright.exitCode(), 0) << sendwright.output().toStdString();
    QFile arrived(server.uploads() + "/Returned.kwf");
    ASSERT_TRUE(arrived.open(QIODevice::ReadOnly));
    EXPECT_EQ(arrived.readAll(), QByteArray("returned form"));
}

TEST(SendwrightOnScreen, WithoutARequestItSaysSoInFrontAndEnds) {
    XServer x;
    SCREEN_OR_SKIP(x);
    Program sendwright(x, SENDWRIGHT_PATH);
    const auto box = WaitForWindow(x, "Aborting");
    ASSERT_TRUE(box) << SaveShot(x) << "\n" << x.Tree().toStdString() << sendwright.output().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == box->id; }, 10000)) << SaveShot(x);
    EXPECT_EQ(OffScreen(x), std::vector<std::string>{}) << SaveShot(x);
    x.Key("Return");
    EXPECT_TRUE(sendwright.WaitForEnd(15000)) << SaveShot(x);
    EXPECT_EQ(sendwright.exitCode(), 1);
}

TEST(SendwrightOnScreen, ARefusedConnectionIsSaidInABoxOverTheWindow) {
    XServer x;
    SCREEN_OR_SKIP(x);
    testsupport::TempFolder files;
    const QString file = files.file("Returned.kwf");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("returned form");
    }
    // A port that nobody listens on.
    const QString url = QStringLiteral("http://127.0.0.1:%1/form").arg(testservers::FreePort());
    Program sendwright(x, SENDWRIGHT_PATH, {url + "|" + file});
    Answer(x, "Data Transfer Problem", "Return");
    const auto window = WaitForWindow(x, "Velmora Veruz");
    ASSERT_TRUE(window) << "the window went with the box\n" << SaveShot(x) << "\n" << x.Tree().toStdString();
    EXPECT_TRUE(sendwright.running());
    x.Close(window->id);
    EXPECT_TRUE(sendwright.WaitForEnd(15000)) << SaveShot(x);
    EXPECT_EQ(sendwright.exitCode(), 1);
}
