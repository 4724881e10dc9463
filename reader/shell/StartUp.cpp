#include "reader/shell/StartUp.h"

#include "reader/shell/frmMain.h"
#include "reader/shell/modMain.h"

#include "reader/document/ReadAhead.h"

#include "common/crypto/Crypto.h"
#include "common/dialogs/Dialogs.h"
#include "common/Errors.h"
#include "common/system/FileWrite.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/dialogs/WaitCursor.h"
#include "common/text/WorkingFolder.h"
#include "common/dialogs/WindowPlacement.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

namespace reader {

namespace {

// A seed file copied from the program folder when the data folder lacks it; false when it could not be.
bool SeedFile(const std::string& dataFolder, const std::string& name) {
    const std::string present = common::FindFileIgnoringCase(dataFolder, name);
    if (QFile::exists(QString::fromStdString(present)))
        return true;
    const std::string seed = common::FindFileIgnoringCase(common::ProgramFolder(), name);
    return QFile::copy(QString::fromStdString(seed), QString::fromStdString(dataFolder + name));
}

void Refuse(const QString& text, int& exitCode) {
    common::MsgBox(text, common::MsgButtons::OK, common::MsgIcon::Critical, "Fillwright");
    exitCode = 1;
}

// Takes `word` off the end of `t` when it is a last word of its own: "-t" inside a folder name is
// part of the path.
bool TakeLastWord(std::string& t, const std::string& word) {
    if (t == word) {
        t.clear();
        return true;
    }
    if (t.size() <= word.size() || t.compare(t.size() - word.size(), word.size(), word) != 0)
        return false;
    const char before = t[t.size() - word.size() - 1];
    if (before != ' ' && before != '\t')
        return false;
    t.erase(t.size() - word.size());
    return true;
}

} // namespace

std::string SplitSwitchWord(std::string& text) {
    std::string t = common::Trim(text);
    std::string action;
    for (const char* word : {"-p", "-t"})
        if (TakeLastWord(t, word)) {
            action = std::string(word) == "-p" ? "print" : "test";
            break;
        }
    text = common::Trim(t);
    return action;
}

bool SplitMinimisedWord(std::string& text) {
    std::string t = common::Trim(text);
    const bool minimised = TakeLastWord(t, kMinimisedWord);
    text = common::Trim(t);
    return minimised;
}

std::string JoinArguments(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& a : arguments)
        text += (text.empty() ? "" : " ") + a;
    return text;
}

std::unique_ptr<frmMain> Start(const std::string& commandLine, int& exitCode) {
    exitCode = 0;
    common::SetApplicationTitle("Fillwright");
    const std::string dataFolder = [] {
        const common::WaitCursor busy;
        return common::DefaultWorkingFolder("Fillwright", "GENERAL");
    }();
    if (dataFolder.empty()) {
        common::MsgBox("Incorrect address syntax.", common::MsgButtons::OK, common::MsgIcon::Information,
                       "Fillwright");
        exitCode = 1;
        return nullptr;
    }
    const std::string family = modMain::GetFolder(dataFolder.substr(0, dataFolder.size() - 1));
    const std::string documents = family + "Documents/";
    if (!common::CreateFolderTree(dataFolder)) {
        Refuse("The folder " + QString::fromStdString(dataFolder) + " cannot be created.", exitCode);
        return nullptr;
    }
    if (!QDir(QString::fromStdString(documents)).exists()) {
        common::CreateFolderTree(documents);
        common::CopyFolderFiles(common::ProgramFolder() + "Documents/", documents);
    }
    if (!SeedFile(dataFolder, "config.ini") || !SeedFile(dataFolder, "wait.htm")) {
        Refuse("The program folder " + QString::fromStdString(common::ProgramFolder()) +
                   " lacks config.ini or wait.htm; the reader cannot start.",
               exitCode);
        return nullptr;
    }
    common::CreateFolderTree(dataFolder, {"UploadCopies", "Data"});
    common::SetWorkingFolder(dataFolder);
    // A save killed midway (the crash backup, a document) leaves its temporary files behind.
    common::RemoveLeftoversOf(dataFolder);
    common::RemoveLeftoversOf(documents);
    common::SetErrorSettings({common::ErrorStyle::SessionLog, dataFolder + "SysLog.log"});
    modMain::SetFolders(dataFolder, documents);
    modMain::SetSessionLogFlag(common::ValInt(common::ReadIniValue("GENERAL", "SessionLog")));
    QFile::remove(QString::fromStdString(dataFolder + "SysLog.log"));
    modMain::WriteSysLog("Program Entry Point");
    // The tag and file routines report what they could not read to the session log (while it is on).
    common::SetFailureReporter([](const std::string& routine, const std::string& description) {
        modMain::WriteSysLog("Error in " + routine + ": " + description);
    });

    common::SuiteKeys keys;
    std::string missing;
    if (!common::LoadSuiteKeys(common::FindFileIgnoringCase(dataFolder, "config.ini"), keys, &missing)) {
        Refuse("The setting " + QString::fromStdString(missing) + " of [Keys] in config.ini is missing.", exitCode);
        return nullptr;
    }
    common::SetKeys(keys);

    if (common::Trim(common::ReadIniValue("GENERAL", "Use508Screen")).empty()) {
        const bool yes =
            common::MsgBox("Are you visually impaired and using a screen reader such as JAWS? If so, then press "
                           "YES. If not, then press NO. This is a one time request.",
                           common::MsgButtons::YesNo, common::MsgIcon::None,
                           "Adjustment for the vision-impaired.") == common::MsgAnswer::Yes;
        common::WriteIniValue("GENERAL", "Use508Screen", yes ? "True" : "False");
        if (!yes)
            common::MsgBox("If you ever need the text-to-speech interpreter, please go to the OPTIONS menu and "
                           "select the USE TEXT READER INTERFACE option.",
                           common::MsgButtons::OK, common::MsgIcon::Information, "Option Declined.");
    }

    std::string document = commandLine;
    const bool minimised = SplitMinimisedWord(document);
    if (!common::Trim(document).empty()) {
        // The document is read while the window is built; the open takes what was read.
        std::string path = document;
        SplitSwitchWord(path);
        StartReadingAhead(path, keys.FormDocumentKey, keys.PageSizeKey);
    }
    auto window = std::make_unique<frmMain>();
    window->CommandLineText = document;
    if (minimised) {
        // Iconic from its first showing. An iconic window cannot hold the focus, so the window manager
        // is asked to make it the active window, which it does once the window is restored.
        window->showMinimized();
        window->activateWindow();
    } else {
        common::ShowInFront(*window);
    }
    if (!common::Trim(document).empty()) {
        window->InvokeFile(document);
        // The first field takes the keys as page 1 first shows; the settle tick below comes too late
        // for a person who starts typing once the page is there.
        try {
            window->FocusFirstField();
        } catch (const std::exception&) {
            // A page whose first field cannot be chosen starts without a focused field.
        }
    }
    window->tmrFix->setInterval(400);
    window->tmrFix->start();
    return window;
}

} // namespace reader
