/*
 * Builds the dialogs that edit an address text. Each one keeps the text it was given and replaces
 * it only when OK is clicked, so after a cancel the caller reads back the start value. The FTP and
 * mailbox dialogs take the text apart into boxes and join the boxes again on OK, while the folder
 * dialog works on the path of the picker it derives from.
 */
#include "common/dialogs/AddressDialogs.h"

#include "common/dialogs/Dialogs.h"
#include "common/transfer/FtpParameters.h"
#include "common/dialogs/NamedControls.h"
#include "common/dialogs/NewFolder.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"

#include <QDesktopServices>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QUrl>

namespace common {

namespace {

using common::Trim;

// The counterpart of the FromAnsi calls that fill the boxes.
std::string Text(const QLineEdit* box) {
    return common::ToAnsi(box->text());
}

} // namespace

void ShowHelp(const QString& page) {
    const QString path =
        QString::fromStdString(common::FindFileIgnoringCase(common::ProgramFolder(), page.toStdString()));
    // fromLocalFile escapes characters such as a space or a percent sign, which a URL parsed from
    // the bare path could misread.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

frmSetFTP::frmSetFTP(const std::string& address, QWidget* parent) : QDialog(parent), address_(address) {
    setObjectName("frmSetFTP");
    setWindowTitle("Please enter the FTP parameters below");
    auto* form = new QFormLayout(this);
    form->addRow("Enter the FTP Address", txtAddress = common::NamedBox(this, "txtAddress"));
    form->addRow("File Directory Name", txtDirectory = common::NamedBox(this, "txtDirectory"));
    form->addRow("FTP Logon ID, if any", txtLogon = common::NamedBox(this, "txtLogon"));
    form->addRow("Password, if any", txtPassword = common::NamedBox(this, "txtPassword", true));
    form->addRow("Port Number (Optional)", txtPortNum = common::NamedBox(this, "txtPortNum"));
    form->addRow("Timeout (Optional)", txtTimeout = common::NamedBox(this, "txtTimeout"));
    auto* row = new QHBoxLayout;
    row->addWidget(bttnOK = common::NamedButton(this, "bttnOK", "OK"));
    row->addWidget(bttnCancel = common::NamedButton(this, "bttnCancel", "Cancel"));
    row->addWidget(bttnHelp = common::NamedButton(this, "bttnHelp", "Help"));
    form->addRow(row);
    const common::FtpParameters p = common::ReadFtpParameters(address);
    txtAddress->setText(common::FromAnsi(p.address));
    txtDirectory->setText(common::FromAnsi(p.directory));
    txtLogon->setText(common::FromAnsi(p.logon));
    txtPassword->setText(common::FromAnsi(p.password));
    txtPortNum->setText(common::FromAnsi(p.port));
    txtTimeout->setText(common::FromAnsi(p.timeout));
    connect(bttnOK, &QPushButton::clicked, this, [this] {
        // A fresh object, not the one read above: only what the six boxes show reaches the new
        // address.
        common::FtpParameters p;
        p.address = Text(txtAddress);
        p.directory = Text(txtDirectory);
        p.logon = Text(txtLogon);
        p.password = Text(txtPassword);
        p.port = Text(txtPortNum);
        p.timeout = Text(txtTimeout);
        // The address is set before accept(), so whoever reacts to the dialog's end already sees
        // the new text.
        address_ = common::FtpParameterText(p);
        accept();
    });
    connect(bttnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bttnHelp, &QPushButton::clicked, this, [] { ShowHelp("Welcome.htm"); });
}

frmEmail::frmEmail(const std::string& stored, QWidget* parent) : QDialog(parent), address_(stored) {
    setObjectName("frmEmail");
    setWindowTitle("Email Access Information");
    auto* form = new QFormLayout(this);
    form->addRow("POP 3 Server Address", txtPOP_Server = common::NamedBox(this, "txtPOP_Server"));
    form->addRow("Account Name", txtAccount = common::NamedBox(this, "txtAccount"));
    form->addRow("Password", txtPassword = common::NamedBox(this, "txtPassword", true));
    auto* row = new QHBoxLayout;
    row->addWidget(cmdOK = common::NamedButton(this, "cmdOK", "OK"));
    row->addWidget(cmdCancel = common::NamedButton(this, "cmdCancel", "Cancel"));
    form->addRow(row);
    // Text without a comma is not taken for a mailbox account: the boxes stay empty, yet Cancel
    // still gives that text back.
    if (stored.find(',') != std::string::npos) {
        // SplitBars is given bars, so the commas are changed in a copy; address_ keeps the text as
        // it came. "server, name, word" becomes "server| name| word", and Trim takes off the
        // blanks after the bars.
        std::string bars = stored;
        for (char& c : bars)
            if (c == ',')
                c = '|';
        const auto parts = SplitBars(bars);
        QLineEdit* boxes[] = {txtPOP_Server, txtAccount, txtPassword};
        // Text with fewer parts leaves the later boxes empty; the fixed bound keeps the index
        // within the three boxes.
        for (std::size_t i = 0; i < 3 && i < parts.size(); ++i)
            boxes[i]->setText(common::FromAnsi(Trim(parts[i])));
    }
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // The commas are written even for empty boxes: a server alone gives "server,,", which the
        // constructor recognises by its comma when the dialog is opened again.
        address_ = Trim(Text(txtPOP_Server)) + "," + Trim(Text(txtAccount)) + "," + Trim(Text(txtPassword));
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The working folder is only where the tree starts when no address is given. address_ still takes
// the address itself, so cancelling a dialog opened with an empty address gives an empty text, not
// the working folder.
frmDirectory::frmDirectory(const std::string& address, const std::string& workingFolder, QWidget* parent)
    // An FTP or mailbox text is no folder: the tree then starts at the root.
    : common::FolderPicker(QString::fromStdString(address.empty() ? workingFolder : address), "/", parent),
      address_(address) {
    connect(cmdNewDir, &QPushButton::clicked, this, [this] {
        // Without a new folder the path stays where it was. A folder made here moves the tree to
        // it, but becomes the address only through OK.
        if (const auto made =
                common::AskAndMakeFolder(currentPath(), {"Name of the new folder", "Make New Folder Here"}))
            SetPath(*made);
    });
    connect(bttnOK, &QPushButton::clicked, this, [this] {
        address_ = common::ToAnsi(currentPath());
        accept();
    });
    connect(bttnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bttnHelp, &QPushButton::clicked, this, [] { ShowHelp("Welcome.htm"); });
}

} // namespace common
