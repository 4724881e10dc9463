#include "processor/StartUp.h"

#include "processor/CommandLine.h"
#include "processor/frmMain.h"
#include "processor/frmSplash.h"

#include "common/crypto/Crypto.h"
#include "common/dialogs/Dialogs.h"
#include "common/Errors.h"
#include "common/system/FileWrite.h"
#include "common/text/Text.h"
#include "common/Log.h"
#include "common/text/WorkingFolder.h"
#include "common/dialogs/WindowPlacement.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace processor {

void WriteSysLog(const std::string& text) {
    common::AppendSessionLog(common::WorkingFolder() + "SysLogSW.log", text);
}

namespace {

// A command-line run has no one to answer a box: what it would ask goes to the session log and to
// the error output, is answered as cancelled, and the run ends with a failing exit code.
struct Unattended {
    common::DialogScript script;
    bool asked = false;
    Unattended() {
        script.onUnanswered = [this](const common::DialogRequest& request) {
            asked = true;
            const std::string line = "Not asked in a command-line run: " +
                                     common::ToAnsi(common::DescribeRequest(request));
            std::fprintf(stderr, "%s\n", line.c_str());
            if (!common::WorkingFolder().empty())
                WriteSysLog(line);
        };
    }
};

} // namespace

int Main(const std::vector<std::string>& arguments, bool showSplash) {
    common::SetApplicationTitle("Sortwright");
    const std::string text = JoinArguments(arguments);
    const std::vector<std::string> pieces = SplitCommandLine(text);
    std::optional<Unattended> unattended;
    if (!pieces.empty())
        unattended.emplace();
    const std::string folder = common::DefaultWorkingFolder("Processor", "Current");
    if (folder.empty()) {
        common::MsgBox("Incorrect address syntax.", common::MsgButtons::OK, common::MsgIcon::Information,
                       "Sortwright");
        return 1;
    }
    common::CreateFolderTree(folder, {"LocalInbox", "ProcessedFiles", "RejectedFiles"});
    common::SetWorkingFolder(folder);
    // A fetch, a copy into the inbox or a setting's save killed midway leaves its temporary file behind.
    common::RemoveLeftoversOf(folder);
    common::RemoveLeftoversOf(folder + "LocalInbox");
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
    if (pieces.empty()) {
        frmMain window(folder);
        common::ShowInFront(window);
        return QApplication::exec();
    }
    bool found = false;
    bool moved = true;
    for (const std::string& piece : pieces) {
        if (!IsDocumentPath(piece))
            continue;
        found = true;
        const std::string target =
            folder + "LocalInbox/" + QFileInfo(QString::fromStdString(piece)).fileName().toStdString();
        if (pieces.size() > 1)
            WriteSysLog("Moved " + piece + " to " + target);
        // A document already waiting under that name is never replaced, and one that cannot be moved
        // whole stays where it was.
        std::string why;
        if (common::MoveFileSafely(piece, target, &why) != 0) {
            WriteSysLog("Error in Main: " + piece + " could not be moved to " + target + ": " + why);
            moved = false;
        }
    }
    if (!found)
        return 0;
    frmMain window(folder);
    window.commandArguments = text;
    common::ShowInFront(window);
    window.bttnRun_Click();
    const bool saved = window.SaveSettings();
    const bool complete = window.processor().LeftForNextRun() == 0;
    return unattended->asked || !moved || !saved || !complete ? 1 : 0;
}

} // namespace processor
