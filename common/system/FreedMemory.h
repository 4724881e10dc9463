#pragma once
// Work that allocates and frees blocks of the same large size over and over (a page inflated, a
// picture decoded, a document read) pays more for the allocator handing each block back to the
// system, and faulting it in and clearing it again for the next one, than for the work itself.
#include <cstddef>

namespace common {

// Blocks of up to `largestBlock` bytes come from the heap, and up to `kept` bytes of freed memory stay
// there for the next blocks, for the rest of the process. A later call never lowers either figure.
void KeepFreedMemoryForReuse(std::size_t largestBlock, std::size_t kept);

} // namespace common
