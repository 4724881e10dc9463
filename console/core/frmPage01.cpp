/*
 * Shows and edits the one row of settings in Central that all configurations share. LoadCentral
 * copies the row into the controls and locks them; Edit Settings unlocks them and turns the
 * navigation buttons off; Save writes the row back through SaveCentral, and Undo reads it again.
 * SettingsChanged records whether closing must ask about saving. The FTP text exists twice:
 * ftpText_ holds the real one, and the box shows it with the password masked, so code that sets it
 * must go through SetFtpText. The page can also repair the workflow database or point the program
 * at another one.
 */
#include "console/core/frmPage01.h"

#include "console/core/ChoiceBox.h"
#include "console/core/Controls.h"
#include "console/core/ModMain.h"
#include "console/core/Pickers.h"
#include "console/core/State.h"
#include "console/core/Workflow.h"
#include "console/core/frmSetFTP.h"
#include "console/core/frmSplash.h"

#include "common/crypto/Container.h"
#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSqlError>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace console {

namespace {

// Background colours that show whether a control can be edited; TopLock switches between them.
const char* kLocked = "background: #FFFFC0;";
const char* kOpen = "background: #FFFFFF;";

using common::FromAnsi;
using common::ToAnsi;

QLabel* Heading(QWidget* parent, const char* text) {
    auto* l = new QLabel(text, parent);
    QFont f("Arial");
    f.setPointSizeF(14.25);
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet("color: #0000C0;");
    return l;
}

} // namespace

// The base class goes first because it toggles the box; handlers of MouseUp read isChecked() and
// need the new state. A toggle by keyboard or by setChecked does not emit MouseUp, so loading the
// page opens no dialogs.
void MouseUpCheckBox::mouseReleaseEvent(QMouseEvent* event) {
    QCheckBox::mouseReleaseEvent(event);
    emit MouseUp();
}

// Replaces the value of each part that begins with "PW=" by as many asterisks: "A|PW=abc" becomes
// "A|PW=***". The length is kept because MergeFtpEdit uses it to recognise an untouched mask. The
// prefix is matched in capitals only.
std::string MaskFtpPassword(const std::string& text) {
    std::vector<std::string> parts = common::SplitBarList(text);
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::string part = parts[i];
        if (part.rfind("PW=", 0) == 0)
            part = "PW=" + std::string(part.size() - 3, '*');
        out += (i ? "|" : "") + part;
    }
    return out;
}

// Turns the text of the masked box back into real text. A password part that still is a mask of
// the stored password's length gets the stored password back; anything else counts as newly typed.
// With "A|PW=abc" stored, "B|PW=***" gives "B|PW=abc", while "B|PW=xy" stays as it is.
std::string MergeFtpEdit(const std::string& edited, const std::string& stored) {
    const std::vector<std::string> was = common::SplitBarList(stored);
    std::string storedPassword;
    bool hasStored = false;
    // If the stored text has several password parts, the last one is used for all masks.
    for (const std::string& part : was)
        if (part.rfind("PW=", 0) == 0) {
            storedPassword = part.substr(3);
            hasStored = true;
        }
    std::vector<std::string> parts = common::SplitBarList(edited);
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::string part = parts[i];
        // Without a stored password nothing is replaced, so asterisks typed by hand are then kept
        // as the password.
        if (hasStored && part.rfind("PW=", 0) == 0 && part.substr(3) == std::string(storedPassword.size(), '*'))
            part = "PW=" + storedPassword;
        out += (i ? "|" : "") + part;
    }
    return out;
}

