// The FTP client against a real FTP server, and a processing run that fetches from it.
#include "FormDocuments.h"
#include "tests/support/Servers.h"

#include "processor/Processor.h"

#include "common/dialogs/Dialogs.h"
#include "common/transfer/SimpleFTP.h"

#include <gtest/gtest.h>

using namespace processor;
using common::FtpError;
using common::SimpleFTP;

namespace {

// Members are built in the order they stand, so the root folder exists before the server is given
// its path, and they go in reverse, so the server stops before its folder does. The client tests
// drive `ftp` directly; the collection tests leave it idle and go through a Processor, which has a
// client of its own.
struct Ftp : ::testing::Test {
    testsupport::TempFolder root;
    testservers::FtpServer server{root.path()};
    testdocs::WorkingFolder wf;
    common::DialogScript dialogs;
    SimpleFTP ftp;

    void SetUp() override {
        ASSERT_TRUE(server.started()) << "the FTP server could not be started: " << server.log();
        // Port and timeout must be set before any Connect, as the server does not listen on a
        // fixed port. A collection run gets the same two values through its address instead.
        ftp.SetPort(server.port());
        ftp.SetTimeoutMs(5000);
    }
    // Puts a file straight into the server's folder on disk, without FTP, so a broken client
    // cannot spoil the setup. The path is relative to the root, and its parent folders are made
    // first because writing a file does not create them.
    void Serve(const std::string& path, const std::string& bytes) {
        QDir().mkpath(QFileInfo(QString::fromStdString(root.str() + "/" + path)).path());
        testdocs::Write(root.str() + "/" + path, bytes);
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so the test's own
    // checks still run afterwards.
    void Connect() { ASSERT_TRUE(ftp.Connect("127.0.0.1", "ann", "secret")); }
    // A collection run from the server's folder /drop/.
    RunSettings DropRun() const {
        RunSettings r;
        // Fields are KEY=value pairs parted by "|". With a server on port 2121 the end reads
        // "PN=2121|TM=5000". The password is in this string, which is why the address meant for
        // display is a separate, shorter one.
        r.address = "AD=127.0.0.1|DR=/drop/|ID=ann|PW=secret|PN=" + std::to_string(server.port()) + "|TM=5000";
        r.shownAddress = "AD=127.0.0.1";
        r.kind = "An FTP Server";
        r.interval = "0";
        return r;
    }
};

// Gives 0 when nothing is thrown, so expecting a nonzero offset also proves that the call failed.
// An exception of another type passes through and fails the test.
long OffsetOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const FtpError& e) {
        return e.offset();
    }
    return 0;
}

} // namespace

TEST_F(Ftp, ConnectionStateRules) {
    // Without a connection both calls are refused with the same offset, before any host has been
    // set.
    EXPECT_EQ(OffsetOf([&] { ftp.Disconnect(); }), 2005);
    EXPECT_EQ(OffsetOf([&] { ftp.SetDirectory("x"); }), 2005);
    try {
        ftp.Connect();
        ADD_FAILURE() << "connected without a host";
    } catch (const FtpError& e) {
        EXPECT_EQ(e.offset(), 2007);
        EXPECT_EQ(e.source(), "cFTP::Connect");
        EXPECT_STREQ(e.what(), "No Host Address Specified!");
        // The full number is a fixed base plus the offset: -2147221504 + 2007 = -2147219497.
        EXPECT_EQ(e.number(), -2147221504L + 2007);
    }
    ftp.SetHost("127.0.0.1");
    ftp.SetUser("ann");
    ftp.SetPassword("wrong");
    try {
        ftp.Connect();
        ADD_FAILURE() << "a wrong password connected";
    } catch (const FtpError& e) {
        EXPECT_EQ(e.offset(), 2001);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // "begins with" check. Whatever follows the first line of the message is left open.
        EXPECT_EQ(std::string(e.what()).rfind(
                      "Cannot Connect to 127.0.0.1 using User and Password Parameters\r\n", 0),
                  0u);
    }
    EXPECT_FALSE(ftp.Connected());
    ftp.SetPassword("secret");
    ASSERT_TRUE(ftp.Connect()); // the properties are used
    // Offset 2007 covers several refusals: no host given, and a host or user changed while
    // connected. Only the text tells them apart. The refused change must leave the old host in
    // place.
    EXPECT_EQ(OffsetOf([&] { ftp.SetHost("other"); }), 2007);
    EXPECT_EQ(OffsetOf([&] { ftp.SetUser("other"); }), 2007);
    EXPECT_EQ(ftp.Host(), "127.0.0.1");
    try {
        ftp.Connect();
    } catch (const FtpError& e) {
        EXPECT_STREQ(e.what(), "You are already connected to FTP Server 127.0.0.1");
    }
    ftp.Disconnect();
    // The joined text is empty only if all four properties are, so a later Connect needs them set
    // again.
    EXPECT_EQ(ftp.Host() + ftp.User() + ftp.Password() + ftp.Directory(), "");
}

