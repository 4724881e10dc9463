#pragma once
// An X server of the bench's own, so that what it paints goes through a server as on a person's screen:
// Xvfb on a display number no other program holds, started before the application and ended with the
// bench. Without Xvfb (Debian package xvfb) the bench paints offscreen, and says so.
#include "tests/support/NumberLock.h"

#include <QFile>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace benchsupport {

class XDisplay {
public:
    // A screen of `width` by `height`, large enough for the widest window the bench shows.
    XDisplay(int width, int height) {
        number_ = testsupport::HoldFreeDisplay(lock_);
        if (number_ < 0) {
            why_ = "no free display number";
            return;
        }
        const std::string name = ":" + std::to_string(number_);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        std::vector<std::string> words = {"Xvfb", name, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        const int failed = posix_spawnp(&pid_, "Xvfb", &quiet, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&quiet);
        if (failed != 0) {
            pid_ = -1;
            why_ = "Xvfb is not installed (Debian package xvfb)";
            return;
        }
        // The server listens once its socket is there.
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number_);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            if (QFile::exists(socket)) {
                display_ = name;
                return;
            }
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                why_ = "Xvfb ended at its start";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        why_ = "Xvfb on " + name + " did not answer";
    }
    ~XDisplay() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        if (lock_ >= 0)
            ::close(lock_);
    }
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool started() const { return !display_.empty(); }
    const std::string& why() const { return why_; }

    // Points the application about to be made, and every program it starts, at this server; without
    // one, at the offscreen platform, with a note on the standard error. True on the server.
    bool Use() const {
        if (!started()) {
            std::fprintf(stderr, "no X server (%s): painting offscreen\n", why_.c_str());
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            return false;
        }
        std::fprintf(stderr, "painting on Xvfb %s\n", display_.c_str());
        ::setenv("DISPLAY", display_.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        return true;
    }

private:
    int number_ = -1;
    int lock_ = -1;
    pid_t pid_ = -1;
    std::string display_;
    std::string why_;
};

} // namespace benchsupport
