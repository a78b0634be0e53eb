/*
 * Replaces the global new and delete operators so that each allocation through them adds to two
 * process-wide totals, then takes memory from malloc or aligned_alloc. An AllocationCounter holds
 * the totals as they stood at its start and reports the difference, so several counters can run at
 * once without disturbing each other.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
size_t g_allocations = 0;
size_t g_bytes = 0;

void* Allocate(std::size_t size) {
    ++g_allocations;
    g_bytes += size;
    // malloc(0) may return null, which would look like failure here. The request still counts as
    // one allocation of 0 bytes.
    if (size == 0) size = 1;
    if (void* p = std::malloc(size)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    ++g_allocations;
    g_bytes += size;
    std::size_t a = static_cast<std::size_t>(align);
    if (size == 0) size = a;
    // aligned_alloc wants a multiple of the alignment: 40 bytes at 32 become 64, while g_bytes has
    // counted 40.
    size = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, size)) return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try { return Allocate(size); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try { return Allocate(size); } catch (...) { return nullptr; }
}
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
// Memory from both allocation paths can go to free. Freeing leaves the totals alone, so they only
// grow.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace TestSupport {
AllocationCounter::AllocationCounter() : start_(g_allocations), startBytes_(g_bytes) {}
size_t AllocationCounter::Count() const { return g_allocations - start_; }
size_t AllocationCounter::Bytes() const { return g_bytes - startBytes_; }
void AllocationCounter::Reset() {
    start_ = g_allocations;
    startBytes_ = g_bytes;
}
} // namespace TestSupport
