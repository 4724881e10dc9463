#include "common/FileBytes.h"

#include "common/TagText.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

FileBytes ReadFileBytes(const std::string& path) {
    const auto fail = [&path](const char* step) {
        ReportFailure("GetFileData", std::string(step) + " " + path + ": " + std::strerror(errno));
    };
    FileBytes file;
    errno = 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        fail("cannot open");
        return file;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_size < 0) {
        fail("cannot take the length of");
    } else if (info.st_size > 0) {
        const auto size = static_cast<std::size_t>(info.st_size);
        file.memory = std::make_shared_for_overwrite<char[]>(size);
        while (file.size < size) {
            const ssize_t n = ::read(fd, file.memory.get() + file.size, size - file.size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            file.size += static_cast<std::size_t>(n);
        }
        if (file.size != size) {
            if (errno == 0)
                errno = EIO; // the file became shorter while it was read
            fail("cannot read");
        }
    }
    if (::close(fd) != 0)
        fail("cannot close");
    return file;
}

} // namespace common
