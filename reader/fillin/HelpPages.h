#pragma once
// Help topics that a form's command names: only a page of the program's help folder is shown.
#include <QString>
#include <optional>

namespace reader {

// The help folder's page that `topic` names ("/fillwright_welcome.html" or without the slash, any
// letter case); none for a topic that leaves the folder, names a scheme or another folder, or names no
// page there.
std::optional<QString> HelpPage(const QString& topic);

} // namespace reader
