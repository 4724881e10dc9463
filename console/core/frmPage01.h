#pragma once
// Page 1: the settings that every configuration shares (one row of Central), locked until the user
// asks to edit them, and the upkeep of the workflow database.
#include "console/core/PageFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <string>

namespace console {

// A check box that reports the release of a mouse button after it has changed its state (any button);
// the keyboard changes the box only.
class MouseUpCheckBox : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;
signals:
    void MouseUp();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class frmPage01 : public WizardPage {
    Q_OBJECT
public:
    frmPage01();
    void Form_Load() override;

    QLabel* lblMessage;
    MouseUpCheckBox *chkFTP, *chkLAN, *chkEmail;
    QLineEdit *txtFTP, *txtLAN, *txtEmail, *txtEmailPW;
    QPushButton *cmdEditFTP, *cmdEditLAN;
    QComboBox *cboScanInterval, *cboIntervalType, *cboEmailOptions, *cboAuthenticate;
    QLineEdit *txtSMTP_Server, *txtPOP_Server, *txtAccount, *txtPassword, *txtReturnEmailAddress;
    QLineEdit* txtFormMailFolder;
    QPushButton* cmdFormMailFolder;
    QWidget* pctMenu;
    QPushButton *cmdEditSettings, *cmdSaveSettings, *cmdUndoSettings, *cmdAbout, *cmdRetarget, *cmdRepair;

    bool SettingsChanged = false;
    // "read" locks the settings, "write" unlocks them; any other text is only kept.
    void SetEditMode(const std::string& mode);
    std::string EditMode() const { return editMode_; }
    void TopLock(bool locked);
    static bool Flip(bool value) { return !value; }
    void NavBarSwitch(bool enabled);
    // The FTP parameter text with its password (the box shows the password as "*").
    const std::string& FtpText() const { return ftpText_; }
    void SetFtpText(const std::string& text);

    void cmdSaveSettings_Click();
    void cmdUndoSettings_Click();
    void cmdRepair_Click();
    void cmdRetarget_Click();
    void cmdEditFTP_Click();
    void cmdEditLAN_Click();
    void cmdFormMailFolder_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void bttnClose_Click() override;
    void bttnRun_Click() override;
    void bttnLast_Click() override;

private:
    void LoadCentral(bool fresh);
    void SaveCentral();
    std::string editMode_;
    std::string ftpText_;
    bool filled_ = false;
};

// The FTP parameter text with the value of its "PW=" part shown as one "*" per character.
std::string MaskFtpPassword(const std::string& text);
// The text typed into the FTP box, its password part taken from the stored text when it was left masked.
std::string MergeFtpEdit(const std::string& edited, const std::string& stored);

} // namespace console