// Builds the controls first, then installs the key filter, then connects the signals. The values
// come later, in Form_Load.
frmPage01::frmPage01() : WizardPage(1, "PAGE 1: Make settings that are common to all configurations") {
    auto* v = new QVBoxLayout(body);
    lblMessage = new QLabel(body);
    lblMessage->setObjectName("lblMessage");
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setStyleSheet("color: red;");
    QFont mf("Arial");
    mf.setPointSize(12);
    lblMessage->setFont(mf);
    v->addWidget(lblMessage);

    v->addWidget(Heading(body, "Form Retrieval Locations"));
    auto* g = new QGridLayout;
    chkFTP = new MouseUpCheckBox("FTP Server and Directory", body);
    chkFTP->setObjectName("chkFTP");
    txtFTP = NamedBox(body, "txtFTP");
    cmdEditFTP = NamedButton(body, "cmdEditFTP", "Get");
    chkLAN = new MouseUpCheckBox("Local or LAN Directory", body);
    chkLAN->setObjectName("chkLAN");
    txtLAN = NamedBox(body, "txtLAN");
    cmdEditLAN = NamedButton(body, "cmdEditLAN", "Get");
    chkEmail = new MouseUpCheckBox("POP 3 Email Account", body);
    chkEmail->setObjectName("chkEmail");
    txtEmail = NamedBox(body, "txtEmail");
    txtEmailPW = NamedBox(body, "txtEmailPW", true);
    g->addWidget(chkFTP, 0, 0);
    g->addWidget(txtFTP, 0, 1, 1, 3);
    g->addWidget(cmdEditFTP, 0, 4);
    g->addWidget(chkLAN, 1, 0);
    g->addWidget(txtLAN, 1, 1, 1, 3);
    g->addWidget(cmdEditLAN, 1, 4);
    g->addWidget(chkEmail, 2, 0);
    g->addWidget(txtEmail, 2, 1);
    g->addWidget(new QLabel("Password", body), 2, 2);
    g->addWidget(txtEmailPW, 2, 3);
    auto* interval = new QHBoxLayout;
    interval->addWidget(new QLabel("Check the incoming forms directory every ", body));
    cboScanInterval = NewChoiceBox(body, "cboScanInterval", Typing::Listed);
    cboScanInterval->setEditText("0");
    cboIntervalType = NewChoiceBox(body, "cboIntervalType", Typing::None);
    interval->addWidget(cboScanInterval);
    interval->addWidget(cboIntervalType);
    interval->addWidget(new QLabel(" NOTE: \"0\" Means No Checking", body));
    g->addLayout(interval, 3, 0, 1, 5);
    v->addLayout(g);

    v->addWidget(Heading(body, "Email Server Settings"));
    auto* e = new QGridLayout;
    cboEmailOptions = NewChoiceBox(body, "cboEmailOptions", Typing::None);
    cboAuthenticate = NewChoiceBox(body, "cboAuthenticate", Typing::None);
    // SaveCentral stores the position in this list, so "Login" is saved as 2. Changing the order
    // or inserting an entry would change the meaning of rows already saved; add new entries at the
    // end.
    cboAuthenticate->addItems({"None", "POP", "Login", "Plain"});
    txtSMTP_Server = NamedBox(body, "txtSMTP_Server");
    txtPOP_Server = NamedBox(body, "txtPOP_Server");
    txtAccount = NamedBox(body, "txtAccount");
    txtPassword = NamedBox(body, "txtPassword", true);
    txtReturnEmailAddress = NamedBox(body, "txtReturnEmailAddress");
    e->addWidget(new QLabel("Email Server Type", body), 0, 0);
    e->addWidget(cboEmailOptions, 0, 1);
    e->addWidget(new QLabel("Authentication Type", body), 0, 2);
    e->addWidget(cboAuthenticate, 0, 3);
    e->addWidget(new QLabel("SMTP Server Address", body), 1, 0);
    e->addWidget(txtSMTP_Server, 1, 1);
    e->addWidget(new QLabel("POP 3 Server Address", body), 1, 2);
    e->addWidget(txtPOP_Server, 1, 3);
    e->addWidget(new QLabel("Outgoing Email Account Name", body), 2, 0);
    e->addWidget(txtAccount, 2, 1);
    e->addWidget(new QLabel("Password", body), 2, 2);
    e->addWidget(txtPassword, 2, 3);
    e->addWidget(new QLabel("Email's \"FROM\" Field", body), 3, 0);
    e->addWidget(txtReturnEmailAddress, 3, 1);
    v->addLayout(e);

    v->addWidget(Heading(body, "Form Mail Directory"));
    auto* f = new QHBoxLayout;
    f->addWidget(new QLabel("Please Select a directory", body));
    txtFormMailFolder = NamedBox(body, "txtFormMailFolder");
    cmdFormMailFolder = NamedButton(body, "cmdFormMailFolder", "Get");
    f->addWidget(txtFormMailFolder);
    f->addWidget(cmdFormMailFolder);
    v->addLayout(f);

    pctMenu = new QWidget(body);
    pctMenu->setObjectName("pctMenu");
    auto* m = new QHBoxLayout(pctMenu);
    // The buttons are assigned to their members inside the calls that place them, so the order
    // here is also the order on screen.
    m->addWidget(cmdEditSettings = NamedButton(pctMenu, "cmdEditSettings", "Edit Settings"));
    m->addWidget(cmdSaveSettings = NamedButton(pctMenu, "cmdSaveSettings", "Save Settings"));
    m->addWidget(cmdUndoSettings = NamedButton(pctMenu, "cmdUndoSettings", "Undo Edits"));
    m->addWidget(cmdAbout = NamedButton(pctMenu, "cmdAbout", "Console Info."));
    m->addWidget(cmdRetarget = NamedButton(pctMenu, "cmdRetarget", "Retarget"));
    m->addWidget(cmdRepair = NamedButton(pctMenu, "cmdRepair", "Repair DB"));
    v->addWidget(pctMenu);

    // The page sees every key before its controls.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // The page is not among its own children and needs the filter separately. The loop reaches
    // only controls that exist by now, so new ones must be created above it.
    installEventFilter(this);

    // The activated signal comes only from a choice by the user, not from setCurrentIndex, so
    // LoadCentral can fill the lists without marking the page as changed.
    auto changed = [this] { SettingsChanged = true; };
    connect(cboAuthenticate, qOverload<int>(&QComboBox::activated), this, changed);
    connect(cboEmailOptions, qOverload<int>(&QComboBox::activated), this, changed);
    // Only unticking does something: it drops the account and its password, so that a source no
    // longer used leaves no login behind in the row.
    connect(chkEmail, &MouseUpCheckBox::MouseUp, this, [this] {
        Trap("chkEmail_MouseUp", [this] {
            if (!chkEmail->isChecked()) {
                txtEmail->clear();
                txtEmailPW->clear();
            }
        });
    });
    // Ticking goes straight to the FTP dialog. Unticking clears through SetFtpText, which empties
    // the real text with its password as well as the box.
    connect(chkFTP, &MouseUpCheckBox::MouseUp, this, [this] {
        Trap("chkFTP_MouseUp", [this] {
            if (chkFTP->isChecked())
                cmdEditFTP_Click();
            else
                SetFtpText({});
        });
    });
    connect(chkLAN, &MouseUpCheckBox::MouseUp, this, [this] {
        Trap("chkLAN_MouseUp", [this] {
            if (chkLAN->isChecked())
                cmdEditLAN_Click();
            else
                txtLAN->clear();
        });
    });
    // The textEdited signal is for typing only; the setText in SetFtpText does not raise it, so
    // the masked text is not merged a second time. Each keystroke is merged against the result of
    // the one before.
    connect(txtFTP, &QLineEdit::textEdited, this, [this](const QString& text) {
        ftpText_ = MergeFtpEdit(ToAnsi(text), ftpText_);
    });
    connect(cmdEditFTP, &QPushButton::clicked, this, [this] { Trap("cmdEditFTP_Click", [this] { cmdEditFTP_Click(); }); });
    connect(cmdEditLAN, &QPushButton::clicked, this, [this] { Trap("cmdEditLAN_Click", [this] { cmdEditLAN_Click(); }); });
    connect(cmdFormMailFolder, &QPushButton::clicked, this,
            [this] { Trap("cmdFormMailFolder_Click", [this] { cmdFormMailFolder_Click(); }); });
    // Navigation stays off until Save or Undo, so the person cannot leave the page for another one
    // halfway through an edit.
    connect(cmdEditSettings, &QPushButton::clicked, this, [this] {
        Trap("cmdEditSettings_Click", [this] {
            SetEditMode("write");
            NavBarSwitch(false);
        });
    });
    connect(cmdSaveSettings, &QPushButton::clicked, this,
            [this] { Trap("cmdSaveSettings_Click", [this] { cmdSaveSettings_Click(); }); });
    connect(cmdUndoSettings, &QPushButton::clicked, this,
            [this] { Trap("cmdUndoSettings_Click", [this] { cmdUndoSettings_Click(); }); });
    connect(cmdRepair, &QPushButton::clicked, this, [this] { Trap("cmdRepair_Click", [this] { cmdRepair_Click(); }); });
    connect(cmdRetarget, &QPushButton::clicked, this,
            [this] { Trap("cmdRetarget_Click", [this] { cmdRetarget_Click(); }); });
    // The window is shown without waiting, so it must outlive this handler: it is made on the heap
    // and deletes itself when closed. Being window-modal, it blocks the page meanwhile.
    connect(cmdAbout, &QPushButton::clicked, this, [this] {
        Trap("cmdAbout_Click", [this] {
            auto* about = new frmSplash(this);
            about->tmr->stop();
            about->bttnClose->setVisible(true);
            about->setAttribute(Qt::WA_DeleteOnClose);
            about->setWindowModality(Qt::WindowModal);
            about->show();
        });
    });
}

