// The reader's FTP client against a real FTP server: progress by blocks, the edge cases of names and
// sizes, listings with their facts, and failures kept as messages in the client's format.
#include "reader/return/cFTP.h"

#include "tests/support/Servers.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <algorithm>
#include <utility>
#include <vector>

using reader::cFTP;

namespace {

using Events = std::vector<std::pair<long, long>>;

struct FtpClient : ::testing::Test {
    testsupport::TempFolder root, local;
    testservers::FtpServer server{root.path()};
    cFTP ftp;
    Events events;

    void SetUp() override {
        ASSERT_TRUE(server.started()) << server.log();
        ftp.SetTimeoutMs(5000);
        QObject::connect(&ftp, &cFTP::FileTransferProgress,
                         [this](long current, long total) { events.emplace_back(current, total); });
    }
    std::string Server() const { return "127.0.0.1:" + std::to_string(server.port()); }
    void Connect() { ASSERT_TRUE(ftp.OpenConnection(Server(), "ann", "secret")) << ftp.GetLastErrorMessage(); }
    static void Write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Bytes that a text-mode transfer would change: line ends of both kinds and a lone CR.
QByteArray Bytes(int n) {
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b.append(static_cast<char>("\r\n\x00\xffz\n"[i % 6]));
    return b;
}

} // namespace

TEST_F(FtpClient, UploadAndDownloadReportEveryFullBlockThenTheTotal) {
    struct Case {
        int size;
        Events expected;
    } cases[] = {
        {0, {{0, 0}}},
        {510, {{255, 510}, {510, 510}, {510, 510}}},
        {1000, {{255, 1000}, {510, 1000}, {765, 1000}, {1000, 1000}}},
    };
    Connect();
    ftp.SetTransferBinary();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const QString file = local.file(QString("up%1.kwf").arg(c.size));
        Write(file, Bytes(c.size));
        events.clear();
        std::string l = file.toStdString(), r = "  up.kwf ";
        ASSERT_TRUE(ftp.FTPUploadFile(l, r)) << ftp.GetLastErrorMessage();
        EXPECT_EQ(r, "up.kwf"); // the trimmed name is written back
        EXPECT_EQ(events, c.expected);
        EXPECT_EQ(Read(root.file("up.kwf")), Bytes(c.size)); // binary: every byte as it was

        if (c.size == 0)
            continue; // an empty server file is not downloaded (below)
        events.clear();
        std::string back = local.file("back.kwf").toStdString(), name = "up.kwf";
        ASSERT_TRUE(ftp.FTPDownloadFile(back, name)) << ftp.GetLastErrorMessage();
        EXPECT_EQ(events, c.expected);
        EXPECT_EQ(Read(local.file("back.kwf")), Bytes(c.size));
    }
}

// Bytes still in the making: the source hands them out in its own steps, and a source that runs dry
// before the total fails the upload instead of leaving a short file claimed as sent.
TEST_F(FtpClient, AnUploadFromASourceTakesItsStepsAndFailsWhenItRunsDry) {
    struct Case {
        std::size_t step;  // most bytes the source gives at a time
        std::size_t given; // bytes it has in all
        bool sent;
        Events expected;
    } cases[] = {
        {1, 510, true, {{255, 510}, {510, 510}, {510, 510}}},
        {100, 1000, true, {{255, 1000}, {510, 1000}, {765, 1000}, {1000, 1000}}},
        {1 << 20, 1000, true, {{255, 1000}, {510, 1000}, {765, 1000}, {1000, 1000}}},
        {100, 600, false, {{255, 1000}, {510, 1000}}},
    };
    Connect();
    ftp.SetTransferBinary();
    const QByteArray bytes = Bytes(1000);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step << " " << c.given);
        const long total = c.sent ? static_cast<long>(c.given) : 1000;
        std::size_t at = 0;
        auto source = [&](char* to, std::size_t max) {
            const std::size_t n = std::min({max, c.step, c.given - at});
            std::copy(bytes.constData() + at, bytes.constData() + at + n, to);
            at += n;
            return n;
        };
        events.clear();
        std::string r = "from.kwf";
        EXPECT_EQ(ftp.FTPUploadFrom(source, total, r), c.sent) << ftp.GetLastErrorMessage();
        EXPECT_EQ(events, c.expected);
        if (c.sent)
            EXPECT_EQ(Read(root.file("from.kwf")), bytes.left(static_cast<int>(c.given)));
        else
            EXPECT_FALSE(ftp.GetLastErrorMessage().empty());
    }
}

TEST_F(FtpClient, NamesSizesAndEmptyFiles) {
    Connect();
    ftp.SetTransferBinary();
    Write(root.file("my form.kwf"), Bytes(300));
    Write(root.file("empty.kwf"), {});
    EXPECT_EQ(ftp.GetFTPFileSize("my form.kwf"), 300); // searched as my?form.kwf
    EXPECT_EQ(ftp.GetFTPFileSize("missing.kwf"), -1);

    const std::string before = ftp.GetLastErrorMessage();
    std::string l = local.file("x.kwf").toStdString(), blank = "   ";
    EXPECT_FALSE(ftp.FTPUploadFile(l, blank));
    std::string missing = "missing.kwf", empty = "empty.kwf";
    EXPECT_FALSE(ftp.FTPDownloadFile(l, missing));
    EXPECT_FALSE(ftp.FTPDownloadFile(l, empty));
    EXPECT_FALSE(QFile::exists(local.file("x.kwf")));
    EXPECT_EQ(ftp.GetLastErrorMessage(), before); // none of these is a server failure

    std::string gone = local.file("nothing-here.kwf").toStdString(), r = "r.kwf";
    EXPECT_THROW(ftp.FTPUploadFile(gone, r), std::runtime_error);
}

