#pragma once
// Internals of KivTask: the pooled state a task handle points to, the per-type pools and the
// resumption trampoline. Game code uses core/KivTask.h.
#include "core/FrameAllocator.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace Quarvel {

enum class AwaiterStatus : std::uint8_t {
    Pending = 0,
    Succeeded = 1,
    Faulted = 2,
};

// Completing a task that is no longer pending.
class KivTaskInvalidOperation : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Taking the result of a task that has not finished.
class KivTaskNotSupported : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

namespace TaskDetail {

inline constexpr const char* AlreadyCompletedText = "TaskT_TransitionToFinal_AlreadyCompleted";

[[noreturn]] void ThrowAlreadyCompleted();
[[noreturn]] void ThrowNotCompleted(bool hasValue);
[[noreturn]] void ThrowEmptyHandle();

// The coroutine the innermost Resume loop runs now, and the slot where it may park the next one.
// The slot is null while anything else runs a coroutine directly (SetResult, SetException).
inline std::coroutine_handle<> g_running;
inline std::coroutine_handle<>* g_next = nullptr;

// Resumes `continuation` now, inside the caller. Routines that finish while this runs hand their
// own awaiter back to the loop instead of resuming it from their final step, so a chain of
// routines completed by one call runs at a constant stack depth.
inline void Resume(std::coroutine_handle<> continuation) {
    struct Restore {
        std::coroutine_handle<> running;
        std::coroutine_handle<>* next;
        ~Restore() {
            g_running = running;
            g_next = next;
        }
    } restore{g_running, g_next};

    std::coroutine_handle<> pending = continuation;
    while (pending) {
        std::coroutine_handle<> current = std::exchange(pending, nullptr);
        g_running = current;
        g_next = &pending;
        current.resume();
    }
}

// Resumes `continuation` now, without a loop of its own: the completer's awaiter runs right here,
// and a routine finishing inside it starts the loop for the rest of the chain from its last step.
// That costs one level, once per call, and saves the loop's set-up on every plain completion.
inline void ResumeDirectly(std::coroutine_handle<> continuation) {
    struct Restore {
        std::coroutine_handle<>* next;
        ~Restore() { g_next = next; }
    } restore{std::exchange(g_next, nullptr)};
    continuation.resume();
}

// Whether `routine` is the coroutine the innermost Resume loop is running right now.
inline bool IsResumedByLoop(std::coroutine_handle<> routine) noexcept {
    return g_next != nullptr && g_running == routine;
}

// Shared part of every task state. `refs` counts the owners: the task handle (or its awaiter),
// the producing routine until it finishes, and any completers.
struct KivTaskStateBase {
    std::uint32_t refs = 0;
    bool fromPool = false;
    AwaiterStatus state = AwaiterStatus::Pending;
    std::coroutine_handle<> callback; // the continuation while pending, else null
    std::exception_ptr exception; // the failure once faulted

    bool IsCompleted() const noexcept { return state != AwaiterStatus::Pending; }

    // Stores the continuation, or runs it at once when the task has finished.
    void OnCompleted(std::coroutine_handle<> continuation) {
        if (state == AwaiterStatus::Pending) {
            callback = continuation;
            return;
        }
        Resume(continuation);
    }

    // Pending -> `outcome`; returns the continuation to run.
    std::coroutine_handle<> Finish(AwaiterStatus outcome) noexcept {
        state = outcome;
        return std::exchange(callback, nullptr);
    }

    void SetException(std::exception_ptr e) {
        if (state != AwaiterStatus::Pending) [[unlikely]]
            ThrowAlreadyCompleted();
        exception = std::move(e);
        if (auto c = Finish(AwaiterStatus::Faulted)) ResumeDirectly(c);
    }
};

// Owns a task of any result type for a wait that only cares whether it failed.
class AnyTask {
public:
    using ReleaseFn = void (*)(KivTaskStateBase*) noexcept;
    AnyTask(KivTaskStateBase* s, ReleaseFn release) noexcept : s_(s), release_(release) {}
    AnyTask(AnyTask&& other) noexcept : s_(std::exchange(other.s_, nullptr)), release_(other.release_) {}
    AnyTask& operator=(AnyTask&&) = delete;
    ~AnyTask() {
        if (s_ != nullptr) release_(s_);
    }

