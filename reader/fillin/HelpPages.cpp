/*
 * Turns a help topic into the absolute path of an existing page in the program's help folder. The
 * topic's text is checked before the disk is searched.
 */
#include "reader/fillin/HelpPages.h"

#include "common/text/WorkingFolder.h"

#include <QFileInfo>

namespace reader {

std::optional<QString> HelpPage(const QString& topic) {
    QString name = topic.trimmed();
    // Only one leading slash is dropped, so "//a.html" still holds a slash and is refused below.
    if (name.startsWith('/') || name.startsWith('\\'))
        name.remove(0, 1);
    const QString lower = name.toLower();
    if (name.isEmpty() || name.contains("..") || name.contains(':') || name.contains('/') || name.contains('\\') ||
        !(lower.endsWith(".html") || lower.endsWith(".htm")))
        return std::nullopt;
    const QString path = QString::fromStdString(
        common::FindFileIgnoringCase(common::ProgramFolder() + "help/", name.toStdString()));
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return QFileInfo(path).absoluteFilePath();
}

} // namespace reader