void frmPage01::Form_Load() {
    WizardPage::Form_Load();
    LoadCentral(true);
}

// With fresh set, the lists are filled before the values are read, because a position can only be
// selected once its entry exists. Undo passes false and rereads just the values.
void frmPage01::LoadCentral(bool fresh) {
    try {
        // The filled_ flag keeps a second Form_Load from adding every entry again.
        if (fresh && !filled_) {
            cboIntervalType->addItems({"seconds", "minutes", "hours"});
            for (int i = 0; i <= 60; ++i)
                cboScanInterval->addItem(QString::number(i));
        }
        bttnLast->setEnabled(ConfigPageVisited);
        if (fresh && !filled_) {
            cboEmailOptions->addItem("");
            QSqlQuery o = RunWorkflow("SELECT * FROM EmailOptions ORDER BY OptionName");
            while (o.next())
                cboEmailOptions->addItem(FromAnsi(ColumnText(o, "OptionName", true)), o.value("OptionID"));
        }
        filled_ = true;
        QSqlQuery q = RunWorkflow("SELECT * FROM Central");
        // Without a row in Central the controls keep what they have, and the page is locked all
        // the same.
        if (q.next()) {
            auto text = [&](const char* c) { return FromAnsi(ColumnText(q, c, true)); };
            auto flag = [&](const char* c) { return common::Val(ColumnText(q, c, true)) != 0; };
            chkFTP->setChecked(flag("UsesFTP"));
            // Goes through SetFtpText and not the box, so that ftpText_ gets the real text.
            SetFtpText(ColumnText(q, "FTPSpecs", true));
            chkLAN->setChecked(flag("UsesLAN"));
            txtLAN->setText(text("LANSpecs"));
            chkEmail->setChecked(flag("UsesEmail"));
            txtEmail->setText(text("EmailAccount"));
            txtEmailPW->setText(text("EmailPassword"));
            txtReturnEmailAddress->setText(text("ReturnAddress"));
            txtAccount->setText(text("UserName"));
            txtPassword->setText(text("Password"));
            // The first row (made when the database was chosen) holds no values yet: it loads as empty.
            cboScanInterval->setEditText(FromAnsi(ColumnText(q, "Interval", true)));
            cboIntervalType->setCurrentText(text("IntervalType"));
            txtSMTP_Server->setText(text("SMTP_Server"));
            txtPOP_Server->setText(text("POP_Server"));
            const std::string systemText = ColumnText(q, "EmailSystem", true);
            // The stored number is a position in the list, where 0 is the blank first entry. An
            // empty column becomes -1, which Qt takes as no selection.
            const int system = systemText.empty() ? -1 : common::CInt(common::Val(systemText));
            // Valid positions end at count - 1: with the blank entry and three options the count
            // is 4, so 3 is accepted and 4 is refused.
            if (system >= cboEmailOptions->count())
                throw DatabaseError("Invalid property value");
            cboEmailOptions->setCurrentIndex(system);
            const std::string authText = ColumnText(q, "Authentication", true);
            const int auth = authText.empty() ? -1 : common::CInt(common::Val(authText));
            if (auth >= cboAuthenticate->count())
                throw DatabaseError("Invalid property value");
            cboAuthenticate->setCurrentIndex(auth);
            txtFormMailFolder->setText(text("FormMailFolder"));
        }
        CurrentPage = this;
        TopLock(true);
        // The controls now match the stored row, so there is nothing to save.
        SettingsChanged = false;
        lblMessage->setText("Settings here apply to every configuration. Press Edit Settings to change them.");
    } catch (const std::exception& e) {
        common::MsgBox(FromAnsi(e.what()), common::MsgButtons::OK, common::MsgIcon::Information, "Error 0");
    }
}

