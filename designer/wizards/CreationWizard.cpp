/*
 * Shows the wizard that belongs to an element kind and returns what the author answered. The form
 * and this code share the record in CurrentWizard: it is read after the modal dialog has ended and
 * moved out, so the next wizard does not meet old answers. Whether a wizard is wanted at all is a
 * separate question, which RunCreationWizard does not ask.
 */
#include "designer/wizards/CreationWizard.h"

#include "common/dialogs/WindowPlacement.h"

#include "designer/wizards/WizardForm.h"
#include "designer/wizards/frmAudioSignWiz.h"
#include "designer/wizards/frmButtonWiz.h"
#include "designer/wizards/frmCheckWiz.h"
#include "designer/wizards/frmComboWiz.h"
#include "designer/wizards/frmGridWiz.h"
#include "designer/wizards/frmTextWiz.h"

#include <memory>

namespace designer {

const char* WizardKey(WizardKind kind) {
    switch (kind) {
    case WizardKind::TextBox: return "ForTextBox";
    case WizardKind::DropDownBox: return "ForDropDownBox";
    case WizardKind::CheckBox: return "ForCheckBox";
    case WizardKind::Button: return "ForButton";
    case WizardKind::AudioSignBox: return "ForAudioSignBox";
    case WizardKind::GridBox: return "ForGridBox";
    }
    return "";
}

bool WizardWanted(WizardKind kind) {
    // rfind with start 0 can match only at the beginning, so this is a prefix test: "0" and "01"
    // pass, "10" and an empty value do not.
    return ReadWizardKey(WizardKey(kind)).rfind('0', 0) == 0;
}

std::optional<ActiveWizard> RunCreationWizard(WizardKind kind, QPoint corner1, QPoint corner2, QWidget* owner,
                                              ActiveDocument& document) {
    std::unique_ptr<QDialog> form;
    switch (kind) {
    case WizardKind::TextBox: form = std::make_unique<frmTextWiz>(document, owner); break;
    case WizardKind::DropDownBox: form = std::make_unique<frmComboWiz>(document, owner); break;
    case WizardKind::CheckBox: form = std::make_unique<frmCheckWiz>(document, owner); break;
    case WizardKind::AudioSignBox: form = std::make_unique<frmAudioSignWiz>(document, owner); break;
    case WizardKind::Button: form = std::make_unique<frmButtonWiz>(document, owner); break;
    case WizardKind::GridBox: form = std::make_unique<frmGridWiz>(corner1, corner2, owner); break;
    default: break;
    }
    // A kind without a case above leaves the pointer empty and ends like a cancelled wizard.
    if (!form)
        return std::nullopt;
    common::ExecWhereLastOpened(*form, owner);
    // The form is destroyed while the record is still in CurrentWizard; only then is the record
    // taken out.
    form.reset();
    std::unique_ptr<ActiveWizard> record = std::move(CurrentWizard());
    // The dialog's result code is not consulted: cancelling is known from the flag that the Cancel
    // button sets in the record.
    if (!record || record->CancelFlag)
        return std::nullopt;
    return *record;
}

} // namespace designer
