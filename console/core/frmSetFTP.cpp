/*
 * Lets the user edit an FTP parameter text as separate boxes. The constructor splits FtpDialogSeed
 * into the boxes, and OK joins them again into DialogResult. Any other way out leaves the seed in
 * DialogResult, so it holds a usable text however the dialog ends. The mandatory and optional
 * groups take turns in the same place, and the event filter guards the two numeric boxes.
 */
#include "console/core/frmSetFTP.h"

#include "console/core/Controls.h"
#include "console/core/ModMain.h"
#include "console/core/State.h"

#include "common/transfer/FtpParameters.h"
#include "common/text/Text.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace console {

namespace {

} // namespace

frmSetFTP::frmSetFTP(QWidget* parent) : QDialog(parent) {
    setObjectName("frmSetFTP");
    setWindowTitle("Please enter the FTP parameters below");
    auto* v = new QVBoxLayout(this);
    fraMandatory = new QGroupBox("MANDATORY", this);
    fraMandatory->setObjectName("fraMandatory");
    auto* m = new QFormLayout(fraMandatory);
    // Each box is created inside the call that adds its row, so the member is set and the row laid
    // out in one step.
    m->addRow("FTP Address", txtAddress = NamedBox(fraMandatory, "txtAddress"));
    m->addRow("FTP Logon ID, if any", txtLogon = NamedBox(fraMandatory, "txtLogon"));
    m->addRow("Password, if any", txtPassword = NamedBox(fraMandatory, "txtPassword", true));
    m->addRow("Remote File Directory", txtDirectory = NamedBox(fraMandatory, "txtDirectory"));
    m->addRow(cmdSeeOptional = NamedButton(fraMandatory, "cmdSeeOptional", "Click here for more options"));
    fraOptional = new QGroupBox("OPTIONAL", this);
    fraOptional->setObjectName("fraOptional");
    auto* o = new QFormLayout(fraOptional);
    o->addRow("Timeout in Milliseconds (Default is 60000)", txtTimeout = NamedBox(fraOptional, "txtTimeout"));
    o->addRow("Port Num. (Optional. Default  is 21)", txtPortNum = NamedBox(fraOptional, "txtPortNum"));
    o->addRow(cmdSeeMandatory = NamedButton(fraOptional, "cmdSeeMandatory", "Return to Mandatory Settings"));
    v->addWidget(fraMandatory);
    v->addWidget(fraOptional);
    // Hiding a group keeps its boxes and their contents, so OK reads the optional values even if
    // the user never opened that group.
    fraOptional->hide();
    auto* row = new QHBoxLayout;
    row->addWidget(bttnHelp = NamedButton(this, "bttnHelp", "Help"));
    row->addWidget(bttnCancel = NamedButton(this, "bttnCancel", "Cancel"));
    row->addWidget(bttnOK = NamedButton(this, "bttnOK", "OK"));
    v->addLayout(row);
    txtPortNum->installEventFilter(this);
    txtTimeout->installEventFilter(this);

    const common::FtpParameters p = common::ReadFtpParameters(FtpDialogSeed);
    txtLogon->setText(common::FromAnsi(p.logon));
    txtPassword->setText(common::FromAnsi(p.password));
    txtDirectory->setText(common::FromAnsi(p.directory));
    txtAddress->setText(common::FromAnsi(p.address));
    // A port part that is present but empty shows the default 21, while an absent part leaves the
    // box empty. The timeout follows the same rule with 60000.
    if (p.portPart)
        txtPortNum->setText(p.port.empty() ? QString("21") : common::FromAnsi(p.port));
    if (p.timeoutPart)
        txtTimeout->setText(p.timeout.empty() ? QString("60000") : common::FromAnsi(p.timeout));

    connect(cmdSeeOptional, &QPushButton::clicked, this, [this] {
        // One group is hidden before the other is shown, so the layout never has to make room for
        // both.
        fraMandatory->hide();
        fraOptional->show();
    });
    connect(cmdSeeMandatory, &QPushButton::clicked, this, [this] {
        fraOptional->hide();
        fraMandatory->show();
    });
    connect(bttnOK, &QPushButton::clicked, this, [this] {
        common::FtpParameters r;
        r.address = common::ToAnsi(txtAddress->text());
        r.directory = common::ToAnsi(txtDirectory->text());
        r.logon = common::ToAnsi(txtLogon->text());
        r.password = common::ToAnsi(txtPassword->text());
        r.port = common::ToAnsi(txtPortNum->text());
        r.timeout = common::ToAnsi(txtTimeout->text());
        // Set before accept(), which ends the dialog and lets the waiting caller go on to read the
        // result.
        DialogResult = common::FtpParameterText(r);
        accept();
    });
    connect(bttnCancel, &QPushButton::clicked, this, [this] {
        DialogResult = FtpDialogSeed;
        reject();
    });
    connect(bttnHelp, &QPushButton::clicked, this, [this] {
        // Caught here because Qt does not support exceptions that leave a slot and pass through
        // its event loop.
        try {
            GetHelpContext(bttnHelp);
        } catch (const std::exception& e) {
            ReportHandlerError("bttnHelp_Click", e.what());
        }
    });
    // Covers Escape and the window's close button, which reject the dialog without running the
    // Cancel handler.
    DialogResult = FtpDialogSeed;
}

// Called for the port and timeout boxes, the two that installed it. Returning true consumes the
// key, so the box never sees it; everything else goes on to QDialog.
bool frmSetFTP::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // Only digits reach the port and timeout boxes; keys without a character (Delete) still act.
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // The size is tested before text[0] is read. "7" passes and "a" is consumed; the explicit
        // range also shuts out digits of other scripts, which QChar::isDigit would accept.
        if (!text.isEmpty() && !(text.size() == 1 && text[0] >= '0' && text[0] <= '9'))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace console
