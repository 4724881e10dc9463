#pragma once
// The merge wizard: a target form from the templates folder, its controls linked to sources (the
// configuration's own form, functions, system values, text, text files or a bulk merge's table), and
// the merge map written for the service. Nothing is stored before the map is written.
#include "console/configurations/MergeTargets.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>

namespace console::configs {

class frmMerge : public QDialog {
    Q_OBJECT
public:
    enum Step { Step1 = 0, Step2 = 1, Step3 = 2, Step1A = 3 };
    frmMerge(QWidget* parent = nullptr);
    // The start-up; false when the wizard must not open (no incoming forms folder is set).
    bool Form_Load();
    int CurrentStep() const { return SSTab1->currentIndex(); }

    QStackedWidget* SSTab1;
    // Step 1
    QLabel *lblMessage, *lblWarning;
    QListWidget* lstFiles;
    QLineEdit *txtTemplate, *txtConfigName;
    QComboBox* cboMergeType;
    QPushButton* cmdGoToNextStep;
    // Step 1A
    QComboBox *cboDSNList, *cboFields, *cboOperators, *cboValues, *cboLineEnd;
    QLineEdit *txtID, *txtPW, *txtMergeTable;
    QPushButton *cmdAcceptSQL, *cmdSaveLine, *cmdBackTo1, *cmdNewLine, *cmdDeleteLine, *cmdSaveSQLList;
    QTreeWidget* lvSQL;
    // Step 2
    QComboBox *cboTargetFormField, *cboSourceType, *cboSourceFieldList;
    QLabel* lblSource;
    QPushButton *cmdLink, *cmdUnlink, *cmdGoToStep1, *cmdGoToStep3;
    QTreeWidget* lvLinks;
    // Step 3
    QLabel *lblSummary, *lblFinal;
    QPlainTextEdit* txtFinalOutput;
    QPushButton *cmdReturnToStep2, *cmdClose;
    QPushButton* cmdHelp[4]; // one a step, by tab number

    void lstFiles_Click();
    void cboMergeType_Click();
    void cmdGoToNextStep_Click();
    void cboDSNList_Click();
    void cmdAcceptSQL_Click();
    void cmdSaveLine_Click();
    void lvSQL_Click();
    void cmdDeleteLine_Click();
    void cmdSaveSQLList_Click();
    void cboTargetFormField_Click();
    void cboSourceType_Click();
    void cmdLink_Click();
    void cmdUnlink_Click();
    void cmdGoToStep3_Click();

private:
    void ListSourceTypes();
    void ListPrimaryFormFields(QComboBox* combo);
    bool CheckBulkSource();
    bool WriteMergeMap(const std::string& dsn, const std::string& logon, const std::string& password,
                       const std::string& query);

    std::string configName_, incoming_, templates_, maps_, bulkQuery_;
    short linkNumber_ = 0, lineNumber_ = 0;
};

// Opens the wizard modally and gives back the path of the merge map it wrote; empty when it wrote
// none or could not open (no incoming forms folder, no row for the current configuration).
std::string RunMergeWizard(QWidget* parent = nullptr);

// A new row of a numbered list: n = running + 1, inserted at position n with the key "ID=" n; when the
// position lies beyond the end or the key is taken, n goes down by one, and below 1 it starts again at
// the row count plus one. `running` keeps the n used.
void InsertNumbered(QTreeWidget* list, short& running, QTreeWidgetItem* item);

} // namespace console::configs
