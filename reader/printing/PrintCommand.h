#pragma once
// The main window's File > Print and print preview: what frmMain calls with its PrintHost.
#include "reader/printing/modPrint.h"

#include <functional>

namespace reader::printing {

class frmPrint;
class frmPrintPreview;

// Shows the print options (by default modally) and prints the chosen pages. False when nothing was
// printed: cancelled, no file chosen, or the printer failed.
bool mnuFilePrint_Click(PrintHost& host, QWidget* owner, const std::function<void(frmPrint&)>& run = {});
// Prints the pages modPrint holds on the printer it names; the PDF-file entry asks for the file.
bool PrintChosenPages(PrintHost& host, QWidget* owner);
// Draws the shown page onto the preview lying over the page surface, loading it when needed.
frmPrintPreview* mnuFilePrintPreview_Click(PrintHost& host, frmPrintPreview* preview);

} // namespace reader::printing
