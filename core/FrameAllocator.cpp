#include "core/FrameAllocator.h"

#include <new>

namespace Quarvel {
namespace {

constexpr std::size_t SlabSize = 64 * 1024;

// Slabs start with this header so that the list of slabs stays reachable (leak checkers then see
// blocks of never-finished routines as owned memory, which they are).
struct SlabHeader {
    SlabHeader* next;
    std::size_t pad; // keeps the first block 16-byte aligned
};

SlabHeader* g_slabs = nullptr;
char* g_cursor = nullptr;
char* g_end = nullptr;

void* Carve(std::size_t blockSize) {
    if (g_cursor == nullptr || static_cast<std::size_t>(g_end - g_cursor) < blockSize) {
        auto* slab = static_cast<SlabHeader*>(::operator new(SlabSize));
        slab->next = g_slabs;
        g_slabs = slab;
        g_cursor = reinterpret_cast<char*>(slab + 1);
        g_end = reinterpret_cast<char*>(slab) + SlabSize;
        QUARVEL_POISON(g_cursor, static_cast<std::size_t>(g_end - g_cursor));
    }
    void* block = g_cursor;
    g_cursor += blockSize;
    return block;
}

} // namespace

// No free block of the size: carve a new one, or go to the global allocator for a large frame.
void* FrameAllocator::AllocateSlow(std::size_t size) {
    if (size == 0) size = 1;
    if (size > MaxPooledSize) {
        void* frame = ::operator new(size);
        ++largeLive_;
        return frame;
    }
    ++carved_;
    std::size_t blockSize = BlockSize(ClassOf(size));
    void* block = Carve(blockSize);
    QUARVEL_UNPOISON(block, blockSize);
    return block;
}

void FrameAllocator::DeallocateSlow(void* block, std::size_t size) noexcept {
    if (size == 0) return Deallocate(block, 1);
    --largeLive_;
    ::operator delete(block);
}

std::size_t FrameAllocator::LiveBlocks() noexcept {
    std::size_t free = 0;
    for (FrameDetail::FreeBlock* head : free_) {
        for (FrameDetail::FreeBlock* b = head; b != nullptr; ++free) {
            QUARVEL_UNPOISON(b, sizeof(FrameDetail::FreeBlock));
            FrameDetail::FreeBlock* next = b->next;
            QUARVEL_POISON(b, sizeof(FrameDetail::FreeBlock));
            b = next;
        }
    }
    return carved_ - free + largeLive_;
}

} // namespace Quarvel
