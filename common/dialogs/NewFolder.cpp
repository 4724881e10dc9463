/*
 * Turns one typed name into a folder directly under the parent, passing it through the refusals
 * before the disk is touched. The question's failureProcedure then picks between a reported and a
 * silent way of failing, which also differ on a folder that already exists.
 */
#include "common/dialogs/NewFolder.h"

#include "common/dialogs/Dialogs.h"
#include "common/Errors.h"
#include "common/text/Text.h"

#include <QDir>
#include <QFileInfo>

namespace common {

std::optional<QString> AskAndMakeFolder(const QString& parent, const NewFolderQuestion& question) {
    const auto answer = InputBox(question.prompt, question.title);
    if (!answer)
        return std::nullopt;
    const QString name = answer->trimmed();
    if (name.isEmpty())
        return std::nullopt;
    // refuseSeparators has no effect alone: "a/b" gets the message when both flags are set, else
    // the next test drops it silently.
    if (question.refuseDriveNames && (name.contains(':') || (question.refuseSeparators && name.contains('/')))) {
        MsgBox("System requires the new folder, not the drive name.", MsgButtons::OK, MsgIcon::Information,
               "Syntax Incorrect");
        return std::nullopt;
    }
    if (name.contains('/') || name == "..")
        return std::nullopt;
    if (!question.failureProcedure.empty()) {
        const QString path = QDir::cleanPath(parent + "/" + name);
        // The order matters: mkdir runs as the last test, once the parent is found and the name is
        // free, and a null `why` means the folder was made.
        const char* why = !QDir(parent).exists()      ? "Path not found"
                          : QFileInfo::exists(path)   ? "File/Path access error: the folder exists already"
                          : !QDir(parent).mkdir(name) ? "Path/File access error"
                                                      : nullptr;
        if (why) {
            ReportError(question.failureProcedure, ToAnsi(QString(why) + ": " + path));
            return std::nullopt;
        }
        return path;
    }
    // Here an existing folder counts as success: mkdir fails, exists() holds, and its path is
    // returned.
    if (!QDir(parent).mkdir(name) && !QDir(parent + "/" + name).exists())
        return std::nullopt;
    return QDir::cleanPath(parent + "/" + name);
}

} // namespace common
