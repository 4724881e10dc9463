#pragma once
// The button wizard: the caption of a newly drawn push button and its command list, built task by
// task on the task page; commands with richer parameters have pages of their own in SSTab1.
#include "designer/wizards/WizardForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <vector>

namespace designer {

class ActiveDocument;

class frmButtonWiz : public WizardForm {
public:
    frmButtonWiz(ActiveDocument& document, QWidget* owner = nullptr);

    QLineEdit* txtCaption;
    QStackedWidget* SSTab1;
    QComboBox *cboTask, *cboParam, *cboParam2;
    QPlainTextEdit* txtDescription;
    QLineEdit* txtParam;
    QPushButton *cmdAdd, *cmdUp, *cmdDown, *cmdTaskDelete, *bttnCancel, *bttnFinish;
    QTableWidget* LstTasks;
    QWidget* pctTasks;
    // The parameter pages' Cancel buttons; each knows its Index (property "Index").
    std::vector<QPushButton*> cmdCancel;

    // The Calculate page (1): the answer field and the formula built from fields and functions.
    QComboBox *cboResult = nullptr, *cboFunction = nullptr, *cboFieldName = nullptr;
    QPlainTextEdit *txtSCF = nullptr, *txtCalcFormula = nullptr;
    QPushButton* bttnDone = nullptr;
    // The CalculateInGrid page (3): the grid, its answer cell and the formula over its cells.
    QComboBox *cboGridList = nullptr, *cboGridResult = nullptr, *cboGridFieldName = nullptr,
              *cboGridFunction = nullptr;
    QPlainTextEdit *txtGridCalcHelp = nullptr, *txtGridCalcFormula = nullptr;
    QPushButton* bttnGridDone = nullptr;
    // The control group pages: insert (5) and remove (2).
    QPlainTextEdit *txtTab4Info = nullptr, *txtRemGroup = nullptr;
    QComboBox *cboGroupSelect = nullptr, *cboGroupPosition = nullptr, *cboGroupMax = nullptr,
              *cboGroupAnchorName = nullptr, *cboGroupsPushDown = nullptr;
    QLabel* lblPos = nullptr;
    QLineEdit* txtGroupPadding = nullptr;
    QPushButton* cmdSectionInsertClose = nullptr;
    QComboBox *cboRemGroupName = nullptr, *cboRemGroupType = nullptr, *cboRemGroupTopLabel = nullptr,
              *cboRemGroupAnchor = nullptr, *cboRemGroupRaiseControls = nullptr;
    QPushButton* bttnRemoveRowDone = nullptr;
    // The stop condition page (6).
    QPlainTextEdit *txtStopMacro = nullptr, *txtMsg = nullptr;
    QComboBox *cboInit = nullptr, *cboOper = nullptr, *cboComp = nullptr, *cboMsg = nullptr;
    QPushButton* cmdCloseStopMacroSection = nullptr;
    // The position page (7).
    QComboBox* cboSCPControl = nullptr;
    QLineEdit *txtSCPLeft = nullptr, *txtSCPTop = nullptr, *txtSCPWidth = nullptr, *txtSCPHeight = nullptr;
    QPushButton* cmdSCPClose = nullptr;
    // The visibility page (11): the page's elements, each with its check box.
    QListWidget* lstObjects = nullptr;
    QComboBox* cboVisibility = nullptr;
    QPushButton* cmdVisibleSave = nullptr;
    // The option box page (4): captions of hidden buttons offered in one list.
    QComboBox* cboBttnList = nullptr;
    QListWidget* LstBttnOptions = nullptr;
    QPushButton *cmdBttnAdd = nullptr, *cmdBttnDelete = nullptr, *cmdBttnClose = nullptr;
    // The encrypted post page (8); the key box hides what is typed.
    QPlainTextEdit* txtTab8Info = nullptr;
    QLineEdit *txtTab8URL = nullptr, *txtTab8Key = nullptr;
    QPushButton* cmdTab8SaveClose = nullptr;
    // The import (9) and export (10) pages: another page and the pairs of fields copied between them.
    QComboBox *cboImportPage = nullptr, *cboImportSource = nullptr, *cboImportTarget = nullptr;
    QListWidget* LstImports = nullptr;
    QPushButton *cmdImportAdd = nullptr, *cmdImportDel = nullptr, *cmdImportSave = nullptr;
    QComboBox *cboExportPage = nullptr, *cboExportSource = nullptr, *cboExportTarget = nullptr;
    QListWidget* LstExports = nullptr;
    QPushButton *cmdExportAdd = nullptr, *cmdExportDel = nullptr, *cmdExportSave = nullptr;

    void SetTaskParams(int layout);
    void AlterList(const std::string& direction);
    void GetHiddenPages();
    std::vector<std::string> Tasks() const;

private:
    void cboTask_Click();
    void cmdAdd_Click();
    void cmdTaskDelete_Click();
    void bttnFinish_Click();
    void ShowPage(int page);
    // Adds the page's own controls above its Cancel button.
    void BuildParameterPage(int page, QWidget* widget, QVBoxLayout* layout);
    void BuildCalculatePage(QWidget* widget, QVBoxLayout* layout);
    void BuildGridCalculatePage(QWidget* widget, QVBoxLayout* layout);
    void BuildGroupInsertPage(QWidget* widget, QVBoxLayout* layout);
    void BuildGroupRemovePage(QWidget* widget, QVBoxLayout* layout);
    void EnterGroupPage(bool insert, const std::string& word);
    void cboGroupPosition_Click();
    void cboRemGroupName_Click();
    // The message of a page left incomplete: the parameter box is emptied and the task page shown.
    void RefuseIncompletePage();
    void BuildStopConditionPage(QWidget* widget, QVBoxLayout* layout);
    void BuildPositionPage(QWidget* widget, QVBoxLayout* layout);
    void BuildVisibilityPage(QWidget* widget, QVBoxLayout* layout);
    void BuildOptionBoxPage(QWidget* widget, QVBoxLayout* layout);
    void BuildEncryptedPostPage(QWidget* widget, QVBoxLayout* layout);
    void BuildMappingPage(QWidget* widget, QVBoxLayout* layout, bool import);
    void EnterMappingPage(bool import);
    // Fills the page's lists when its command is chosen.
    void EnterParameterPage(int page, const std::string& word);
    void cboGridList_Click();
    // A pick in the grid's field list, or the field still shown after a function pick.
    void GridFieldPick(bool askForFunction);
    void BuildColumnFormula();
    std::string RowText(int row) const;
    void SetRowText(int row, const std::string& text);

    ActiveDocument& document_;
};

} // namespace designer
