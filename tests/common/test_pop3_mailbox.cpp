// The mailbox session against a real POP3 server: what its protocol log keeps of the login, and the
// encrypted line it takes when the server offers one.
#include "common/mail/Pop3Mailbox.h"
#include "common/transfer/SecureLine.h"

#include "tests/support/Servers.h"
#include "tests/support/TempFolder.h"

#include <QByteArray>
#include <QFile>
#include <gtest/gtest.h>

namespace {

std::string ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

std::string Base64(const std::string& text) {
    return QByteArray::fromStdString(text).toBase64().toStdString();
}

} // namespace

TEST(Pop3Mailbox, TheProtocolLogHoldsNoCredentialWhateverTheLoginMechanism) {
    // Each server offers one mechanism, so the session has to log in with it.
    for (const char* mechanism : {"plain", "login"}) {
        SCOPED_TRACE(mechanism);
        testsupport::TempFolder root;
        testservers::Pop3Server server(root.path(), mechanism);
        ASSERT_TRUE(server.started()) << "the POP3 server could not be started";
        const QString logFile = root.file("pop3.log");
        {
            common::Pop3Mailbox box;
            box.SetLogFile(logFile.toStdString());
            box.SetTimeoutMs(5000);
            ASSERT_EQ(box.ConnectServer("127.0.0.1:" + std::to_string(server.port()), "ann@example.org", "secret"), 0);
            EXPECT_EQ(box.GetTotalOfMails(), 0);
        }
        const std::string log = ReadAll(logFile);
        EXPECT_NE(log.find("AUTH ****"), std::string::npos) << log;
        EXPECT_NE(log.find("+OK"), std::string::npos) << log; // the rest of the exchange is still there
        for (const std::string& secret : {std::string("secret"), Base64("secret"), Base64("ann@example.org"),
                                          Base64(std::string("\0ann@example.org\0secret", 23))})
            EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in\n" << log;
    }
}

TEST(Pop3Mailbox, TheLoginGoesOverTheEncryptedLineTheServerOffers) {
    testsupport::TempFolder keys;
    QString why;
    ASSERT_TRUE(testservers::MakeCertificate(keys.path(), &why)) << why.toStdString();
    testsupport::TempFolder root;
    // This server takes no login on a line in the clear.
    testservers::Pop3Server server(root.path(), "plain login", keys.file("cert.pem"), keys.file("key.pem"));
    ASSERT_TRUE(server.started()) << "the POP3 server could not be started";
    struct Case {
        const char* what;
        bool trusted;
    } cases[] = {{"a certificate that checks out", true}, {"an unknown certificate", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        common::SetCertificateAuthority(c.trusted ? keys.file("cert.pem").toStdString() : std::string());
        const QString logFile = root.file(QString("pop3-%1.log").arg(c.trusted));
        common::Pop3Mailbox box;
        box.SetLogFile(logFile.toStdString());
        box.SetTimeoutMs(5000);
        EXPECT_EQ(box.ConnectServer("127.0.0.1:" + std::to_string(server.port()), "ann@example.org", "secret") == 0,
                  c.trusted);
        if (c.trusted) {
            EXPECT_EQ(box.GetTotalOfMails(), 0);
        }
        const std::string log = ReadAll(logFile);
        EXPECT_NE(log.find("STLS"), std::string::npos) << log;
        // Nothing of the login is sent to a server whose certificate does not check out.
        EXPECT_EQ(log.find("AUTH ****") != std::string::npos || log.find("USER ann") != std::string::npos, c.trusted)
            << log;
    }
    common::SetCertificateAuthority({});
}
