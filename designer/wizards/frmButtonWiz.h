#pragma once
// The button wizard: the caption of a newly drawn push button and its command list, built task by
// task on the task page; commands with richer parameters have pages of their own in SSTab1.
#include "designer/wizards/WizardForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTableWidget>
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
    QComboBox* cboResult = nullptr; // the Calculate page's answer field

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
    std::string RowText(int row) const;
    void SetRowText(int row, const std::string& text);

    ActiveDocument& document_;
};

} // namespace designer
