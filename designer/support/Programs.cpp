/*
 * Picks the program for a file by its suffix, starting from the running program's folder or from
 * the folder set in its place.
 */
#include "designer/support/Programs.h"

#include "common/system/SuitePrograms.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace designer {

namespace {
std::string& Override() {
    static std::string folder;
    return folder;
}
} // namespace

std::string RunningProgramFolder() {
    // An empty override counts as none, so setting an empty folder brings back the application's
    // own.
    return Override().empty() ? QCoreApplication::applicationDirPath().toLocal8Bit().toStdString() : Override();
}

void SetRunningProgramFolder(const std::string& folder) {
    Override() = folder;
}

std::string ReaderFolder(const std::string& programFolder) {
    return common::SiblingProgramFolder(programFolder, "designer", "reader");
}

std::string FindExecutablePath(const std::string& path) {
    // Only the last suffix counts, in any letter case: "plan.old.KWF" gives "kwf".
    const QString suffix = QFileInfo(QString::fromLocal8Bit(path.c_str())).suffix().toLower();
    const std::string here = RunningProgramFolder();
    if (suffix == QLatin1String("dsgn")) {
        const QFileInfo designer(QString::fromLocal8Bit((here + "/plotwright").c_str()));
        // The path is returned only for an existing file that may be executed.
        return designer.isFile() && designer.isExecutable() ? here + "/plotwright" : std::string();
    }
    if (suffix != QLatin1String("kwf"))
        return {};
    return common::FindReader(here, "designer");
}

} // namespace designer
