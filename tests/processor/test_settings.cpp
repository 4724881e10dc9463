// The source address in the settings file: account passwords stored protected under a key of the user.
#include "common/mail/StoredAddress.h"

#include "common/crypto/ProtectedSetting.h"

#include "UserConfig.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using common::AddressFromStored;
using common::StoredAddress;

namespace {

struct UserConfig : ::testing::Test {
    testconfig::UserConfig config;
    testsupport::TempFolder& home = config.home;
};

} // namespace

TEST_F(UserConfig, PasswordsOfAddressesAreStoredProtectedAndReadBack) {
    struct Case {
        std::string address, secret;
    } cases[] = {
        {"AD=ftp.example.org|DR=\\in\\|ID=ann|PW=ftp pass|PN=21|TM=30", "ftp pass"},
        {"pop.example.org,ann@example.org,mail pass", "mail pass"},
        // "pw!" holds letters that base64 never writes, so it cannot turn up in the cipher text by chance.
        {"pop.example.org,ann@example.org,pw!,extra", "pw!"},
    };
    for (const Case& c : cases) {
        const std::string stored = StoredAddress(c.address);
        EXPECT_EQ(stored.find(c.secret), std::string::npos) << stored;
        EXPECT_EQ(AddressFromStored(stored), c.address);
    }
    EXPECT_EQ(StoredAddress("/home/ann/returns"), "/home/ann/returns");
    EXPECT_EQ(StoredAddress("AD=host|PW=|PN=21"), "AD=host|PW=|PN=21");

    struct stat st {};
    ASSERT_EQ(::stat(common::SettingKeyPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "only its owner reads the key";
    EXPECT_EQ(common::SettingKeyPath().rfind(home.str() + "/config/", 0), 0u);
}

TEST_F(UserConfig, AddressesOfEarlierVersionsAndOtherKeys) {
    // Clear text from an earlier version is used as it stands, and no key is made for reading it.
    EXPECT_EQ(AddressFromStored("AD=host|ID=ann|PW=plain|PN=21"), "AD=host|ID=ann|PW=plain|PN=21");
    EXPECT_EQ(AddressFromStored("pop,ann,plain"), "pop,ann,plain");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(common::SettingKeyPath())));

    const std::string stored = StoredAddress("AD=host|PW=secret|PN=21");
    EXPECT_EQ(StoredAddress("AD=host|PW=secret|PN=21") == stored, false) << "a fresh nonce every time";
    // Under another user's key the password cannot be read back.
    QFile::remove(QString::fromStdString(common::SettingKeyPath()));
    ASSERT_FALSE(StoredAddress("AD=x|PW=y").empty());
    EXPECT_EQ(AddressFromStored(stored), "AD=host|PW=|PN=21");
}
