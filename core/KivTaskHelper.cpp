/*
 * Waits for a group of tasks through one shared countdown. Wait starts a RunOne routine per task,
 * and each calls Finish once its task succeeds or fails. Reference counts keep the blocker alive
 * for sub-waits that outlast a WaitAny.
 */
#include "core/KivTaskHelper.h"

#include "core/KivQuit.h"

namespace Quarvel {

void KivTaskHelper::CoroutineBlocker::Finish() {
    --count;
    if (count > 0 || !tcs) return;
    // Emptying tcs completes the waiter once: for WaitAny over three tasks count goes 1, 0, -1,
    // -2, and the last two calls return above.
    KivTaskCompleter<> waiter = std::move(tcs);
    // Failures count as finished, but the quit stops the waiter too.
    if (KivQuit::IsQuitting()) waiter.SetException(KivQuit::Exception());
    else waiter.SetResult();
}

void KivTaskHelper::CoroutineBlocker::Release(CoroutineBlocker* b) noexcept {
    if (--b->refs == 0) delete b;
}

KivVoid KivTaskHelper::RunOne(KivTask<> task, CoroutineBlocker* blocker) {
    std::exception_ptr failure;
    try {
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    blocker->Finish();
    CoroutineBlocker::Release(blocker);
    // Reported after the count, as a failure counts as finished.
    if (failure) std::rethrow_exception(failure);
}

KivTask<> KivTaskHelper::Wait(std::span<KivTask<>> tasks, int count) {
    if (tasks.empty()) {
        KivTask<> done = KivTask<>::Create(true);
        done.SetResult();
        return done;
    }
    auto* blocker = new CoroutineBlocker();
    blocker->count = count;
    // Without it, sub-waits that all end inside the loop would delete the blocker before count is
    // read below.
    CoroutineBlocker::AddRef(blocker); // ours, until the sub-waits are started
    for (KivTask<>& task : tasks) {
        CoroutineBlocker::AddRef(blocker);
        RunOne(std::move(task), blocker);
    }
    KivTask<> result = KivTask<>::Create(true);
    // A Finish during the loop found tcs empty and completed nothing, so a count already used up
    // is settled here.
    if (blocker->count <= 0 && KivQuit::IsQuitting()) result.SetException(KivQuit::Exception());
    else if (blocker->count <= 0) result.SetResult();
    else blocker->tcs = result.Completer();
    CoroutineBlocker::Release(blocker);
    return result;
}

KivTask<> KivTaskHelper::WaitAll(std::span<KivTask<>> tasks) { return Wait(tasks, static_cast<int>(tasks.size())); }

KivTask<> KivTaskHelper::WaitAny(std::span<KivTask<>> tasks) { return Wait(tasks, 1); }

} // namespace Quarvel
