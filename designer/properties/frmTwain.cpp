/*
 * Lets the user pick a scanner in a modal dialog and keeps the pick as a list position, not as a
 * name. The constructor fills the box from the source list, OK writes the position into the
 * settings, and the event filter keeps the keyboard away from the box. The stored number points to
 * the same scanner only while the sources keep their order.
 */
#include "designer/properties/frmTwain.h"

#include "common/dialogs/Dialogs.h"
#include "common/Errors.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"
#include "designer/properties/ScannerSource.h"

#include <QEvent>
#include <QVBoxLayout>
#include <stdexcept>

namespace designer {

frmTwain::frmTwain(QWidget* owner) : QDialog(owner) {
    setObjectName("frmTwain");
    setWindowTitle("Please Select a Scanner");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    auto* box = new QVBoxLayout(this);
    cboTwain = new QComboBox(this);
    cboTwain->setObjectName("cboTwain");
    cboTwain->installEventFilter(this);
    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    box->addWidget(cboTwain);
    box->addWidget(cmdOK);

    // A standard exception while the sources are read ends in a message, so the dialog is still
    // constructed and can be shown.
    try {
        ScannerSource sources;
        if (sources.Count() > 0) {
            cboTwain->clear();
            for (int i = 0; i < sources.Count(); ++i)
                cboTwain->addItem(common::FromAnsi(sources.Name(i)));
            cboTwain->setCurrentIndex(0);
        } else {
            common::MsgBox("No TWAIN Devices are Installed.", common::MsgButtons::OK, common::MsgIcon::Exclamation,
                           {}, 1, this);
        }
    } catch (const std::exception& e) {
        common::MsgBox(common::FromAnsi(e.what()), common::MsgButtons::OK, common::MsgIcon::Critical, "Error", 1,
                       this);
    }
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        common::Guarded("cmdOK_Click", [this] {
            // The write comes before accept(): when it fails, the throw skips accept() and the
            // dialog is not closed as accepted.
            if (!common::WriteIniValue("GENERAL", "Scanner", std::to_string(cboTwain->currentIndex())))
                throw std::runtime_error("The scanner choice cannot be written into config.ini");
            accept();
        });
    });
}

// Returning true swallows the event before the box sees it, so arrow keys and typed letters cannot
// change the choice. Other events go on to the base class.
bool frmTwain::eventFilter(QObject* watched, QEvent* event) {
    // The source box is worked with the mouse only.
    if (watched == cboTwain && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        return true;
    return QDialog::eventFilter(watched, event);
}

void ChooseScanner(QWidget* owner) {
    frmTwain dialog(owner);
    dialog.exec();
}

} // namespace designer