TEST_F(FtpClient, FoldersListingsRenameAndDelete) {
    Connect();
    ftp.SetModePassive(); // takes effect at the next connection only
    ASSERT_TRUE(ftp.CreateFTPDirectory("pub"));
    EXPECT_FALSE(ftp.CreateFTPDirectory("pub"));
    EXPECT_EQ(ftp.GetLastErrorMessage().substr(0, 3), "550"); // the server's own reply
    ASSERT_TRUE(ftp.SetFTPDirectory("pub"));
    EXPECT_EQ(ftp.GetFTPDirectory(), "/pub/");
    EXPECT_FALSE(ftp.SetFTPDirectory("nowhere"));
    EXPECT_EQ(ftp.GetFTPDirectory(), "/pub/");

    Write(root.file("pub/a.kwf"), Bytes(70000));
    Write(root.file("pub/B.KWF"), Bytes(3));
    QDir().mkpath(root.file("pub/sub"));
    const reader::cDirList* list = ftp.GetDirectoryListing("*.kwf");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Count(), 2);
    const reader::cDirItem* a = list->Item("A.kwf"); // found without regard to case
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->FileSize, 70000);
    EXPECT_TRUE(a->Normal);
    EXPECT_FALSE(a->Directory);
    EXPECT_LT(std::abs(a->LastWriteTime.secsTo(QDateTime::currentDateTime())), 120);
    EXPECT_EQ(list->Item(2)->Filename == "a.kwf" ? list->Item(1)->Filename : list->Item(2)->Filename, "B.KWF");
    const reader::cDirList* dirs = ftp.GetDirectoryListing("s*");
    ASSERT_NE(dirs, nullptr);
    EXPECT_TRUE(dirs->Item(1)->Directory);

    EXPECT_EQ(ftp.GetDirectoryListing("*.zip"), nullptr);
    EXPECT_EQ(ftp.Directory().Count(), 0);

    ASSERT_TRUE(ftp.RenameFTPFile("a.kwf", "c.kwf"));
    EXPECT_TRUE(QFile::exists(root.file("pub/c.kwf")));
    ASSERT_TRUE(ftp.DeleteFTPFile("c.kwf"));
    EXPECT_FALSE(ftp.DeleteFTPFile("c.kwf"));
    EXPECT_TRUE(ftp.RemoveFTPDirectory("sub"));

    // Now passive, and a transfer goes through that way as well.
    Connect();
    ftp.SetTransferBinary();
    Write(local.file("p.kwf"), Bytes(600));
    std::string l = local.file("p.kwf").toStdString(), r = "p.kwf";
    ASSERT_TRUE(ftp.FTPUploadFile(l, r)) << ftp.GetLastErrorMessage();
    EXPECT_EQ(Read(root.file("p.kwf")), Bytes(600));
}

TEST_F(FtpClient, FailuresAreKeptInTheClientsFormat) {
    // A refused logon: the server's reply is the whole message, and the password is nowhere in it.
    EXPECT_FALSE(ftp.OpenConnection(Server(), "ann", "wrong-password"));
    EXPECT_EQ(ftp.GetLastErrorMessage().substr(0, 4), "530 ");
    EXPECT_EQ(ftp.GetLastErrorMessage().find("wrong-password"), std::string::npos);

    // Nobody listening: the connection error by its number.
    EXPECT_FALSE(ftp.OpenConnection("127.0.0.1:" + std::to_string(testservers::FreePort()), "ann", "secret"));
    EXPECT_EQ(ftp.GetLastErrorMessage(),
              "InternetConnect error code: 12029 Message: A connection with the server could not be established");

    // Without a connection every operation fails with the same kind of message.
    EXPECT_FALSE(ftp.DeleteFTPFile("a.kwf"));
    EXPECT_EQ(ftp.GetLastErrorMessage().substr(0, 32), "DeleteFTPFile error code: 12029 ");
    EXPECT_EQ(ftp.GetFTPFileSize("a.kwf"), -2);
}

TEST(DirList, DuplicateNamesAreRefusedAndClearEmptiesTheList) {
    reader::cDirList list;
    const QDateTime t = QDateTime::currentDateTime();
    list.Add(reader::AttrDirectory | reader::AttrHidden, t, t, t, 0, "Pub");
    EXPECT_THROW(list.Add(reader::AttrNormal, t, t, t, 1, "PUB"), std::invalid_argument);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_TRUE(list.Item(1)->Directory && list.Item(1)->Hidden && !list.Item(1)->Normal);
    EXPECT_EQ(list.Item(0), nullptr);
    EXPECT_EQ(list.Item(2), nullptr);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Item("pub"), nullptr);
}
