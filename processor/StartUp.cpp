#include "processor/StartUp.h"

#include "processor/CommandLine.h"
#include "processor/frmMain.h"
#include "processor/frmSplash.h"

#include "common/Crypto.h"
#include "common/Dialogs.h"
#include "common/Errors.h"
#include "common/Log.h"
#include "common/WorkingFolder.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

namespace processor {

void WriteSysLog(const std::string& text) {
    common::AppendSessionLog(common::WorkingFolder() + "SysLogSW.log", text);
}

int Main(const std::vector<std::string>& arguments, bool showSplash) {
    common::SetApplicationTitle("Sortwright");
    const std::string folder = common::DefaultWorkingFolder("Processor", "Current");
    if (folder.empty()) {
        common::MsgBox("Incorrect address syntax.", common::MsgButtons::OK, common::MsgIcon::Information,
                       "Sortwright");
        return 1;
    }
    common::CreateFolderTree(folder, {"LocalInbox", "ProcessedFiles", "RejectedFiles"});
    common::SetWorkingFolder(folder);
    common::SetErrorSettings({common::ErrorStyle::SessionLog, folder + "SysLogSW.log"});
    common::SeedMissingFiles(common::ProgramFolder(), folder);
    std::error_code ec;
    std::filesystem::remove(folder + "SysLogKD.log", ec);
    WriteSysLog("Program Entry Point");
    common::SuiteKeys keys;
    std::string missing;
    if (!common::LoadSuiteKeys(common::FindFileIgnoringCase(folder, "config.ini"), keys, &missing)) {
        common::MsgBox("The setting " + QString::fromStdString(missing) +
                           " of [Keys] in config.ini is missing.",
                       common::MsgButtons::OK, common::MsgIcon::Critical, "Sortwright");
        return 1;
    }
    if (showSplash) {
        frmSplash splash;
        splash.exec();
    }
    const std::string text = JoinArguments(arguments);
    const std::vector<std::string> pieces = SplitCommandLine(text);
    if (pieces.empty()) {
        frmMain window(folder);
        window.show();
        return QApplication::exec();
    }
    bool found = false;
    for (const std::string& piece : pieces) {
        if (!IsDocumentPath(piece))
            continue;
        found = true;
        const std::string target =
            folder + "LocalInbox/" + QFileInfo(QString::fromStdString(piece)).fileName().toStdString();
        if (pieces.size() > 1)
            WriteSysLog("Moved " + piece + " to " + target);
        // A document already waiting under that name is never replaced.
        if (!QFile::rename(QString::fromStdString(piece), QString::fromStdString(target)))
            WriteSysLog("Error in Main: " + piece + " could not be moved to " + target);
    }
    if (!found)
        return 0;
    frmMain window(folder);
    window.commandArguments = text;
    window.show();
    window.bttnRun_Click();
    window.SaveSettings();
    return 0;
}

} // namespace processor
