#pragma once
// Page 4: the current configuration's return scripts as a tree of returns and steps, with the
// condition editor and the Then and Else action lists of the step chosen in the tree. Once a Then
// action has been saved or deleted, the page is left (and a return added) only while the last return
// keeps the scripting rule.
#include "console/returnscripts/ScriptTables.h"

#include "console/core/PageFrame.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>
#include <memory>

namespace console::scripts {

// One of the two twin action lists (Then or Else).
struct ActionEditor {
    const ActionTable* table = nullptr;
    QString side; // "Then" or "Else"
    QGroupBox* frame = nullptr;
    QComboBox *cboOrder = nullptr, *cboAction = nullptr;
    QLineEdit* txtTarget = nullptr;
    QTreeWidget* lv = nullptr;
    QPushButton *cmdTarget = nullptr, *cmdAdd = nullptr, *cmdEdit = nullptr, *cmdSave = nullptr,
                *cmdDelete = nullptr, *cmdUndo = nullptr;
    std::string mode;
};

class frmPage04 : public WizardPage {
    Q_OBJECT
public:
    frmPage04();
    void Form_Load() override;

    QLabel *lblMessage, *lblConfig, *lblReturn, *lblStep, *lblSubStep;
    QTreeWidget* tvReturns;
    QPushButton *cmdAddReturn, *cmdDeleteReturn, *cmdAddStep, *cmdDeleteStep;
    QTextEdit* rtb;
    // The editor frames and their controls exist once a step's If, Then or Else has been opened.
    QGroupBox *framIf = nullptr, *framThen = nullptr, *framElse = nullptr;
    // condition editor
    QComboBox *cboOrder = nullptr, *cboConjunction = nullptr, *cboFieldName = nullptr, *cboOperator = nullptr,
              *cboValue = nullptr;
    QTreeWidget* LvConditions = nullptr;
    QPushButton *cmdIfAdd = nullptr, *cmdIfEdit = nullptr, *cmdIfUpdate = nullptr, *cmdIfDelete = nullptr,
                *cmdIfUndo = nullptr;
    // action lists
    ActionEditor Then, Else;
    QComboBox *cboOrderThen = nullptr, *cboActionThen = nullptr, *cboOrderElse = nullptr, *cboActionElse = nullptr;
    QLineEdit *txtTargetThen = nullptr, *txtTargetElse = nullptr;
    QTreeWidget *lvThen = nullptr, *lvElse = nullptr;
    QPushButton *cmdThenTarget = nullptr, *cmdThenAdd = nullptr, *cmdThenEdit = nullptr, *cmdThenSave = nullptr,
                *cmdThenDelete = nullptr, *cmdThenUndo = nullptr;
    QPushButton *cmdElseTarget = nullptr, *cmdElseAdd = nullptr, *cmdElseEdit = nullptr, *cmdElseSave = nullptr,
                *cmdElseDelete = nullptr, *cmdElseUndo = nullptr;

    long long CurrentReturn() const { return currentReturn_; }
    bool ThenActionsChanged = false;
    bool SuppressTargetChooser = false;
    const std::string& ConditionMode() const { return conditionMode_; }
    const std::string& ThenMode() const { return Then.mode; }
    const std::string& ElseMode() const { return Else.mode; }

    // Rebuilds the tree; the first return's id (0 when there is none).
    long long SetTree(long long config);
    void tvReturns_NodeClick(QTreeWidgetItem* node);
    // Puts a step node's If, Then and Else nodes under it (made when the step is first opened).
    void AddParts(QTreeWidgetItem* step);
    // The node of a return or step by its key ("<id> ReturnID", "Step<id>"); nullptr when none.
    QTreeWidgetItem* FindNode(const QString& key) const;
    void cmdAddReturn_Click();
    void cmdAddStep_Click();
    void cmdDeleteReturn_Click();
    void cmdDeleteStep_Click();
    bool ScriptPassedCheck();

    void LoadConditions();
    void SetConditionList();
    bool IfSave();
    void SetConditionMode(const std::string& mode);
    void cmdIfAdd_Click();
    void cmdIfUpdate_Click();
    void cmdIfDelete_Click();
    void LvConditions_ItemClick(QTreeWidgetItem* item);
    void cboFieldName_Click();
    void cboOperator_Click();
    void cboValue_Click();

    void SetActionMode(ActionEditor& e, const std::string& mode);
    void SetActionList(ActionEditor& e, long long stepId);
    bool ActionSave(ActionEditor& e);
    void ActionAdd_Click(ActionEditor& e);
    void ActionSave_Click(ActionEditor& e);
    void ActionDelete_Click(ActionEditor& e);
    void ActionTarget_Click(ActionEditor& e);
    void ActionChoice_Click(ActionEditor& e);
    void ActionItemClick(ActionEditor& e, QTreeWidgetItem* item);
    // Opens the target editor of the action chosen in that side's action box.
    void ChooseActionTarget(ActionEditor& e);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void bttnClose_Click() override;
    void bttnLast_Click() override;

private:
    void BuildConditionFrame();
    void BuildActionFrame(ActionEditor& e, const ActionTable& table, const QString& side, const QString& caption);
    void ShowPanel(QWidget* shown, const char* help);
    void MakeBoxesEditable(QWidget* frame);
    void BuildEditors();
    void FillActionBoxes();
    // Selects and opens a return's node; false when the tree has none for it.
    bool ClickReturnNode(long long returnId);
    bool MayLeave();
    void Guarded(void (*go)(QWidget*));

    long long currentReturn_ = 0, currentStep_ = 0;
    QString lastNodeKey_;
    std::string conditionMode_;
    // What a node stands for; its item keeps the index into nodes_.
    struct Node {
        QTreeWidgetItem* item;
        char kind; // 'r' return, 's' step, 'i' If, 't' Then, 'e' Else
        long long returnId, returnOrder, stepId, stepOrder;
    };
    const Node& NodeOf(QTreeWidgetItem* item) const;
    void AddNode(QTreeWidgetItem* item, char kind, long long returnId, long long returnOrder, long long stepId,
                 long long stepOrder);
    static QString KeyOf(const Node& n);
    std::vector<Node> nodes_; // in the order they were added
    std::unique_ptr<QPrinter> printer_;
    QGridLayout* editorGrid_ = nullptr;
};

void RegisterPage04();

} // namespace console::scripts
