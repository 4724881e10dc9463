#include "common/system/FileBytes.h"

#include "common/text/TagText.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

WholeFileRead ReadWholeFileQuietly(const std::string& path, const std::function<char*(std::size_t)>& room) {
    WholeFileRead read;
    const auto fail = [&read](const char* step) {
        if (!read.failed) {
            read.failed = step;
            read.error = errno;
        }
    };
    errno = 0;
    // The file is read straight into its memory, in one call where it allows: a buffered stream would
    // read it once to find its end and again to hand it over.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        fail("cannot open");
        return read;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_size < 0) {
        fail("cannot take the length of");
    } else if (info.st_size > 0) {
        const auto size = static_cast<std::size_t>(info.st_size);
        char* memory = room(size);
        while (read.got < size) {
            const ssize_t n = ::read(fd, memory + read.got, size - read.got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            read.got += static_cast<std::size_t>(n);
        }
        if (read.got != size) {
            if (errno == 0)
                errno = EIO; // the file became shorter while it was read
            fail("cannot read");
        }
    }
    if (::close(fd) != 0)
        fail("cannot close");
    return read;
}

std::size_t ReadWholeFile(const std::string& path, const std::function<char*(std::size_t)>& room) {
    const WholeFileRead read = ReadWholeFileQuietly(path, room);
    if (read.failed)
        ReportFailure("GetFileData", std::string(read.failed) + " " + path + ": " + std::strerror(read.error));
    return read.got;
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
