#pragma once
// Numbers that test programs running side by side must not share (server ports, X display numbers): a
// number is held through a lock file <temp>/<folder>/<number>, locked until the holder closes it or ends.
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

// The descriptor that holds the number, or -1 when another program holds it.
inline int HoldNumber(const char* folder, int number) {
    const std::string dir = QDir::tempPath().toStdString() + "/" + folder;
    ::mkdir(dir.c_str(), 0777);
    const std::string name = dir + "/" + std::to_string(number);
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A display number that no other test program or bench holds and no X server uses (no server lock or
// socket for it), for an X server of the caller's own; -1 when none is free. `lock` gets the descriptor
// that holds the number until the caller closes it or ends.
inline int HoldFreeDisplay(int& lock) {
    for (int n = 90; n < 600; ++n) {
        const int fd = HoldNumber("velmora-test-displays", n);
        if (fd < 0)
            continue;
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) ||
            QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) {
            ::close(fd);
            continue;
        }
        lock = fd;
        return n;
    }
    return -1;
}

} // namespace testsupport
