/*
 * Routes starting programs, opening files or addresses, showing document properties and running
 * selection commands through replaceable function objects. Each sits in a function-local static
 * that is created on first use, so it is ready even when called during start-up. The setters swap
 * the stored object, and later calls through the public functions use the new one.
 */
#include "designer/shell/ShellSeams.h"

#include "designer/document/ActiveDocument.h"
#include "designer/document/frmFormProperties.h"
#include "designer/elements/ActivePage.h"
#include "designer/shell/ShellState.h"
#include "designer/shell/frmMain.h"
#include "designer/support/Help.h"

#include "common/dialogs/Dialogs.h"
#include "common/dialogs/WindowPlacement.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QUrl>

namespace designer {

namespace {

ProcessStarter& Starter() {
    static ProcessStarter s = [](const QString& program, const QStringList& arguments) {
        // The started program runs on independently of the designer; the result tells only whether
        // it could be started.
        return QProcess::startDetached(program, arguments);
    };
    return s;
}

UrlOpener& Opener() {
    static UrlOpener o = [](const QString& target) {
        // A target containing "://" is taken as a complete URL. Anything else, such as
        // C:/docs/guide.pdf, is treated as a local path, which keeps a drive letter from being
        // read as a URL scheme.
        const QUrl url = target.contains(QStringLiteral("://")) ? QUrl(target) : QUrl::fromLocalFile(target);
        QDesktopServices::openUrl(url);
    };
    return o;
}

// The Document Properties dialog over the main window: a new document's OK puts a fresh document
// object in the main window's place, an open one's resizes the page being edited.
bool FormPropertiesDialog(ActiveDocument& document, bool isNew) {
    frmMain* main = MainWindow();
    FormPropertiesSession session;
    // The session reads the document through this pointer, captured by reference. After
    // replaceDocument redirects it, session.document returns the new object instead of the one
    // passed in. The captures stay valid because the dialog ends before this function returns.
    ActiveDocument* shown = &document;
    session.document = [&shown]() -> ActiveDocument& { return *shown; };
    session.replaceDocument = [main, &shown]() -> ActiveDocument& {
        shown = &main->NewDocumentObject();
        return *shown;
    };
    session.canvasLoaded = [main, isNew] { return !isNew && main && main->IsDocumentOpen(); };
    session.resizeEditedPage = [main](long width, long height) {
        if (!main || !main->Document() || !main->Document()->HasPage())
            return;
        ActivePage& page = main->Page();
        // The page's stored size and the visible surface are separate, so both have to be changed
        // to stay in step.
        page.SetWidth(width);
        page.SetHeight(height);
        main->Surface().resize(int(width), int(height));
    };
    session.deleteUndoFiles = [] { DeleteUndoFiles(); };
    session.showHelp = [](const std::string& key) { ShowHelpTopic(key); };
    frmFormProperties dialog(session, main);
    common::ExecInFront(dialog, main);
    // For a new document the result is whether one was created, not how the dialog was closed.
    return isNew ? dialog.NewDocumentCreated() : dialog.result() == QDialog::Accepted;
}

DocumentPropertiesDialog& Properties() {
    static DocumentPropertiesDialog d = FormPropertiesDialog;
    return d;
}

} // namespace

SelectionCommands& Selection() {
    static SelectionCommands commands;
    return commands;
}

void SetSelectionCommands(SelectionCommands commands) {
    // Replaces the whole set: a command missing from the new one is not kept from the old.
    Selection() = std::move(commands);
}

bool SelectionCommandsInstalled() {
    // True as soon as one command is present, so it does not promise that a particular one can be
    // called.
    const SelectionCommands& c = Selection();
    return c.count || c.copy || c.paste || c.selectAll || c.selectSome || c.alignHorizontal || c.alignVertical ||
           c.setTabs || c.setRowsNumbersInColumn || c.labelFieldName || c.release;
}

void SetProcessStarter(ProcessStarter starter) { Starter() = std::move(starter); }
bool StartProgram(const QString& program, const QStringList& arguments) { return Starter()(program, arguments); }
void SetUrlOpener(UrlOpener opener) { Opener() = std::move(opener); }
void OpenWithDesktop(const QString& fileOrUrl) { Opener()(fileOrUrl); }
bool ShowDocumentProperties(ActiveDocument& document, bool isNew) { return Properties()(document, isNew); }

} // namespace designer
