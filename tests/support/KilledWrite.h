#pragma once
// What a program killed in the middle of writing a file leaves beside it, made by a real child process
// that dies midway.
#include "common/system/FileWrite.h"

#include <algorithm>
#include <csignal>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <QDir>
#include <QFileInfo>

namespace testsupport {

// The hidden files in `folder`, by name.
inline std::vector<std::string> HiddenFiles(const std::string& folder) {
    std::vector<std::string> names;
    for (const QString& name : QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden))
        if (name.startsWith('.'))
            names.push_back(name.toStdString());
    return names;
}

// A child process starts the write of `path` (half of its bytes in the hidden temporary file), keeps
// the old file under its second name when there is one, and is killed before it ends. Returns the names
// it left, without the folder.
inline std::vector<std::string> LeaveKilledWrite(const std::string& path) {
    const std::string folder = QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
    const std::vector<std::string> before = HiddenFiles(folder);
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
    for (const std::string& name : HiddenFiles(folder))
        if (std::find(before.begin(), before.end(), name) == before.end())
            left.push_back(name);
    return left;
}

// Runs `work` in a child process that may write `bytes` bytes to any one file: the write that goes past
// them kills it with SIGKILL, as a kill from outside would, midway through the file it was writing.
// True when the child died so; false when `work` ended first.
inline bool KillMidWrite(const std::function<void()>& work, rlim_t bytes) {
    const pid_t child = ::fork();
    if (child == 0) {
        struct sigaction killed {};
        killed.sa_handler = [](int) { ::kill(::getpid(), SIGKILL); };
        ::sigaction(SIGXFSZ, &killed, nullptr);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            work();
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

} // namespace testsupport
