/*
 * Derives a sibling program's folder by swapping one part of the path, then tests the candidates
 * in order until one is an executable file.
 */
#include "common/system/SuitePrograms.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace common {

std::string SiblingProgramFolder(const std::string& programFolder, std::string_view own, std::string_view sibling) {
    // Only whole folder names count, so that a folder above that merely begins with the word (a user, a
    // build folder) stays whole.
    std::string folder = programFolder;
    if (own.empty())
        return folder;
    // Walks from the end towards the root, one "/" at a time: "/b/designer/bin" fails at "bin",
    // then matches at "designer" and gives "/b/reader/bin".
    for (std::size_t end = folder.size();;) {
        // Strictly greater, so that a character exists before `start` to be tested for "/".
        if (end > own.size()) {
            const std::size_t start = end - own.size();
            if (folder[start - 1] == '/' && folder.compare(start, own.size(), own) == 0) {
                folder.replace(start, own.size(), sibling);
                break;
            }
        }
        // At 0 the subtraction would wrap and rfind would start again from the end, looping
        // forever.
        const std::size_t slash = end == 0 ? std::string::npos : folder.rfind('/', end - 1);
        if (slash == std::string::npos)
            break;
        end = slash;
    }
    return folder;
}

namespace {

bool IsProgram(const std::string& path) {
    const QFileInfo info(QString::fromLocal8Bit(path.c_str()));
    return info.isFile() && info.isExecutable();
}

} // namespace

std::string FindReader(const std::string& programFolder, std::string_view own) {
    for (const std::string& program :
         {SiblingProgramFolder(programFolder, own, "reader") + "/fillwright", programFolder + "/fillwright"})
        if (IsProgram(program))
            return program;
    return QStandardPaths::findExecutable(QStringLiteral("fillwright")).toLocal8Bit().toStdString();
}

} // namespace common