TEST_F(Ftp, DirectoriesListingsAndTransfers) {
    Serve("in/forms/a.kwf", "AAAA");
    Serve("in/forms/B.KWF", "BB");
    Serve("in/forms/notes.txt", "n");
    Connect();
    ftp.SetDirectory("in\\forms"); // "\" reaches the server as "/"
    EXPECT_EQ(ftp.Directory(), "in\\forms");
    auto names = ftp.GetDirectoryList("", "*.kwf");
    // The server's listing order is not relied on. Sorting is by byte value, which puts "B.KWF"
    // before "a.kwf"; that both are there shows that the filter ignores case.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"B.KWF", "a.kwf"}));
    EXPECT_EQ(ftp.GetDirectoryList("", "").size(), 3u) << "an empty filter lists everything";
    EXPECT_EQ(ftp.GetFileSize("a.kwf"), 4);
    EXPECT_EQ(ftp.GetFileSize("B.KWF"), 2) << "two sizes in a row on one connection";
    // A missing file gives 0 rather than an error, so a size of 0 does not tell it from an empty
    // file.
    EXPECT_EQ(ftp.GetFileSize("missing.kwf"), 0);
    try {
        ftp.SetDirectory("nowhere/deeper");
        ADD_FAILURE();
    } catch (const FtpError& e) {
        EXPECT_EQ(e.offset(), 2002);
        EXPECT_STREQ(e.what(),
                     "Cannot Change Directory to nowhere/deeper. It either doesn't exist, or is protected");
    }
    EXPECT_EQ(ftp.Directory(), "in\\forms") << "a failed change keeps the folder";

    // Binary transfer keeps every byte, line ends included; an existing local file is replaced whole.
    const std::string bytes("\r\n\x00\xff\n\r\x1a", 7);
    // The length 7 is given with the bytes because the zero byte would otherwise end the text
    // after two characters.
    testdocs::Write(wf.path + "up.bin", bytes);
    ASSERT_TRUE(ftp.PutFile(wf.path + "up.bin", "up.bin", common::FtpTransferBinary));
    // The old content is 26 bytes and the new one 7, so writing over it without cutting it off
    // would leave a tail of 19 bytes and fail the comparison.
    testdocs::Write(wf.path + "down.bin", "old content that is longer");
    ASSERT_TRUE(ftp.GetFile("up.bin", wf.path + "down.bin", common::FtpTransferBinary));
    EXPECT_EQ(testdocs::Read(wf.path + "down.bin"), bytes);
    ASSERT_TRUE(ftp.RenameFile("up.bin", "renamed.bin"));
    // Read from the server's disk, so upload and rename are checked without relying on GetFile.
    EXPECT_EQ(testdocs::Read(root.str() + "/in/forms/renamed.bin"), bytes);
    ASSERT_TRUE(ftp.DeleteFile("renamed.bin"));
    EXPECT_FALSE(QFile::exists(root.path() + "/in/forms/renamed.bin"));
    EXPECT_EQ(OffsetOf([&] { ftp.DeleteFile("renamed.bin"); }), 2004);
    EXPECT_EQ(OffsetOf([&] { ftp.GetFile("missing.kwf", wf.path + "m", common::FtpTransferBinary); }), 2006);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(wf.path + "m"))) << "a failed download leaves no file";
    ftp.Disconnect();
}

