// The main window's side of the push buttons' command lists.
#include "reader/shell/frmMain.h"

#include "reader/fillin/CommandInterpreter.h"
#include "reader/fillin/Mandatory.h"

#include <QComboBox>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

namespace reader {

// Connects push buttons on the page to the command interpreter and gives the interpreter its way
// into the main window. An OptionClick from the surface passes its index to commands_, and the
// methods below carry out what a command asks for: a help page, an address or a menu action.
void frmMain::SetUpCommands() {
    commands_ = std::make_unique<CommandInterpreter>(*this);
    InstallReturnCommands();
    connect(surface_, &frmDesign::OptionClick, this, [this](int index) { commands_->ButtonPressed(index); });
    EnforceAllMandatoryFields = [this] {
        ActiveDocument* document = CommandDocument();
        // With no usable document there is nothing to enforce, so the answer is true and the
        // caller goes on.
        return !document || reader::EnforceAllMandatoryFields(*document);
    };
}

ActiveDocument* frmMain::CommandDocument() {
    return surfaceLoaded_ && doc_ && doc_->HasPage() ? doc_.get() : nullptr;
}

void frmMain::ShowHelpPage(const QString& page) {
    // the help window of the Help menu, opened on that page
    ShowHelpTopic("frmMain");
    if (auto* browser = findChild<QTextBrowser*>("brwHelp"))
        browser->setSource(QUrl::fromLocalFile(page));
}

void frmMain::GoToAddress(const QString& address) {
    cboAddress->setEditText(address);
    // Starting the timer leaves its work to the event loop, so it does not run inside this call.
    tmrPseudoMain->start();
}

void frmMain::RunMenu(MenuCommand menu) {
    switch (menu) {
    // The close result is dropped here, so a command list is not told when the user cancels.
    case MenuCommand::Close: mnuFileClose_Click(); break;
    case MenuCommand::Save: mnuFileSave_Click(); break;
    case MenuCommand::SaveAs: mnuFileSaveAs_Click(); break;
    case MenuCommand::Properties: mnuFileProperties_Click(); break;
    case MenuCommand::PrinterSetup: mnuFilePrinterSetup_Click(); break;
    case MenuCommand::Print: mnuFilePrint_Click(); break;
    case MenuCommand::ReturnToSender: mnuFileSend_Click(); break;
    case MenuCommand::ClearForm: mnuClear_Click(); break;
    case MenuCommand::ImportFormData: mnuPopulate_Click(); break;
    case MenuCommand::Help: mnuHelpContents_Click(); break;
    }
}

} // namespace reader
