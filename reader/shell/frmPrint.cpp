/*
 * Offers a printer and a page range, and turns the choice into the one shared print request. The
 * constructor fills the three lists, and the two button handlers write the request: Print stores
 * the choices and accepts, Cancel stores zeros and rejects. The request outlives the dialog, so
 * its values can still be read through modPrint::Last() once the dialog has gone.
 */
#include "reader/shell/frmPrint.h"

#include "common/Dialogs.h"
#include "common/Text.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>

namespace reader {

modPrint::Request& modPrint::Last() {
    static Request request;
    return request;
}

frmPrint::frmPrint(int pageCount, int shownPage, const QString& currentPrinter, QWidget* parent) : QDialog(parent) {
    setObjectName("frmPrint");
    setWindowTitle("Print");
    setModal(true);
    auto* grid = new QGridLayout(this);
    cboPrinters = new QComboBox(this);
    cboPrinters->setObjectName("cboPrinters");
    cboPrinters->addItems(QPrinterInfo::availablePrinterNames());
    // This entry keeps the list from being empty on a machine without printers, so the fallback to
    // index 0 below has something to select.
    cboPrinters->addItem(modPrint::kPdfFile);
    const int current = cboPrinters->findText(currentPrinter);
    cboPrinters->setCurrentIndex(current >= 0 ? current : 0);
    cboFrom = new QComboBox(this);
    cboFrom->setObjectName("cboFrom");
    cboTo = new QComboBox(this);
    cboTo->setObjectName("cboTo");
    for (int n = 1; n <= pageCount; ++n) {
        cboFrom->addItem(QString::number(n));
        cboTo->addItem(QString::number(n));
    }
    // Page n sits at index n - 1: page 3 is index 2. With a pageCount of 0 both lists stay empty
    // at index -1, which cmdPrint_Click turns away.
    cboFrom->setCurrentIndex(shownPage - 1);
    cboTo->setCurrentIndex(pageCount - 1);
    cmdPrint = new QPushButton("&Print", this);
    cmdPrint->setObjectName("cmdPrint");
    cmdCancel = new QPushButton("&Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    grid->addWidget(new QLabel("Printer", this), 0, 0);
    grid->addWidget(cboPrinters, 0, 1, 1, 3);
    grid->addWidget(new QLabel("From", this), 1, 0);
    grid->addWidget(cboFrom, 1, 1);
    grid->addWidget(new QLabel("To", this), 1, 2);
    grid->addWidget(cboTo, 1, 3);
    grid->addWidget(cmdPrint, 2, 2);
    grid->addWidget(cmdCancel, 2, 3);
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmPrint::cmdPrint_Click() {
    if (cboPrinters->currentIndex() < 0 || cboFrom->currentIndex() < 0 || cboTo->currentIndex() < 0) {
        common::MsgBox("Please complete all fields", common::MsgButtons::OK, common::MsgIcon::None, "Print", 1, this);
        return;
    }
    modPrint::Request& r = modPrint::Last();
    r.StartPage = cboFrom->currentIndex() + 1;
    r.EndPage = cboTo->currentIndex() + 1;
    r.PrinterName = common::ToAnsi(cboPrinters->currentText());
    accept();
}

void frmPrint::cmdCancel_Click() {
    modPrint::Last().StartPage = 0;
    modPrint::Last().EndPage = 0;
    // The call must name QDialog: this class's own reject() leads back into this handler and would
    // recurse without end.
    QDialog::reject();
}

} // namespace reader
