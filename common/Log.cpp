#include "common/Log.h"

#include "common/text/GeneralDate.h"
#include "common/text/WorkingFolder.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <chrono>
#include <cstdio>
#include <mutex>

namespace common {

namespace {

bool AppendBytes(const std::string& path, const std::string& bytes) {
    if (path.empty())
        return false;
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}

// The session log a SessionLogHold keeps open; every session log line passes its lock.
// Its lines reach the file at least once a second, so a run that is killed loses at most the last
// second of its log.
struct HeldLog {
    std::mutex mutex;
    std::string path;
    std::FILE* file = nullptr;
    std::chrono::steady_clock::time_point flushed;
};

constexpr std::chrono::seconds kHeldLogLag{1};

HeldLog& Held() {
    static HeldLog held;
    return held;
}

// The stamp of now: the same text for every line of one second, made once per second and thread
// (and again when the user's settings change).
std::string StampOfNow() {
    thread_local qint64 second = -1;
    thread_local QLocale locale;
    thread_local std::string stamp;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QLocale current;
    if (now != second || current != locale) {
        stamp = GeneralDate(QDateTime::fromSecsSinceEpoch(now));
        second = now;
        locale = current;
    }
    return stamp;
}

} // namespace

bool AppendSessionLog(const std::string& path, const std::string& text) {
    try {
        const std::string line = StampOfNow() + " -- " + text + "\r\n";
        HeldLog& held = Held();
        const std::lock_guard lock(held.mutex);
        if (held.file) {
            if (held.path == path) {
                const bool written = std::fwrite(line.data(), 1, line.size(), held.file) == line.size();
                const auto now = std::chrono::steady_clock::now();
                if (now - held.flushed >= kHeldLogLag) {
                    std::fflush(held.file);
                    held.flushed = now;
                }
                return written;
            }
            std::fflush(held.file); // the held lines were appended first
        }
        return AppendBytes(path, line);
    } catch (...) {
        return false;
    }
}

SessionLogHold::SessionLogHold(const std::string& path) {
    HeldLog& held = Held();
    const std::lock_guard lock(held.mutex);
    if (held.file || path.empty())
        return;
    held.file = std::fopen(path.c_str(), "ab");
    if (!held.file)
        return; // the lines are appended one by one, and fail one by one
    std::setvbuf(held.file, nullptr, _IOFBF, 1 << 16);
    held.path = path;
    held.flushed = std::chrono::steady_clock::now();
    holding_ = true;
}

SessionLogHold::~SessionLogHold() {
    Close();
}

void SessionLogHold::Close() {
    if (!holding_)
        return;
    HeldLog& held = Held();
    const std::lock_guard lock(held.mutex);
    std::fclose(held.file);
    held.file = nullptr;
    held.path.clear();
    holding_ = false;
}

void WriteErrorLog(const std::string& text) {
    try {
        const std::string folder = WorkingFolder();
        if (!folder.empty())
            AppendBytes(folder + "Errors.log", text + "\r\n\r\n\r\n");
    } catch (...) {
        // Called from error handlers: a log that cannot be written must not raise a second failure.
    }
}

} // namespace common
