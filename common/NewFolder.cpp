/*
 * Asks the user for a name and turns it into a folder below the given one; each refusal or failure
 * ends in std::nullopt.
 */
#include "common/NewFolder.h"

#include "common/Dialogs.h"

#include <QDir>

namespace common {

std::optional<QString> AskAndMakeFolder(const QString& parent, const NewFolderQuestion& question) {
    const auto answer = InputBox(question.prompt, question.title);
    if (!answer)
        return std::nullopt;
    const QString name = answer->trimmed();
    if (name.isEmpty())
        return std::nullopt;
    if (question.refuseDriveNames && name.contains(':')) {
        MsgBox("System requires the new folder, not the drive name.", MsgButtons::OK, MsgIcon::Information,
               "Syntax Incorrect");
        return std::nullopt;
    }
    if (name.contains('/') || name == "..")
        return std::nullopt;
    // mkdir also fails when the folder is already there, so an existing folder of that name counts
    // as success.
    if (!QDir(parent).mkdir(name) && !QDir(parent + "/" + name).exists())
        return std::nullopt;
    return QDir::cleanPath(parent + "/" + name);
}

} // namespace common
