/*
 * Three Qt dialogs around stored mail addresses: one edits an email target, one a FormMail target,
 * and the third maintains the address book that the other two open. The first two take their
 * starting text from PickerStartPath while they are being constructed and hand the result back in
 * DialogResult, which is written only on OK, so Cancel leaves it as it was. Lists carry the record
 * id of each address as hidden item data, and every later read, save or delete goes through that
 * id, not through the text shown. Text crosses between widgets and storage through ToAnsi and
 * FromAnsi, with the line ends converted on the way.
 */
#include "console/returnscripts/frmMail.h"

#include "console/returnscripts/AddressBook.h"
#include "console/returnscripts/Boxes.h"
#include "console/returnscripts/MailTargets.h"

#include "console/core/Controls.h"
#include "console/core/FieldPickers.h"
#include "console/core/ModMain.h"
#include "console/core/State.h"
#include "console/core/Workflow.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"

#include <QClipboard>
#include <QFile>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <tuple>

namespace console::scripts {

namespace {

// Multi-line boxes hold "\n"; the stored texts carry CR LF.
std::string Lines(const QPlainTextEdit* box) {
    return ToAnsi(box->toPlainText().replace("\n", "\r\n"));
}

// Counterpart of Lines: a stored "a\r\nb" is shown as "a\nb" and comes back from Lines as
// "a\r\nb", so loading and saving untouched text keeps its line ends.
void SetLines(QPlainTextEdit* box, const std::string& text) {
    box->setPlainText(FromAnsi(text).replace("\r\n", "\n"));
}

// Returns the same pointer with its own type, so a widget can be created, named and assigned to
// its member in one expression.
template <typename W>
W* Named(W* w, const char* name) {
    w->setObjectName(name);
    return w;
}

// Rebuilds the list from the stored entries; ticks set before the call are lost because the old
// items are deleted. The id kept under Qt::UserRole is what AppendChecked later uses to look up
// the address.
void FillAddressList(QListWidget* list) {
    list->clear();
    for (const AddressEntry& e : ListAddresses()) {
        auto* item = new QListWidgetItem(FromAnsi(e.name), list);
        item->setData(Qt::UserRole, static_cast<qlonglong>(e.id));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The user-checkable flag alone shows no tick box; an item gets one only once it has a
        // check state, so this line is needed even though the state is "unchecked".
        item->setCheckState(Qt::Unchecked);
    }
}

// Appends the address of every checked entry, each followed by the separator; an entry whose address
// cannot be read adds nothing.
void AppendChecked(QListWidget* list, QPlainTextEdit* box, const char* kind, const QString& separator) {
    // The separator goes after each address, so the text always ends with it and the next call can
    // simply continue. With "A, " in the box and B and C ticked, the box becomes "A, B, " and then
    // "A, B, C, ".
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        // The try sits inside the loop so that one failing entry does not stop the ticked entries
        // after it.
        try {
            if (auto address = GetMailingAddress(item->data(Qt::UserRole).toLongLong(), kind))
                box->setPlainText(box->toPlainText() + FromAnsi(*address) + separator);
        } catch (const std::exception&) {
        }
    }
}

void ShowAddressBook(QWidget* parent) {
    frmImportEmail book(parent);
    book.exec();
}

} // namespace

