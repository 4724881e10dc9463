#pragma once
// Page 6 of the wizard: the configuration's web reports in a tree, the editor of the node clicked last,
// and the preview of a report.
#include "console/core/PageFrame.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

namespace console::reports {

class ReportEngine;

class frmPage06 : public WizardPage {
    Q_OBJECT
public:
    frmPage06();
    ~frmPage06() override;
    void Form_Load() override;

    // Rebuilds the tree of the configuration's reports, their tables and their chosen fields.
    void SetTree(long configId);
    void tvReports_NodeClick(QTreeWidgetItem* node);
    // The node of that key, nullptr when the tree has none.
    QTreeWidgetItem* FindNode(const QString& key) const;

    void cmdAddNew_Click();
    void cmdSaveReport_Click();
    void cmdDeleteReport_Click();
    void cmdPreview_Click();
    void cmdPublish_Click();
    void cmdSaveField_Click();
    void cmdDeleteField_Click();
    void cmdFinishedAddingFields_Click();
    void ShowReport(long reportId);
    void ShowTable(long tableId);
    void ShowField(long fieldId);

    // The Table panel.
    void EnableTableButtons(bool enabled);
    void AddNewTable();
    void cmdSaveTable_Click();
    void cmdDeleteTable_Click();
    void cmdSelectFields_Click();
    void cboTableType_Click();
    void cboRelatedTable_Click();
    void txtTableName_Validate();
    void SetJoinFieldDropdowns();
    void SetColumnDropdown(const QString& table, QComboBox* box);
    // True when the target database lists the table named in the panel; otherwise says why.
    bool TableExists();
    void SaveTable();

    long lngReportIndex = 0, lngTableIndex = 0, lngFieldIndex = 0;

    QLabel *lblMessage, *Label2, *lblProgress;
    QTreeWidget* tvReports;
    QTabWidget* SSTab1;
    QTextEdit* txtIntro;
    QPushButton *cmdAddNew, *cmdSaveReport, *cmdDeleteReport, *cmdPreview, *cmdPublish, *cmdNewTable2, *cmdSaveField;
    QLineEdit *txtReportName, *txtReportTitle, *txtReportTargetDir, *txtReportTargetDom;
    QLabel *lblTbl, *lblTableMsg;
    QLineEdit *txtTableName, *txtTableTitle;
    QComboBox *cboTableType, *cboRelatedTable, *cboLocalJoin, *cboForeignJoin;
    QPushButton *cmdSaveTable, *cmdNewTable, *cmdSelectFields, *cmdDeleteTable;
    QLabel* Label4;
    QPushButton *cmdDeleteField, *cmdFinishedAddingFields;
    QLineEdit *txtColName, *txtColHeader;
    QComboBox *cboColOrder, *cboVisible, *cboSQLOrder, *cboSumOptions, *cboParamType1, *cboParamValue1, *cboConjunction,
        *cboParamType2, *cboParamValue2;
    QProgressBar* pgBuildProgress;
    QTimer* tmrLoad;

private:
    // The parent check, then one engine run on the target database with the bar in view; true when the
    // report passed its checks.
    bool RunEngine(const std::function<bool(ReportEngine&)>& output);
    // A user's pick in a box of the Field panel: the order of entry is kept, a pick made too early is
    // refused and emptied, "<GET PROMPT>" becomes the next free token.
    void FieldBoxActivated(QComboBox* picked);
    std::string FieldTable() const;
    // Asks, deletes through `remove`, takes the node out and shows its previous sibling or else its parent.
    void DeleteNode(QTreeWidgetItem* node, const QString& title, const std::function<void()>& remove,
                    const std::string& procedure);
    // The target connection, opened for the configuration when it is closed; throws when it cannot be.
    QSqlDatabase OpenedTarget();
};

// Makes Page 6 this window in place of the core's frame.
void RegisterPage06();

} // namespace console::reports
