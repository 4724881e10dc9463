// Printing the document's pages: each page shown at 100 % with its control graphics off and the
// surface's image drawn on the printer, then the recipient's page and zoom back.
#include "reader/shell/frmMain.h"

#include "reader/shell/frmPrint.h"
#include "reader/shell/modMain.h"

#include "common/Dialogs.h"
#include "common/TagText.h"
#include "common/Text.h"

#include <QAction>
#include <QFontInfo>
#include <QImage>
#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace reader {

namespace {

// Lets the surface repaint for about the given time.
void Settle(double seconds) {
    common::Delay(seconds);
}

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

namespace {

// The font with its size in screen pixels, so that the painter's scale maps it like the rest of the page.
QFont ScreenFont(const QFont& font) {
    QFont f = font;
    f.setPixelSize(std::max(1, QFontInfo(font).pixelSize()));
    return f;
}

void DrawText(QPainter& painter, const QRect& area, const QFont& font, const QString& text, Qt::Alignment align) {
    painter.fillRect(area, Qt::white);
    painter.setFont(ScreenFont(font));
    painter.setPen(Qt::black);
    painter.drawText(area.adjusted(2, 1, -2, -1), static_cast<int>(align | Qt::AlignTop | Qt::TextWordWrap), text);
}

// Draws the surface as it is shown, scaled to fit the sheet: its image for the graphics, and the
// fields' texts on top as text, so that the sheet is sharp and a PDF keeps them readable.
void DrawSurface(QPainter& painter, QPrinter& printer, frmDesign& surface) {
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const double scale = std::min(page.width() / surface.width(), page.height() / surface.height());
    QImage image(surface.size() * 2, QImage::Format_RGB32);
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    surface.render(&image);
    painter.save();
    painter.scale(scale, scale);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(surface.size())), image);
    auto align = [](int a) { return a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft; };
    for (auto& [index, box] : surface.txt)
        if (index >= 1 && box->isVisible())
            // In print mode the box shows its printed text, with a concealed value already masked.
            DrawText(painter, box->geometry(), box->axText->font(),
                     box->PrintMode()              ? box->lblPrint->text()
                     : box->ConcealChar().isEmpty() ? box->Text()
                                                    : QString(box->Text().size(), '*'),
                     align(box->Alignment));
    for (auto& [index, box] : surface.cbo)
        if (index >= 1 && box->isVisible())
            DrawText(painter, box->geometry(), box->font(), box->Text(), Qt::AlignLeft);
    painter.restore();
}

} // namespace

bool frmMain::PrintPages(int startPage, int endPage) {
    if (printing_ || !doc_ || !surfaceLoaded_)
        return false;
    printing_ = true;
    bool ok = true;
    const float zoom = doc_->SizeFactor();
    if (zoom != 1.0f) {
        ZoomItem_Click(100);
        Settle(0.2);
    }
    const int shown = doc_->CurrentPageNumber();
    QPrinter& printer = Printer();
    std::unique_ptr<QPainter> painter;
    for (int p = startPage; p <= endPage; ++p) {
        if (doc_->CurrentPageNumber() != p) {
            SetStretchHandlesVisible(false);
            // The print switch runs while the document still counts as loading: that does not stop it.
            ShowPage(p);
            Settle(0.25);
            while (PageNavigationBusy)
                QApplication::processEvents();
        }
        mnuHideButtons->setChecked(false);
        mnuHideButtons_Click();
        if (!painter) {
            painter = std::make_unique<QPainter>();
            if (!painter->begin(&printer)) {
                mnuHideButtons_Click();
                common::MsgBox("The printer could not be started.", common::MsgButtons::OK,
                               common::MsgIcon::Information, "Error 482 in mnuFilePrint", 1, this);
                modMain::WriteSysLog("mnuFilePrint_Click Error 482: the printer could not be started");
                printing_ = false;
                return false;
            }
        } else {
            printer.newPage();
        }
        DrawSurface(*painter, printer, *surface_);
        mnuHideButtons_Click();
        Settle(0.25);
    }
    if (painter)
        ok = painter->end();
    if (doc_->CurrentPageNumber() != shown)
        ShowPage(shown);
    if (zoom != 1.0f)
        ResizeDisplay(static_cast<int>(common::RoundEven(zoom * 100.0)));
    printing_ = false;
    return ok;
}

void frmMain::mnuFilePrint_Click() {
    if (!doc_ || !surfaceLoaded_ || printing_)
        return;
    frmPrint dialog(doc_->Pages().Count(), doc_->CurrentPageNumber(),
                    Printer().outputFormat() == QPrinter::PdfFormat ? QString(modPrint::kPdfFile)
                                                                      : Printer().printerName(),
                    this);
    dialog.exec();
    const modPrint::Request request = modPrint::Last();
    if (request.StartPage + request.EndPage == 0)
        return;
    if (request.PrinterName == modPrint::kPdfFile) {
        const auto file = common::SaveFileDialog(
            "Print to File", QString::fromStdString(modMain::DocumentsFolder() + "document.pdf"), "PDF (*.pdf)", this);
        if (!file || file->isEmpty())
            return;
        Printer().setOutputFormat(QPrinter::PdfFormat);
        Printer().setOutputFileName(*file);
    } else {
        for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
            if (info.printerName().toStdString() == request.PrinterName) {
                Printer().setOutputFormat(QPrinter::NativeFormat);
                Printer().setPrinterName(info.printerName());
                break;
            }
    }
    PrintPages(request.StartPage, request.EndPage);
}

void frmMain::PrintAllPages() {
    if (!doc_ || !surfaceLoaded_)
        return;
    SetStretchHandlesVisible(false);
    // Without a printer the pages go into a PDF file beside the settings, named after the document.
    if (Printer().outputFormat() == QPrinter::PdfFormat && Printer().outputFileName().isEmpty()) {
        std::string name = doc_->NameOfDocument();
        if (name.size() > 4)
            name.resize(name.size() - 4);
        Printer().setOutputFileName(QString::fromStdString(modMain::DataFolder() + name + ".pdf"));
    }
    PrintPages(1, doc_->Pages().Count());
}

void frmMain::mnuFilePrinterSetup_Click() {
    common::PrintDialog(&Printer(), this);
}

} // namespace reader
