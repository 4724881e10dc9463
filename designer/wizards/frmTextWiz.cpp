/*
 * Gathers the settings of a newly drawn text box and hands them over through the shared object
 * that CurrentWizard() returns. The constructor puts a fresh ActiveWizard there, fills the lists
 * and wires the events; nothing the user picks is copied into it until Finish has passed its
 * checks. Choosing a field type decides which of the two size lists is showing and records the
 * type's first letter in typeLetter_, which Finish later uses to settle length and decimal places.
 * The default text is checked against the type both while it is typed and when the type changes.
 */
#include "designer/wizards/frmTextWiz.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"
#include "common/text/ValueRules.h"
#include "designer/support/ShellLists.h"
#include "designer/wizards/ActiveWizard.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>

namespace designer {


frmTextWiz::frmTextWiz(ActiveDocument& document, QWidget* owner)
    : WizardForm("frmTextWiz", "The Most Important Text Box Options", 8280, 3885, owner), document_(document) {
    // Replaced before any control exists, so the answers of an earlier wizard cannot carry over
    // into this one.
    CurrentWizard() = std::make_unique<ActiveWizard>();

    Frame1 = MakeRepeatingFrame("This Is a Repeating Field  ",
                                "Select or Type a Table Name for this Grid. CANNOT Be the Main Table",
                                chkIsRepeatingField, cboTableName, cboRowNum);
    cboFieldName = MakeCombo(this, "cboFieldName", true);
    cboFieldType = MakeCombo(this, "cboFieldType", false);
    lblLength = MakeLabel(this, {}, "lblLength");
    cboLength = MakeCombo(this, "cboLength", false);
    cboPlaces = MakeCombo(this, "cboPlaces", false);
    txtDefault = new QLineEdit(this);
    txtDefault->setObjectName("txtDefault");
    Label4 = MakeNote(this, "To change other features of this Text Box, please double-click on it in the main window",
                      "Label4");
    MakeNoShow();
    bttnCancel = MakeButton(this, "bttnCancel", "Cancel");
    MakeHelpButton();
    bttnFinish = MakeButton(this, "bttnFinish", "&Finish");

    auto* grid = new QGridLayout(this);
    grid->addWidget(Frame1, 0, 0, 4, 1);
    grid->addWidget(MakeLabel(this, "Select or Type a Field Name."), 0, 1, 1, 2);
    grid->addWidget(cboFieldName, 1, 1, 1, 2);
    grid->addWidget(MakeLabel(this, "Select the Field Type"), 2, 1);
    grid->addWidget(cboFieldType, 2, 2);
    grid->addWidget(lblLength, 3, 1);
    // Both size lists stand in the same grid cell, so at most one may be visible at a time.
    // Form_Load hides both and cboFieldType_Click keeps to this.
    grid->addWidget(cboLength, 3, 2);
    grid->addWidget(cboPlaces, 3, 2);
    grid->addWidget(MakeLabel(this, "Enter Default Text, If Any"), 4, 0);
    grid->addWidget(txtDefault, 4, 1, 1, 2);
    grid->addWidget(Label4, 5, 0, 1, 3);
    grid->addLayout(BottomStrip(bttnCancel, bttnFinish), 6, 0, 1, 3);

    Handle("Form_Load", [this] {
        ActiveWizard::SetRowCombo(*cboRowNum);
        ActiveWizard::SetTableList(*cboTableName, document_);
        ComboItems names(*cboFieldName);
        FillPropertyFieldList(names);
        // Sorted once the list is full; the edit text is then blanked so that no listed name
        // stands as the user's choice.
        cboFieldName->model()->sort(0);
        cboFieldName->setEditText(QString());
        cboLength->hide();
        cboPlaces->hide();
        cboFieldType->addItems({"Limited Text Field", "Unlimited Text Field", "Integer", "Decimal", "Currency"});
        // Qt selects the first item added to an empty combo box. Index -1 undoes that, so no type
        // counts as chosen until the user picks one, and typeLetter_ stays empty until then.
        cboFieldType->setCurrentIndex(-1);
        QStringList lengths;
        for (int n = 1; n <= 250; ++n)
            lengths.append(QString::number(n));
        cboLength->addItems(lengths); // in one insertion
        for (int n = 1; n <= 9; ++n)
            cboPlaces->addItem(QString::number(n));
        cboLength->setCurrentIndex(-1);
        cboPlaces->setCurrentIndex(-1);
        ActiveWizard::ControlGridOptions(*this);
    });
    MakePickOnly(cboFieldType);
    MakePickOnly(cboLength);
    MakePickOnly(cboPlaces);
    MakePickOnly(cboRowNum, true);
    FilterFieldName(cboFieldName);
    txtDefault->installEventFilter(this);

    // The activated signal comes only from a choice by the user, so setting an index or text in
    // code does not run this handler.
    connect(cboFieldType, qOverload<int>(&QComboBox::activated), this,
            [this] { Handle("cboFieldType_Click", [this] { cboFieldType_Click(); }); });
    connect(cboTableName, qOverload<int>(&QComboBox::activated), this,
            [this] { Handle("cboTableName_Click", [this] { cboRowNum->setCurrentText("1"); }); });
    connect(chkIsRepeatingField, &QCheckBox::clicked, this,
            [this] { Handle("chkIsRepeatingField_Click", [this] { ActiveWizard::ControlGridOptions(*this); }); });
    connect(cboFieldName->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        Handle("cboFieldName_Validate", [this] { ActiveWizard::Validate(*this, document_, TextOf(cboRowNum)); });
    });
    connect(txtDefault, &QLineEdit::textEdited, this,
            [this] { Handle("txtDefault_KeyUp", [this] { CheckDefault(); }); });
    connect(bttnFinish, &QPushButton::clicked, this, [this] { Handle("bttnFinish_Click", [this] { bttnFinish_Click(); }); });
    ConnectCancel(bttnCancel, "bttnCancel_Click");
}

