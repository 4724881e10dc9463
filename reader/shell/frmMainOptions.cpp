// The option and view menus, the help window and the controls a document's codes block.
#include "reader/shell/frmMain.h"

#include "reader/shell/modMain.h"

#include "common/Dialogs.h"
#include "common/Text.h"
#include "common/WorkingFolder.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFrame>
#include <QMenu>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

namespace reader {

void frmMain::mnuBackup_Click() {
    const auto answer = common::InputBox(
        "How many minutes do you want to pass between document backups?\r\nNOTE: Setting this feature to 0 will "
        "deactivate it.",
        "Backup Interval", QString::number(BackupIntervalMinutes), false, this);
    if (!answer || answer->trimmed().isEmpty())
        return;
    bool numeric = false;
    const double value = answer->trimmed().toDouble(&numeric);
    if (!numeric || !std::isfinite(value))
        return;
    int minutes = 0;
    try {
        minutes = common::CInt(value);
    } catch (const std::overflow_error&) {
        return;
    }
    BackupIntervalMinutes = minutes;
    common::WriteIniValue("GENERAL", "BackupInterval", std::to_string(minutes));
}

void frmMain::mnuEmail_Click() {
    if (!doc_ || !surfaceLoaded_)
        return;
    // Forwarding comes with the mail channels; until then the command does nothing beyond its log line.
    modMain::WriteSysLog("mnuEmail_Click: forwarding by e-mail is not available in this version");
}

void frmMain::EmailMethod_Click(QAction* item, const char* method) {
    common::WriteIniValue("GENERAL", "EmailClient", method);
    for (QAction* a : {mnuEmailWithMAPI, mnuEmailWithOutlook, mnuEmailWithOutlook2, mnuEmailWithOutlookExpress})
        a->setChecked(false);
    item->setChecked(true);
}

void frmMain::mnuKeyboard_Click() {
    // The action toggles its own mark before this runs: the mark is the new state.
    const bool on = mnuKeyboard->isChecked();
    pctKeyboardShell->setVisible(on);
    common::WriteIniValue("GENERAL", "ShowTouchscreenKeys", common::BoolText(on));
}

void frmMain::mnu508_Click() {
    common::WriteIniValue("GENERAL", "Use508Screen", common::BoolText(mnu508->isChecked()));
}

void frmMain::mnuLog_Click() {
    const int flag = mnuLog->isChecked() ? -1 : 0;
    modMain::SetSessionLogFlag(flag);
    common::WriteIniValue("GENERAL", "SessionLog", std::to_string(flag));
}

void frmMain::mnuLogFile_Click() {
    const QString log = QString::fromStdString(modMain::DataFolder() + "SysLog.log");
    if (!openUrl(QUrl::fromLocalFile(log)))
        modMain::WriteSysLog("Error in mnuLogFile_Click: no program opened " + log.toStdString());
}

void frmMain::mnuHomePageSetCurrent_Click() {
    std::string text = common::ToAnsi(cboAddress->currentText());
    text.erase(0, text.find_first_not_of(' '));
    if (!text.empty())
        common::WriteIniValue("GENERAL", "HomePage", text);
}

void frmMain::mnuHomePageKeyIn_Click() {
    const auto answer = common::InputBox("Enter the Home Page Address below:", "Set Home Page", {}, false, this);
    if (!answer)
        return;
    std::string text = common::ToAnsi(*answer);
    text.erase(0, text.find_first_not_of(' '));
    if (!text.empty())
        common::WriteIniValue("GENERAL", "HomePage", text);
}

void frmMain::mnuHomePageGo_Click() {
    cboAddress->setEditText(QString::fromStdString(common::Trim(common::ReadIniValue("GENERAL", "HomePage"))));
    cboAddress_Click();
}

void frmMain::mnuPopulate_Click() {
    if (!doc_ || !surfaceLoaded_)
        return;
    modMain::WriteSysLog("mnuPopulate_Click: importing another form's data is not available in this version");
}

void frmMain::pctTabView_Click() {
    modMain::WriteSysLog("pctTabView_Click");
}

void frmMain::ShowHelpTopic(const std::string& form) {
    const std::string topic = common::ReadIniValue("HELP_CONTEXT", form);
    const QString page = QString::fromStdString(
        common::FindFileIgnoringCase(common::ProgramFolder() + "help/", "fillwright_" + topic + ".html"));
    auto* help = findChild<QDialog*>("frmHelp");
    if (!help) {
        help = new QDialog(this);
        help->setObjectName("frmHelp");
        help->setWindowTitle("Fillwright Help");
        auto* layout = new QVBoxLayout(help);
        auto* browser = new QTextBrowser(help);
        browser->setObjectName("brwHelp");
        browser->setOpenExternalLinks(false);
        layout->addWidget(browser);
        help->resize(800, 600);
    }
    auto* browser = help->findChild<QTextBrowser*>("brwHelp");
    if (QFile::exists(page))
        browser->setSource(QUrl::fromLocalFile(page));
    else
        browser->setPlainText("There is no help page " + QString::fromStdString("fillwright_" + topic + ".html") + ".");
    help->showMaximized();
}

// --- blocked menu items ------------------------------------------------------------------------------

void frmMain::ApplyBlockedMenuItems(const std::string& codes) {
    if (codes.empty())
        return;
    struct Block {
        const char* code;
        std::vector<QAction*> hidden;
        std::vector<QWidget*> hiddenWidgets;
        QPushButton* disabled;
    };
    const std::vector<Block> table = {
        {"FO", {mnuFileOpen}, {}, cmdFile_Open},
        {"FC", {mnuFileClose}, {}, bttnClose},
        {"FS", {mnuFileSave}, {}, cmdFile_Save},
        {"FSA", {mnuFileSaveAs}, {}, cmdFile_SaveAs},
        {"FDP", {mnuFileProperties}, {}, nullptr},
        {"FPS", {mnuFilePrinterSetup}, {}, nullptr},
        {"FP", {mnuFilePrint}, {}, cmdFile_Print},
        {"FRTS", {mnuFileSend}, {}, nullptr},
        {"FE", {mnuFileExit}, {}, nullptr},
        {"FMRU", {mnuFileMMRU.begin() + 1, mnuFileMMRU.end()}, {}, nullptr},
        {"EP", {mnuPopulate}, {}, nullptr},
        {"ECF", {mnuClear}, {}, nullptr},
        {"VZ", {mnuZoom->menuAction()}, {}, nullptr},
        {"INB", {}, {pctAddress}, nullptr},
        {"FFEA", {mnuEmail}, {}, cmdFile_Email},
        {"OHP", {mnuHomePage->menuAction()}, {}, nullptr},
        {"OSL", {mnuLog}, {}, nullptr},
        {"OEM", {mnuEmailMethod->menuAction()}, {}, nullptr},
        {"EIAFDF", {mnuPopulate}, {}, nullptr},
        {"OBI", {mnuBackup}, {}, nullptr},
        {"OUTP", {mnuKeyboard}, {}, nullptr},
        {"VHB", {mnuHideButtons}, {}, nullptr},
        {"BB", {mnuURL}, {pctAddress}, nullptr},
        {"BGF", {}, {}, bttnGetForm},
        {"HC", {mnuHelpContents}, {}, nullptr},
        {"HA", {mnuHelpAbout}, {}, nullptr},
        {"OUTRI", {mnu508}, {}, nullptr},
        {"VVPT", {mnuViewPageTitles}, {}, nullptr},
    };
    for (const std::string& piece : common::SplitBars(codes))
        for (const Block& block : table) {
            if (piece != block.code)
                continue;
            for (QWidget* w : block.hiddenWidgets)
                w->hide();
            for (QAction* a : block.hidden)
                a->setVisible(false);
            if (block.disabled)
                block.disabled->setEnabled(false);
            break;
        }
}

void frmMain::UnblockMenuItems() {
    for (QAction* a : {mnuFileOpen, mnuFileClose, mnuFileSave, mnuFileSaveAs, mnuFileProperties,
                       mnuFilePrinterSetup, mnuFilePrint, mnuFileSend})
        a->setVisible(true);
    // Slots that hold no file stay hidden: showing them would offer empty entries.
    for (std::size_t i = 1; i < mnuFileMMRU.size(); ++i)
        mnuFileMMRU[i]->setVisible(!mnuFileMMRU[i]->data().toString().isEmpty());
    for (QAction* a : {mnuFileExit, mnuPopulate, mnuClear, mnuZoom->menuAction(), mnuURL, mnuEmail, mnuHelpContents,
                       mnuHelpAbout, mnuHomePage->menuAction(), mnuLog, mnuEmailMethod->menuAction()})
        a->setVisible(true);
    pctAddress->show();
    for (QPushButton* b : {cmdFile_Open, bttnGetForm, cmdFile_Save, cmdFile_SaveAs, cmdFile_Print, cmdFile_Email})
        b->setEnabled(true);
    mnu508->setVisible(true);
}

} // namespace reader
