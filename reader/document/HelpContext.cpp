#include "reader/document/HelpContext.h"

#include "reader/document/DocumentShell.h"

#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"

#include <QDesktopServices>
#include <QUrl>
#include <QWidget>

namespace reader {

void GetHelpContext(const QWidget* control) {
    if (!control)
        return;
    const QWidget* form = control->window();
    const std::string name = common::ToAnsi(form->objectName());
    // The window's owner chain leads to the main window, which shows help in its own help window.
    for (const QWidget* w = form; w; w = w->parentWidget())
        if (auto* shell = dynamic_cast<DocumentShell*>(const_cast<QWidget*>(w))) {
            shell->showHelp(name);
            return;
        }
    const std::string topic = common::ReadIniValue("HELP_CONTEXT", name);
    const std::string page = common::FindFileIgnoringCase(common::ProgramFolder() + "help/", "fillwright_" + topic + ".html");
    QDesktopServices::openUrl(QUrl::fromLocalFile(common::FromAnsi(page)));
}

} // namespace reader
