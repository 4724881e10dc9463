#pragma once
// Page 5 of the wizard: the settings of the configuration's web site and the RUN that builds it.
#include "console/core/PageFrame.h"
#include "console/webfrontend/Generation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <vector>

namespace console::webfront {

class frmPage05 : public WizardPage {
    Q_OBJECT
public:
    frmPage05();
    void Form_Load() override;
    // Stores the boxes into the configuration's row; nothing without a row.
    void SaveFrontEndSettings();
    void cmdSelectDir_Click();
    void cmdRUN_Click();
    // What the last RUN gave.
    RunResult lastRun;

    QLabel* lblMessage;
    QLineEdit *txtDirectory, *txtExample1, *txtExample2, *txtDomain;
    std::vector<QComboBox*> cboFormFields;
    std::vector<QLineEdit*> txtFormFields;
    QCheckBox* chkLines;
    QComboBox* cboOffset;
    QPushButton *cmdSelectDir, *cmdValidation, *cmdRUN;
    QProgressBar* pb;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape opens the page's help; an apostrophe typed into any box is dropped.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Makes Page 5 this window in place of the core's frame.
void RegisterPage05();

// The address under which target folders are served, made with its default when missing.
std::string BaseWebDomain();

} // namespace console::webfront
