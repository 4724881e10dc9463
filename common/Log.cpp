#include "common/Log.h"

#include "common/GeneralDate.h"
#include "common/WorkingFolder.h"

#include <QString>

#include <cstdio>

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

} // namespace

bool AppendSessionLog(const std::string& path, const std::string& text) {
    try {
        return AppendBytes(path, GeneralDate() + " -- " + text + "\r\n");
    } catch (...) {
        return false;
    }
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
