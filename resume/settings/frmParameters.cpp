/*
 * Lets the user set the database connection and the place returned forms come from, and saves both
 * to the settings file. The two text boxes show shortened forms: connect_ holds the connection
 * string with its clear password and address_ the full address, while the screen gets stars and
 * the part before the first separator. The constructor loads these fields, the helper dialogs
 * change them, and OK checks, writes and, in a running program, reconnects. Run hands back an
 * outcome that tells the caller whether to go on or end the program.
 */
#include "resume/settings/frmParameters.h"

#include "resume/intake/frmProcessor.h"
#include "resume/settings/Database.h"
#include "resume/settings/frmODBCLogon.h"

#include "common/dialogs/AddressDialogs.h"
#include "common/dialogs/Dialogs.h"
#include "common/mail/StoredAddress.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <stdexcept>

namespace resume {

namespace {

using common::FromAnsi;

// The address up to its first "|" or ",": the folder, the FTP host or the mail server, never a password.
std::string ShownAddress(const std::string& address) {
    // "host|user|word" is shown as "host". With neither separator the search gives npos, and the
    // whole address is shown.
    return address.substr(0, address.find_first_of("|,"));
}

// A frame's two rows: a list under its label, then a box under its label with its "get" button.
QGridLayout* ChoiceRows(QGroupBox* frame, const char* listLabel, QComboBox*& list, const char* listName,
                        const char* boxLabel, QLineEdit*& box, const char* boxName, QPushButton*& get,
                        const char* getName) {
    // The three widgets are handed back through the reference parameters, and the grid is returned
    // so that a caller can add rows below these two.
    auto* grid = new QGridLayout(frame);
    list = new QComboBox(frame);
    list->setObjectName(listName);
    box = new QLineEdit(frame);
    box->setObjectName(boxName);
    get = new QPushButton("...", frame);
    get->setObjectName(getName);
    grid->addWidget(new QLabel(listLabel, frame), 0, 0);
    grid->addWidget(list, 0, 1, 1, 2);
    grid->addWidget(new QLabel(boxLabel, frame), 1, 0);
    grid->addWidget(box, 1, 1);
    grid->addWidget(get, 1, 2);
    return grid;
}

} // namespace

frmParameters::frmParameters(std::string dataFolder, std::string databaseType, bool atStartUp,
                             QWidget* parent)
    : QDialog(parent), folder_(std::move(dataFolder)), atStartUp_(atStartUp) {
    // The folder without its trailing "/", for the file dialog: "/data/" becomes "/data". The test
    // for empty comes first because back() may not be called on an empty string.
    bare_ = folder_.empty() || folder_.back() != '/' ? folder_ : folder_.substr(0, folder_.size() - 1);
    setObjectName("frmParameters");
    setWindowTitle("    Please Complete the Following");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* database = new QGroupBox("   Database Connection", this);
    auto* dbGrid = ChoiceRows(database, "Database Brand", cboDatabaseType, "cboDatabaseType", "Connection String",
                              txtDB, "txtDB", cmdGetDB, "cmdGetDB");
    // The blank first entry is where an unknown brand ends up, and OK refuses it.
    cboDatabaseType->addItems({"", "SQLite", "ODBC", "Other"});
    for (const char* note :
         {"NOTE 1: If you change this database, remember to have your new database import all of the "
          "tables in the ReturnedData.db file.",
          "NOTE 2: For more information about connection strings, please click on the System "
          "Configuration or Options list items on the help screen."}) {
        auto* label = new QLabel(note, database);
        label->setWordWrap(true);
        // rowCount is asked again for each note, so they land in rows 2 and 3, under the two rows
        // of ChoiceRows.
        dbGrid->addWidget(label, dbGrid->rowCount(), 0, 1, 3);
    }

    auto* incoming = new QGroupBox("  Incoming Form Parameters", this);
    ChoiceRows(incoming, "Where will the returned forms go?", cboFileDestination, "cboFileDestination",
               "Return Path / Address", txtDocument, "txtDocument", cmdPath, "cmdPath");
    // The position in this list goes straight to EditAddress, so the order of kSourceKinds has to
    // match its numbers: 0 folder, 1 e-mail, 2 FTP.
    for (const char* kind : kSourceKinds)
        cboFileDestination->addItem(kind);
    // The box shows just part of the address, so typing here could not give a whole one. Changes
    // go through the dialogs, which receive address_ in full.
    txtDocument->setReadOnly(true);
    cmdPath->setToolTip("Click either to select the path or to enter the FTP parameters");

    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    cmdQuit = new QPushButton("Quit Program", this);
    cmdQuit->setObjectName("cmdQuit");
    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {cmdCancel, cmdQuit, cmdOK})
        buttons->addWidget(b);
    auto* box = new QVBoxLayout(this);
    box->addWidget(database);
    box->addWidget(incoming);
    box->addLayout(buttons);

