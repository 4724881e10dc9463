// Fetching returned documents from a real FTP server into an inbox.
#include "tests/support/KilledWrite.h"
#include "tests/support/RandomBytes.h"
#include "tests/support/Servers.h"
#include "tests/support/TempFolder.h"

#include "common/dialogs/Dialogs.h"
#include "common/transfer/FtpDownload.h"
#include "common/transfer/SimpleFTP.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

std::vector<std::string> Files(const QString& folder) {
    std::vector<std::string> names;
    for (const QString& n :
         QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        names.push_back(n.toStdString());
    return names;
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

// A document the server will not hand out (here a folder under a document's name) is logged and left
// on the server, and so is one the server will not delete once fetched; the documents before and after
// it are fetched and leave the server.
TEST(FtpDownload, ADocumentThatCannotBeFetchedOrDeletedIsLoggedAndTheRestAreFetched) {
    struct Case {
        const char* what;
        const char* folder;      // made under a document's name
        QStringList undeletable; // what the server will not delete
        std::vector<std::string> fetched, stays;
        std::string logged;
    };
    const Case cases[] = {
        {"a folder under a document's name", "stuck.kwf", {}, {"a.kwf", "m.kwf", "z.kwf"}, {"stuck.kwf"},
         "Error in DownloadFromFTP: stuck.kwf could not be fetched and stays on the server"},
        {"a document the server will not delete", nullptr, {"m.kwf"}, {"a.kwf", "m.kwf", "z.kwf"}, {"m.kwf"},
         "Error in DownloadFromFTP: m.kwf was fetched but could not be deleted from the server"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempFolder root, inbox, logs;
        QDir().mkpath(root.path() + "/drop");
        if (c.folder)
            QDir().mkpath(root.path() + "/drop/" + c.folder);
        for (const char* name : {"a.kwf", "m.kwf", "z.kwf"})
            Write(root.path() + "/drop/" + name, QByteArray("bytes of ") + name);
        testservers::FtpServer server{root.path(), {}, {}, c.undeletable};
        ASSERT_TRUE(server.started()) << "the FTP server could not be started: " << server.log();
        common::DialogScript dialogs; // no answers: a box here fails the test

        common::SimpleFTP ftp;
        common::FtpFields fields;
        fields.Populate("AD=127.0.0.1|DR=/drop|ID=ann|PW=secret|PN=" + std::to_string(server.port()) +
                        "|TM=5000");
        const std::string log = logs.str() + "/fetch.log";
        EXPECT_EQ(common::DownloadFromFTP(ftp, fields, inbox.str() + "/", log), 3);

        EXPECT_TRUE(dialogs.asked().empty()) << common::DescribeRequest(dialogs.asked().front()).toStdString();
        EXPECT_EQ(Files(inbox.path()), c.fetched);
        EXPECT_EQ(Files(root.path() + "/drop"), c.stays) << "only it stays";
        QFile f(QString::fromStdString(log));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const std::string text = f.readAll().toStdString();
        EXPECT_NE(text.find(c.logged), std::string::npos) << text;
        EXPECT_FALSE(ftp.Connected());
    }
}

// A fetch killed midway (the child dies at a write into the inbox, by SIGKILL) leaves the hidden
// temporary file of the document it was fetching, and the document on the server; the next fetch
// takes the file away and fetches the document whole.
TEST(FtpDownload, TheNextFetchTakesAwayWhatAKilledFetchLeft) {
    testsupport::TempFolder root, inbox, logs;
    QDir().mkpath(root.path() + "/drop");
    const std::string document = testsupport::RandomBytes(256 * 1024, 2);
    Write(root.path() + "/drop/d00002.kwf", QByteArray::fromStdString(document));
    testservers::FtpServer server{root.path()};
    ASSERT_TRUE(server.started()) << "the FTP server could not be started: " << server.log();
    common::DialogScript dialogs; // no answers: a box here fails the test
    const auto fetch = [&] {
        common::SimpleFTP ftp;
        common::FtpFields fields;
        fields.Populate("AD=127.0.0.1|DR=/drop|ID=ann|PW=secret|PN=" + std::to_string(server.port()) + "|TM=5000");
        return common::DownloadFromFTP(ftp, fields, inbox.str() + "/", logs.str() + "/fetch.log");
    };

    ASSERT_TRUE(testsupport::KillMidWrite([&] { fetch(); }, 64 * 1024));
    const std::vector<std::string> left = testsupport::HiddenFiles(inbox.str());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].rfind(".d00002.kwf.", 0), 0u) << left[0];

    EXPECT_EQ(fetch(), 1);
    EXPECT_TRUE(testsupport::HiddenFiles(inbox.str()).empty());
    EXPECT_EQ(Files(inbox.path()), std::vector<std::string>{"d00002.kwf"});
    QFile f(inbox.path() + "/d00002.kwf");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().toStdString() == document);
    EXPECT_TRUE(dialogs.asked().empty()) << common::DescribeRequest(dialogs.asked().front()).toStdString();
}
