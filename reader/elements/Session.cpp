#include "reader/elements/Session.h"

namespace reader {

void Session::SetTitle(const QString& text) {
    Title = text;
    if (titleChanged)
        titleChanged(text);
}

void Session::ResetTitleToPage() {
    SetTitle(DocumentName + " -- Page " + QString::number(CurrentPageNumber));
}

void Session::PageDirty() {
    if (markPageDirty)
        markPageDirty();
    else
        DocumentDirty();
}

void Session::DocumentDirty() {
    if (markDocumentDirty)
        markDocumentDirty();
}

void Session::SetDefaultControl(QWidget* control) {
    if (defaultControlChanged)
        defaultControlChanged(control);
}

void Session::Log(const std::string& line) {
    if (writeLog)
        writeLog(line);
}

} // namespace reader
