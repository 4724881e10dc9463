// The option and view menus, the help window and the controls a document's codes block.
#include "reader/shell/frmMain.h"
#include "reader/shell/frmKeypad.h"

#include "reader/shell/modMain.h"
#include "reader/return/modMail.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"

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
    // The message is addressed to the form's return address, which the person may change in the mail
    // method's own window; the result tells only the return dialog anything.
    SendDocumentByEmail(*doc_, common::Trim(doc_->ReturnEmailAddress), "");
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
    // Made only now, the keypad missed this switch, which it follows from now on.
    if (on && !keypad_) {
        MakeKeypad();
        keypad_->SetTouchScreenKeyboard();
    }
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
    ImportAnotherFormsData();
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

// The document's codes hide and disable the window's entries by name (ActiveDocument's table), and its
// close shows them all again: recent-file slots that hold no file are hidden once more.
void frmMain::HideEmptyMRUSlots() {
    for (std::size_t i = 1; i < mnuFileMMRU.size(); ++i)
        if (mnuFileMMRU[i]->data().toString().isEmpty())
            mnuFileMMRU[i]->setVisible(false);
}

} // namespace reader
