#pragma once
// The drop-down box wizard: the box's data field, its item list (typed or a saved one), its style
// and an optional default item.
#include "designer/wizards/WizardForm.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace designer {

class ActiveDocument;

class frmComboWiz : public WizardForm {
public:
    frmComboWiz(ActiveDocument& document, QWidget* owner = nullptr);

    QGroupBox* Frame1;
    QCheckBox* chkIsRepeatingField;
    QComboBox *cboTableName, *cboRowNum, *cboLists, *cboStyle, *cboFieldType, *cboPlaces, *cboFieldName;
    QPushButton *cmdDefault, *bttnCancel, *bttnFinish;
    QLabel *lblDefaultText, *lblDefaultVal, *lblLength;
    QLineEdit *txtDefaultText, *txtDefaultVal;
    QPlainTextEdit* txtList;

    bool IsCorrectDataType(const std::string& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Numeric() const;
    // Checks each line of the list; false at the first that fails (its message shown).
    bool CheckLines();
    void ShowDefaults(bool on);
    void cmdDefault_Click();
    void OfferToSave();
    void bttnFinish_Click();

    ActiveDocument& document_;
};

} // namespace designer
