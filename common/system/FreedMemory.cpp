/*
 * Raises two glibc allocator thresholds for the whole process; under another C library the call
 * does nothing.
 */
#include "common/system/FreedMemory.h"

#include <mutex>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace common {

void KeepFreedMemoryForReuse(std::size_t largestBlock, std::size_t kept) {
#if defined(__GLIBC__)
    static std::mutex mutex;
    static std::size_t block = 0, trim = 0;
    // The lock keeps each comparison and its mallopt call together, so a smaller request arriving
    // later changes nothing.
    const std::lock_guard lock(mutex);
    if (largestBlock > block) {
        block = largestBlock;
        mallopt(M_MMAP_THRESHOLD, static_cast<int>(block));
    }
    if (kept > trim) {
        trim = kept;
        mallopt(M_TRIM_THRESHOLD, static_cast<int>(trim));
    }
#else
    (void)largestBlock;
    (void)kept;
#endif
}

} // namespace common
