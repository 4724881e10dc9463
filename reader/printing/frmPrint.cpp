#include "reader/printing/frmPrint.h"

#include "common/dialogs/Dialogs.h"
#include "reader/document/HelpContext.h"
#include "reader/printing/modPrint.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

namespace reader::printing {

namespace {
// A printer's own page and paper settings, through the dialog seam: a script sees a print request
// titled "Page Setup" and answers it with a bool.
bool PageSetupDialog(QPrinter* printer, QWidget* parent) {
    if (common::DialogScript* script = common::DialogScript::current()) {
        common::DialogRequest r;
        r.kind = common::DialogKind::Print;
        r.title = "Page Setup";
        auto answer = script->take(r);
        return answer && std::holds_alternative<bool>(*answer) && std::get<bool>(*answer);
    }
    QPageSetupDialog dialog(printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

// The layout is given in twips; a screen pixel is 15 of them.
QRect Twips(int left, int top, int width, int height) { return QRect(left / 15, top / 15, width / 15, height / 15); }
} // namespace

QStringList frmPrint::SystemPrinters() { return QPrinterInfo::availablePrinterNames(); }

frmPrint::frmPrint(int pageCount, const QString& currentPrinter, QWidget* parent,
                   const QStringList& printers)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("frmPrint");
    setWindowTitle("Print Options");
    setFixedSize(Twips(0, 0, 5805, 1815).size());
    setFont(QFont("Tahoma", 8));

    fraPrinter = new QGroupBox("Printer", this);
    fraPrinter->setObjectName("fraPrinter");
    fraPrinter->setGeometry(Twips(120, 0, 5535, 1275));
    auto label = [this](const char* name, const char* text, QRect place) {
        auto* l = new QLabel(text, fraPrinter);
        l->setObjectName(name);
        l->setGeometry(place);
        return l;
    };
    lblName = label("lblName", "Printer Name:", Twips(180, 270, 960, 210));
    lblFrom = label("lblFrom", "From Page:", Twips(180, 765, 870, 240));
    QFont arial("Arial");
    arial.setPointSizeF(8.25);
    lblName->setFont(arial);
    lblFrom->setFont(arial);
    lblName->adjustSize(); // sized to its text
    Label1 = label("Label1", "to Page:", Twips(1980, 765, 645, 285));
    auto combo = [this](const char* name, QRect place) {
        auto* c = new QComboBox(fraPrinter);
        c->setObjectName(name);
        c->setGeometry(place);
        c->installEventFilter(this);
        return c;
    };
    cboPrinter = combo("cboPrinter", Twips(1260, 240, 4155, 315));
    cboStart = combo("cboStart", Twips(1260, 720, 600, 315));
    cboEnd = combo("cboEnd", Twips(2700, 720, 555, 315));
    cboStart->setEditable(true);
    cboEnd->setEditable(true);
    auto button = [](QWidget* parent, const char* name, const char* text, QRect place) {
        auto* b = new QPushButton(text, parent);
        b->setObjectName(name);
        b->setGeometry(place);
        return b;
    };
    cmdProperties = button(fraPrinter, "cmdProperties", "P&rinter Properties", Twips(3600, 720, 1785, 315));
    cmdPrint = button(this, "cmdPrint", "&Print", Twips(3555, 1395, 975, 315));
    cmdCancel = button(this, "cmdCancel", "&Cancel", Twips(4635, 1410, 975, 315));
    cmdPrint->setDefault(true);
    connect(cmdPrint, &QPushButton::clicked, this, &frmPrint::cmdPrint_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPrint::cmdCancel_Click);
    connect(cmdProperties, &QPushButton::clicked, this, &frmPrint::cmdProperties_Click);

    QStringList names = printers;
    names.sort(Qt::CaseInsensitive);
    cboPrinter->addItems(names);
    // A machine without printers still prints into a file.
    cboPrinter->addItem(modPrint::PdfFileEntry());
    int chosen = cboPrinter->findText(currentPrinter);
    cboPrinter->setCurrentIndex(chosen >= 0 ? chosen : 0);
    for (int n = 1; n <= pageCount; ++n) {
        cboStart->addItem(QString::number(n));
        cboEnd->addItem(QString::number(n));
    }
    // The whole document, whichever page is shown, unless the person narrows it.
    cboStart->setCurrentText(pageCount > 0 ? QStringLiteral("1") : QString());
    cboEnd->setCurrentText(QString::number(pageCount));
    // Their texts take no keys, so a click on a text opens its list as a click on the arrow does.
    for (QComboBox* c : {cboStart, cboEnd})
        c->lineEdit()->installEventFilter(this);
}

bool frmPrint::eventFilter(QObject* watched, QEvent* event) {
    // The list opens when the button comes up: opened at the press, it would take the release over the
    // entry under the pointer for a choice and close again at once.
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if ((press || event->type() == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        for (QComboBox* c : {cboStart, cboEnd})
            if (watched == c->lineEdit()) {
                if (!press)
                    c->showPopup();
                return true;
            }
    // The lists are worked by choosing entries, never by typing; F1 still asks for help there.
    if (event->type() == QEvent::KeyPress && (watched == cboPrinter || watched == cboStart || watched == cboEnd)) {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1)
            GetHelpContext(this);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmPrint::keyPressEvent(QKeyEvent* event) {
    // The buttons leave F1 to the dialog.
    if (event->key() == Qt::Key_F1) {
        GetHelpContext(this);
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmPrint::cmdPrint_Click() {
    if (cboPrinter->currentText().isEmpty() || cboEnd->currentText().isEmpty() ||
        cboStart->currentText().isEmpty()) {
        common::MsgBox("Please complete all fields", common::MsgButtons::OK, common::MsgIcon::None, {}, 1, this);
        return;
    }
    bool okStart = false, okEnd = false;
    int start = cboStart->currentText().trimmed().toInt(&okStart);
    int end = cboEnd->currentText().trimmed().toInt(&okEnd);
    // A page number that is none (typed past the lists) prints nothing rather than a wrong range.
    modPrint::SetStartPage(okStart && okEnd ? short(start) : 0);
    modPrint::SetEndPage(okStart && okEnd ? short(end) : 0);
    modPrint::SetPrinterName(cboPrinter->currentText());
    printed_ = true;
    accept();
}

void frmPrint::cmdCancel_Click() { reject(); }

void frmPrint::reject() {
    if (!printed_) {
        modPrint::SetStartPage(0);
        modPrint::SetEndPage(0);
    }
    QDialog::reject();
}

void frmPrint::closeEvent(QCloseEvent* event) {
    if (!printed_) {
        modPrint::SetStartPage(0);
        modPrint::SetEndPage(0);
    }
    QDialog::closeEvent(event);
}

void frmPrint::cmdProperties_Click() {
    QString name = cboPrinter->currentText();
    if (name == modPrint::PdfFileEntry()) {
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        PageSetupDialog(&printer, this);
        return;
    }
    QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull()) {
        common::MsgBox("Unable to open selected Printer's properties.", common::MsgButtons::OK,
                       common::MsgIcon::Exclamation, "Warning", 1, this);
        return;
    }
    QPrinter printer(info);
    PageSetupDialog(&printer, this);
}

} // namespace reader::printing
