// The memory of the servers that offered encryption, against real servers: once a server has offered
// it to an account, a line to that server and account that is offered none (a relay that takes the offer
// away, here a plain server on the same address) ends before any login, and the log says why.
#include "common/Errors.h"
#include "common/mail/Pop3Mailbox.h"
#include "common/transfer/SecureLine.h"
#include "common/transfer/SimpleFTP.h"
#include "common/text/WorkingFolder.h"

#include "tests/support/Servers.h"
#include "tests/support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

std::string ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

// A certificate for 127.0.0.1 that the lines trust, and a working folder that keeps the memory and the log.
struct StrippedOffer : ::testing::Test {
    testsupport::TempFolder keys, working, tlsRoot, plainRoot;
    void SetUp() override {
        QString why;
        ASSERT_TRUE(testservers::MakeCertificate(keys.path(), &why)) << why.toStdString();
        common::SetWorkingFolder(working.str() + "/");
        common::SetErrorSettings({common::ErrorStyle::SessionLog, working.str() + "/session.log"});
        common::SetCertificateAuthority(keys.file("cert.pem").toStdString());
    }
    void TearDown() override { common::SetCertificateAuthority({}); }
    std::string Log() const { return ReadAll(working.file("session.log")); }
    static std::string Refusal(const std::string& account) {
        return "The server of " + account +
               " offered encryption before and offers none now: the line was ended before any login.";
    }
};

int Pop3Connect(int port, const std::string& user, const QString& logFile) {
    common::Pop3Mailbox box;
    box.SetLogFile(logFile.toStdString());
    box.SetTimeoutMs(5000);
    return box.ConnectServer("127.0.0.1:" + std::to_string(port), user, "secret");
}

} // namespace

// Another account on that server, never seen encrypted, is spoken to as before.
TEST_F(StrippedOffer, Pop3) {
    int port = 0;
    {
        testservers::Pop3Server encrypted(tlsRoot.path(), "plain login", keys.file("cert.pem"),
                                          keys.file("key.pem"));
        ASSERT_TRUE(encrypted.started()) << "the POP3 server could not be started";
        port = encrypted.port();
        ASSERT_EQ(Pop3Connect(port, "ann@example.org", tlsRoot.file("first.log")), 0);
        EXPECT_NE(ReadAll(tlsRoot.file("first.log")).find("STLS"), std::string::npos);
    }
    const std::string account = "pop3://ann@example.org@127.0.0.1:" + std::to_string(port);
    EXPECT_TRUE(common::OfferedEncryption(account));
    EXPECT_NE(ReadAll(working.file(common::kEncryptedServersFile)).find(account), std::string::npos);
    EXPECT_NE(Log().find("The server of " + account + " offers encryption"), std::string::npos) << Log();

    testservers::Pop3Server stripped(plainRoot.path(), "plain login", {}, {}, port);
    ASSERT_TRUE(stripped.started()) << "the POP3 server could not be started";
    EXPECT_NE(Pop3Connect(port, "ann@example.org", plainRoot.file("stripped.log")), 0);
    const std::string line = ReadAll(plainRoot.file("stripped.log"));
    // (The server's list of what it offers names USER alone on a line.)
    for (const char* login : {"AUTH ", "USER ", "PASS "})
        EXPECT_EQ(line.find(login), std::string::npos) << login << " in\n" << line;
    EXPECT_NE(Log().find(Refusal(account)), std::string::npos) << Log();

    EXPECT_NE(Pop3Connect(port, "bob@example.org", plainRoot.file("other.log")), 0) << "no such user";
    EXPECT_NE(ReadAll(plainRoot.file("other.log")).find("AUTH "), std::string::npos);
}

TEST_F(StrippedOffer, Ftp) {
    int port = 0;
    {
        testservers::FtpServer encrypted(tlsRoot.path(), keys.file("cert.pem"), keys.file("key.pem"));
        ASSERT_TRUE(encrypted.started()) << encrypted.log();
        port = encrypted.port();
        common::SimpleFTP ftp;
        ftp.SetPort(port);
        ftp.SetTimeoutMs(5000);
        ASSERT_TRUE(ftp.Connect("127.0.0.1", "ann", "secret"));
        ftp.Disconnect();
    }
    const std::string account = "ftp://ann@127.0.0.1:" + std::to_string(port);
    EXPECT_TRUE(common::OfferedEncryption(account));

    testservers::FtpServer stripped(plainRoot.path(), {}, {}, {}, port);
    ASSERT_TRUE(stripped.started()) << stripped.log();
    common::SimpleFTP ftp;
    ftp.SetPort(port);
    ftp.SetTimeoutMs(5000);
    try {
        ftp.Connect("127.0.0.1", "ann", "secret");
        ADD_FAILURE() << "connected in the clear";
    } catch (const common::FtpError& e) {
        EXPECT_NE(
            std::string(e.what()).find("offered encryption before and offers none now; no login was sent"),
            std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(ftp.Connected());
    EXPECT_EQ(stripped.log().find("logged in"), std::string::npos) << "the server saw a login";
    EXPECT_NE(Log().find(Refusal(account)), std::string::npos) << Log();
}