TEST_F(Ftp, RunFetchesFilesAndEmptiesTheServer) {
    testdocs::DocumentPlan s;
    s.pages = {testdocs::PageText(testdocs::TextBox(1, "Answer", "Main", "ftp"))};
    const std::string doc = testdocs::Document(s);
    Serve("drop/a.kwf", doc);
    // The second document is a copy of the first plan with a guid of its own.
    Serve("drop/b c.kwf", testdocs::Document([&] {
              auto t = s;
              t.guid = "G2";
              return t;
          }()));
    Serve("drop/bad.kwf", "not a document at all but long enough? no");
    Serve("drop/keep.txt", "k");
    testdocs::Write(wf.inbox() + "a.kwf", doc); // a local file of that name is never overwritten
    std::string before = testdocs::Read(wf.inbox() + "a.kwf");

    Processor processor(wf.path);
    ASSERT_TRUE(processor.ProcessReturnedVeruz(DropRun()));
    // The text after << is built only when the check fails, and then there is at least one
    // request, so front() is valid.
    EXPECT_TRUE(dialogs.asked().empty()) << common::DescribeRequest(dialogs.asked().front()).toStdString();

    // Even the damaged document is deleted from the server once fetched; only the file that is no
    // .kwf stays.
    EXPECT_EQ(testdocs::Files(root.str() + "/drop"), std::vector<std::string>{"keep.txt"});
    EXPECT_TRUE(testdocs::Files(wf.inbox()).empty());
    // The local a.kwf keeps its name, the fetched one becomes a_1.kwf, and the blank in "b c.kwf"
    // becomes an underscore.
    EXPECT_EQ(testdocs::Files(wf.processed()), (std::vector<std::string>{"a.kwf", "a_1.kwf", "b_c.kwf"}));
    EXPECT_EQ(testdocs::Files(wf.rejected()),
              std::vector<std::string>{"bad_FRM_HAS_CORRUPT_DATA_STRUCTURE.kwf"});
    EXPECT_EQ(testdocs::Read(wf.processed() + "a.kwf"), before);
    EXPECT_FALSE(processor.Ftp().Connected());
}

// A document the server will not hand out stays there, logged; the ones around it are processed.
TEST_F(Ftp, ADocumentThatCannotBeFetchedDoesNotStopTheCollection) {
    testdocs::DocumentPlan s;
    // The two good documents stand on either side of m.kwf by name, so stopping at the failure
    // would lose one of them whichever way the list is worked through.
    for (const char* name : {"a", "z"}) {
        s.guid = name;
        s.pages = {testdocs::PageText(testdocs::TextBox(1, "Answer", "Main", name))};
        Serve(std::string("drop/") + name + ".kwf", testdocs::Document(s));
    }
    QDir().mkpath(root.path() + "/drop/m.kwf"); // a folder named as a document: no download gets it
    Processor processor(wf.path);
    ASSERT_TRUE(processor.ProcessReturnedVeruz(DropRun()));
    EXPECT_TRUE(dialogs.asked().empty()) << common::DescribeRequest(dialogs.asked().front()).toStdString();
    EXPECT_EQ(testdocs::Files(wf.processed()), (std::vector<std::string>{"a.kwf", "z.kwf"}));
    EXPECT_TRUE(QFileInfo(root.path() + "/drop/m.kwf").isDir()) << "it stays on the server";
    EXPECT_NE(testdocs::Read(wf.path + "SysLogSW.log").find("m.kwf could not be fetched"), std::string::npos);
}

TEST_F(Ftp, AFailedConnectionShowsItsMessagesAndTheRunGoesOn) {
    // An empty document already in the inbox shows that the run goes on: it can only reach the
    // rejected folder if processing follows the failed connection.
    testdocs::Write(wf.inbox() + "waiting.kwf", "");
    dialogs.onUnanswered = [](const common::DialogRequest&) {};
    Processor processor(wf.path);
    RunSettings r;
    r.address = "AD=127.0.0.1|DR=a/b|ID=ann|PW=wrong|PN=" + std::to_string(server.port()) + "|TM=3000";
    r.shownAddress = "AD=127.0.0.1";
    r.kind = "An FTP Server";
    ASSERT_TRUE(processor.ProcessReturnedVeruz(r));
    std::vector<std::string> titles;
    for (const auto& a : dialogs.asked())
        titles.push_back(a.title.toStdString());
    // The refused logon does not end the fetch early: the folder change and the download are still
    // tried, and each shows its own message.
    EXPECT_EQ(titles, (std::vector<std::string>{"ForgeConnection", "ChangeTheDirectory", "ChangeTheDirectory",
                                                "Error in DownloadFromFTP"}));
    EXPECT_EQ(dialogs.asked().back().text, "Not Connected to FTP Site");
    EXPECT_EQ(testdocs::Files(wf.rejected()), std::vector<std::string>{"waiting_FRM_HAS_NO_DATA.kwf"});

    // Boxes left blank: no connection is tried.
    common::DialogScript again;
    again.onUnanswered = [](const common::DialogRequest&) {};
    r.address = "AD=127.0.0.1|DR=|ID=ann|PW=   |PN=|TM=";
    // Clears what the first run left in the processor, so that the blank boxes of this address are
    // what the second run works with.
    processor.ftpFields = {};
    processor.ProcessReturnedVeruz(r);
    ASSERT_FALSE(again.asked().empty());
    EXPECT_EQ(again.asked().front().text, "Please fill in all of the boxes.");
    EXPECT_EQ(again.asked().front().title, "ForgeConection");
}
