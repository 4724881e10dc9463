#pragma once
// The check box wizard: field name, repeating-field settings, option group and default value of a
// newly drawn check box.
#include "designer/wizards/WizardForm.h"

#include <QGroupBox>
#include <QLabel>

namespace designer {

class ActiveDocument;
class PageControls;
class frmDesign;

class frmCheckWiz : public WizardForm {
public:
    // The option groups offered are those of the check boxes on the page being edited.
    frmCheckWiz(ActiveDocument& document, QWidget* owner = nullptr);

    QGroupBox* Frame1;
    QCheckBox *chkIsRepeatingField, *chkDefault;
    QComboBox *cboTableName, *cboRowNum, *cboFieldName, *cboGroup;
    QLabel *Label1, *Label2, *Label3, *Label5, *Label7;
    QPushButton *bttnClose, *bttnFinish;

private:
    void bttnFinish_Click();
    ActiveDocument& document_;
};

} // namespace designer