    bool await_ready() const noexcept { return s_->IsCompleted(); }
    void await_suspend(std::coroutine_handle<> continuation) const noexcept { s_->callback = continuation; }
    // Drops the result; rethrows a failure.
    void await_resume();

private:
    KivTaskStateBase* s_;
    ReleaseFn release_;
};

// Awaits `task` fire-and-forget; a failure goes to the task exception handler.
void AwaitAndForget(AnyTask task);

// The result slot. A value that owns nothing (trivially destructible) is simply left behind when
// taken or recycled, as nothing can read it again; any other is destroyed at once.
template <class T, bool Plain = std::is_trivially_destructible_v<T>>
struct KivTaskValue {
    std::optional<T> value;
    template <class... U>
    void EmplaceValue(U&&... v) {
        value.emplace(std::forward<U>(v)...);
    }
    T MoveValue() {
        T result = std::move(*value);
        value.reset();
        return result;
    }
    void ClearValue() noexcept { value.reset(); }
};
template <class T>
struct KivTaskValue<T, true> {
    union {
        T value;
    };
    KivTaskValue() noexcept {}
    template <class... U>
    void EmplaceValue(U&&... v) {
        std::construct_at(&value, std::forward<U>(v)...);
    }
    T MoveValue() noexcept(std::is_nothrow_move_constructible_v<T>) { return std::move(value); }
    void ClearValue() noexcept {}
};
template <>
struct KivTaskValue<void, false> {
    void ClearValue() noexcept {}
};

// Idle states of one task type, first in first out, in a ring that never allocates: at most
// 1001 are ever queued.
template <class State>
struct KivTaskPool {
    static constexpr std::uint32_t KeepWhileAtMost = 1000;
    static constexpr std::uint32_t Capacity = 1024;
    static_assert(Capacity > KeepWhileAtMost && (Capacity & (Capacity - 1)) == 0);
    // Addresses as integers: a store of a pointer here would, for the compiler, possibly change any
    // task handle, so each one would be loaded again after every recycling.
    static inline std::uintptr_t ring[Capacity];
    static inline std::uint32_t head = 0; // the oldest idle state
    static inline std::uint32_t tail = 0; // where the next one goes

    static std::size_t Count() noexcept { return tail - head; }

    static bool Empty() noexcept { return head == tail; }
    // Only when not Empty.
    static State* TakeOldest() noexcept { return reinterpret_cast<State*>(ring[head++ % Capacity]); }

    // Enqueues an idle state (pending, without continuation), or deletes it when more than 1000
    // are queued already.
    static void Put(State* s) noexcept {
        if (tail - head > KeepWhileAtMost) [[unlikely]] {
            delete s;
            return;
        }
        ring[tail++ % Capacity] = reinterpret_cast<std::uintptr_t>(s);
    }
};

// Memory of the task states of one size: blocks carved from slabs, side by side, and reused last
// in, first out. Denser and closer together than the global allocator's, so the states of a
// batch of tasks share cache lines. Slabs are kept for the life of the process. Under
// AddressSanitizer free blocks are poisoned, so touching a deleted state is still caught.
template <std::size_t Size>
class KivTaskMemory {
public:
    static void* Allocate() {
        if (free_ == nullptr) Carve();
        Block* block = free_;
        QUARVEL_UNPOISON(block, Size);
        free_ = block->next;
        return block;
    }
    static void Free(void* p) noexcept {
        free_ = ::new (p) Block{free_};
        QUARVEL_POISON(p, Size);
    }

private:
    struct Block {
        Block* next;
    };
    // Starts every slab: keeps the slabs reachable and the first block 16-byte aligned.
    struct alignas(16) Slab {
        Slab* next;
    };
    static constexpr std::size_t PerSlab = 64;
    static_assert(Size % 16 == 0 && Size >= sizeof(Block));

    static void Carve() {
        auto* slab = ::new (::operator new(sizeof(Slab) + Size * PerSlab)) Slab{slabs_};
        slabs_ = slab;
        char* first = reinterpret_cast<char*>(slab + 1);
        for (std::size_t i = PerSlab; i-- > 0;) Free(first + i * Size);
    }

    static inline Block* free_ = nullptr;
    static inline Slab* slabs_ = nullptr;
};

template <class T>
struct KivTaskState : KivTaskStateBase, KivTaskValue<T> {
    using Pool = KivTaskPool<KivTaskState>;

    static void* operator new(std::size_t) { return KivTaskMemory<BlockSize()>::Allocate(); }
    static void operator delete(void* p) noexcept { KivTaskMemory<BlockSize()>::Free(p); }
    static constexpr std::size_t BlockSize() {
        static_assert(alignof(KivTaskState) <= 16, "task states come from 16-byte aligned blocks");
        return (sizeof(KivTaskState) + 15) / 16 * 16;
    }

    // A pending state with `owners` owners.
    static KivTaskState* Create(bool fromPool, std::uint32_t owners = 1) {
        KivTaskState* s = fromPool && !Pool::Empty() ? Pool::TakeOldest() : New(fromPool);
        s->refs = owners;
        return s;
    }

