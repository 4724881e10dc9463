#pragma once
// Page 2: the configurations of the workflow database, each tying one form document to one target
// database; added, edited, checked and saved here, and the current one chosen for the later pages.
#include "console/configurations/FieldMapping.h"
#include "console/core/Pages.h"

#include <QCheckBox>
#include <QTextEdit>
#include <QTimer>
#include <array>

namespace console::configs {

// The list position Page 1 and Page 2 start from (-1: none).
extern int LastConfigListIndex;

class frmPage02 : public console::frmPage02 {
    Q_OBJECT
public:
    frmPage02();
    void Form_Load() override;

    QPushButton *cmdGetForm, *cmdViewForm;
    QLineEdit *txtFormUsed, *txtConfigName, *txtDocPassword;
    QComboBox *cboDocHasPassword, *cboUseLogTable;
    QTextEdit* txtConfigNotes;
    std::array<QComboBox*, 6> cboAppIDInfo{};
    QPushButton *cmdConfigAdd, *cmdConfigEdit, *cmdConfigSave, *cmdConfigDelete, *cmdConfigUndo;
    QTimer* Timer1;

    std::string ConfigMode = "browse";
    bool SettingsChanged = false;
    Catalogue catalogue;

    void SetMode(const std::string& mode);
    bool CanAdvance();
    std::string GetDriver(const std::string& dsn);
    bool FillReturnerFieldCombos();
    void SelectCurrentConfiguration();
    void LoadConfigurationRecord();
    void SaveConfigurationRecord();
    void CanEdit(bool editable);
    void GeneralClear();
    void NavBarSwitch(bool enabled);
    bool OracleTableTest(const std::vector<std::string>& tables);
    bool OracleFieldTest(const std::vector<std::string>& fields);
    // The save chain; true when the configuration was written.
    bool cmdConfigSave_Click();
    void cmdConfigAdd_Click();
    void cmdConfigEdit_Click();
    void cmdConfigDelete_Click();
    void cmdConfigUndo_Click();
    void cmdGetForm_Click();
    void cmdViewForm_Click();
    void cboDocHasPassword_Click();
    void cboDSNList_Click();
    void cboDatabaseBrand_Click();
    void cboUseLogTable_Click();
    // The path of the configuration's template: <root>/Templates/<form>.
    std::string TemplatePath() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void bttnClose_Click() override;
    void bttnLast_Click() override;

private:
    std::vector<QWidget*> bound_; // the boxes bound to a column by their DataField
    void FillConfigurationList();
    void RestoreConfigItem();
    void StoreConfigItem();
    bool Refuse(const QString& title, const QString& text, int icon);
};

} // namespace console::configs
