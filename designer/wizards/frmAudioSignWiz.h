#pragma once
// The audio-signature wizard: the message the signer reads aloud, the signature's field name, the
// lock after signing and the first return at which the box shows.
#include "designer/wizards/WizardForm.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace designer {

class ActiveDocument;

class frmAudioSignWiz : public WizardForm {
public:
    frmAudioSignWiz(ActiveDocument& document, QWidget* owner = nullptr);

    QLabel *Label1, *Label2, *Label3, *Label4, *Label5;
    QPlainTextEdit* txtMessage;
    QComboBox *cboFieldName, *cboReturn;
    QCheckBox* chkLockFields;
    QPushButton *bttnCancel, *bttnFinish;

    // The field references of a message, "NAME (row)|" each; [SysDate] is not one. Throws for a "["
    // without its "]".
    static std::string GetFieldsFromTextBox(const std::string& message);

private:
    void bttnFinish_Click();
    ActiveDocument& document_;
};

} // namespace designer