frmEmail::frmEmail(QWidget* parent) : QDialog(parent) {
    setObjectName("frmEmail");
    setWindowTitle("Email Form");
    // CustomizeWindowHint switches off the default title bar buttons and only the title is put
    // back, so the dialog is meant to be left through its own OK and Cancel buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* grid = new QGridLayout(this);
    txtTo = Named(new QPlainTextEdit(this), "txtTo");
    txtCC = Named(new QPlainTextEdit(this), "txtCC");
    txtBCC = Named(new QPlainTextEdit(this), "txtBCC");
    txtSubject = NamedBox(this, "txtSubject");
    txtBody = Named(new QPlainTextEdit(this), "txtBody");
    chkHTML = Named(new QCheckBox("Use HTML formatting in the email", this), "chkHTML");
    txtMoreDocs = NamedBox(this, "txtMoreDocs");
    chkUseForm = Named(new QCheckBox("Attach the form being processed", this), "chkUseForm");
    cboFieldName = Named(new QComboBox(this), "cboFieldName");
    LstEmails = Named(new QListWidget(this), "LstEmails");
    cmdExit = NamedButton(this, "cmdExit", "OK");
    cmdCancel = NamedButton(this, "cmdCancel", "Cancel");
    cmdHelp = NamedButton(this, "cmdHelp", "Help");
    cmdImport = NamedButton(this, "cmdImport", "Import / Edit Email Addresses");
    cmdTo = NamedButton(this, "cmdTo", "<<");
    cmdCC = NamedButton(this, "cmdCC", "<<");
    cmdBC = NamedButton(this, "cmdBC", "<<");
    cmdInsert = NamedButton(this, "cmdInsert", "Copy Field");
    cmdAttachDocument = NamedButton(this, "cmdAttachDocument", "Attach another document >>>");
    int row = 0;
    // The row advances only on the last widget of each pass, so label, box and button share a row.
    // The passes use rows 0, 1 and 2 and leave row at 3; LstEmails below spans exactly those three
    // rows in column 3.
    for (auto [label, box, button] : {std::tuple{"To", txtTo, cmdTo}, {"CC", txtCC, cmdCC}, {"BC", txtBCC, cmdBC}}) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(button, row++, 2);
    }
    grid->addWidget(LstEmails, 0, 3, 3, 1);
    grid->addWidget(new QLabel("Subj.", this), row, 0);
    grid->addWidget(txtSubject, row++, 1, 1, 3);
    grid->addWidget(new QLabel("Email Body", this), row, 0);
    grid->addWidget(txtBody, row++, 1, 1, 3);
    grid->addWidget(new QLabel("Select a form field:", this), row, 0);
    grid->addWidget(cboFieldName, row, 1);
    grid->addWidget(cmdInsert, row++, 2);
    grid->addWidget(chkHTML, row, 1);
    grid->addWidget(chkUseForm, row++, 2);
    grid->addWidget(cmdAttachDocument, row, 0);
    grid->addWidget(txtMoreDocs, row++, 1, 1, 3);
    grid->addWidget(cmdImport, row, 0);
    grid->addWidget(cmdHelp, row, 1);
    grid->addWidget(cmdCancel, row, 2);
    grid->addWidget(cmdExit, row, 3);
    // The hidden state is what PickAddresses tests to tell the first press from the second, so the
    // list has to start hidden.
    LstEmails->hide();

    cboFieldName->addItems({"GET_FIELDS", "[GET_DATE]", "[GET_TIME]", "[GET_PARENT_ROW_COUNT]"});
    Trap("Form_Load", [this] {
        EmailTarget read;
        std::string bad;
        try {
            // The target is passed by pointer as well as returned. If the call throws, the
            // assignment never happens, and the boxes below show whatever was written through the
            // pointer up to then. The error is held back in bad until they are filled.
            read = ReadEmailTarget(PickerStartPath, &read);
        } catch (const std::invalid_argument& e) {
            bad = e.what();
        }
        SetLines(txtTo, read.to);
        SetLines(txtCC, read.cc);
        SetLines(txtBCC, read.bc);
        txtSubject->setText(FromAnsi(read.subject));
        SetLines(txtBody, read.body);
        // The stored number is the Qt check state itself: 0 is unchecked, 1 partially checked and
        // 2 checked. A ticked box is therefore saved as 2 by cmdExit_Click, and a stored 1 would
        // not show as a plain tick.
        chkHTML->setCheckState(static_cast<Qt::CheckState>(read.html));
        txtMoreDocs->setText(FromAnsi(read.moreDocs));
        chkUseForm->setCheckState(static_cast<Qt::CheckState>(read.useForm));
        if (!bad.empty())
            throw std::runtime_error(bad); // the list stays unfilled
        FillListBox();
    });
    connect(cmdExit, &QPushButton::clicked, this, [this] { Trap("cmdExit_Click", [this] { cmdExit_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { Trap("cmdHelp_Click", [this] { GetHelpContext(this); }); });
    connect(cmdImport, &QPushButton::clicked, this, [this] { Trap("cmdImport_Click", [this] { ShowAddressBook(this); }); });
    connect(cmdTo, &QPushButton::clicked, this, [this] { PickAddresses(txtTo); });
    connect(cmdCC, &QPushButton::clicked, this, [this] { PickAddresses(txtCC); });
    connect(cmdBC, &QPushButton::clicked, this, [this] { PickAddresses(txtBCC); });
    // The activated signal comes only from a choice by the user, so clearing and refilling the box
    // in this handler does not call it again. GET_FIELDS acts as a command that loads the fields;
    // any other entry is just selected.
    connect(cboFieldName, qOverload<int>(&QComboBox::activated), this, [this](int) {
        Trap("cboFieldName_Click", [this] {
            if (cboFieldName->currentText() != "GET_FIELDS")
                return;
            // Starting again from the four fixed entries drops the fields loaded by an earlier
            // choice of GET_FIELDS.
            cboFieldName->clear();
            cboFieldName->addItems({"GET_FIELDS", "[GET_DATE]", "[GET_TIME]", "[GET_PARENT_ROW_COUNT]"});
            cboFieldName->setCurrentIndex(0);
            FillFieldCombo(cboFieldName);
        });
    });
    connect(cmdInsert, &QPushButton::clicked, this, [this] {
        Trap("cmdInsert_Click", [this] {
            // The field name goes to the clipboard, not into a box; the user pastes it where it is
            // wanted, be it the subject, the body or an address box.
            QClipboard* clip = QGuiApplication::clipboard();
            clip->clear();
            clip->setText(cboFieldName->currentText());
        });
    });
    connect(cmdAttachDocument, &QPushButton::clicked, this, [this] {
        Trap("cmdAttachDocument_Click", [this] {
            // The chosen path is remembered so that the next file dialog starts from it.
            if (auto path = common::OpenFileDialog("Attach another document", lastAttachment_, QString(), this))
                lastAttachment_ = *path;
            txtMoreDocs->setText(lastAttachment_);
        });
    });
}

void frmEmail::FillListBox() {
    Trap("FillListBox", [this] { FillAddressList(LstEmails); });
}

// Works in two presses. The first shows the list with all ticks removed, so addresses picked
// earlier are not added again; the second appends the ticked ones and hides it. The box is that of
// the button pressed second: opening with To and closing with CC fills CC.
void frmEmail::PickAddresses(QPlainTextEdit* box) {
    if (LstEmails->isHidden()) {
        for (int i = 0; i < LstEmails->count(); ++i)
            LstEmails->item(i)->setCheckState(Qt::Unchecked);
        LstEmails->show();
        return;
    }
    AppendChecked(LstEmails, box, "email", ", ");
    LstEmails->hide();
}

// Gathers the boxes in the same form the constructor reads them. The target is built before
// accept, so if BuildEmailTarget throws, DialogResult keeps its old value and the dialog is not
// accepted.
void frmEmail::cmdExit_Click() {
    EmailTarget t;
    t.to = Lines(txtTo);
    t.cc = Lines(txtCC);
    t.bc = Lines(txtBCC);
    t.subject = ToAnsi(txtSubject->text());
    t.body = Lines(txtBody);
    t.html = static_cast<int>(chkHTML->checkState());
    t.moreDocs = ToAnsi(txtMoreDocs->text());
    t.useForm = static_cast<int>(chkUseForm->checkState());
    DialogResult = BuildEmailTarget(t);
    accept();
}

// QDialog would reject the dialog on Escape. When EscapeOpensHelp reports the key as handled, the
// base class must not see it, or the dialog would close as well.
void frmEmail::keyPressEvent(QKeyEvent* event) {
    if (!EscapeOpensHelp(this, event))
        QDialog::keyPressEvent(event);
}

frmFormMail::frmFormMail(QWidget* parent) : QDialog(parent) {
    setObjectName("frmFormMail");
    setWindowTitle("FormMail Form");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* grid = new QGridLayout(this);
    txtTo = Named(new QPlainTextEdit(this), "txtTo");
    LstFormMails = Named(new QListWidget(this), "LstFormMails");
    cmdTo = NamedButton(this, "cmdTo", "<<");
    cmdExit = NamedButton(this, "cmdExit", "OK");
    cmdCancel = NamedButton(this, "cmdCancel", "Cancel");
    cmdHelp = NamedButton(this, "cmdHelp", "Help");
    cmdImport = NamedButton(this, "cmdImport", "Import / Edit Addresses");
    grid->addWidget(new QLabel("To", this), 0, 0);
    grid->addWidget(txtTo, 0, 1);
    grid->addWidget(cmdTo, 0, 2);
    grid->addWidget(LstFormMails, 0, 3);
    grid->addWidget(cmdImport, 1, 0);
    grid->addWidget(cmdHelp, 1, 1);
    grid->addWidget(cmdCancel, 1, 2);
    grid->addWidget(cmdExit, 1, 3);
    Trap("Form_Load", [this] {
        // Here the whole start path is the recipient text, with no parsing into parts as for an
        // email target.
        txtTo->setPlainText(FromAnsi(PickerStartPath).replace("\r\n", "\n"));
        FillListBox();
    });
    connect(cmdTo, &QPushButton::clicked, this, [this] { cmdTo_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] {
        Trap("cmdExit_Click", [this] {
            // DialogResult is set before accept, so whoever resumes after the dialog closes finds
            // the new target there.
            DialogResult = FormMailTarget(Lines(txtTo));
            accept();
        });
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { Trap("cmdHelp_Click", [this] { GetHelpContext(this); }); });
    connect(cmdImport, &QPushButton::clicked, this, [this] { Trap("cmdImport_Click", [this] { ShowAddressBook(this); }); });
}

void frmFormMail::FillListBox() {
    Trap("FillListBox", [this] { FillAddressList(LstFormMails); });
}

// The list stays in view here, so one press is enough. The ticks are cleared afterwards because a
// second press would otherwise append the same addresses again. The separator is "; ", not the ",
// " used for email.
void frmFormMail::cmdTo_Click() {
    AppendChecked(LstFormMails, txtTo, "formmail", "; ");
    for (int i = 0; i < LstFormMails->count(); ++i)
        LstFormMails->item(i)->setCheckState(Qt::Unchecked);
}

void frmFormMail::keyPressEvent(QKeyEvent* event) {
    if (!EscapeOpensHelp(this, event))
        QDialog::keyPressEvent(event);
}

frmImportEmail::frmImportEmail(QWidget* parent) : QDialog(parent) {
    setObjectName("frmImportEmail");
    setWindowTitle("Frequently Used Email and FormMail Addresses");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* grid = new QGridLayout(this);
    txtInstructions = Named(new QPlainTextEdit(this), "txtInstructions");
    txtInstructions->setReadOnly(true);
    txtName = NamedBox(this, "txtName");
    txtEmail = Named(new QPlainTextEdit(this), "txtEmail");
    txtFormMail = Named(new QPlainTextEdit(this), "txtFormMail");
    lvMail = NamedListView(this, "lvMail", {"Full Name", "Email Address", "Network Logon ID"});
    cmdAdd = NamedButton(this, "cmdAdd", "Add");
    cmdSave = NamedButton(this, "cmdSave", "Save");
    cmdDelete = NamedButton(this, "cmdDelete", "Delete");
    cmdUndo = NamedButton(this, "cmdUndo", "Undo");
    cmdImport = NamedButton(this, "cmdImport", "Import / Append to Table");
    cmdClose = NamedButton(this, "cmdClose", "Close");
    grid->addWidget(txtInstructions, 0, 0, 1, 6);
    grid->addWidget(txtName, 1, 0, 1, 2);
    grid->addWidget(txtEmail, 1, 2, 1, 2);
    grid->addWidget(txtFormMail, 1, 4, 1, 2);
    grid->addWidget(lvMail, 2, 0, 1, 6);
    int column = 0;
    for (QPushButton* b : {cmdAdd, cmdSave, cmdDelete, cmdUndo, cmdImport, cmdClose})
        grid->addWidget(b, 3, column++);
    txtInstructions->setPlainText(FromAnsi(AddressInstructions()).replace("\r\n", "\n"));
    FillListView();
    // Making the first row current does not emit itemClicked, so the edit boxes stay empty until a
    // row is clicked or Undo is pressed.
    if (lvMail->topLevelItemCount() > 0)
        lvMail->setCurrentItem(lvMail->topLevelItem(0));
    connect(lvMail, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { lvMail_ItemClick(item); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { Trap("cmdAdd_Click", [this] { cmdAdd_Click(); }); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { Trap("cmdSave_Click", [this] { cmdSave_Click(); }); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { Trap("cmdDelete_Click", [this] { cmdDelete_Click(); }); });
    // Undo is a fresh read of the current row's record, which overwrites unsaved typing in the
    // three boxes.
    connect(cmdUndo, &QPushButton::clicked, this, [this] { lvMail_ItemClick(lvMail->currentItem()); });
    connect(cmdImport, &QPushButton::clicked, this, [this] { Trap("cmdImport_Click", [this] { cmdImport_Click(); }); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { accept(); });
}

// Clearing also removes the current row, so after a refill SelectedId throws until a row is
// selected again. Returns the number of rows now shown.
int frmImportEmail::FillListView() {
    lvMail->clear();
    Trap("FillListView", [this] {
        for (const AddressEntry& e : ListAddresses()) {
            auto* item =
                new QTreeWidgetItem(lvMail, {FromAnsi(e.name), FromAnsi(e.email), FromAnsi(e.logon)});
            // The id is stored as text behind a four-character prefix: id 42 becomes "KEY_42", and
            // mid(4) gives back "42". Changing the prefix means changing SelectedId,
            // lvMail_ItemClick and cmdAdd_Click too.
            item->setData(0, Qt::UserRole, QString("KEY_%1").arg(e.id));
        }
    });
    return lvMail->topLevelItemCount();
}

long long frmImportEmail::SelectedId() const {
    QTreeWidgetItem* item = lvMail->currentItem();
    // A row can be current without being selected, for instance after it has been deselected, so
    // both are checked. Throwing instead of returning a number keeps callers from saving or
    // deleting under a made-up id.
    if (!item || !item->isSelected())
        throw std::runtime_error("Object variable or With block variable not set");
    return item->data(0, Qt::UserRole).toString().mid(4).toLongLong();
}

void frmImportEmail::lvMail_ItemClick(QTreeWidgetItem* item) {
    Trap("lvMail_ItemClick", [&] {
        if (!item)
            throw std::runtime_error("Object variable or With block variable not set");
        // The record is read again by its id instead of copied from the row's text, so the boxes
        // show what is stored now.
        const AddressEntry e = ReadAddress(item->data(0, Qt::UserRole).toString().mid(4).toLongLong());
        txtName->setText(FromAnsi(e.name));
        txtEmail->setPlainText(FromAnsi(e.email).replace("\r\n", "\n"));
        txtFormMail->setPlainText(FromAnsi(e.logon).replace("\r\n", "\n"));
    });
}

// The refill replaces every row object, so the new entry is found again by its key and made
// current. The edit boxes are left alone; Save then writes their content to this row.
void frmImportEmail::cmdAdd_Click() {
    const long long id = AddAddress();
    FillListView();
    lvMail->setFocus();
    for (int i = 0; i < lvMail->topLevelItemCount(); ++i)
        if (lvMail->topLevelItem(i)->data(0, Qt::UserRole).toString() == QString("KEY_%1").arg(id))
            lvMail->setCurrentItem(lvMail->topLevelItem(i));
}

void frmImportEmail::cmdSave_Click() {
    // SelectedId runs while the entry is being put together, so with no row selected it throws
    // before anything is saved, and the current item used below cannot be null.
    AddressEntry e{SelectedId(), ToAnsi(txtName->text()), Lines(txtEmail), Lines(txtFormMail)};
    SaveAddress(e);
    // The row is updated from the stored record, not from the boxes, so it shows any change made
    // in saving. Only this row is touched, which keeps the selection.
    const AddressEntry stored = ReadAddress(e.id);
    QTreeWidgetItem* item = lvMail->currentItem();
    item->setText(0, FromAnsi(stored.name));
    item->setText(1, FromAnsi(stored.email));
    item->setText(2, FromAnsi(stored.logon));
}

void frmImportEmail::cmdDelete_Click() {
    // The question names the entry that goes, whatever the name box holds.
    QTreeWidgetItem* item = lvMail->currentItem();
    const QString name = item && item->isSelected() ? item->text(0) : QString();
    const auto answer = common::MsgBox("Are you sure you want to delete " + name + "?", common::MsgButtons::YesNo,
                                       common::MsgIcon::Critical, "Delete button pressed.", 2, this);
    // The destructor refills the list on every way out: after Yes, after another answer, and when
    // DeleteAddress or SelectedId throws. During such a throw a second exception leaving the
    // destructor would end the program, so FillListView must keep its errors to itself.
    struct Refill {
        frmImportEmail* self;
        ~Refill() { self->FillListView(); }
    } refill{this};
    if (answer == common::MsgAnswer::Yes)
        DeleteAddress(SelectedId());
}

void frmImportEmail::cmdImport_Click() {
    const auto path = common::OpenFileDialog("Please find the data text file", QString::fromStdString(FileDialogStart()),
                                                QString(), this);
    // A cancelled dialog and an empty path are treated alike: a message, and nothing is imported.
    if (!path || path->isEmpty()) {
        common::MsgBox("Please select a data file. ", common::MsgButtons::OK, common::MsgIcon::Critical, "File Missing.",
                       1, this);
        return;
    }
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("File not found");
    // The whole file is read into memory and closed before the import starts, so it is not held
    // open meanwhile. The bytes are passed on without any change of encoding.
    const QByteArray bytes = file.readAll();
    file.close();
    try {
        ImportAddresses(bytes.toStdString());
    } catch (const AddressHeaderError&) {
        common::MsgBox(FromAnsi(AddressHeaderMessage()), common::MsgButtons::OK, common::MsgIcon::Critical,
                       "Problem with your Header Line", 1, this);
        return;
    }
    FillListView();
}

void frmImportEmail::keyPressEvent(QKeyEvent* event) {
    if (!EscapeOpensHelp(this, event))
        QDialog::keyPressEvent(event);
}

} // namespace console::scripts