// Sets the real text and its masked display together. Setting the box alone would leave ftpText_
// behind, and SaveCentral would then store the old text.
void frmPage01::SetFtpText(const std::string& text) {
    ftpText_ = text;
    txtFTP->setText(FromAnsi(MaskFtpPassword(text)));
}

// Only "read" and "write" change the lock; any other mode is just remembered.
void frmPage01::SetEditMode(const std::string& mode) {
    editMode_ = mode;
    if (mode == "read")
        TopLock(true);
    else if (mode == "write")
        TopLock(false);
}

// Edit Settings is enabled exactly when the page is locked, the opposite of Save and the controls
// it governs. A new setting has to be added to the matching list here, or it will not follow the
// lock.
void frmPage01::TopLock(bool locked) {
    Trap("TopLock", [&] {
        cmdEditSettings->setEnabled(locked);
        for (QWidget* w : std::initializer_list<QWidget*>{chkFTP, chkLAN, chkEmail, cmdEditFTP, cmdEditLAN,
                                                          cmdFormMailFolder, cmdSaveSettings})
            w->setEnabled(Flip(locked));
        for (QLineEdit* b : {txtFTP, txtLAN, txtEmail, txtEmailPW, txtSMTP_Server, txtPOP_Server,
                             txtReturnEmailAddress, txtAccount, txtPassword}) {
            // Text boxes are made read-only, not disabled, so their contents can still be selected
            // and copied.
            b->setReadOnly(locked);
            b->setStyleSheet(locked ? kLocked : kOpen);
        }
        for (QComboBox* c : {cboScanInterval, cboIntervalType, cboEmailOptions, cboAuthenticate}) {
            // A locked list keeps its value: it takes neither typing nor a choice.
            c->setEnabled(Flip(locked));
            c->setStyleSheet(locked ? kLocked : kOpen);
        }
        txtFormMailFolder->setStyleSheet(locked ? kLocked : kOpen);
    });
}

