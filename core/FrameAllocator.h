#pragma once
#include <cstddef>

namespace Quarvel {

// Memory for coroutine frames. Frames are carved from large slabs and freed blocks go onto a free
// list per size class (64-byte steps up to MaxPooledSize), so a routine that runs again and again
// reuses the same blocks and the steady state allocates nothing. Larger frames fall back to the
// global allocator. Slabs are kept for the life of the process; memory is reused, never returned.
// Under AddressSanitizer free blocks are poisoned, so touching a destroyed frame is still caught.
// Main thread only.
class FrameAllocator {
public:
    static constexpr std::size_t Granularity = 64;
    static constexpr std::size_t MaxPooledSize = 8192;

    static void* Allocate(std::size_t size);
    // `size` must be the size given to Allocate.
    static void Deallocate(void* block, std::size_t size) noexcept;

    // Blocks handed out and not yet returned (tests check that finished routines free their frame).
    static std::size_t LiveBlocks() noexcept;
};

} // namespace Quarvel
