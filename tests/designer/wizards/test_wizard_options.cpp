// The options dialog over the five wizard keys.
#include "tests/designer/wizards/WizardFixture.h"

#include "designer/wizards/frmWizardOptions.h"

namespace {

// Checks how the dialog's boxes map to the keys in the "Wizards" section: a ticked box means that
// the wizard is shown and is stored as "0", a cleared one as "1". OK writes the boxes back, while
// Cancel must leave the configuration text as it was.
class Options : public wizardtest::WizardFixture {};

TEST_F(Options, BoxesFollowTheKeysAndOkWritesAllFive) {
    // Starts without a file, so ForButton, ForDropDownBox and ForAudioSignBox are missing, which
    // counts as shown.
    QFile::remove(folder.file("config.ini"));
    common::WriteIniValue("Wizards", "ForTextBox", "1");
    common::WriteIniValue("Wizards", "ForCheckBox", "01"); // shown by the canvas, not "0" here
    common::WriteIniValue("Wizards", "ForGridBox", "1");
    designer::frmWizardOptions dlg;
    EXPECT_EQ(dlg.windowTitle(), "Options");
    struct Box {
        QCheckBox* box;
        const char *caption, *key;
        bool checked;
        const char* written;
    };
    // `checked` is the state before any click, `written` the key after OK. The drop-down box
    // starts ticked and is cleared below, hence "1".
    const Box boxes[] = {{dlg.chkButtons, "Show Button Wizard", "ForButton", true, "0"},
                         {dlg.chkTextBoxes, "Show Text Box Wizard", "ForTextBox", false, "1"},
                         {dlg.chkChecks, "Show Check Box Wizard", "ForCheckBox", false, "1"},
                         {dlg.chkCombos, "Show Drop-Down Box Wizard", "ForDropDownBox", true, "1"},
                         {dlg.chkAudioSign, "Audio Sign Box Wizard", "ForAudioSignBox", true, "0"}};
    for (const Box& b : boxes) {
        EXPECT_EQ(b.box->text(), b.caption);
        EXPECT_EQ(b.box->isChecked(), b.checked) << b.key;
    }
    dlg.chkCombos->click();
    dlg.cmdOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    for (const Box& b : boxes)
        EXPECT_EQ(Key(b.key), b.written) << b.key;
    // The grid wizard has no box here, so its key must survive OK.
    EXPECT_EQ(Key("ForGridBox"), "1");
}

TEST_F(Options, CancelWritesNothingAndEscAsksForHelp) {
    const std::string before = Config();
    designer::frmWizardOptions dlg;
    dlg.chkButtons->click();
    dlg.bttnHelp->click();
    ASSERT_EQ(helpOpened.size(), 1u);
    EXPECT_EQ(helpOpened[0], folder.str() + "/plotwright_wizardoptions.html");
    dlg.cmdCancel->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(Config(), before);
    EXPECT_EQ(designer::frmWizardOptions::AntiValue("0"), "1");
    EXPECT_EQ(designer::frmWizardOptions::AntiValue(""), "0");
    // The comparison is by text: "00" is not "0", so it gives "0".
    EXPECT_EQ(designer::frmWizardOptions::AntiValue("00"), "0");
}

} // namespace