// The Close button is not in the list: it works during an edit and asks about unsaved changes
// itself.
void frmPage01::NavBarSwitch(bool enabled) {
    Trap("NavBarSwitch", [&] {
        for (QPushButton* b : {bttnFirst, bttnLast, bttnNext, bttnPrevious, bttnRun})
            b->setEnabled(enabled);
    });
}

// Writes all controls to the first row of Central, or inserts a row when there is none. The
// interval is checked before anything is written, so a bad one leaves the row untouched.
void frmPage01::SaveCentral() {
    QString interval = cboScanInterval->currentText().trimmed();
    bool ok = false;
    const double n = interval.toDouble(&ok);
    // Empty text is no number either and is refused in the same way.
    if (!ok)
        throw DatabaseError("Type mismatch");
    // Larger numbers are cut to 64 in both the box and the value to be stored, so an entry of 90
    // is shown and saved as 64.
    if (n > 64)
        cboScanInterval->setEditText(interval = "64");
    QSqlQuery existing = RunWorkflow("SELECT ID FROM Central ORDER BY ID");
    const bool found = existing.next();
    const QVariant id = found ? existing.value(0) : QVariant();
    // Ends the read before the write starts on the same connection; the ID was copied out just
    // above.
    existing.finish();
    // The order must be the same as in the column list below, since values are bound by position.
    // The FTP value is ftpText_, because the box would give the asterisks in place of the
    // password.
    const QVariantList values = {chkFTP->isChecked() ? 1 : 0,
                                 FromAnsi(ftpText_),
                                 chkLAN->isChecked() ? 1 : 0,
                                 txtLAN->text(),
                                 chkEmail->isChecked() ? 1 : 0,
                                 txtEmail->text(),
                                 txtEmailPW->text(),
                                 txtReturnEmailAddress->text(),
                                 interval,
                                 cboIntervalType->currentText(),
                                 txtAccount->text(),
                                 txtPassword->text(),
                                 txtSMTP_Server->text(),
                                 txtPOP_Server->text(),
                                 cboEmailOptions->currentIndex(),
                                 QString::number(cboAuthenticate->currentIndex()),
                                 txtFormMailFolder->text()};
    // The 17 names match the 17 values one by one. A new setting needs an entry at the same place
    // in both lists, and the two loop limits and the repeat count below raised with them.
    const char* columns[] = {"UsesFTP",      "FTPSpecs",      "UsesLAN",       "LANSpecs",    "UsesEmail",
                             "EmailAccount", "EmailPassword", "ReturnAddress", "Interval",    "IntervalType",
                             "UserName",     "Password",      "SMTP_Server",   "POP_Server",  "EmailSystem",
                             "Authentication", "FormMailFolder"};
    QString sql;
    if (found) {
        sql = "UPDATE Central SET ";
        for (int i = 0; i < 17; ++i)
            sql += QString(i ? ", " : "") + columns[i] + " = ?";
        sql += " WHERE ID = ?";
    } else {
        sql = "INSERT INTO Central (";
        for (int i = 0; i < 17; ++i)
            sql += QString(i ? ", " : "") + columns[i];
        // One question mark and 16 repeats make the 17 placeholders.
        sql += ") VALUES (?" + QString(", ?").repeated(16) + ")";
    }
    // Prepared here and not through RunWorkflow, because the values are collected in a list at run
    // time and the ID is added only for an update.
    QSqlQuery q(WorkflowConnection());
    if (!WorkflowConnection().isOpen() || !q.prepare(sql))
        throw DatabaseError(q.lastError().text().toStdString());
    for (const QVariant& v : values)
        q.addBindValue(v);
    // The ID belongs to the WHERE clause, the last question mark of the UPDATE, so it is bound
    // after the 17 values. The INSERT has no place for it.
    if (found)
        q.addBindValue(id);
    if (!q.exec())
        throw DatabaseError(q.lastError().text().toStdString());
}