// The key is passed on after the limit is set, so the edit box applies the new maximum to this
// same key.
bool frmTextWiz::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtDefault && event->type() == QEvent::KeyPress)
        Handle("txtDefault_KeyDown", [this] { LimitDefault(); });
    return WizardForm::eventFilter(watched, event);
}

// A limited text's default is held to the chosen maximum before each key goes in.
void frmTextWiz::LimitDefault() {
    if (cboFieldType->currentText() != "Limited Text Field")
        return;
    // With "50" chosen the limit is 50. An empty or zero length, or one of 32767 and above, gives
    // 32767, the usual maximum of a QLineEdit. A smaller limit also cuts text already in the box.
    const long long limit = common::RoundEven(common::Val(TextOf(cboLength)));
    txtDefault->setMaxLength(limit > 0 && limit < 32767 ? static_cast<int>(limit) : 32767);
}

// The whole default is emptied, not just the last key. Empty text passes the check, so clearing it
// does not bring the message up again.
void frmTextWiz::CheckDefault() {
    if (!IsCorrectDataType())
        txtDefault->clear();
}

// Reads the type from the combo box, not from typeLetter_, so it can be called before that letter
// is updated. With no type chosen or a text type, everything passes.
bool frmTextWiz::IsCorrectDataType() {
    const QString type = cboFieldType->currentText();
    if (type.isEmpty() || type == "Limited Text Field" || type == "Unlimited Text Field")
        return true;
    std::string text = common::ToAnsi(txtDefault->text());
    // Only the part before ":=" has to be numeric: "12:=abc" is checked as "12" and passes, while
    // "12a" is refused at the "a". Text that is empty or starts with ":=" passes too.
    const std::size_t value = text.find(":=");
    if (value != std::string::npos)
        text.resize(value);
    for (char c : text)
        if (std::string_view(".1234567890").find(c) == std::string_view::npos) {
            common::MsgBox("You cannot have non-numeric characters in a numeric field.", common::MsgButtons::OK,
                           common::MsgIcon::Critical, "Please fix this.", 1, this);
            return false;
        }
    return true;
}

void frmTextWiz::cboFieldType_Click() {
    // Both sizes are dropped on each choice of type, so a length picked for a limited text is not
    // still there when Finish reads it for a decimal.
    cboLength->setCurrentIndex(-1);
    cboPlaces->setCurrentIndex(-1);
    const std::string letter = TextOf(cboFieldType).substr(0, 1);
    bool emptied = false;
    if (letter == "L") {
        lblLength->setText("Maximum Num. of Characters");
        cboLength->setCurrentText("50");
        cboLength->show();
        cboPlaces->hide();
    } else if (letter == "D") {
        lblLength->setText("Num. Places Right of Decimal");
        cboLength->hide();
        cboPlaces->show();
        if (!IsCorrectDataType()) {
            txtDefault->clear();
            emptied = true;
        }
    } else {
        lblLength->clear();
        cboLength->hide();
        cboPlaces->hide();
    }
    typeLetter_ = letter;
    // A default refused in the decimal branch has already been reported and emptied, so it is not
    // checked again.
    if (!emptied && !IsCorrectDataType())
        txtDefault->clear();
}

void frmTextWiz::bttnFinish_Click() {
    if (!ActiveWizard::FinalCheck(*this))
        return;
    // The places list starts with nothing selected and offers 1 to 9, so a value of 0 means that
    // the user picked none.
    if (typeLetter_ == "D" && common::Val(TextOf(cboPlaces)) == 0) {
        common::MsgBox("If you select a decimal, you need to specify the maximum number of places allowed.",
                       common::MsgButtons::OK, common::MsgIcon::Information, "INCOMPLETE", 1, this);
        return;
    }
    // The default text goes into the page text as it stands.
    if (common::RefuseReservedValue(common::ToAnsi(txtDefault->text())))
        return;
    // Converted before the no-show key and the shared answers are written, so a conversion that
    // throws leaves both untouched.
    const int row = common::StrictInt16(TextOf(cboRowNum));
    WriteNoShowKey("ForTextBox");
    ActiveWizard& w = *CurrentWizard();
    w.IsRepeatingField = chkIsRepeatingField->isChecked() ? 1 : 0;
    w.TableName = TextOf(cboTableName);
    w.RowNumber = row;
    w.FieldName = TextOf(cboFieldName);
    w.FieldType = typeLetter_;
    w.DefaultText = common::ToAnsi(txtDefault->text());
    w.DecimalPlaces = static_cast<int>(common::RoundEven(common::Val(TextOf(cboPlaces))));
    w.MaxNumOfChars = static_cast<int>(common::RoundEven(common::Val(TextOf(cboLength))));
    // The type has the last word over the two lists. Currency gets 2 places and no length,
    // unlimited text and integers get 0 for both, and limited text gets no places and, without a
    // length, 250, the longest on offer. A decimal keeps what was read: 3 picked places give 3.
    if (typeLetter_ == "C") {
        w.DecimalPlaces = 2;
        w.MaxNumOfChars = 0;
    } else if (typeLetter_ == "U" || typeLetter_ == "I") {
        w.DecimalPlaces = w.MaxNumOfChars = 0;
    } else if (typeLetter_ == "L") {
        w.DecimalPlaces = 0;
        if (w.MaxNumOfChars == 0)
            w.MaxNumOfChars = 250;
    }
    done(QDialog::Accepted);
}

} // namespace designer
