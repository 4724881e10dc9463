/*
 * Collects the statement a signer reads aloud, a name for the signature control, a lock choice and
 * a return number, and hands them over through the ActiveWizard that CurrentWizard() holds. The
 * constructor replaces that object, builds the controls and loads their defaults. Finish scans the
 * message for bracketed references and looks them up in the document's field catalogue. The
 * refusals come before the first write to the shared object, so a refused Finish leaves it as it
 * was and the dialog open.
 */
#include "designer/wizards/frmAudioSignWiz.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"
#include "common/text/ValueRules.h"
#include "designer/document/ActiveDocument.h"
#include "designer/support/Catalogues.h"
#include "designer/wizards/ActiveWizard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <stdexcept>

namespace designer {

using common::Upper;

frmAudioSignWiz::frmAudioSignWiz(ActiveDocument& document, QWidget* owner)
    : WizardForm("frmAudioSignWiz", "Audio Signature Wizard", 9030, 6660, owner), document_(document) {
    // A fresh object replaces what an earlier wizard left, so old answers cannot be taken for this
    // run's. bttnFinish_Click dereferences it without a null check and relies on this line.
    CurrentWizard() = std::make_unique<ActiveWizard>();
    Label2 = MakeLabel(this, "The audio signature wizard is the ultimate solution for document authentication. Enter a "
                     "message, which you want the user to read aloud, below. Be sure that the message makes the "
                     "user identify (1) himself, (2) the document, and (3) the date of  signing. ", "Label2");
    Label3 = MakeLabel(this, "To merge the value of a data field into your message, enclose the field's name and row number "
                     "in square brackets (i.e., \"[LAST_NAME(0)]\"). To insert the system date, enter \"[SysDate]\". "
                     "An example follows:", "Label3");
    txtMessage = new QPlainTextEdit(this);
    txtMessage->setObjectName("txtMessage");
    Label1 = MakeLabel(this, "When \"signing\" the document, the user will actually make a voice recording of the message, "
                     "and this information becomes part of the document. Once the form is saved, the signature "
                     "information cannot be changed.", "Label1");
    Label4 = MakeLabel(this, "Select or Type a Name for this Signature Control", "Label4");
    cboFieldName = MakeCombo(this, "cboFieldName", true);
    chkLockFields = new QCheckBox("Lock All Edit Fields Once the Document is Signed", this);
    chkLockFields->setObjectName("chkLockFields");
    chkLockFields->setLayoutDirection(Qt::RightToLeft);
    Label5 = MakeLabel(this, "This Control Will Be Visible from Return Number", "Label5");
    cboReturn = new QComboBox(this);
    cboReturn->setObjectName("cboReturn");
    cboReturn->setEditable(true);
    cboReturn->setInsertPolicy(QComboBox::NoInsert);
    // By default Qt tabs through controls in their order of creation: the stop-showing box,
    // Cancel, Help, then Finish. The box and the Help button must exist before BottomStrip places
    // them.
    MakeNoShow();
    bttnCancel = MakeButton(this, "bttnCancel", "Cancel");
    MakeHelpButton();
    bttnFinish = MakeButton(this, "bttnFinish", "&Finish");

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label2, 0, 0, 1, 2);
    grid->addWidget(Label3, 1, 0, 1, 2);
    grid->addWidget(txtMessage, 2, 0, 1, 2);
    grid->addWidget(Label1, 3, 0, 1, 2);
    grid->addWidget(Label4, 4, 0);
    grid->addWidget(cboFieldName, 4, 1);
    grid->addWidget(chkLockFields, 5, 0, 1, 2);
    grid->addWidget(Label5, 6, 0);
    grid->addWidget(cboReturn, 6, 1);
    grid->addLayout(BottomStrip(bttnCancel, bttnFinish), 7, 0, 1, 2);