// Saving comes first because it throws on failure: the page then stays unlocked with its changes
// still marked, and the person can correct them and try again.
void frmPage01::cmdSaveSettings_Click() {
    SaveCentral();
    SetEditMode("read");
    NavBarSwitch(true);
    SettingsChanged = false;
    common::MsgBox("Settings on this page are fundamental to the operation of the service. \r\n\r\n"
                   "The service will need to be restarted in order for these changes to take effect.",
                   common::MsgButtons::OK, common::MsgIcon::Exclamation, "Service Restart Required for Page 1 Changes");
}

// LoadCentral also locks the page again, so only the navigation needs restoring here.
void frmPage01::cmdUndoSettings_Click() {
    LoadCentral(false);
    NavBarSwitch(true);
    SettingsChanged = false;
}

// Cancel keeps the program open, No drops the changes, and Yes saves them first. If saving throws,
// the lines below are not reached and the program does not end with the changes lost.
void frmPage01::bttnClose_Click() {
    if (SettingsChanged) {
        const auto answer = common::MsgBox("Do you want to save your changes?", common::MsgButtons::YesNoCancel,
                                           common::MsgIcon::Question, "Settings have changed.");
        if (answer == common::MsgAnswer::Cancel)
            return;
        if (answer == common::MsgAnswer::Yes)
            cmdSaveSettings_Click();
    }
    // The position has to be stored while the page still exists, so before the program ends.
    modContainer::SavePagePosition(this);
    EndProgram();
}

// One filled location is enough. The three texts are joined before trimming, so boxes holding only
// blanks count as empty; the tick boxes are not consulted.
void frmPage01::bttnRun_Click() {
    if ((txtFTP->text() + txtLAN->text() + txtEmail->text()).trimmed().isEmpty()) {
        common::MsgBox("Please select a return destination.");
        return;
    }
    modContainer::ShowServiceMonitor();
}

// The last page needs a configuration. Without one the person is told so and taken to the next
// page, where one can be made.
void frmPage01::bttnLast_Click() {
    if (CurrentConfigID <= 0) {
        common::MsgBox("First, you must create and select a configuration on the next page.", common::MsgButtons::OK,
                       common::MsgIcon::Information, "Not so fast . . . ");
        modContainer::GoNextPage(this);
    } else {
        modContainer::GoLastPage(this);
    }
}

