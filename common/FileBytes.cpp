#include "common/FileBytes.h"

#include "common/TagText.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

std::size_t ReadWholeFile(const std::string& path, const std::function<char*(std::size_t)>& room) {
    const auto fail = [&path](const char* step) {
        ReportFailure("GetFileData", std::string(step) + " " + path + ": " + std::strerror(errno));
    };
    std::size_t got = 0;
    errno = 0;
    // The file is read straight into its memory, in one call where it allows: a buffered stream would
    // read it once to find its end and again to hand it over.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        fail("cannot open");
        return got;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_size < 0) {
        fail("cannot take the length of");
    } else if (info.st_size > 0) {
        const auto size = static_cast<std::size_t>(info.st_size);
        char* memory = room(size);
        while (got < size) {
            const ssize_t n = ::read(fd, memory + got, size - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        if (got != size) {
            if (errno == 0)
                errno = EIO; // the file became shorter while it was read
            fail("cannot read");
        }
    }
    if (::close(fd) != 0)
        fail("cannot close");
    return got;
}

FileBytes ReadFileBytes(const std::string& path) {
    FileBytes file;
    file.size = ReadWholeFile(path, [&file](std::size_t size) {
        file.memory = std::make_shared_for_overwrite<char[]>(size);
        return file.memory.get();
    });
    return file;
}

} // namespace common
