#pragma once
// Bytes of a size known ahead, filled front to back by one writer while readers take what is there so
// far: the disk and an upload follow a file's bytes as they are made. Once the writer gives up, readers
// are told at once and get nothing more, since what was there belongs to a file that will never be.
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string_view>

namespace reader {

class FillingBuffer {
public:
    explicit FillingBuffer(std::size_t size);
    FillingBuffer(const FillingBuffer&) = delete;
    FillingBuffer& operator=(const FillingBuffer&) = delete;

    std::size_t Size() const { return size_; }
    // Where the bytes lie, stable for the buffer's life; only the filled part may be read.
    const char* Data() const { return bytes_.get(); }

    // The writer's side: the next bytes, then readers are woken. Throws std::length_error, filling
    // nothing, when they would go past the size.
    void Append(std::string_view bytes);
    // No more bytes will come; waiting readers wake. Later appends are ignored.
    void Fail();
    bool Failed() const;
    // The writer's own count of what it appended.
    std::size_t Written() const { return written_; }

    // Waits until at least `count` bytes (at most the size) are filled and gives how many are; gives 0
    // once the buffer has failed.
    std::size_t WaitFor(std::size_t count) const;

private:
    const std::size_t size_;
    std::unique_ptr<char[]> bytes_;
    mutable std::mutex lock_;
    mutable std::condition_variable filledMore_;
    std::size_t filled_ = 0; // under the lock, as is:
    bool failed_ = false;
    // The writer's own count, so that it copies without taking the lock.
    std::size_t written_ = 0;
};

} // namespace reader
