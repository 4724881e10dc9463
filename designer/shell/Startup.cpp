/*
 * Starts the designer and keeps it running until its event loop ends. RunDesigner() finds the
 * working folder, has PrepareWorkingFolder() fill it and open this run's undo folder, loads the
 * keys from config.ini, then makes the main window and acts on the command line. The order
 * matters: config.ini may be seeded during the preparation, and the undo folder's path depends on
 * both the working folder and the session stamp. A failure before the window exists ends in a
 * message and exit code 1.
 */
#include "designer/shell/Startup.h"

#include "designer/shell/ShellState.h"
#include "designer/shell/frmHelp.h"
#include "designer/shell/frmMain.h"
#include "designer/support/Help.h"
#include "designer/shell/frmSplash.h"

#include "common/crypto/Crypto.h"
#include "common/dialogs/Dialogs.h"
#include "common/Errors.h"
#include "common/system/FileWrite.h"
#include "common/Log.h"
#include "common/text/Text.h"
#include "common/dialogs/WaitCursor.h"
#include "common/text/WorkingFolder.h"
#include "common/dialogs/WindowPlacement.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTime>

namespace designer {

namespace {

// Seconds since midnight as a single-precision number, written without its decimal point.
std::string NewSessionStamp() {
    // At 12:34:56.780 this is 45296.78, which becomes the stamp "4529678" once the point is
    // erased.
    const float seconds = static_cast<float>(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f;
    std::string stamp = common::NumberText(seconds, 7);
    std::erase(stamp, '.');
    return stamp;
}

// A seed folder is copied only in the run that creates it.
bool SeedFolder(const std::string& folder, const std::string& name) {
    const std::string target = folder + name;
    // An existing folder is left as it is, so seed files the user deleted from it do not come
    // back.
    if (QDir(QString::fromStdString(target)).exists())
        return false;
    QDir().mkpath(QString::fromStdString(target));
    const std::string source = common::FindFileIgnoringCase(common::ProgramFolder(), name);
    CopyFolderTree(source, target);
    return true;
}

} // namespace

bool CopyFolderTree(const std::string& source, const std::string& target) {
    QDir from(QString::fromStdString(source));
    // A missing source counts as success, since there is nothing to copy.
    if (!from.exists())
        return true;
    QDir().mkpath(QString::fromStdString(target));
    // Each copy stands to the left of "&& ok", so it runs even after an earlier failure: one bad
    // file does not stop the rest, but the result stays false.
    bool ok = true;
    for (const QFileInfo& entry : from.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const std::string to = target + "/" + entry.fileName().toLocal8Bit().toStdString();
        const std::string path = entry.absoluteFilePath().toLocal8Bit().toStdString();
        if (entry.isDir())
            ok = CopyFolderTree(path, to) && ok;
        else
            ok = common::CopyFileAtomically(path, to, true) && ok;
    }
    return ok;
}

bool PrepareWorkingFolder(const std::string& folder) {
    if (!common::CreateFolderTree(folder))
        return false;
    // Set before anything below that builds its path from the working folder, such as
    // UndoFolder().
    common::SetWorkingFolder(folder);
    common::SetErrorSettings({common::ErrorStyle::ErrorsLog, folder + "Errors.log"});
    // Each seed file on its own: a working folder that lost one of them gets that one back.
    for (const char* name : {"config.ini", "Commands.xml", "Lists.xml"}) {
        const std::string have = common::FindFileIgnoringCase(folder, name);
        if (QFile::exists(QString::fromStdString(have)))
            continue;
        const std::string seed = common::FindFileIgnoringCase(common::ProgramFolder(), name);
        // A seed missing from the program folder too is passed over without an error.
        if (QFile::exists(QString::fromStdString(seed)))
            common::CopyFileAtomically(seed, folder + name, false);
    }
    // DefaultOpen is written only in the run that creates Documents, so a later choice of the user
    // is not overwritten.
    if (SeedFolder(folder, "Documents"))
        common::WriteIniValue("GENERAL", "DefaultOpen", folder + "Documents/*.dsgn");
    // A save killed midway (the backup, a design, a setting) leaves its temporary file behind.
    common::RemoveLeftoversOf(folder);
    common::RemoveLeftoversOf(folder + "Documents");
    SeedFolder(folder, "Graphics");
    SeedFolder(folder, "Templates");
    if (!common::CreateFolderTree(folder, {"Undos"}))
        return false;
    // Two designers started in the same hundredth of a second still get folders of their own.
    std::string stamp = NewSessionStamp();
    // When "4529678" is taken, "4529678_1" is tried, then "_2" and so on, with the time read
    // afresh on each turn.
    for (int n = 1; QDir(QString::fromStdString(folder + "Undos/" + stamp)).exists(); ++n)
        stamp = NewSessionStamp() + "_" + std::to_string(n);
    // UndoFolder() contains the stamp, so it must be stored before the folder is made and locked
    // in the next steps.
    SetSessionStamp(stamp);
    if (!QDir().mkpath(QString::fromStdString(UndoFolder())))
        return false;
    LockSessionFolder();
    QFile::remove(QString::fromStdString(folder + "SysLogKD.log"));
    common::WriteErrorLog("Program Entry Point");
    return true;
}

std::string JoinArguments(const std::vector<std::string>& arguments) {
    std::string text;
    // No quotes are added, so a path with blanks that arrived as several arguments, "My" and
    // "Form.dsgn", becomes "My Form.dsgn" again.
    for (const std::string& a : arguments)
        text += (text.empty() ? "" : " ") + a;
    return text;
}

int RunDesigner(const std::vector<std::string>& arguments, bool showSplash) {
    common::SetApplicationTitle(QStringLiteral("Plotwright"));
    common::WaitCursor busy;
    const std::string folder = common::DefaultWorkingFolder("Designer", "GENERAL");
    if (folder.empty()) {
        // The wait cursor is taken back before each message, so that the user answers with a
        // normal pointer.
        busy.Restore();
        common::MsgBox(QStringLiteral("Incorrect address syntax."), common::MsgButtons::OK,
                       common::MsgIcon::Information);
        return 1;
    }
    if (!PrepareWorkingFolder(folder)) {
        busy.Restore();
        common::MsgBox(QStringLiteral("The working folder ") + QString::fromStdString(folder) +
                           QStringLiteral(" cannot be prepared."),
                       common::MsgButtons::OK, common::MsgIcon::Critical);
        return 1;
    }
    common::SuiteKeys keys;
    std::string missing;
    // Must follow PrepareWorkingFolder(), which puts config.ini in place on a first run.
    if (!common::LoadSuiteKeys(common::FindFileIgnoringCase(folder, "config.ini"), keys, &missing)) {
        busy.Restore();
        common::MsgBox(QStringLiteral("The setting ") + QString::fromStdString(missing) +
                           QStringLiteral(" of [Keys] in config.ini is missing."),
                       common::MsgButtons::OK, common::MsgIcon::Critical);
        return 1;
    }
    SetStartUpFlag(true);
    auto window = std::make_unique<frmMain>();
    // The opener keeps a plain pointer to the window, which is valid until window.reset() below.
    SetHelpOpener([w = window.get()](const QString& path) { HelpWindow(w).ShowPage(path); });
    if (showSplash) {
        frmSplash splash;
        // exec() blocks, so the main window is not shown until the splash has closed.
        splash.exec();
    }
    const std::string commandLine = JoinArguments(arguments);
    if (commandLine.empty()) {
        common::ShowInFront(*window);
    } else if (commandLine == "-n") {
        common::ShowInFront(*window);
        window->mnuFileNew_Click();
    } else {
        // The window is not shown here; frmMain::ShowSurface() shows it when a page comes up.
        window->InvokeFile(commandLine);
    }
    busy.Restore();
    const int code = QApplication::exec();
    // The window is destroyed after the event loop but before the function returns, while the
    // application object its widgets need is still there.
    window.reset();
    return code;
}

} // namespace designer
