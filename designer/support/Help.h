#pragma once
// Help topics: a key is looked up in [HELP_CONTEXT] of config.ini and the topic's page,
// plotwright_<topic>.html in the program folder, is opened in the help window.
#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace designer {

// The page that help opens; tests record it instead of opening a window.
using HelpOpener = std::function<void(const QString& path)>;
void SetHelpOpener(HelpOpener opener);
QString HelpPagePath(const std::string& topic);

void ShowHelpTopic(const std::string& key);
// The key of a control: for "bttnHelp" the name of its window (on the button wizard the command
// word of its cboTask), for "txtProp" (or "txtProp_<row>") its text and " Property", else empty.
std::string HelpKeyOf(const QWidget* control);
void GetHelpContext(const QWidget* control);

} // namespace designer
