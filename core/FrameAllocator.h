#pragma once
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define QUARVEL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUARVEL_ASAN 1
#endif
#endif

#ifdef QUARVEL_ASAN
#include <sanitizer/asan_interface.h>
#define QUARVEL_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define QUARVEL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define QUARVEL_POISON(p, n) ((void)(p), (void)(n))
#define QUARVEL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace Quarvel {

namespace FrameDetail {
struct FreeBlock {
    FreeBlock* next;
};
} // namespace FrameDetail

// Memory for coroutine frames. Frames are carved from large slabs and freed blocks go onto a free
// list per size class (64-byte steps up to MaxPooledSize), so a routine that runs again and again
// reuses the same blocks and the steady state allocates nothing. Larger frames fall back to the
// global allocator. Slabs are kept for the life of the process; memory is reused, never returned.
// Under AddressSanitizer free blocks are poisoned, so touching a destroyed frame is still caught.
// The reuse of a free block is inline: it is part of every routine's start and end.
// Main thread only.
class FrameAllocator {
public:
    static constexpr std::size_t Granularity = 64;
    static constexpr std::size_t MaxPooledSize = 8192;

    static void* Allocate(std::size_t size) {
        if (size != 0 && size <= MaxPooledSize) {
            std::size_t cls = ClassOf(size);
            if (FrameDetail::FreeBlock* head = free_[cls]) {
                QUARVEL_UNPOISON(head, BlockSize(cls));
                free_[cls] = head->next;
                return head;
            }
        }
        return AllocateSlow(size);
    }
    // `size` must be the size given to Allocate.
    static void Deallocate(void* block, std::size_t size) noexcept {
        if (block == nullptr) return;
        if (size == 0 || size > MaxPooledSize) return DeallocateSlow(block, size);
        std::size_t cls = ClassOf(size);
        auto* freeBlock = static_cast<FrameDetail::FreeBlock*>(block);
        freeBlock->next = free_[cls];
        free_[cls] = freeBlock;
        QUARVEL_POISON(block, BlockSize(cls));
    }

    // Blocks handed out and not yet returned (tests check that finished routines free their frame).
    // Counted from the free lists, so that handing out and taking back a block counts nothing.
    static std::size_t LiveBlocks() noexcept;

private:
    static constexpr std::size_t ClassCount = MaxPooledSize / Granularity;
    static constexpr std::size_t ClassOf(std::size_t size) { return (size + Granularity - 1) / Granularity - 1; }
    static constexpr std::size_t BlockSize(std::size_t cls) { return (cls + 1) * Granularity; }

    static void* AllocateSlow(std::size_t size);
    static void DeallocateSlow(void* block, std::size_t size) noexcept;

    // Plain statics with trivial destructors: usable during static destruction as well.
    static inline FrameDetail::FreeBlock* free_[ClassCount] = {};
    static inline std::size_t carved_ = 0;    // pooled blocks ever carved
    static inline std::size_t largeLive_ = 0; // frames from the global allocator, not yet freed
};

} // namespace Quarvel