    Handle("Form_Load", [this] {
        cboFieldName->addItem(QString());
        for (int n = 1; n <= 9; ++n)
            cboFieldName->addItem("Signature" + QString::number(n));
        cboFieldName->setCurrentIndex(0);
        for (int n = 0; n <= 25; ++n)
            cboReturn->addItem(QString::number(n));
        cboReturn->setCurrentIndex(0);
        std::string name = document_.NameOfDocument();
        // The extension is cut out wherever it occurs, five characters at a time, so "Lease.dsgn"
        // is read aloud as "Lease". The search starts again from the front because an erasure can
        // join two halves into a new match.
        for (std::size_t at = name.find(".dsgn"); at != std::string::npos; at = name.find(".dsgn"))
            name.erase(at, 5);
        txtMessage->setPlainText(common::FromAnsi("My name is [FIRST_NAME(0)] [LAST_NAME(0)]. Let this voice "
                                                  "message confirm that I hereby sign this document, " +
                                                  name + ", on [SysDate]."));
    });
    // Blanks typed into the two boxes are dropped.
    for (QComboBox* box : {cboFieldName, cboReturn})
        connect(box->lineEdit(), &QLineEdit::textEdited, this, [box](const QString& text) {
            // setEditText does not emit textEdited, so rewriting the text here cannot call this
            // handler again.
            if (text.contains(' '))
                box->setEditText(QString(text).remove(' '));
        });
    connect(cboFieldName->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { Handle("cboFieldName_Validate", [this] { ActiveWizard::Validate(*this, document_, "0"); }); });
    connect(bttnFinish, &QPushButton::clicked, this, [this] { Handle("bttnFinish_Click", [this] { bttnFinish_Click(); }); });
    ConnectCancel(bttnCancel, "bttnCancel_Click");
}

std::string frmAudioSignWiz::GetFieldsFromTextBox(const std::string& message) {
    std::string out;
    for (std::size_t open = message.find('['); open != std::string::npos; open = message.find('[', open + 1)) {
        const std::size_t close = message.find(']', open);
        if (close == std::string::npos)
            throw std::runtime_error("A \"[\" in the message has no \"]\" after it.");
        std::string ref = message.substr(open + 1, close - open - 1);
        // A reference that already holds " (" is left alone, so the blank is not doubled. The next
        // search starts two characters on, behind the bracket just written; starting at the same
        // place would find it again without end.
        if (ref.find(" (") == std::string::npos)
            for (std::size_t at = ref.find('('); at != std::string::npos; at = ref.find('(', at + 2))
                ref.replace(at, 1, " (");
        if (ref != "SysDate")
            out += ref + "|";
        open = close;
    }
    return out;
}

void frmAudioSignWiz::bttnFinish_Click() {
    if (cboFieldName->currentText().isEmpty()) {
        common::MsgBox("Please, at least answer the FieldName question before continuing.", common::MsgButtons::OK,
                       common::MsgIcon::None, {}, 1, this);
        return;
    }
    const std::string message = common::ToAnsi(txtMessage->toPlainText());
    // The message is stored in the page text.
    if (common::RefuseReservedValue(message))
        return;
    std::string refs;
    Handle("GetFieldsFromTextBox", [&] { refs = Upper(GetFieldsFromTextBox(message)); });
    const std::string catalogue = Upper(GetDocumentFields(document_));
    std::size_t start = 0;
    while (start < refs.size()) {
        // GetFieldsFromTextBox ends each reference with a bar, so a bar is found on every pass and
        // start moves beyond it until the text is used up.
        const std::size_t bar = refs.find('|', start);
        const std::string part = refs.substr(start, bar - start);
        start = bar + 1;
        if (common::Trim(part).empty())
            continue;
        // Both sides are in capitals, so case does not matter. The leading bar makes a match begin
        // where a catalogue entry begins; the bar put before the catalogue gives its first entry
        // the same chance.
        if (("|" + catalogue + "|").find("|" + part) == std::string::npos) {
            std::string listed = catalogue;
            for (std::size_t at = listed.find('|'); at != std::string::npos; at = listed.find('|', at + 2))
                listed.replace(at, 1, "\r\n");
            common::MsgBox(common::FromAnsi("The field " + part + " is not currently a field in this document. \r\n\r\n"
                                            "The available fields are as follows.\r\n\r\n" + listed),
                           common::MsgButtons::OK, common::MsgIcon::None, {}, 1, this);
            return;
        }
    }
    // The number is converted before the shared object is touched, so a failing conversion leaves
    // no half-written answers.
    const int returnNum = common::StrictInt16(TextOf(cboReturn));
    ActiveWizard& w = *CurrentWizard();
    w.SignatureStatement = message;
    w.FieldName = TextOf(cboFieldName);
    w.LockAfterSigning = chkLockFields->isChecked() ? 1 : 0;
    w.ReturnNum = returnNum;
    WriteNoShowKey("ForAudioSignBox");
    done(QDialog::Accepted);
}

} // namespace designer
