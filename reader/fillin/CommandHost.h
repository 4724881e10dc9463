#pragma once
// What a push button's command list asks of the reader's main window: the open document, page
// navigation, zoom, the menu commands and the mandatory check. The main window implements it, so the
// command code and the window do not depend on each other; tests may use a double.
#include <QString>
#include <string>

namespace reader {

class ActiveDocument;

class CommandHost {
public:
    virtual ~CommandHost() = default;

    // The open document; none while no document is open.
    virtual ActiveDocument* CommandDocument() = 0;

    // "first", "previous", "next" or "last".
    virtual void NavigatePage(const QString& how) = 0;
    virtual void NavigateToPage(int pageNumber) = 0;
    virtual void Zoom(int percent) = 0;
    // Opens a form document; an empty path shows the Open dialog.
    virtual void OpenDocument(const std::string& path) = 0;

    enum class MenuCommand { Close, Save, SaveAs, Properties, PrinterSetup, Print, ReturnToSender, ClearForm,
                      ImportFormData, Help };
    virtual void RunMenu(MenuCommand menu) = 0;

    // The check that runs before a save or a return; false when it has shown what is missing.
    virtual bool MandatoryFieldsComplete() = 0;
    // Page navigation and the push buttons usable again after a command list ran.
    virtual void EnableCommands(bool enabled) = 0;
    // The progress strip: 100 shows it full for a moment and restores the pointer.
    virtual void ShowProgress(int percent) = 0;
    // Shows a page of the program's help folder (an absolute path the caller has checked) in the help
    // window.
    virtual void ShowHelpPage(const QString& page) = 0;
    // Puts the address into the address box and, once the running list has returned, closes the
    // document and opens what the box holds.
    virtual void GoToAddress(const QString& address) = 0;
    // The document gained a page (a continuation page): lists of its pages are to be built again.
    virtual void PagesChanged() {}
};

} // namespace reader
