#pragma once
#include "core/FrameAllocator.h"
#include "core/KivCancellationToken.h"
#include "core/KivTask.h"

#include <cstddef>
#include <span>
#include <vector>

namespace Quarvel {

class KivTaskHelper {
public:
    // Counts the sub-waits still running for one WaitAll or WaitAny. Shared by the sub-waits and
    // the returned task; the last owner frees it.
    class CoroutineBlocker {
    public:
        int count = 0;             // completions still awaited
        KivTaskCompleter<> tcs;    // the waiter's task while it waits

        // One awaited task has finished (either way).
        void Finish();

        // From the routines' pooled blocks: a wait that comes again allocates nothing.
        static void* operator new(std::size_t size) { return FrameAllocator::Allocate(size); }
        static void operator delete(void* p, std::size_t size) noexcept { FrameAllocator::Deallocate(p, size); }

    private:
        friend class KivTaskHelper;
        int refs = 0;
        static void AddRef(CoroutineBlocker* b) noexcept { ++b->refs; }
        static void Release(CoroutineBlocker* b) noexcept;
    };

    // True when `token` is set and has been cancelled.
    static bool IsCancel(const KivCancellationToken* token) noexcept { return token != nullptr && token->IsDispose(); }
    // The same for a held token; one that is gone counts as not cancelled.
    static bool IsCancel(const KivCancellationTokenRef& token) noexcept { return token.IsDispose(); }

    // A task that finishes once every task has finished, successfully or not. The tasks are taken
    // (their handles are left empty); each one's failure goes to KivTask<>::ExceptionHandler.
    static KivTask<> WaitAll(std::span<KivTask<>> tasks);
    static KivTask<> WaitAll(std::vector<KivTask<>>&& tasks) { return WaitAll(std::span<KivTask<>>(tasks)); }
    // A task that finishes once the first task has finished. The others are still awaited to their
    // end, so each task's result is taken exactly once.
    static KivTask<> WaitAny(std::span<KivTask<>> tasks);
    static KivTask<> WaitAny(std::vector<KivTask<>>&& tasks) { return WaitAny(std::span<KivTask<>>(tasks)); }

private:
    static KivTask<> Wait(std::span<KivTask<>> tasks, int count);
    static KivVoid RunOne(KivTask<> task, CoroutineBlocker* blocker);
};

} // namespace Quarvel
