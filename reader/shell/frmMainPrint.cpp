// Printing the document's pages through the page renderer: File > Print with its options dialog, the
// print preview, the print switch that prints every page, and the control-graphics switch.
#include "reader/shell/frmMain.h"

#include "reader/printing/DocumentPrintHost.h"
#include "reader/printing/PrintCommand.h"
#include "reader/printing/Targets.h"
#include "reader/printing/frmPrintPreview.h"
#include "reader/shell/modMain.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"

#include <QAction>
#include <QApplication>
#include <QPrinter>
#include <QPrinterInfo>

namespace reader {

namespace {

// The document's print host with the window's own paging and zoom: a page is shown the way the pager
// shows it, and the 100 % zoom checks its menu item as the zoom menu does.
class WindowPrintHost : public printing::DocumentPrintHost {
public:
    explicit WindowPrintHost(frmMain& window)
        : DocumentPrintHost(*window.Document(), &window, [&window](bool on) { window.EnableDocumentTools(on); }),
          window_(window) {}

    void PageNavigate(int page) override {
        window_.SetStretchHandlesVisible(false);
        // The print switch runs while the document still counts as loading: that does not stop it.
        window_.ShowPage(page);
        while (window_.PageNavigationBusy)
            QApplication::processEvents();
    }
    void SetZoom(double zoom) override {
        if (zoom == 1.0)
            window_.ZoomItem_Click(100);
        else
            window_.ResizeDisplay(static_cast<int>(common::RoundEven(zoom * 100.0)));
    }

private:
    frmMain& window_;
};

} // namespace

void frmMain::mnuHideButtons_Click() {
    if (!doc_ || !doc_->HasPage())
        return;
    if (!mnuHideButtons->isChecked()) {
        hiddenForPrint_.clear();
        for (auto& [index, button] : surface_->cmd)
            if (index >= 1 && !button->isHidden()) {
                hiddenForPrint_.emplace_back(button);
                button->hide();
            }
        for (auto& [index, box] : surface_->txt)
            if (index >= 1)
                box->SetPrintMode(1);
        mnuHideButtons->setChecked(true);
        return;
    }
    // Exactly the buttons that were showing come back: one that its own setting hides stays hidden.
    for (const QPointer<QWidget>& button : hiddenForPrint_)
        if (button)
            button->show();
    hiddenForPrint_.clear();
    for (auto& [index, box] : surface_->txt)
        if (index >= 1)
            box->SetPrintMode(0);
    mnuHideButtons->setChecked(false);
}

void frmMain::mnuFilePrint_Click() {
    if (!doc_ || !surfaceLoaded_ || printing_)
        return;
    printing_ = true;
    WindowPrintHost host(*this);
    printing::mnuFilePrint_Click(host, this);
    SetStretchHandlesVisible(true);
    printing_ = false;
}

void frmMain::mnuFilePrintPreview_Click() {
    if (!doc_ || !surfaceLoaded_ || printing_)
        return;
    WindowPrintHost host(*this);
    preview_ = printing::mnuFilePrintPreview_Click(host, preview_);
}

void frmMain::PrintAllPages() {
    if (!doc_ || !surfaceLoaded_ || printing_)
        return;
    SetStretchHandlesVisible(false);
    // Without a printer the pages go into a PDF file beside the settings, named after the document.
    if (Printer().outputFormat() == QPrinter::PdfFormat && Printer().outputFileName().isEmpty()) {
        std::string name = doc_->NameOfDocument();
        if (name.size() > 4)
            name.resize(name.size() - 4);
        Printer().setOutputFileName(QString::fromStdString(modMain::DataFolder() + name + ".pdf"));
    }
    printing_ = true;
    WindowPrintHost host(*this);
    printing::PainterTarget target(&Printer());
    if (!printing::modPrint::PrintPages(host, target, 1, doc_->Pages().Count()))
        modMain::WriteSysLog("PrintAllPages: the printer failed");
    SetStretchHandlesVisible(true);
    printing_ = false;
}

void frmMain::mnuFilePrinterSetup_Click() {
    common::PrintDialog(&Printer(), this);
}

} // namespace reader