    // The lists change only by a choice from them, never by typing.
    cboDatabaseType->installEventFilter(this);
    cboFileDestination->installEventFilter(this);

    // Comes before the settings are read below, since those calls name no folder of their own.
    common::SetWorkingFolder(folder_);
    cboDatabaseType->setCurrentText(FromAnsi(databaseType));
    // A list that cannot be typed into ignores a text it does not hold, so the comparison finds an
    // unknown brand and falls back to the blank entry.
    if (cboDatabaseType->currentText() != FromAnsi(databaseType))
        cboDatabaseType->setCurrentIndex(0);
    // The clear string stays in connect_, and the box gets the starred copy. ConnectStringShown
    // needs both to put the password back.
    connect_ = ConnectStringFromStored(common::Trim(common::ReadIniValue("Database", "ConnectString")));
    txtDB->setText(FromAnsi(MaskedConnectString(connect_)));
    dataReport_ = WithoutPlaceholder(common::Trim(common::ReadIniValue("Database", "DataReportString")), folder_);
    // An unknown kind gives -1, which leaves the list without a choice; OK then asks for it to be
    // completed.
    const int kind = cboFileDestination->findText(FromAnsi(common::ReadIniValue("Sortwright", "Server")));
    cboFileDestination->setCurrentIndex(kind);
    SetAddress(common::AddressFromStored(common::ReadIniValue("Sortwright", "Path")));

