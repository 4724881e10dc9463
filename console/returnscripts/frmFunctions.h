#pragma once
// "SQL Functions": the named statements of the workflow table `functions`, with the statement builder
// over a target table and the test that runs a statement on the target database before it is kept.
#include "console/returnscripts/SqlBuilder.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>

namespace console::scripts {

class frmFunctions : public QDialog {
    Q_OBJECT
public:
    explicit frmFunctions(QWidget* parent = nullptr);
    void Form_Load();

    QListWidget* LstFunctions;
    QLineEdit *txtName, *txtUID, *txtPWD;
    QComboBox *cboDSNList, *cboBrand, *cboOutput, *cboOutputFormat, *cboSaveAsFile, *cboDatabaseTables,
        *cboUseFieldNames, *cboTemplate;
    QPushButton *bttnAdd, *bttnEdit, *bttnSave, *bttnDelete, *bttnUndo, *bttnHelp, *bttnClose;
    QStackedWidget* SQLTab;
    // statement page
    QLabel* lblSQLMsg;
    QPlainTextEdit* txtSQL;
    QPushButton* cmdTestSQL;
    // field page
    QListWidget* chkDataFields;
    QPushButton *cmdSelectAll, *cmdSelectNone, *cmdGoToParams;
    // line page
    QLabel *lblParams, *lblConj;
    QComboBox *cboFields, *cboOperators, *cboFormFields, *cboLineEnd;
    QTreeWidget* lvSQL;
    QPushButton *cmdNewLine, *cmdSaveLine, *cmdDeleteLine, *cmdGoToNextFromParams;

    const std::string& SystemState() const { return state_; }
    void SetSystemState(const std::string& state);
    void Clear();
    void Retrieve();
    void EnableControls(bool enabled);

    void bttnSave_Click();
    void bttnDelete_Click();
    void bttnClose_Click();
    void LstFunctions_Click();

    void cboDSNList_Click();
    void cboBrand_Click();
    void cboOutput_Click();
    void cboOutputFormat_Click();
    void cboSaveAsFile_Click();
    void cboUseFieldNames_Click();
    void ListDatabaseTables(bool tell);
    void cboDatabaseTables_Click();

    void cboTemplate_Click();
    void ValidateGen();
    void cmdNewLine_Click();
    void cmdSaveLine_Click();
    void lvSQL_ItemClick(QTreeWidgetItem* line);
    void cmdDeleteLine_Click();
    void cmdGoToNextFromParams_Click();
    std::string BuildStatement();
    void cmdTestSQL_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool WhereMode() const;
    void SetWhereMode();
    std::vector<BuilderLine> Lines() const;
    std::vector<std::string> ValueEntries() const;
    bool FillDocumentFields(const std::string& path);
    // Refuses a choice: the box is emptied and the message shown.
    void Refuse(QComboBox* box, const QString& message);
    long long SelectedFunction() const;

    std::string state_;
    bool loading_ = false, nameTyped_ = false;
    std::string setList_, columnList_, valueList_;
};

// Shows the dialog modally; DialogResult then holds the name of the function the user chose, or what
// it held before.
void RunFunctionsDialog(QWidget* owner);

// The tables and views of the open target connection, without the brand's own system tables.
std::vector<std::string> TargetTables(const std::string& brand);

} // namespace console::scripts
