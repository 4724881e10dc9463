/*
 * Joins the text-reader window to the main window through a link object that is a named child of
 * the main window, so later calls find it by name and it goes when its parent goes. Installing the
 * link connects the opened-document and option signals, and both lead to ShowTextReader, which
 * makes the window at the first need. What the window asks comes back through the link to the main
 * window's own commands.
 */
#include "reader/shell/TextReaderLink.h"

#include "reader/accessible/frm508.h"
#include "reader/shell/frmMain.h"
#include "reader/shell/modMain.h"

#include <QAction>
#include <QPointer>
#include <QPushButton>

namespace reader {

namespace {

// What the text-reader window asks of the main window, answered by the main window's own commands.
class TextReaderLink : public QObject, public TextReaderHost {
public:
    explicit TextReaderLink(frmMain& main) : QObject(&main), main_(main) { setObjectName("TextReaderLink"); }

    ActiveDocument* Document() override { return main_.Document(); }
    // The First button stands for page navigation as a whole; without that button navigation
    // counts as off.
    bool NavigationOn() override { return main_.cmdFirst && main_.cmdFirst->isEnabled(); }
    void PageNavigate(const QString& direction) override { main_.PageNavigate(direction); }
    void FileOpen() override { main_.mnuFileOpen_Click(); }
    void FileSave() override { main_.mnuFileSave_Click(); }
    void FileSaveAs() override { main_.mnuFileSaveAs_Click(); }
    void FileClose() override { main_.mnuFileClose_Click(); }
    void FilePrint() override { main_.mnuFilePrint_Click(); }
    void WriteSysLog(const std::string& text) override { modMain::WriteSysLog(text); }

    // Turns null by itself when the window is destroyed, so that the next show makes a new one.
    QPointer<frm508> window;

private:
    frmMain& main_;
};

TextReaderLink* LinkOf(frmMain& main) {
    return main.findChild<TextReaderLink*>("TextReaderLink", Qt::FindDirectChildrenOnly);
}

} // namespace

void InstallTextReader(frmMain& main) {
    // A second link would connect both signals twice.
    if (LinkOf(main))
        return;
    auto* link = new TextReaderLink(main);
    const auto showWhenOn = [&main] {
        if (main.mnu508 && main.mnu508->isChecked())
            ShowTextReader(main);
    };
    QObject::connect(&main, &frmMain::documentOpened, link, showWhenOn);
    if (main.mnu508)
        QObject::connect(main.mnu508, &QAction::triggered, link, showWhenOn);
}

frm508* ShowTextReader(frmMain& main) {
    TextReaderLink* link = LinkOf(main);
    if (!link)
        return nullptr;
    if (!link->window)
        link->window = new frm508(*link, &main);
    link->window->showMaximized();
    link->window->raise();
    link->window->activateWindow();
    return link->window;
}

} // namespace reader
