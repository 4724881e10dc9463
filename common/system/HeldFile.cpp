#include "common/system/HeldFile.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace common {

namespace {

// Every file held in the program, by device and inode: two spellings of one path are one file. A file
// replaced under its name between the look and the opening may leave two descriptors of one file; both
// stay open until the last holder lets go.
struct Entry {
    std::vector<int> descriptors;
    int holders = 0;
};
std::mutex& Lock() {
    static std::mutex m;
    return m;
}
std::map<std::pair<dev_t, ino_t>, Entry>& Registry() {
    static std::map<std::pair<dev_t, ino_t>, Entry> held;
    return held;
}

} // namespace

HeldFile::HeldFile(const std::string& path) {
    const std::lock_guard lock(Lock());
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        auto found = Registry().find({info.st_dev, info.st_ino});
        if (found != Registry().end()) {
            ++found->second.holders;
            descriptor_ = found->second.descriptors.front();
            device_ = info.st_dev;
            inode_ = info.st_ino;
            return;
        }
    }
    // Opened and, should it fail, closed under the lock: a descriptor of a file someone holds is never
    // closed here, and nobody can take up the file between the opening and the count.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error_ = errno;
        return;
    }
    if (::fstat(fd, &info) != 0) {
        error_ = errno;
        ::close(fd); // nobody holds a file whose state cannot be read
        return;
    }
    Entry& entry = Registry()[{info.st_dev, info.st_ino}];
    entry.descriptors.push_back(fd);
    ++entry.holders;
    descriptor_ = entry.descriptors.front();
    device_ = info.st_dev;
    inode_ = info.st_ino;
}

HeldFile::~HeldFile() {
    Release();
}

HeldFile::HeldFile(HeldFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), error_(other.error_), device_(other.device_),
      inode_(other.inode_) {}

HeldFile& HeldFile::operator=(HeldFile&& other) noexcept {
    if (this != &other) {
        Release();
        descriptor_ = std::exchange(other.descriptor_, -1);
        error_ = other.error_;
        device_ = other.device_;
        inode_ = other.inode_;
    }
    return *this;
}

void HeldFile::Release() {
    if (descriptor_ < 0)
        return;
    descriptor_ = -1;
    const std::lock_guard lock(Lock());
    auto found = Registry().find({device_, inode_});
    if (found == Registry().end() || --found->second.holders > 0)
        return;
    for (const int fd : found->second.descriptors)
        ::close(fd);
    Registry().erase(found);
}

int HeldFile::Flush() const {
    if (descriptor_ < 0)
        return EBADF;
    int rc;
    do
        rc = ::fdatasync(descriptor_);
    while (rc != 0 && errno == EINTR);
    return rc == 0 ? 0 : errno;
}

} // namespace common
