#pragma once
// The print options: a printer (the system's, then the PDF-file entry) and a range of pages. "&Print"
// leaves the choice in modPrint; every other way out leaves pages 0 and 0.
#include <QDialog>
#include <QStringList>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace reader::printing {

class frmPrint : public QDialog {
    Q_OBJECT
public:
    // `printers` lists the system's printers; by default CUPS is asked.
    frmPrint(int pageCount, const QString& currentPrinter, QWidget* parent = nullptr,
             const QStringList& printers = SystemPrinters());
    static QStringList SystemPrinters();

    QGroupBox* fraPrinter;
    QLabel *lblName, *lblFrom, *Label1;
    QComboBox *cboPrinter, *cboStart, *cboEnd;
    QPushButton *cmdProperties, *cmdPrint, *cmdCancel;

    void cmdPrint_Click();
    void cmdCancel_Click();
    void cmdProperties_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    bool printed_ = false;
};

} // namespace reader::printing