    // textEdited reports typing but not setText, so filling the box from the program does not
    // count as a change.
    connect(txtDB, &QLineEdit::textEdited, this, [this] { connectionChanged_ = true; });
    // activated fires on a choice by the user, even of the entry already shown, and not on
    // setCurrentIndex. Loading the settings therefore opens no dialog.
    connect(cboFileDestination, &QComboBox::activated, this, [this](int index) { EditAddress(index); });
    connect(cmdPath, &QPushButton::clicked, this, [this] {
        const QString kind = cboFileDestination->currentText();
        // Goes by the words in the caption. A kind that matches none of them gets 3, for which
        // EditAddress opens no dialog.
        const int index = kind.contains("LAN") ? 0 : kind.contains("Email") ? 1 : kind.contains("FTP") ? 2 : 3;
        EditAddress(index);
    });
    connect(cmdGetDB, &QPushButton::clicked, this, [this] { GetDB(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { OK(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        // At start-up there are no settings to fall back on, so cancelling ends the program; later
        // it just closes the window.
        outcome_ = atStartUp_ ? Outcome::EndProgram : Outcome::Closed;
        reject();
    });
    connect(cmdQuit, &QPushButton::clicked, this, [this] {
        outcome_ = Outcome::EndProgram;
        reject();
    });
}

frmParameters::Outcome frmParameters::Run() {
    // Esc reaches QDialog::reject without passing the Cancel handler, so the outcome of a cancel
    // is set beforehand. This also clears the outcome of an earlier run.
    outcome_ = atStartUp_ ? Outcome::EndProgram : Outcome::Closed;
    exec();
    return outcome_;
}

bool frmParameters::eventFilter(QObject* watched, QEvent* event) {
    // Returning true ends the handling of the key, so the list does not see it. Other events go on
    // to QDialog.
    if ((watched == cboDatabaseType || watched == cboFileDestination) &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        return true;
    return QDialog::eventFilter(watched, event);
}

// The one place that changes address_, so that the field and the box stay in step. An address of
// blanks alone is kept as empty.
void frmParameters::SetAddress(const std::string& address) {
    address_ = common::Trim(address).empty() ? std::string() : address;
    txtDocument->setText(FromAnsi(ShownAddress(address_)));
}

// Each dialog starts from the present address, and its address() is taken whatever way it was
// closed. For another kind the address is set again unchanged.
void frmParameters::EditAddress(int kind) {
    std::string edited = address_;
    if (kind == 0) {
        common::frmDirectory d(address_, folder_, this);
        d.exec();
        edited = d.address();
    } else if (kind == 1) {
        common::frmEmail d(address_, this);
        d.exec();
        edited = d.address();
    } else if (kind == 2) {
        common::frmSetFTP d(address_, this);
        d.exec();
        edited = d.address();
    }
    SetAddress(edited);
}

void frmParameters::GetDB() {
    const QString brand = cboDatabaseType->currentText();
    if (brand == "SQLite") {
        const auto file = common::OpenFileDialog("Please find ''ReturnedData.db''", FromAnsi(bare_),
                                                 "Resume Databases (*.db)", this);
        if (file) {
            // Both strings are made from the same file, so the connection and the data report
            // string point at one database. This form holds no password and is shown without
            // masking.
            connect_ = SQLiteConnectString(common::ToAnsi(*file));
            dataReport_ = SQLiteDataReportString(common::ToAnsi(*file));
            txtDB->setText(FromAnsi(connect_));
        }
    } else if (brand == "ODBC") {
        frmODBCLogon logon(this);
        if (logon.exec() == QDialog::Accepted) {
            connect_ = logon.connectString();
            txtDB->setText(FromAnsi(MaskedConnectString(connect_)));
        }
    }
    // Set by hand, because the setText calls above do not raise textEdited.
    connectionChanged_ = true;
}

// connect_ has to be the string whose stars are in the box; it supplies the password when the user
// has left the stars alone.
std::string frmParameters::ConnectStringShown() const {
    return UnmaskedConnectString(common::ToAnsi(txtDB->text()), connect_);
}

// The checks come first, then the file, then the live connection. Each early return leaves the
// window open with outcome_ untouched, so the user can correct the entry and press OK again.
void frmParameters::OK() {
    const std::string brand = common::ToAnsi(cboDatabaseType->currentText());
    const std::string typed = ConnectStringShown();
    // "Driver={SQLite3};Database=..." passes, since case is ignored. The test catches a string
    // left over from another brand.
    if (brand == "SQLite" && common::Lower(typed).find("sqlite") == std::string::npos) {
        common::MsgBox("The connection string syntax is incorrect for an SQLite database.", common::MsgButtons::OK,
                       common::MsgIcon::None, common::ApplicationTitle(), 1, this);
        return;
    }
    // The address is judged by its shown part, so one that begins with "|" counts as missing even
    // though text follows.
    if (common::Trim(brand).empty() || common::Trim(typed).empty() ||
        common::Trim(ShownAddress(address_)).empty() || cboFileDestination->currentText().trimmed().isEmpty()) {
        common::MsgBox("The top three fields absolutely must be completed.", common::MsgButtons::OK,
                       common::MsgIcon::Information, "Incomplete Form", 1, this);
        return;
    }
    const std::string connect = WithoutPlaceholder(typed, folder_);
    const std::string report = WithoutPlaceholder(dataReport_, folder_);
    try {
        bool written = common::WriteIniValue("Database", "Type", brand);
        // The call stands before "&& written" here and below, so each value is still written after
        // an earlier one has failed. Turned round, the first failure would skip the rest. The
        // password is protected just on its way to the file.
        written = common::WriteIniValue("Database", "ConnectString", StoredConnectString(connect)) && written;
        written = common::WriteIniValue("Database", "DataReportString", report) && written;
        written = common::WriteIniValue("Sortwright", "Server", common::ToAnsi(cboFileDestination->currentText())) &&
                  written;
        written = common::WriteIniValue("Sortwright", "Path", common::StoredAddress(address_)) && written;
        // Thrown so that a refused write and an exception from the calls above end in the same
        // message.
        if (!written)
            throw std::runtime_error("The settings could not be written to " + folder_ + "config.ini.");
    } catch (const std::exception& e) {
        common::MsgBox(FromAnsi(e.what()), common::MsgButtons::OK, common::MsgIcon::Critical,
                       common::ApplicationTitle(), 1, this);
        return;
    }
    connect_ = connect;
    dataReport_ = report;
    // The callback may be unset, and at start-up it is not used. The file already holds the new
    // values here, so a failure keeps the window open for another try.
    if (!atStartUp_ && reconnect) {
        std::string error;
        if (!reconnect(brand, connect, &error)) {
            common::MsgBox(FromAnsi("The database could not be opened: " + error), common::MsgButtons::OK,
                           common::MsgIcon::Critical, common::ApplicationTitle(), 1, this);
            return;
        }
    }
    // Set before the question, which can still turn it into the end of the program. The question
    // comes up just when the connection was marked as changed.
    outcome_ = Outcome::Saved;
    if (connectionChanged_ &&
        common::MsgBox("If you have changed the connection string, \r\nthen you must close this program and "
                       "restart it.\r\n\r\nClose it now?",
                       common::MsgButtons::YesNo, common::MsgIcon::None, "Parameter Change", 1,
                       this) == common::MsgAnswer::Yes)
        outcome_ = Outcome::EndProgram;
    accept();
}

} // namespace resume
