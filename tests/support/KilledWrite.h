#pragma once
// What a program killed in the middle of replacing a file leaves beside it: a child process starts the
// write of `path` (half of its bytes in the hidden temporary file), keeps the old file under its
// second name when there is one, and is killed before it ends. Returns the names it left, without
// the folder.
#include "common/FileWrite.h"

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace testsupport {

inline std::vector<std::string> LeaveKilledWrite(const std::string& path) {
    const QString folder = QFileInfo(QString::fromStdString(path)).absolutePath();
    const auto hidden = [&] {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).filter(QRegularExpression("^\\."));
    };
    const QStringList before = hidden();
    const pid_t child = ::fork();
    if (child == 0) {
        auto* file = new common::AtomicFile(path); // never closed: the process dies with it open
        file->Write("half", 4);
        ::link(path.c_str(), common::ReplacedNameOf(path).c_str());
        ::kill(::getpid(), SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    std::vector<std::string> left;
    for (const QString& name : hidden())
        if (!before.contains(name))
            left.push_back(name.toStdString());
    return left;
}

} // namespace testsupport
