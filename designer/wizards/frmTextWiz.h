#pragma once
// The text box wizard: field name, field type with its length or decimal places, the repeating-field
// settings and a default text for a newly drawn text box.
#include "designer/wizards/WizardForm.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace designer {

class ActiveDocument;

class frmTextWiz : public WizardForm {
public:
    frmTextWiz(ActiveDocument& document, QWidget* owner = nullptr);

    QComboBox *cboFieldName, *cboFieldType, *cboLength, *cboPlaces, *cboTableName, *cboRowNum;
    QLabel* lblLength;
    QGroupBox* Frame1;
    QCheckBox* chkIsRepeatingField;
    QLineEdit* txtDefault;
    QPushButton *bttnCancel, *bttnFinish;
    QLabel* Label4;

    // Whether the default text suits the chosen type; shows why not.
    bool IsCorrectDataType();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LimitDefault();
    void cboFieldType_Click();
    void bttnFinish_Click();
    void CheckDefault();

    ActiveDocument& document_;
    std::string typeLetter_;
};

} // namespace designer
