// Push-button commands that open windows: the option list of buttons and a page of the help.
#include "reader/fillin/CommandInterpreter.h"

#include "reader/document/ActiveDocument.h"
#include "reader/document/ActivePage.h"
#include "reader/fillin/HelpPages.h"
#include "reader/fillin/frmOptions.h"

#include <stdexcept>

namespace reader {

void CommandInterpreter::ShowOptionList(const QString& captions) {
    state_.OptionListText = captions;
    try {
        if (options_) {
            // an open list keeps its entries; the new captions are used when it next opens
            options_->raise();
            options_->activateWindow();
            return;
        }
        frmDesign& surface = Page().Surface();
        options_ = new frmOptions(surface.window(), surface, Document().Context(), state_.OptionListText,
                                  [this](int index) { OptionClick(index); });
        options_->show();
    } catch (const std::exception&) {
        // the list is a convenience: the buttons stay on the page
    }
}

void CommandInterpreter::MenuHelpItem(const QString& topic) {
    const std::optional<QString> page = HelpPage(topic);
    if (!page)
        throw std::runtime_error(("There is no help page " + topic.trimmed() + ".").toStdString());
    host_.ShowHelpPage(*page);
}

} // namespace reader
