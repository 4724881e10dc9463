/*
 * Runs a print job from the options dialog to the finished output, and draws the shown page into
 * the preview. The page range and printer name are read from modPrint after the dialog has closed.
 * Both ways draw through a PainterTarget, once on a printer and once on the preview's picture.
 */
#include "reader/printing/PrintCommand.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/WorkingFolder.h"
#include "reader/elements/frmDesign.h"
#include "reader/printing/Targets.h"
#include "reader/printing/frmPrint.h"
#include "reader/printing/frmPrintPreview.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <memory>

namespace reader::printing {

// The inner block destroys the dialog before printing starts. Its result is not looked at: the
// range held by modPrint decides whether anything is printed. A given `run` takes the place of the
// modal loop.
bool mnuFilePrint_Click(PrintHost& host, QWidget* owner, const std::function<void(frmPrint&)>& run) {
    {
        frmPrint dialog(host.PageCount(), modPrint::PrinterName(), owner);
        if (run)
            run(dialog);
        else
            dialog.exec();
    }
    return PrintChosenPages(host, owner);
}

bool PrintChosenPages(PrintHost& host, QWidget* owner) {
    int first = modPrint::StartPage(), last = modPrint::EndPage();
    // A start and end of 0 mean that no pages were chosen.
    if (first + last == 0)
        return false;
    std::unique_ptr<QPrinter> printer;
    const QString name = modPrint::PrinterName();
    if (name == modPrint::PdfFileEntry()) {
        auto file = common::SaveFileDialog("Print to PDF File", QString::fromStdString(common::WorkingFolder()),
                                           "PDF files (*.pdf)", owner);
        if (!file || file->isEmpty())
            return false;
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(*file);
    } else {
        // Qt gives a null info for a printer name it does not know.
        QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (info.isNull()) {
            common::MsgBox("Printer error", common::MsgButtons::OK, common::MsgIcon::None, {}, 1, owner);
            return false;
        }
        printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
    // Declared after the printer, so it is destroyed first and its painter ends while the device
    // still exists.
    PainterTarget target(printer.get());
    const bool printed = modPrint::PrintPages(host, target, first, last);
    // A file is somewhere the person has to find again: the status line says where it went.
    if (printed && printer->outputFormat() == QPrinter::PdfFormat)
        host.ShowStatus("The pages were printed to " + printer->outputFileName() + ".");
    return printed;
}

// The caller has to keep the returned pointer and pass it in again, or the next call creates
// another preview.
frmPrintPreview* mnuFilePrintPreview_Click(PrintHost& host, frmPrintPreview* preview) {
    if (!preview)
        preview = new frmPrintPreview(host.MainWindow(), host.Surface());
    preview->show();
    preview->raise();
    PainterTarget target(&preview->Drawing);
    modPrint::RenderPage(host, target, false, true);
    // Ending the painter completes the recorded picture before the repaint is asked for.
    target.EndDoc();
    preview->update();
    return preview;
}

} // namespace reader::printing
