#pragma once
// What stat tells of a file that a change to it changes: a save by renaming a new file into place gives
// a new inode, one in place a new size or new times.
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

namespace common {

struct FileState {
    dev_t device;
    ino_t inode;
    off_t size;
    timespec modified, changed;

    explicit FileState(const struct stat& info)
        : device(info.st_dev), inode(info.st_ino), size(info.st_size), modified(info.st_mtim),
          changed(info.st_ctim) {}
    bool operator==(const FileState& o) const {
        return device == o.device && inode == o.inode && size == o.size && Same(modified, o.modified) &&
               Same(changed, o.changed);
    }
    static bool Same(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }
};

// The state of the file at `path`; nothing when it cannot be looked at.
inline std::optional<FileState> FileStateOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileState(info);
}

} // namespace common
