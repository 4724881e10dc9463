// The main window's side of returning and importing: the token replacement and the system variables
// that the return and the web commands use, the return dialog and the import of another form's data.
#include "reader/shell/frmMain.h"

#include "reader/fillin/CommandInterpreter.h"
#include "reader/fillin/Tokens.h"
#include "reader/return/ReturnCommandSet.h"
#include "reader/return/frmReturn.h"
#include "reader/return/modImport.h"

#include "common/text/Text.h"

namespace reader {

namespace {

CommandState& StateOf(const std::unique_ptr<CommandInterpreter>& commands) {
    return commands ? commands->State() : CurrentCommandState();
}

} // namespace

std::string frmMain::substituteVariables(const std::string& text, bool urlMode) {
    TokenContext context;
    context.document = doc_ && doc_->HasPage() ? doc_.get() : nullptr;
    context.state = &StateOf(commands_);
    // The adapter lookup writes config.ini: only a text that asks for it pays for it.
    if (text.find("[SysMACAddress]") != std::string::npos)
        context.macAddress = QString::fromStdString(GetMACAddress());
    return common::ToAnsi(SubstituteVariables(common::FromAnsi(text), context, urlMode));
}

void frmMain::setUploadCopyText(const std::string& text) {
    StateOf(commands_).SysUploadCopyPathAndFile = common::FromAnsi(text);
}

void frmMain::setSessionValue(const std::string& text) {
    StateOf(commands_).SysVarSession = common::FromAnsi(text);
}

std::string frmMain::systemVariable(const std::string& name) {
    const CommandState& state = StateOf(commands_);
    if (name == "SysVarSession")
        return common::ToAnsi(state.SysVarSession);
    if (name == "SysVarCalDate")
        return common::ToAnsi(state.SysVarCalDate);
    if (name == "SysUploadCopyPathAndFile")
        return common::ToAnsi(state.SysUploadCopyPathAndFile);
    return {};
}

void frmMain::stopCommands() {
    StateOf(commands_).ScriptStopFlag = true;
}

void frmMain::ShowReturnDialog() {
    if (returnDialog_) {
        returnDialog_->raise();
        returnDialog_->activateWindow();
        return;
    }
    auto* dialog = new frmReturn(*doc_, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Not modal: the reader answers while the dialog waits for a choice, and the dialog goes once its
    // channel has run. While a channel runs the dialog lets no input through to any window.
    returnDialog_ = dialog;
    // The reader has the focus again once the dialog goes.
    connect(dialog, &QDialog::finished, this, [this] { activateWindow(); });
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void frmMain::UnloadReturnDialog() {
    // The dialog works on the open document: it goes before the document does.
    delete returnDialog_.data();
}

void frmMain::InstallReturnCommands() {
    returnCommands_ = std::make_unique<ReturnCommandSet>([this] { return CommandDocument(); });
    commands_->SetReturnCommands(returnCommands_.get());
}

void frmMain::ImportAnotherFormsData() {
    modImport import(*doc_, &importDialogFile_);
    import.MenuPopulate();
}

} // namespace reader
