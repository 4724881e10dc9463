/*
 * Passes bytes from one writing thread to waiting readers: Append copies first and only then
 * raises filled_ under the lock, and WaitFor sleeps until that mark reaches its count or Fail ends
 * the wait.
 */
#include "reader/document/FillingBuffer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace reader {

FillingBuffer::FillingBuffer(std::size_t size) : size_(size), bytes_(std::make_unique_for_overwrite<char[]>(size)) {}

void FillingBuffer::Append(std::string_view bytes) {
    // Compared by subtraction so that the test cannot wrap: with size 10 and 8 written, 3 more
    // bytes are refused.
    if (bytes.size() > size_ - written_)
        throw std::length_error("More bytes were made than the file was foreseen to hold.");
    // Readers look only below the filled mark, so the copy needs no lock.
    std::memcpy(bytes_.get() + written_, bytes.data(), bytes.size());
    written_ += bytes.size();
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (failed_)
            return;
        filled_ = written_;
    }
    filledMore_.notify_all();
}

void FillingBuffer::Fail() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        failed_ = true;
    }
    filledMore_.notify_all();
}

bool FillingBuffer::Failed() const {
    std::lock_guard<std::mutex> hold(lock_);
    return failed_;
}

std::size_t FillingBuffer::WaitFor(std::size_t count) const {
    // Without this cap, a count above the size would wait for bytes that cannot come.
    count = std::min(count, size_);
    std::unique_lock<std::mutex> hold(lock_);
    filledMore_.wait(hold, [&] { return failed_ || filled_ >= count; });
    return failed_ ? 0 : filled_;
}

} // namespace reader
