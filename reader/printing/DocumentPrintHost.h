#pragma once
// Printing the open form document: the main window gives its window and its document-tools switch,
// the document model does the rest.
#include "reader/printing/modPrint.h"

#include <functional>

namespace reader {
class ActiveDocument;
}

namespace reader::printing {

class DocumentPrintHost : public PrintHost {
public:
    DocumentPrintHost(ActiveDocument& document, QWidget* mainWindow,
                      std::function<void(bool)> enableDocumentTools = {});
    QWidget* MainWindow() override { return mainWindow_; }
    frmDesign& Surface() override;
    std::string BackImage() override;
    void EnableDocumentTools(bool enabled) override;
    int CurrentPageNumber() override;
    int PageCount() override;
    void PageNavigate(int page) override;
    double Zoom() override;
    void SetZoom(double zoom) override;
    void ShowStatus(const QString& text) override;

private:
    ActiveDocument& document_;
    QWidget* mainWindow_;
    std::function<void(bool)> enableDocumentTools_;
};

} // namespace reader::printing
