// Start-up in a working folder: seeding a fresh folder, mending one that lost seed files, and the
// undo folders of this and other designer runs.
#include "tests/designer/shell/ShellFixture.h"

#include "designer/shell/frmSplash.h"

#include "common/Ini.h"

#include <QDir>
#include <QLockFile>
#include <QTimer>

namespace {

using shelltest::Exists;
using shelltest::ReadAll;
using shelltest::WriteAll;

class StartUp : public ::testing::Test {
protected:
    void SetUp() override {
        program = root.str() + "/program/";
        ASSERT_TRUE(designer::CopyFolderTree(VELMORA_DESIGNER_DATA, program));
        common::SetProgramFolder(program);
        working = root.str() + "/work/";
    }
    std::string Setting(const char* key) const {
        return common::ReadProfileString(working + "config.ini", "GENERAL", key);
    }
    testsupport::TempFolder root;
    std::string program, working;
};

TEST_F(StartUp, AFreshWorkingFolderIsSeededWithItsFoldersAndOpensAnUndoSession) {
    WriteAll(program + "Documents/Sample.dsgn", "sample");
    QDir().mkpath(QString::fromStdString(working));
    WriteAll(working + "SysLogKD.log", "old");

    ASSERT_TRUE(designer::PrepareWorkingFolder(working));

    EXPECT_EQ(common::ReadProfileString(working + "config.ini", "Keys", "DesignFileKey"), "Hv3#Nd8!Wq5&Ts1^Bk");
    for (const char* seed : {"Commands.xml", "Lists.xml", "Documents/Sample.dsgn",
                             "Graphics/Signatures/Signa171x34.bmp"})
        EXPECT_EQ(ReadAll(working + seed), ReadAll(program + seed)) << seed;
    EXPECT_TRUE(QDir(QString::fromStdString(working + "Templates")).exists());
    EXPECT_EQ(Setting("DefaultOpen"), working + "Documents/*.dsgn");
    EXPECT_FALSE(designer::SessionStamp().empty());
    EXPECT_EQ(designer::SessionStamp().find('.'), std::string::npos);
    EXPECT_TRUE(QDir(QString::fromStdString(designer::UndoFolder())).exists());
    EXPECT_FALSE(Exists(working + "SysLogKD.log"));
    EXPECT_EQ(ReadAll(working + "Errors.log"), "Program Entry Point\r\n\r\n\r\n");
}

TEST_F(StartUp, EachMissingSeedFileIsCopiedOnItsOwnAndExistingFoldersAreLeftAsTheyAre) {
    QDir().mkpath(QString::fromStdString(working + "Documents"));
    // A left-over scratch file and an edited config.ini: neither keeps the lost files from coming back.
    WriteAll(working + "copy.xml", "<copy.xml>\r\n</copy.xml>\r\n");
    WriteAll(working + "config.ini", "[GENERAL]\r\nBackupInterval=5\r\n");
    WriteAll(program + "Documents/Sample.dsgn", "sample");

    ASSERT_TRUE(designer::PrepareWorkingFolder(working));

    EXPECT_EQ(ReadAll(working + "Commands.xml"), ReadAll(program + "Commands.xml"));
    EXPECT_EQ(ReadAll(working + "Lists.xml"), ReadAll(program + "Lists.xml"));
    EXPECT_EQ(Setting("BackupInterval"), "5");
    // The Documents folder was there already: it is not seeded and DefaultOpen is not written.
    EXPECT_FALSE(Exists(working + "Documents/Sample.dsgn"));
    EXPECT_EQ(Setting("DefaultOpen"), "");
}

TEST_F(StartUp, TheExitCleanUpLeavesTheUndoFoldersOfRunningDesigners) {
    ASSERT_TRUE(designer::PrepareWorkingFolder(working));
    const std::string undos = working + "Undos/";
    WriteAll(designer::UndoFolder() + "Page1No0.xml", "mine");
    // Another designer that is still running holds its folder's lock; one that has ended left its
    // folder behind without a live lock.
    QDir().mkpath(QString::fromStdString(undos + "running"));
    WriteAll(undos + "running/Page1No0.xml", "theirs");
    QLockFile running(QString::fromStdString(undos + "running.lock"));
    ASSERT_TRUE(running.tryLock(0));
    QDir().mkpath(QString::fromStdString(undos + "ended"));
    WriteAll(undos + "ended/Page2No3.xml", "old");
    WriteAll(undos + "loose.txt", "stays");

    EXPECT_TRUE(designer::DeleteFolderTree(undos));

    EXPECT_TRUE(Exists(undos + "running/Page1No0.xml"));
    EXPECT_FALSE(QDir(QString::fromStdString(undos + "ended")).exists());
    EXPECT_FALSE(QDir(QString::fromStdString(designer::UndoFolder())).exists());
    EXPECT_TRUE(Exists(undos + "loose.txt"));
    EXPECT_FALSE(designer::DeleteFolderTree("   "));
}

TEST_F(StartUp, TheSplashOffersTheReaderWhenNoneIsInstalledAndOpensTheDownloadPageOverHttps) {
    ASSERT_TRUE(designer::PrepareWorkingFolder(working));
    std::vector<QString> opened;
    designer::SetUrlOpener([&](const QString& target) { opened.push_back(target); });
    common::DialogScript dialogs;
    dialogs.answer(common::MsgAnswer::Yes);
    designer::SetStartUpFlag(true);
    {
        designer::frmSplash splash;
        QTimer::singleShot(0, &splash, [&] { splash.tmr_Timer(); });
        splash.exec();
    }
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].text, QStringLiteral("Certain features of this program require having the "
                                                      "Fillwright on this machine.\r\n\r\nWould you like to install "
                                                      "it now?"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QStringLiteral("https://www.tarvelle.example/Downloads/Options.asp"));
    EXPECT_FALSE(Exists(working + "IgnoreThis.kwf"));
    designer::SetUrlOpener([](const QString&) {});
}

} // namespace
