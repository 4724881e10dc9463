/*
 * Passes the requests of the print code on to the open document, adding only an empty back image
 * when there is no page and the step from zoom factor to percent.
 */
#include "reader/printing/DocumentPrintHost.h"

#include "reader/document/ActiveDocument.h"

#include <cmath>

namespace reader::printing {

DocumentPrintHost::DocumentPrintHost(ActiveDocument& document, QWidget* mainWindow,
                                     std::function<void(bool)> enableDocumentTools)
    : document_(document), mainWindow_(mainWindow), enableDocumentTools_(std::move(enableDocumentTools)) {}

frmDesign& DocumentPrintHost::Surface() { return document_.Surface(); }
std::string DocumentPrintHost::BackImage() { return document_.HasPage() ? document_.Page().Header().BackImage : std::string(); }
// The switch is optional, and calling an empty std::function would throw.
void DocumentPrintHost::EnableDocumentTools(bool enabled) {
    if (enableDocumentTools_)
        enableDocumentTools_(enabled);
}
int DocumentPrintHost::CurrentPageNumber() { return document_.CurrentPageNumber(); }
int DocumentPrintHost::PageCount() { return document_.Pages().Count(); }
void DocumentPrintHost::PageNavigate(int page) { document_.GoToPage(page); }
double DocumentPrintHost::Zoom() { return document_.SizeFactor(); }
// Rounding matters here: 1.15 * 100 is slightly below 115 in floating point and would be cut to
// 114.
void DocumentPrintHost::SetZoom(double zoom) { document_.ResizeDisplay(int(std::lround(zoom * 100))); }
void DocumentPrintHost::ShowStatus(const QString& text) { document_.Shell().showStatus(text); }

} // namespace reader::printing
