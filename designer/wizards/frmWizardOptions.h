#pragma once
// Which creation wizards the canvas shows: five boxes over the keys of the Wizards section.
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <string>

namespace designer {

class frmWizardOptions : public QDialog {
public:
    explicit frmWizardOptions(QWidget* owner = nullptr);

    QCheckBox *chkButtons, *chkChecks, *chkCombos, *chkTextBoxes, *chkAudioSign;
    QPushButton *cmdCancel, *bttnHelp, *cmdOK;

    // "1" for exactly "0", "0" for anything else: a key value turned into a box value and back.
    static std::string AntiValue(const std::string& text);

protected:
    void reject() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void cmdOK_Click();
};

} // namespace designer
