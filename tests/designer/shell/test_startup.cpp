// Start-up in a working folder: seeding a fresh folder, mending one that lost seed files, the sample
// design and template a first start brings, and the undo folders of this and other designer runs.
#include "tests/designer/shell/ShellFixture.h"

#include "designer/shell/frmSplash.h"
#include "designer/support/Catalogues.h"

#include "common/text/GeneralDate.h"
#include "common/text/Ini.h"
#include "tests/support/KilledWrite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QScopeGuard>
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

// Saves killed midway in an earlier run (the backup, a design in the documents folder, a setting) leave
// their hidden temporary files; the start takes them away.
TEST_F(StartUp, TheStartTakesAwayWhatKilledSavesLeft) {
    QDir().mkpath(QString::fromStdString(working + "Documents"));
    std::size_t left = 0;
    for (const char* file : {"Backup.dsgn", "config.ini", "Documents/Order.dsgn"})
        left += testsupport::LeaveKilledWrite(working + file).size();
    ASSERT_EQ(left, 3u);

    ASSERT_TRUE(designer::PrepareWorkingFolder(working));
    EXPECT_TRUE(testsupport::HiddenFiles(working).empty());
    EXPECT_TRUE(testsupport::HiddenFiles(working + "Documents").empty());
}

TEST_F(StartUp, TheSampleDesignAndTemplateOfAFirstStartOpen) {
    ASSERT_TRUE(designer::CopyFolderTree(VELMORA_DESIGNER_SAMPLES, program));
    ASSERT_TRUE(designer::PrepareWorkingFolder(working));
    common::SetKeys(shelltest::TestKeys());
    designer::InstanceRegistry::SetFolder(root.path() + QStringLiteral("/sockets"));
    const std::string design = working + "Documents/Sample Registration.dsgn";
    ASSERT_TRUE(Exists(design));
    ASSERT_TRUE(Exists(working + "Templates/Return by E-mail.xml"));
    common::DialogScript dialogs; // the open asks nothing

    designer::frmMain window;
    window.InvokeFile(design);
    ASSERT_TRUE(window.IsDocumentOpen());
    designer::ActiveDocument& doc = *window.Document();
    EXPECT_EQ(doc.Pages().Count(), 2);
    EXPECT_EQ(doc.DefaultPageWidth(), 768);
    const std::string fields = designer::GetDocumentFields(doc);
    for (const char* field : {"FIRST_NAME (0)", "LAST_NAME (0)", "EMAIL (0)", "VISIT_DAY (0)", "NEWSLETTER (0)",
                              "COMMENTS (0)"})
        EXPECT_NE(fields.find(std::string("|") + field + "|"), std::string::npos) << field << " in " << fields;
    designer::PageControls& pc = window.Page().PageControls();
    EXPECT_EQ(pc.LabelBoxes().Count(), 6);
    EXPECT_EQ(pc.TextBoxes().Count(), 3);
    EXPECT_EQ(pc.DropDownBoxes().Count(), 1);
    EXPECT_EQ(pc.CheckBoxes().Count(), 1);

    // The template fills Document Properties as one saved by an author does.
    designer::FormPropertiesSession session;
    session.document = [&]() -> designer::ActiveDocument& { return doc; };
    session.replaceDocument = session.document;
    session.canvasLoaded = [] { return true; };
    session.resizeEditedPage = [](long, long) {};
    session.deleteUndoFiles = [] {};
    session.showHelp = [](const std::string&) {};
    designer::frmFormProperties properties(session);
    properties.bttnRetrieveFromTemplate->click();
    EXPECT_NE(properties.cboTemplates->findText(QStringLiteral("Return by E-mail")), -1);
    properties.cboTemplates->setEditText(QStringLiteral("Return by E-mail"));
    properties.bttnTemplates->click();
    EXPECT_EQ(properties.txtORGANIZATION->text(), QStringLiteral("Forms & Records Office"));
    EXPECT_EQ(properties.txtRETURN_EMAIL_ADDRESS->text(), QStringLiteral("forms@example.org"));
    EXPECT_EQ(properties.txtWORKFLOW_NAME->text(), QStringLiteral("Registrations"));
    EXPECT_TRUE(properties.chkENFORCE_MANDATORY_FIELDS->isChecked());
    EXPECT_EQ(properties.txtPASSWORD->text(), QString());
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

TEST(Splash, ShowsTheProgramFilesDateInTheGeneralDateForm) {
    designer::frmSplash splash;
    EXPECT_EQ(splash.lblDate->text().toStdString(), ("Compile Date: " + common::GeneralDateText(QFileInfo(QCoreApplication::applicationFilePath()).lastModified())).toStdString());
}

// Without a reader the first start offers its download where a download server is set, and opens the
// page over https on Yes; where none is set it says how to get the reader and offers nothing.
TEST_F(StartUp, TheSplashOffersTheReaderOnlyWhereADownloadIsSetUp) {
    const QString needed =
        QStringLiteral("Certain features of this program require having the Fillwright on this machine.\r\n\r\n");
    struct Case {
        const char* server; // the DownloadServer setting; none when null
        common::MsgButtons buttons;
        QString text;
        std::vector<QString> opened;
    } cases[] = {
        {"www.tarvelle.example", common::MsgButtons::YesNo, needed + "Would you like to install it now?",
         {QStringLiteral("https://www.tarvelle.example/Downloads/Options.asp")}},
        {nullptr, common::MsgButtons::OK, needed + designer::frmSplash::NoDownloadAdvice(), {}},
        {"  ", common::MsgButtons::OK, needed + designer::frmSplash::NoDownloadAdvice(), {}},
        {"evil.example/path", common::MsgButtons::OK, needed + designer::frmSplash::NoDownloadAdvice(), {}},
    };
    ASSERT_TRUE(designer::PrepareWorkingFolder(working));
    // No reader on the PATH either, whatever this machine has installed.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QByteArray::fromStdString(working));
    const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server ? c.server : "no server");
        common::WriteProfileString(working + "config.ini", "GENERAL", "DownloadServer", c.server ? c.server : "");
        std::vector<QString> opened;
        designer::SetUrlOpener([&](const QString& target) { opened.push_back(target); });
        common::DialogScript dialogs;
        dialogs.answer(c.buttons == common::MsgButtons::YesNo ? common::MsgAnswer::Yes : common::MsgAnswer::OK);
        designer::SetStartUpFlag(true);
        {
            designer::frmSplash splash;
            QTimer::singleShot(0, &splash, [&] { splash.tmr_Timer(); });
            splash.exec();
        }
        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_EQ(dialogs.asked()[0].text, c.text);
        EXPECT_EQ(dialogs.asked()[0].buttons, c.buttons);
        EXPECT_EQ(opened, c.opened);
        EXPECT_FALSE(Exists(working + "IgnoreThis.kwf"));
        designer::SetUrlOpener([](const QString&) {});
    }
}

} // namespace
