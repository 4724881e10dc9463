#include "designer/support/Programs.h"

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
    return Override().empty() ? QCoreApplication::applicationDirPath().toLocal8Bit().toStdString() : Override();
}

void SetRunningProgramFolder(const std::string& folder) {
    Override() = folder;
}

std::string ReaderFolder(const std::string& programFolder) {
    std::string folder = programFolder;
    static const std::string from = "/designer", to = "/reader";
    for (std::size_t at = folder.find(from); at != std::string::npos; at = folder.find(from, at + to.size()))
        folder.replace(at, from.size(), to);
    return folder;
}

std::string FindExecutablePath(const std::string& path) {
    const QString suffix = QFileInfo(QString::fromLocal8Bit(path.c_str())).suffix().toLower();
    const std::string here = RunningProgramFolder();
    std::string program;
    if (suffix == QLatin1String("kwf"))
        program = ReaderFolder(here) + "/fillwright";
    else if (suffix == QLatin1String("dsgn"))
        program = here + "/plotwright";
    else
        return {};
    const QFileInfo info(QString::fromLocal8Bit(program.c_str()));
    return info.isFile() && info.isExecutable() ? program : std::string();
}

} // namespace designer
