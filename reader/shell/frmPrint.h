#pragma once
// The print-options dialog: a printer (or a PDF file) and the From and To pages. Print with all three
// chosen sets the print request and closes; Cancel (or Esc) sets both pages to 0.
#include <QDialog>
#include <string>

class QComboBox;
class QPushButton;

namespace reader {

namespace modPrint {
// The last print request.
struct Request {
    int StartPage = 0, EndPage = 0;
    std::string PrinterName;
};
Request& Last();
// The name under which the printer list offers printing into a PDF file.
inline constexpr const char* kPdfFile = "PDF file";
} // namespace modPrint

class frmPrint : public QDialog {
    Q_OBJECT
public:
    frmPrint(int pageCount, int shownPage, const QString& currentPrinter, QWidget* parent = nullptr);

    QComboBox *cboPrinters = nullptr, *cboFrom = nullptr, *cboTo = nullptr;
    QPushButton *cmdPrint = nullptr, *cmdCancel = nullptr;

    void cmdPrint_Click();
    void cmdCancel_Click();

protected:
    void reject() override { cmdCancel_Click(); }
};

} // namespace reader
