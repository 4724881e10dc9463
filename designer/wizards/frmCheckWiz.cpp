#include "designer/wizards/frmCheckWiz.h"

#include "common/TagText.h"
#include "common/Text.h"
#include "common/ValueRules.h"
#include "common/WorkingFolder.h"
#include "designer/document/ActiveDocument.h"
#include "designer/elements/ActivePage.h"
#include "designer/support/ShellLists.h"
#include "designer/wizards/ActiveWizard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>

namespace designer {

namespace {
QLabel* Caption(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    return l;
}
QComboBox* Combo(QWidget* parent, const char* name, bool editable) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(editable);
    if (editable)
        c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}
} // namespace

frmCheckWiz::frmCheckWiz(ActiveDocument& document, QWidget* owner)
    : WizardForm("frmCheckWiz", "The Most Important Check Box Options", 8085, 4500, owner), document_(document) {
    CurrentWizard() = std::make_unique<ActiveWizard>();
    Frame1 = new QGroupBox("This Is a Repeating Field      ", this);
    Frame1->setObjectName("Frame1");
    chkIsRepeatingField = new QCheckBox(Frame1);
    chkIsRepeatingField->setObjectName("chkIsRepeatingField");
    Label1 = Caption(Frame1, "Label1", "Select or Type a Table Name for this Grid. CANNOT Be the Main Table");
    cboTableName = Combo(Frame1, "cboTableName", true);
    Label5 = Caption(Frame1, "Label5", "Select a Row Number");
    cboRowNum = Combo(Frame1, "cboRowNum", false);
    Label3 = Caption(this, "Label3", "Select or Type a Field Name");
    cboFieldName = Combo(this, "cboFieldName", true);
    Label2 = Caption(this, "Label2",
                     "If you want this check box to be a part of a group, then please select or type a group name "
                     "below. Doing so means that you can only check one option within the group. Leaving the "
                     "following space blank means that the the check box will be  independent.");
    cboGroup = Combo(this, "cboGroup", true);
    chkDefault = new QCheckBox("Set Default Value >>>>", this);
    chkDefault->setObjectName("chkDefault");
    chkDefault->setLayoutDirection(Qt::RightToLeft);
    Label7 = Caption(this, "Label7", "To change other features of this object, please double-click on it in the main window");
    Label7->setAlignment(Qt::AlignCenter);
    QFont italic = Label7->font();
    italic.setItalic(true);
    Label7->setFont(italic);
    MakeNoShow();
    bttnClose = MakeButton(this, "bttnClose", "Cancel");
    MakeHelpButton();
    bttnFinish = MakeButton(this, "bttnFinish", "&Finish");

    auto* frame = new QGridLayout(Frame1);
    frame->addWidget(chkIsRepeatingField, 0, 1, Qt::AlignRight);
    frame->addWidget(Label1, 1, 0, 1, 2);
    frame->addWidget(cboTableName, 2, 0, 1, 2);
    frame->addWidget(Label5, 3, 0);
    frame->addWidget(cboRowNum, 3, 1);
    auto* grid = new QGridLayout(this);
    grid->addWidget(Frame1, 0, 0, 2, 1);
    grid->addWidget(Label2, 0, 1);
    grid->addWidget(cboGroup, 1, 1);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(chkDefault, 2, 1);
    grid->addWidget(cboFieldName, 3, 0);
    grid->addWidget(Label7, 4, 0, 1, 2);
    auto* strip = new QHBoxLayout;
    strip->addWidget(chkNoShow);
    strip->addStretch();
    strip->addWidget(bttnClose);
    strip->addWidget(bttnHelp);
    strip->addWidget(bttnFinish);
    grid->addLayout(strip, 5, 0, 1, 2);

    Handle("Form_Load", [this] {
        ActiveWizard::SetRowCombo(*cboRowNum);
        ActiveWizard::SetTableList(*cboTableName, document_);
        ActivePage& page = static_cast<ActivePage&>(document_.Page());
        std::string seen = "|";
        for (CheckBox& box : page.PageControls().CheckBoxes()) {
            const std::string group = page.Surface().chk()(box.vbIndex()).OptionGroup;
            if (!group.empty() && seen.find("|" + group + "|") == std::string::npos) {
                seen += group + "|";
                cboGroup->addItem(common::FromAnsi(group));
            }
        }
        cboGroup->model()->sort(0);
        cboGroup->setEditText(QString());
        cboFieldName->addItem(QString());
        // Unlike the other lists, the check box names come with an empty first entry.
        std::string names = common::GetValue("CheckBoxFieldList",
                                              common::GetFileData(common::FindFileIgnoringCase(
                                                  common::WorkingFolder(), "Commands.xml")));
        if (!names.empty()) {
            ComboItems items(*cboFieldName);
            std::size_t start = 0;
            for (;;) {
                const std::size_t bar = names.find('|', start);
                items.AddItem(names.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
                if (bar == std::string::npos)
                    break;
                start = bar + 1;
            }
        }
        cboFieldName->setCurrentIndex(0);
        ActiveWizard::ControlGridOptions(*this);
    });
    MakePickOnly(cboRowNum);
    FilterFieldName(cboFieldName);

    connect(cboTableName, qOverload<int>(&QComboBox::activated), this,
            [this] { Handle("cboTableName_Click", [this] { cboRowNum->setCurrentText("1"); }); });
    connect(chkIsRepeatingField, &QCheckBox::clicked, this,
            [this] { Handle("chkIsRepeatingField_MouseUp", [this] { ActiveWizard::ControlGridOptions(*this); }); });
    connect(cboFieldName->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        Handle("cboFieldName_Validate", [this] { ActiveWizard::Validate(*this, document_, TextOf(cboRowNum)); });
    });
    connect(bttnFinish, &QPushButton::clicked, this, [this] { Handle("bttnFinish_Click", [this] { bttnFinish_Click(); }); });
    connect(bttnClose, &QPushButton::clicked, this, [this] {
        Handle("bttnClose_Click", [this] {
            CurrentWizard()->CancelFlag = true;
            done(QDialog::Rejected);
        });
    });
}

void frmCheckWiz::bttnFinish_Click() {
    if (!ActiveWizard::FinalCheck(*this))
        return;
    // The group name is written into the page text.
    if (common::RefuseReservedValue(TextOf(cboGroup)))
        return;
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
