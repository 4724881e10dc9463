/*
 * Takes the program from launch to Page 1. Main resets the shared state, settles the working
 * folder, points the error log there, seeds the folder, checks the keys, runs the splash and then
 * shows the page. The order matters: the settings are read after seeding, because seeding may be
 * what puts Config.ini in place. Seeding problems are logged and passed over, while a missing
 * folder name, a missing key or a program ended during the splash stops the start with 1.
 */
#include "console/core/StartUp.h"

#include "console/core/ModMain.h"
#include "console/core/PageFrame.h"
#include "console/core/State.h"
#include "console/core/frmSplash.h"

#include "common/crypto/Crypto.h"
#include "common/dialogs/Dialogs.h"
#include "common/Errors.h"
#include "common/system/FileWrite.h"
#include "common/text/TagText.h"
#include "common/dialogs/WaitCursor.h"
#include "common/text/WorkingFolder.h"
#include "common/dialogs/WindowPlacement.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace console {

namespace {

// The folder is filled only when it is made here: a folder the user keeps is never refilled.
void SeedTemplateFolder(const std::string& folder, const std::string& relative) {
    const QString target = QString::fromStdString(folder + relative);
    if (QFileInfo(target).isDir())
        return;
    // mkpath makes the missing parent folders too.
    if (!QDir().mkpath(target)) {
        WriteErrorLog(75, "Path/File access error: " + target.toStdString());
        return;
    }
    const QDir source(QString::fromStdString(common::ProgramFolder() + relative));
    // Hidden files are listed so that they are copied as well. Subfolders are listed only to be
    // logged, since the copy goes one level deep.
    for (const QFileInfo& entry : source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (entry.isDir()) {
            WriteErrorLog(75, "Path/File access error: " + entry.filePath().toStdString() + " is a folder.");
            continue;
        }
        if (!QFile::copy(entry.filePath(), target + "/" + entry.fileName()))
            WriteErrorLog(75, "Path/File access error: " + entry.filePath().toStdString());
    }
}

} // namespace

void SeedWorkingFolder(const std::string& folder) {
    // The name is looked up without regard to case, so a user's "config.ini" keeps a second
    // "Config.ini" from being added beside it.
    if (!QFileInfo(QString::fromStdString(common::FindFileIgnoringCase(folder, "config.ini"))).isFile()) {
        const QString seed =
            QString::fromStdString(common::FindFileIgnoringCase(common::ProgramFolder(), "config.ini"));
        if (!QFile::copy(seed, QString::fromStdString(folder + "Config.ini")))
            WriteErrorLog(53, "File not found: " + seed.toStdString());
    }
    if (!QDir().mkpath(QString::fromStdString(folder + "WebFrontEnds")))
        WriteErrorLog(75, "Path/File access error: " + folder + "WebFrontEnds");
    SeedTemplateFolder(folder, "WebFrontEnds/ASP");
    // Each start begins a new Console.log; the one from the last run is deleted before the entry
    // line is written.
    QFile::remove(QString::fromStdString(folder + "Console.log"));
    WriteSysLog("Program Entry Point");
    SeedTemplateFolder(folder, "WebFrontEnds/ASP_Parts");
    SeedTemplateFolder(folder, "WebFrontEnds/Reports");
}

int Main(const StartOptions& options) {
    // Without these resets a second start in the same process would see the ended flag and page
    // state of the first.
    ResetProgramEnded();
    ResetState();
    common::SetApplicationTitle("Routewright");
    // A version set before Main is called is kept.
    if (QCoreApplication::applicationVersion().isEmpty())
        QCoreApplication::setApplicationVersion("3.1.0");
    common::WaitCursor busy;
    const std::string folder = common::DefaultWorkingFolder("Routewright", "GENERAL");
    if (folder.empty()) {
        common::MsgBox("Incorrect address syntax.", common::MsgButtons::OK, common::MsgIcon::Information, "Routewright");
        return 1;
    }
    common::SetWorkingFolder(folder);
    common::SetErrorSettings({common::ErrorStyle::SessionLog, folder + "Console.log"});
    if (!common::CreateFolderTree(folder))
        WriteErrorLog(75, "Path/File access error: " + folder);
    // A setting's save killed midway leaves its temporary file behind.
    common::RemoveLeftoversOf(folder);
    SeedWorkingFolder(folder);
    common::SetFailureReporter({});
    common::SuiteKeys keys;
    std::string missing;
    // The keys are not used further in this function; loading them here stops the start early and
    // names the setting that is absent.
    if (!common::LoadSuiteKeys(ConfigIni(), keys, &missing)) {
        common::MsgBox("The setting " + QString::fromStdString(missing) +
                           " of [Keys] in config.ini is missing.",
                       common::MsgButtons::OK, common::MsgIcon::Critical, "Routewright");
        return 1;
    }
    {
        // The block destroys the splash before Page 1 is made. exec() returns only when the splash
        // closes, so the check below sees how it ended.
        frmSplash splash;
        splash.exec();
    }
    if (ProgramEnded())
        return 1;
    busy.Restore();
    WizardPage* page = CreatePage(1);
    common::ShowInFront(*page);
    if (!options.runEventLoop)
        return 0;
    return RunMainLoop();
}

} // namespace console
