#pragma once
// "Make New Folder Here" of the folder pickers: asks for a name and makes that folder under the current one.
#include <QString>
#include <optional>

namespace common {

struct NewFolderQuestion {
    QString prompt;
    QString title;
    // Names holding ":" are refused with "System requires the new folder, not the drive name.".
    bool refuseDriveNames = false;
};

// Asks through the dialog seam; a name that is blank after trimming, holds "/" or is ".." makes nothing.
// Gives the new folder's path, std::nullopt when nothing was made.
std::optional<QString> AskAndMakeFolder(const QString& parent, const NewFolderQuestion& question);

} // namespace common
