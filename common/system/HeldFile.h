#pragma once
// A descriptor of a file, shared by everyone in the program who holds the same file and closed only when
// the last of them lets go. Closing any descriptor of a file gives up every lock the program holds on it,
// SQLite's included: a database connection holds its file from its opening to its closing, and whatever
// else the program does to that file (a flush) goes through the held descriptor, so that no descriptor of
// it is ever closed while a connection keeps its locks there.
#include <string>
#include <sys/types.h>

namespace common {

class HeldFile {
public:
    HeldFile() = default;
    // Holds the file at `path` (a folder as well), opening it only where nobody holds it yet; when it
    // cannot be opened, Held() is false and Error() says why (an errno).
    explicit HeldFile(const std::string& path);
    ~HeldFile();
    HeldFile(HeldFile&& other) noexcept;
    HeldFile& operator=(HeldFile&& other) noexcept;
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    bool Held() const { return descriptor_ >= 0; }
    int Error() const { return error_; }
    // Makes what was written to the file so far durable (fdatasync); 0 or the errno.
    int Flush() const;

private:
    void Release();
    int descriptor_ = -1;
    int error_ = 0;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

} // namespace common
