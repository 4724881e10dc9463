#pragma once
// A small file system of its own (tmpfs) for a test of a full or read-only disk. Mounting needs root;
// where it is not allowed, Mount() gives the reason and the test skips with it.
#include "tests/support/TempFolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace testsupport {

class SmallDisk {
public:
    ~SmallDisk() {
        if (mounted_)
            ::umount2(root_.str().c_str(), MNT_DETACH);
    }
    // Empty on success, otherwise why the disk could not be made.
    std::string Mount(const char* size = "512k") {
        if (::mount("tmpfs", root_.str().c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) != 0)
            return std::string("a tmpfs cannot be mounted here (") + std::strerror(errno) +
                   "); the full-disk and read-only tests need root";
        mounted_ = true;
        return {};
    }
    std::string path() const { return root_.str() + "/"; }
    // Fills the disk to the last byte with one file, which Free() removes again; `leave` bytes are
    // then given back.
    void Fill(off_t leave = 0) {
        const std::string filler = path() + ".filler";
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        static const std::string block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        while (::write(fd, block.data(), 1) > 0) {
        }
        const off_t size = ::lseek(fd, 0, SEEK_END);
        if (leave > 0) {
            const int truncated = ::ftruncate(fd, size > leave ? size - leave : 0);
            (void)truncated; // a disk left full shows in the test that wanted room
        }
        ::close(fd);
    }
    void Free() { ::unlink((path() + ".filler").c_str()); }
    bool ReadOnly(bool on) {
        return ::mount(nullptr, root_.str().c_str(), nullptr, MS_REMOUNT | (on ? MS_RDONLY : 0), nullptr) == 0;
    }

private:
    TempFolder root_;
    bool mounted_ = false;
};

} // namespace testsupport