    static void AddRef(KivTaskState* s) noexcept { ++s->refs; }
    static void ReleaseBase(KivTaskStateBase* s) noexcept { Release(static_cast<KivTaskState*>(s)); }

    // When the last owner goes, a pooled state is reset and queued; any other is deleted.
    static void Release(KivTaskState* s) noexcept {
        if (--s->refs != 0) return;
        ClearOutcome(s);
        Recycle(s);
    }
    // The same for an owner that is seldom the last (the producing routine, a completer that
    // lets go while completing): the recycling stays out of line.
    static void ReleaseSeldomLast(KivTaskState* s) noexcept {
        if (--s->refs == 0) [[unlikely]]
            ReleaseLast(s);
    }

    // Leaves a state with no outcome and no continuation, ready to be recycled.
    static void ClearOutcome(KivTaskState* s) noexcept {
        // Only a faulted state holds an exception, only a succeeded one a value.
        if (s->state == AwaiterStatus::Faulted) [[unlikely]]
            s->exception = nullptr;
        else if (s->state == AwaiterStatus::Succeeded)
            s->ClearValue();
        s->callback = nullptr;
    }

    template <class... U>
    void SetResult(U&&... value) {
        if (state != AwaiterStatus::Pending) [[unlikely]]
            ThrowAlreadyCompleted();
        if constexpr (!std::is_void_v<T>) this->EmplaceValue(std::forward<U>(value)...);
        if (auto c = Finish(AwaiterStatus::Succeeded)) ResumeDirectly(c);
    }

    // SetResult by an owner that lets go with it: its reference is dropped before the awaiter
    // runs, so the awaiter, taking the result, recycles the state at once.
    template <class... U>
    void SetResultAndRelease(U&&... value) {
        if (state != AwaiterStatus::Pending) [[unlikely]]
            ReleaseAndThrow(this);
        if constexpr (!std::is_void_v<T>) this->EmplaceValue(std::forward<U>(value)...);
        std::coroutine_handle<> c = Finish(AwaiterStatus::Succeeded);
        ReleaseSeldomLast(this);
        if (c) ResumeDirectly(c);
    }
    void SetExceptionAndRelease(std::exception_ptr e) {
        if (state != AwaiterStatus::Pending) [[unlikely]]
            ReleaseAndThrow(this);
        exception = std::move(e);
        std::coroutine_handle<> c = Finish(AwaiterStatus::Faulted);
        ReleaseSeldomLast(this);
        if (c) ResumeDirectly(c);
    }

    // Takes the outcome out of a finished state and drops the caller's ownership with it.
    T TakeResult() {
        if (state != AwaiterStatus::Succeeded) [[unlikely]]
            TakeFailure(this);
        return TakeSucceeded();
    }

    // TakeResult of a state known to have succeeded.
    T TakeSucceeded() {
        if constexpr (std::is_void_v<T>) {
            ReleaseTaken(this);
        } else {
            T result = this->MoveValue();
            ReleaseTaken(this);
            return result;
        }
    }

    // TakeResult of a state that has not succeeded: a pending one throws and stays as it is (its
    // owner keeps it); a faulted one gives up the owner and rethrows.
    [[noreturn, gnu::noinline]] static void TakeFailure(KivTaskState* s) {
        if (s->state == AwaiterStatus::Pending) ThrowNotCompleted(!std::is_void_v<T>);
        std::exception_ptr e = std::exchange(s->exception, nullptr);
        Release(s);
        std::rethrow_exception(e);
    }

private:
    [[noreturn, gnu::noinline]] static void ReleaseAndThrow(KivTaskState* s) {
        Release(s);
        ThrowAlreadyCompleted();
    }

    [[gnu::noinline]] static void ReleaseLast(KivTaskState* s) noexcept {
        ClearOutcome(s);
        Recycle(s);
    }

    [[gnu::noinline]] static KivTaskState* New(bool fromPool) {
        auto* s = new KivTaskState();
        s->fromPool = fromPool;
        return s;
    }

    // Release of a succeeded state whose value has been taken: nothing left to clear (Finish
    // took the continuation).
    static void ReleaseTaken(KivTaskState* s) noexcept {
        if (--s->refs == 0) Recycle(s);
    }

    // Back to pending and into the pool, or deleted when it never came from there.
    static void Recycle(KivTaskState* s) noexcept {
        if (!s->fromPool) [[unlikely]] {
            delete s;
            return;
        }
        s->state = AwaiterStatus::Pending;
        Pool::Put(s);
    }

};

} // namespace TaskDetail
} // namespace Quarvel
