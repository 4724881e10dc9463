#pragma once
// "Make New Folder Here" of the folder pickers: asks for a name and makes that folder under the current one.
#include <QString>
#include <optional>
#include <string>

namespace common {

struct NewFolderQuestion {
    QString prompt;
    QString title;
    // Names holding ":" are refused with "System requires the new folder, not the drive name.".
    bool refuseDriveNames = false;
    // With refuseDriveNames, a name holding "/" gets the same refusal (else it makes nothing silently).
    bool refuseSeparators = false;
    // When set, a folder that cannot be made is reported (common::ReportError) under this procedure.
    std::string failureProcedure = {};
};

// Asks through the dialog seam; a name that is blank after trimming, holds "/" or is ".." makes nothing.
// Gives the new folder's path, std::nullopt when nothing was made.
std::optional<QString> AskAndMakeFolder(const QString& parent, const NewFolderQuestion& question);

} // namespace common
