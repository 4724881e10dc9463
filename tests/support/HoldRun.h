#pragma once
// Holding a program that a test started and will kill, at a moment set by its progress rather than by
// the clock: the kill then lands in the middle of the work however busy the machine is.
#include "tests/support/Waits.h"
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QString>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

// Lets the started program go on until `folder` holds `count` files, then holds it still (SIGSTOP)
// wherever its threads are. Each file put there wakes the wait, and the program is stopped before the
// folder is counted, so it gets only a few files past the count. False when the program ended first or
// the guard ran out. The folder must exist.
inline bool HoldOnceFiled(QProcess& program, const std::string& folder, qsizetype count, int guardMs = kGuardMs) {
    const pid_t pid = static_cast<pid_t>(program.processId());
    const int changes = ::inotify_init1(IN_CLOEXEC);
    const int watch = changes < 0 ? -1 : ::inotify_add_watch(changes, folder.c_str(), IN_CREATE | IN_MOVED_TO);
    const int ended = pid > 0 ? static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)) : -1;
    EXPECT_TRUE(watch >= 0 && ended >= 0) << "cannot watch " << folder << " or the program";
    const QDir files(QString::fromStdString(folder));
    bool held = false;
    const QDeadlineTimer deadline(guardMs);
    while (watch >= 0 && ended >= 0 && !deadline.hasExpired()) {
        ::kill(pid, SIGSTOP);
        if (files.entryList(QDir::Files).size() >= count) {
            held = true;
            break;
        }
        ::kill(pid, SIGCONT);
        pollfd wait[2] = {{changes, POLLIN, 0}, {ended, POLLIN, 0}};
        if (::poll(wait, 2, static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1))) <= 0 ||
            (wait[1].revents & POLLIN) != 0)
            break;
        char events[4096];
        if (::read(changes, events, sizeof events) < 0)
            break;
    }
    for (int fd : {ended, changes})
        if (fd >= 0)
            ::close(fd);
    return held;
}

} // namespace testsupport
