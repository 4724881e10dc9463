#pragma once
// A whole file in memory of its own that its reader may write over (a document's text is decoded and
// decrypted where it lies), shared by whatever keeps views into it. The memory is not filled before
// the file is read into it.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace common {

struct FileBytes {
    std::shared_ptr<char[]> memory;
    std::size_t size = 0;

    char* data() const { return memory.get(); }
    bool empty() const { return size == 0; }
    std::string_view View() const { return {memory.get(), size}; }
};

// The bytes GetFileData gives, failures reported as it reports them: nothing for a file that cannot be
// opened, what could be read of one that cannot be read to its end.
FileBytes ReadFileBytes(const std::string& path);

// Reads a whole file into the memory that `room` gives for its length (called once, only for a file
// that is not empty), failures reported as GetFileData reports them; gives how many bytes were read.
std::size_t ReadWholeFile(const std::string& path, const std::function<char*(std::size_t)>& room);

// What a read of a whole file that reports nothing came to: the bytes read, and where it failed, the
// step that failed ("cannot open", "cannot read", ...) and the system's error number.
struct WholeFileRead {
    std::size_t got = 0;
    const char* failed = nullptr;
    int error = 0;
};
// Reads as ReadWholeFile does, for callers that must not tell the person of a failure.
WholeFileRead ReadWholeFileQuietly(const std::string& path, const std::function<char*(std::size_t)>& room);

} // namespace common
