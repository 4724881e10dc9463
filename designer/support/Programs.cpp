#include "designer/support/Programs.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

namespace designer {

namespace {
std::string& Override() {
    static std::string folder;
    return folder;
}
} // namespace

std::string RunningProgramFolder() {
    return Override().empty() ? QCoreApplication::applicationDirPath().toLocal8Bit().toStdString() : Override();
}

void SetRunningProgramFolder(const std::string& folder) {
    Override() = folder;
}

std::string ReaderFolder(const std::string& programFolder) {
    // The reader is the designer's sibling: only the last folder named "designer" becomes "reader", so
    // that a path whose other folders merely begin with that word (a user, a build folder) stays whole.
    std::string folder = programFolder;
    for (std::size_t end = folder.size(); end > 0;) {
        const std::size_t slash = folder.rfind('/', end - 1);
        if (slash == std::string::npos)
            break;
        if (folder.compare(slash + 1, end - slash - 1, "designer") == 0) {
            folder.replace(slash + 1, end - slash - 1, "reader");
            break;
        }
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

std::string FindExecutablePath(const std::string& path) {
    const QString suffix = QFileInfo(QString::fromLocal8Bit(path.c_str())).suffix().toLower();
    const std::string here = RunningProgramFolder();
    if (suffix == QLatin1String("dsgn"))
        return IsProgram(here + "/plotwright") ? here + "/plotwright" : std::string();
    if (suffix != QLatin1String("kwf"))
        return {};
    // The build keeps the reader in the sibling folder; an installation puts it beside the designer or
    // in a folder of the PATH.
    for (const std::string& program : {ReaderFolder(here) + "/fillwright", here + "/fillwright"})
        if (IsProgram(program))
            return program;
    return QStandardPaths::findExecutable(QStringLiteral("fillwright")).toLocal8Bit().toStdString();
}

} // namespace designer
