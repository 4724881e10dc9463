// The FTP client against real FTP servers: the encrypted control line it takes when the server offers
// one, and the plain line of a server that offers none.
#include "common/transfer/SecureLine.h"
#include "common/transfer/SimpleFTP.h"

#include "tests/support/Servers.h"
#include "tests/support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>
#include <algorithm>

TEST(SimpleFTP, TheLoginGoesEncryptedWhereTheServerOffersItAndPlainWhereNot) {
    testsupport::TempFolder keys, plainRoot, tlsRoot, local;
    QString why;
    ASSERT_TRUE(testservers::MakeCertificate(keys.path(), &why)) << why.toStdString();
    testservers::FtpServer plain(plainRoot.path());
    // This one takes a login only over an encrypted line, so every file that moves shows it was.
    testservers::FtpServer encrypted(tlsRoot.path(), keys.file("cert.pem"), keys.file("key.pem"));
    ASSERT_TRUE(plain.started()) << plain.log();
    ASSERT_TRUE(encrypted.started()) << encrypted.log();
    struct Case {
        const char* what;
        testservers::FtpServer& server;
        bool trusted, passive, works;
    };
    const Case cases[] = {
        {"no encryption offered, active", plain, false, false, true},
        {"no encryption offered, passive", plain, false, true, true},
        {"encrypted, active", encrypted, true, false, true},
        {"encrypted, passive", encrypted, true, true, true},
        // Nothing of the login goes to a server whose certificate does not check out.
        {"an unknown certificate", encrypted, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        common::SetCertificateAuthority(c.trusted ? keys.file("cert.pem").toStdString() : std::string());
        common::SimpleFTP ftp;
        ftp.SetPort(c.server.port());
        ftp.SetTimeoutMs(5000);
        ftp.SetPassive(c.passive);
        bool connected = false;
        try {
            connected = ftp.Connect("127.0.0.1", "ann", "secret");
        } catch (const common::FtpError&) {
        }
        EXPECT_EQ(connected, c.works);
        if (!connected)
            continue;
        const std::string name = std::string(c.passive ? "passive" : "active") + ".kwf";
        ASSERT_TRUE(ftp.PutData("document bytes", name, common::FtpTransferBinary)) << ftp.LastReply();
        const auto names = ftp.GetDirectoryList("", "*.kwf");
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end());
        const std::string back = local.str() + "/" + name;
        ASSERT_TRUE(ftp.GetFile(name, back, common::FtpTransferBinary)) << ftp.LastReply();
        QFile f(QString::fromStdString(back));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll().toStdString(), "document bytes");
        ftp.Disconnect();
    }
    common::SetCertificateAuthority({});
}
