/*
 * Collects the settings of a check box: its field, table and row, option group and default state.
 * The constructor starts a fresh shared record in CurrentWizard(), builds the controls, fills
 * their lists and then wires the signals. ActiveWizard's helpers are handed the form itself and
 * work on its controls. The form copies its controls into the record in bttnFinish_Click, once the
 * checks there have passed, and then closes as accepted.
 */
#include "designer/wizards/frmCheckWiz.h"

#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/text/ValueRules.h"
#include "common/text/WorkingFolder.h"
#include "designer/document/ActiveDocument.h"
#include "designer/elements/ActivePage.h"
#include "designer/support/ShellLists.h"
#include "designer/wizards/ActiveWizard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>

namespace designer {


frmCheckWiz::frmCheckWiz(ActiveDocument& document, QWidget* owner)
    : WizardForm("frmCheckWiz", "The Most Important Check Box Options", 8085, 4500, owner), document_(document) {
    // Replaces the shared record, so values left by an earlier wizard do not carry over;
    // bttnFinish_Click writes to this same object.
    CurrentWizard() = std::make_unique<ActiveWizard>();
    Frame1 = MakeRepeatingFrame("This Is a Repeating Field      ",
                                "Select or Type a Table Name for this Grid. CANNOT Be the Main Table",
                                chkIsRepeatingField, cboTableName, cboRowNum);
    Label1 = Frame1->findChild<QLabel*>("Label1");
    Label5 = Frame1->findChild<QLabel*>("Label5");
    Label3 = MakeLabel(this, "Select or Type a Field Name", "Label3");
    cboFieldName = MakeCombo(this, "cboFieldName", true);
    Label2 = MakeLabel(this, "If you want this check box to be a part of a group, then please select or type a group name "
                     "below. Doing so means that you can only check one option within the group. Leaving the "
                     "following space blank means that the the check box will be  independent.", "Label2");
    cboGroup = MakeCombo(this, "cboGroup", true);
    chkDefault = new QCheckBox("Set Default Value >>>>", this);
    chkDefault->setObjectName("chkDefault");
    // Puts the box to the right of its caption, where the arrows point.
    chkDefault->setLayoutDirection(Qt::RightToLeft);
    Label7 = MakeNote(this, "To change other features of this object, please double-click on it in the main window", "Label7");
    MakeNoShow();
    bttnClose = MakeButton(this, "bttnClose", "Cancel");
    MakeHelpButton();
    bttnFinish = MakeButton(this, "bttnFinish", "&Finish");

    auto* grid = new QGridLayout(this);
    grid->addWidget(Frame1, 0, 0, 2, 1);
    grid->addWidget(Label2, 0, 1);
    grid->addWidget(cboGroup, 1, 1);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(chkDefault, 2, 1);
    grid->addWidget(cboFieldName, 3, 0);
    grid->addWidget(Label7, 4, 0, 1, 2);
    grid->addLayout(BottomStrip(bttnClose, bttnFinish), 5, 0, 1, 2);

    Handle("Form_Load", [this] {
        ActiveWizard::SetRowCombo(*cboRowNum);
        ActiveWizard::SetTableList(*cboTableName, document_);
        ActivePage& page = static_cast<ActivePage&>(document_.Page());
        // Names are kept between bars so that whole names are compared. With "AB" already seen the
        // string is "|AB|", and a search for "|A|" fails, so group "A" is still offered; a second
        // "AB" is found and skipped.
        std::string seen = "|";
        for (CheckBox& box : page.PageControls().CheckBoxes()) {
            const std::string& group = box.Values().OptionGroup;
            if (!group.empty() && seen.find("|" + group + "|") == std::string::npos) {
                seen += group + "|";
                cboGroup->addItem(common::FromAnsi(group));
            }
        }
        cboGroup->model()->sort(0);
        // Adding the first item to an empty combo selects it, so the text is cleared again.
        // Otherwise the first group would be preset, although blank means the box is independent.
        cboGroup->setEditText(QString());
        cboFieldName->addItem(QString());
        ComboItems names(*cboFieldName);
        FillFromCommands(names, "CheckBoxFieldList");
        cboFieldName->setCurrentIndex(0);
        ActiveWizard::ControlGridOptions(*this);
    });
    MakePickOnly(cboRowNum);
    FilterFieldName(cboFieldName);

    // The signal comes from a user's pick, not from setting the combo in code, so filling the
    // table list does not touch the row.
    connect(cboTableName, qOverload<int>(&QComboBox::activated), this,
            [this] { Handle("cboTableName_Click", [this] { cboRowNum->setCurrentText("1"); }); });
    connect(chkIsRepeatingField, &QCheckBox::clicked, this,
            [this] { Handle("chkIsRepeatingField_MouseUp", [this] { ActiveWizard::ControlGridOptions(*this); }); });
    connect(cboFieldName->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        Handle("cboFieldName_Validate", [this] { ActiveWizard::Validate(*this, document_, TextOf(cboRowNum)); });
    });
    connect(bttnFinish, &QPushButton::clicked, this, [this] { Handle("bttnFinish_Click", [this] { bttnFinish_Click(); }); });
    ConnectCancel(bttnClose, "bttnClose_Click");
}

void frmCheckWiz::bttnFinish_Click() {
    if (!ActiveWizard::FinalCheck(*this))
        return;
    // The group name is written into the page text.
    if (common::RefuseReservedValue(TextOf(cboGroup)))
        return;
    // Converted before the no-show key and the record are written, so if the conversion throws,
    // both are still as they were.
    const int row = common::StrictInt16(TextOf(cboRowNum));
    WriteNoShowKey("ForCheckBox");
    ActiveWizard& w = *CurrentWizard();
    w.IsRepeatingField = chkIsRepeatingField->isChecked() ? 1 : 0;
    w.FieldName = TextOf(cboFieldName);
    w.RowNumber = row;
    w.GroupName = TextOf(cboGroup);
    w.TableName = TextOf(cboTableName);
    w.DefaultVal = chkDefault->isChecked() ? 1 : 0;
    done(QDialog::Accepted);
}

} // namespace designer