// The dialog is given the real text, password included, through FtpDialogSeed, which must be set
// before the dialog is constructed. The value of exec() is not looked at: whatever DialogResult
// holds afterwards becomes the new text.
void frmPage01::cmdEditFTP_Click() {
    FtpDialogSeed = ftpText_;
    frmSetFTP dialog(this);
    dialog.exec();
    SetFtpText(DialogResult);
    SettingsChanged = true;
}

void frmPage01::cmdEditLAN_Click() {
    PickFolderInto(txtLAN);
    SettingsChanged = true;
    // The whole path is searched without regard to case, so a folder at any depth below KwfData is
    // refused, as in "/data/KwfData/in". The box is cleared, not set back to its former folder.
    if (txtLAN->text().contains("kwfdata", Qt::CaseInsensitive)) {
        common::MsgBox("Do not select an incoming files directory under KwfData. Your incoming forms directory "
                       "needs to be elsewhere.",
                       common::MsgButtons::OK, common::MsgIcon::Critical, "Try again.");
        txtLAN->clear();
    }
}

void frmPage01::cmdFormMailFolder_Click() {
    PickFolderInto(txtFormMailFolder);
    SettingsChanged = true;
}

// Needs the database file to itself, so the program's own connection is closed for the duration
// and opened again at the end, whatever the outcome.
void frmPage01::cmdRepair_Click() {
    if (common::MsgBox("You are about to compact and repair the brains of this routewright system. Are you sure?",
                       common::MsgButtons::YesNo, common::MsgIcon::None, "Are you sure?") != common::MsgAnswer::Yes)
        return;
    // Read before the connection is closed; the same text is used to open it again.
    const std::string text = common::Trim(ReadIniValue("Database", "ConnectString", ConfigIni()));
    CloseWorkflowConnection();
    const std::string path = GetWorkflowDatabasePath();
    // Opens the connection again on each way out from here, the early return and exceptions
    // included; without it the other pages would find it closed. It refers to the text above,
    // which is declared earlier and so outlives it. A failure is reported, not thrown, since an
    // exception must not leave a destructor.
    struct Reopen {
        const std::string& text;
        ~Reopen() {
            std::string error;
            if (!OpenWorkflowConnection(text, &error))
                ReportHandlerError("cmdRepair_Click", error);
        }
    } reopen{text};
    // This check comes after our own connection is closed, so that a file in use means use by
    // someone else.
    if (!IsDatabaseFree(path)) {
        common::MsgBox(
            FromAnsi(
                "The database file " + path +
                " is in use by another application, possibly the server.\r\n\r\n"
                "Please ensure that the file is not in use by any other application when you run this feature."),
            common::MsgButtons::OK, common::MsgIcon::Information, "Cannot Compact and Repair!");
        return;
    }
    if (CompactWorkflowDatabase(path))
        common::MsgBox("Done!");
    else
        common::MsgBox(FromAnsi("The database file " + path + " could not be compacted; it is as it was."),
                       common::MsgButtons::OK, common::MsgIcon::Information, "Cannot Compact and Repair!");
}

// Only writes the new connection text to the settings file. The open connection stays on the old
// database, which is why the program ends; the choice counts from the next start. Leaving the file
// dialog without a choice changes nothing.
void frmPage01::cmdRetarget_Click() {
    const auto chosen = common::OpenFileDialog("Please find ''Workflow.db''",
                                               FromAnsi(WorkflowDatabaseSearchStart()), {}, this);
    if (!chosen || chosen->isEmpty())
        return;
    WriteIniValue("Database", "ConnectString", WorkflowConnectionText(ToAnsi(*chosen)));
    common::MsgBox("This program must restart now.", common::MsgButtons::OK, common::MsgIcon::Critical,
                   "New Configuration File Selection Has Been Made!");
    EndProgram();
}

// Gets the events of the page and its controls before they do. A true result means PreviewKey has
// used the key up and the control does not see it. The address of SettingsChanged is passed so
// that PreviewKey can mark the page as changed.
bool frmPage01::eventFilter(QObject* watched, QEvent* event) {
    if (PreviewKey(watched, event, &SettingsChanged))
        return true;
    return WizardPage::eventFilter(watched, event);
}

} // namespace console
