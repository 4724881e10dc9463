#pragma once
// Page 6 of the wizard: the configuration's web reports in a tree, the editor of the node clicked last,
// and the preview of a report.
#include "console/core/PageFrame.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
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
    void ShowReport(long reportId);
    void ShowTable(long tableId);
    void ShowField(long fieldId);

    long lngReportIndex = 0, lngTableIndex = 0, lngFieldIndex = 0;

    QLabel *lblMessage, *Label2, *lblProgress;
    QTreeWidget* tvReports;
    QTabWidget* SSTab1;
    QTextEdit* txtIntro;
    QPushButton *cmdAddNew, *cmdSaveReport, *cmdDeleteReport, *cmdPreview, *cmdPublish, *cmdNewTable2, *cmdSaveField;
    QLineEdit *txtReportName, *txtReportTitle, *txtReportTargetDir, *txtReportTargetDom;
    QLineEdit *txtTableName, *txtTableTitle;
    QComboBox* cboTableType;
    QLineEdit *txtColName, *txtColHeader;
    QComboBox *cboColOrder, *cboVisible, *cboSQLOrder, *cboSumOptions, *cboParamType1, *cboParamValue1, *cboConjunction,
        *cboParamType2, *cboParamValue2;
    QProgressBar* pgBuildProgress;
    QTimer* tmrLoad;

private:
    // The parent check, then one engine run on the target database with the bar in view; true when the
    // report passed its checks.
    bool RunEngine(const std::function<bool(ReportEngine&)>& output);
    // "<GET PROMPT>" picked in a value box: the next free token takes its place.
    void ParamValueActivated(QComboBox* box, QComboBox* opBox);
    std::string FieldTable() const;
};

// Makes Page 6 this window in place of the core's frame.
void RegisterPage06();

} // namespace console::reports
