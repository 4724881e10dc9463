/*
 * Lets the user choose which creation wizards appear, by way of five check boxes over the Wizards
 * section of config.ini. The stored keys mean the reverse of the boxes: "0" shows a wizard, so
 * AntiValue turns the value round both on loading and on saving. The boxes are filled in the
 * constructor, and only OK writes them back.
 */
#include "designer/wizards/frmWizardOptions.h"

#include "common/Errors.h"
#include "common/text/WorkingFolder.h"
#include "designer/support/Help.h"
#include "designer/wizards/WizardForm.h"

#include <QGridLayout>
#include <QKeyEvent>

namespace designer {

namespace {
// The parent given to the check box owns it, so nothing here deletes it.
QCheckBox* Box(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QCheckBox(caption, parent);
    b->setObjectName(name);
    return b;
}
} // namespace

// Anything but "0" comes out as "0", so turning a value twice also tidies it: an odd value such as
// "yes" gives an unticked box, and OK then stores it as "1".
std::string frmWizardOptions::AntiValue(const std::string& text) {
    return text == "0" ? "1" : "0";
}

frmWizardOptions::frmWizardOptions(QWidget* owner) : QDialog(owner) {
    setObjectName("frmWizardOptions");
    setWindowTitle("Options");
    setModal(true);
    resize(7530 / 15, 1800 / 15);
    chkButtons = Box(this, "chkButtons", "Show Button Wizard");
    chkChecks = Box(this, "chkChecks", "Show Check Box Wizard");
    chkCombos = Box(this, "chkCombos", "Show Drop-Down Box Wizard");
    chkTextBoxes = Box(this, "chkTextBoxes", "Show Text Box Wizard");
    chkAudioSign = Box(this, "chkAudioSign", "Audio Sign Box Wizard");
    cmdCancel = MakeButton(this, "cmdCancel", "Cancel");
    bttnHelp = MakeButton(this, "bttnHelp", "Help");
    cmdOK = MakeButton(this, "cmdOK", "OK");
    auto* grid = new QGridLayout(this);
    grid->addWidget(chkButtons, 0, 0);
    grid->addWidget(chkChecks, 1, 0);
    grid->addWidget(chkCombos, 2, 0);
    grid->addWidget(chkTextBoxes, 0, 1);
    grid->addWidget(chkAudioSign, 1, 1);
    auto* strip = new QHBoxLayout;
    strip->addStretch();
    strip->addWidget(cmdCancel);
    strip->addWidget(bttnHelp);
    strip->addWidget(cmdOK);
    grid->addLayout(strip, 3, 0, 1, 2);

    common::Guarded("Form_Load", [this] {
        // Each key must be paired with the same box here as in cmdOK_Click; a mismatch would save
        // one wizard's setting under another's key.
        const std::pair<const char*, QCheckBox*> keys[] = {{"ForButton", chkButtons},
                                                           {"ForTextBox", chkTextBoxes},
                                                           {"ForCheckBox", chkChecks},
                                                           {"ForDropDownBox", chkCombos},
                                                           {"ForAudioSignBox", chkAudioSign}};
        for (const auto& [key, box] : keys) {
            box->setChecked(AntiValue(ReadWizardKey(key)) == "1");
        }
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] { common::Guarded("cmdOK_Click", [this] { cmdOK_Click(); }); });
    // Goes straight to done() because reject() does nothing in this class.
    connect(cmdCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(bttnHelp, &QPushButton::clicked, this, [this] {
        common::Guarded("bttnHelp_Click", [this] {
            bttnHelp->setFocus();
            GetHelpContext(bttnHelp);
        });
    });
}

void frmWizardOptions::reject() {
    // Esc asks for help here; only Cancel and the window's close button leave without writing.
}

void frmWizardOptions::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Help is asked for the control that has the focus, whereas the Help button first takes
        // the focus itself. Returning here keeps Escape from the base class.
        common::Guarded("bttnHelp_Click", [this] { GetHelpContext(focusWidget()); });
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmWizardOptions::cmdOK_Click() {
    const std::pair<const char*, QCheckBox*> keys[] = {{"ForButton", chkButtons},
                                                       {"ForAudioSignBox", chkAudioSign},
                                                       {"ForTextBox", chkTextBoxes},
                                                       {"ForCheckBox", chkChecks},
                                                       {"ForDropDownBox", chkCombos}};
    // A ticked box is written as "0" and an unticked one as "1". The first write that fails
    // throws, which skips the remaining keys and done(), so the dialog is not accepted; keys
    // already written keep their new values.
    for (const auto& [key, box] : keys)
        if (!common::WriteIniValue("Wizards", key, AntiValue(box->isChecked() ? "1" : "0")))
            throw std::runtime_error("The wizard settings could not be written to config.ini.");
    done(QDialog::Accepted);
}

} // namespace designer
