#include "core/FrameAllocator.h"

#include <new>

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
namespace {

constexpr std::size_t ClassCount = FrameAllocator::MaxPooledSize / FrameAllocator::Granularity;
constexpr std::size_t SlabSize = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

// Slabs start with this header so that the list of slabs stays reachable (leak checkers then see
// blocks of never-finished routines as owned memory, which they are).
struct SlabHeader {
    SlabHeader* next;
    std::size_t pad; // keeps the first block 16-byte aligned
};

// Plain globals with trivial destructors: usable during static destruction as well.
FreeBlock* g_free[ClassCount] = {};
SlabHeader* g_slabs = nullptr;
char* g_cursor = nullptr;
char* g_end = nullptr;
std::size_t g_live = 0;

std::size_t ClassOf(std::size_t size) { return (size + FrameAllocator::Granularity - 1) / FrameAllocator::Granularity - 1; }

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

void* FrameAllocator::Allocate(std::size_t size) {
    if (size == 0) size = 1;
    if (size > MaxPooledSize) {
        ++g_live;
        return ::operator new(size);
    }
    std::size_t cls = ClassOf(size);
    std::size_t blockSize = (cls + 1) * Granularity;
    void* block;
    if (FreeBlock* head = g_free[cls]) {
        QUARVEL_UNPOISON(head, blockSize);
        g_free[cls] = head->next;
        block = head;
    } else {
        block = Carve(blockSize);
        QUARVEL_UNPOISON(block, blockSize);
    }
    ++g_live;
    return block;
}

void FrameAllocator::Deallocate(void* block, std::size_t size) noexcept {
    if (block == nullptr) return;
    --g_live;
    if (size == 0) size = 1;
    if (size > MaxPooledSize) {
        ::operator delete(block);
        return;
    }
    std::size_t cls = ClassOf(size);
    auto* freeBlock = static_cast<FreeBlock*>(block);
    freeBlock->next = g_free[cls];
    g_free[cls] = freeBlock;
    QUARVEL_POISON(block, (cls + 1) * Granularity);
}

std::size_t FrameAllocator::LiveBlocks() noexcept { return g_live; }

} // namespace Quarvel
