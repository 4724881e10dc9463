/*
 * Help goes from a control to a key, from the key to a topic in the ini file, and from the topic
 * to a page path handed to one replaceable opener.
 */
#include "designer/support/Help.h"

#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QUrl>
#include <QWidget>

namespace designer {

namespace {
HelpOpener& Opener() {
    // Built on the first call; until another opener is set, the page goes to the desktop's own
    // viewer as a local file.
    static HelpOpener opener = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    return opener;
}
} // namespace

void SetHelpOpener(HelpOpener opener) {
    Opener() = std::move(opener);
}

QString HelpPagePath(const std::string& topic) {
    return common::FromAnsi(common::FindFileIgnoringCase(common::ProgramFolder(), "plotwright_" + topic + ".html"));
}

void ShowHelpTopic(const std::string& key) {
    Opener()(HelpPagePath(common::ReadIniValue("HELP_CONTEXT", key)));
}

std::string HelpKeyOf(const QWidget* control) {
    if (!control)
        return {};
    const QString name = control->objectName();
    if (name == "bttnHelp") {
        const QWidget* form = control->window();
        // On this form the key is whatever the combo box shows at the moment, so help follows the
        // command being chosen.
        if (form->objectName() == "frmButtonWiz") {
            const auto* task = form->findChild<const QComboBox*>("cboTask");
            return task ? common::ToAnsi(task->currentText()) : std::string();
        }
        return common::ToAnsi(form->objectName());
    }
    // A widget with such a name that is not a line edit falls through to the empty key.
    if (name == "txtProp" || name.startsWith("txtProp_")) { // a name cell of the Properties window
        if (const auto* edit = qobject_cast<const QLineEdit*>(control))
            return common::ToAnsi(edit->text()) + " Property";
    }
    return {};
}

void GetHelpContext(const QWidget* control) {
    ShowHelpTopic(HelpKeyOf(control));
}

} // namespace designer
