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
// That costs one level, once per call, and saves the loop's set-up on every plain completion. The
// loop's slot stays as it is: the awaiter resumed here was waiting, so it is not the routine the
// loop is running, and only that one hands its awaiter to the loop.
inline void ResumeDirectly(std::coroutine_handle<> continuation) { continuation.resume(); }

// Whether `routine` is the coroutine the innermost Resume loop is running right now.
inline bool IsResumedByLoop(std::coroutine_handle<> routine) noexcept {
    return g_next != nullptr && g_running == routine;
}

// Shared part of every task state. `word` holds, from the low bits up, the AwaiterStatus (two
// bits), whether the state came from the pool (PooledBit) and, from bit 8, the number of owners:
// the task handle (or its awaiter), the producing routine until it finishes, and any completers.
// In one word, the usual take (succeeded, pooled, its taker the only owner) is one comparison,
// and a completion that also drops the completer's ownership changes the word once. An idle
// pooled state keeps one owner, the one it will have when handed out, so handing it out writes
// nothing. At most 2^24 - 1 owners at once.
struct KivTaskStateBase {
    static constexpr std::uint32_t StatusBits = 3;
    static constexpr std::uint32_t PooledBit = 4;
    static constexpr std::uint32_t OneOwner = 1u << 8;
    static constexpr std::uint32_t IdlePooled = OneOwner | PooledBit;
    static constexpr std::uint32_t TakeAlone = IdlePooled | static_cast<std::uint32_t>(AwaiterStatus::Succeeded);

    std::uint32_t word = 0;
    std::coroutine_handle<> callback; // the continuation while pending, else null
    std::exception_ptr exception; // the failure once faulted

    AwaiterStatus State() const noexcept { return static_cast<AwaiterStatus>(word & StatusBits); }
    bool FromPool() const noexcept { return (word & PooledBit) != 0; }
    bool IsCompleted() const noexcept { return (word & StatusBits) != 0; }

    // Stores the continuation, or runs it at once when the task has finished.
    void OnCompleted(std::coroutine_handle<> continuation) {
        if (!IsCompleted()) {
            callback = continuation;
            return;
        }
        Resume(continuation);
    }

    // Pending -> `outcome`; returns the continuation to run.
    std::coroutine_handle<> Finish(AwaiterStatus outcome) noexcept {
        word += static_cast<std::uint32_t>(outcome); // from pending, which is zero
        return std::exchange(callback, nullptr);
    }

    void SetException(std::exception_ptr e) {
        if (IsCompleted()) [[unlikely]]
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
    static State* TakeOldest() noexcept {
        std::uintptr_t s = ring[head++ % Capacity];
        if (s == 0) __builtin_unreachable(); // the ring holds states only: no null checks after a take
        return reinterpret_cast<State*>(s);
    }

    // Enqueues an idle state (pending, one owner, without continuation). Only while at most 1000
    // are queued: the caller deletes the state otherwise.
    static void Put(State* s) noexcept { ring[tail++ % Capacity] = reinterpret_cast<std::uintptr_t>(s); }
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
        if (owners != 1) s->word = owners * OneOwner | (s->word & PooledBit);
        return s;
    }

    static void AddRef(KivTaskState* s) noexcept { s->word += OneOwner; }
    static void ReleaseBase(KivTaskStateBase* s) noexcept { Release(static_cast<KivTaskState*>(s)); }

    // When the last owner goes, a pooled state is reset and queued; any other is deleted.
    static void Release(KivTaskState* s) noexcept {
        if ((s->word -= OneOwner) < OneOwner) ReleaseLast(s);
    }
    // Release for handles and completers, which seldom hold a state when they go.
    [[gnu::noinline]] static void ReleaseOutOfLine(KivTaskState* s) noexcept { Release(s); }
    // The same for an owner that is seldom the last (the producing routine, a completer that
    // lets go while completing): the recycling stays out of line.
    static void ReleaseSeldomLast(KivTaskState* s) noexcept {
        if ((s->word -= OneOwner) < OneOwner) [[unlikely]]
            ReleaseLast(s);
    }

    // Leaves a state with no outcome and no continuation, ready to be recycled.
    static void ClearOutcome(KivTaskState* s) noexcept {
        // Only a faulted state holds an exception, only a succeeded one a value.
        if (s->State() == AwaiterStatus::Faulted) [[unlikely]]
            s->exception = nullptr;
        else if (s->State() == AwaiterStatus::Succeeded)
            s->ClearValue();
        s->callback = nullptr;
    }

    template <class... U>
    void SetResult(U&&... value) {
        if (IsCompleted()) [[unlikely]]
            ThrowAlreadyCompleted();
        if constexpr (!std::is_void_v<T>) this->EmplaceValue(std::forward<U>(value)...);
        if (auto c = Finish(AwaiterStatus::Succeeded)) ResumeDirectly(c);
    }

    // SetResult by an owner that lets go with it: its reference is dropped before the awaiter
    // runs, so the awaiter, taking the result, recycles the state at once.
    template <class... U>
    void SetResultAndRelease(U&&... value) {
        if (IsCompleted()) [[unlikely]]
            ReleaseAndThrow(this);
        if constexpr (!std::is_void_v<T>) this->EmplaceValue(std::forward<U>(value)...);
        std::coroutine_handle<> c = Finish(AwaiterStatus::Succeeded);
        ReleaseSeldomLast(this);
        if (c) ResumeDirectly(c);
    }
    void SetExceptionAndRelease(std::exception_ptr e) {
        if (IsCompleted()) [[unlikely]]
            ReleaseAndThrow(this);
        exception = std::move(e);
        std::coroutine_handle<> c = Finish(AwaiterStatus::Faulted);
        ReleaseSeldomLast(this);
        if (c) ResumeDirectly(c);
    }

    // Takes the outcome out of a finished state and drops the caller's ownership with it: returns
    // the value or rethrows the failure. A pending state throws; `awaiter` tells whether the
    // caller lets go of it then as well (an awaiter resumed before the task finished, which also
    // unregisters itself) or keeps it (a task handle, which stays as it is).
    T TakeResult(bool awaiter) {
        if (word != TakeAlone) [[unlikely]]
            return TakeOtherwise(this, awaiter);
        return MoveOutAndLetGo<Recycle>(this);
    }

private:
    // TakeResult of a state that is pending, faulted, succeeded but never pooled, or has other owners.
    [[gnu::noinline]] static T TakeOtherwise(KivTaskState* s, bool awaiter) {
        if (s->State() == AwaiterStatus::Pending) {
            if (awaiter) {
                s->callback = nullptr;
                Release(s);
            }
            ThrowNotCompleted(!std::is_void_v<T>);
        }
        if (s->State() == AwaiterStatus::Faulted) {
            std::exception_ptr e = std::exchange(s->exception, nullptr);
            Release(s);
            std::rethrow_exception(e);
        }
        return MoveOutAndLetGo<Release>(s);
    }

    // The value of a succeeded state, taken before `letGo` gives up the caller's ownership.
    template <void (*letGo)(KivTaskState*) noexcept>
    static T MoveOutAndLetGo(KivTaskState* s) {
        if constexpr (std::is_void_v<T>) {
            letGo(s);
        } else {
            T result = s->MoveValue();
            letGo(s);
            return result;
        }
    }

    [[noreturn, gnu::noinline]] static void ReleaseAndThrow(KivTaskState* s) {
        Release(s);
        ThrowAlreadyCompleted();
    }

    [[gnu::noinline]] static void ReleaseLast(KivTaskState* s) noexcept {
        ClearOutcome(s);
        Recycle(s);
    }

    [[gnu::noinline, gnu::returns_nonnull]] static KivTaskState* New(bool fromPool) {
        auto* s = new KivTaskState();
        s->word = fromPool ? IdlePooled : OneOwner;
        return s;
    }

    // Back to pending and into the pool, or deleted when it never came from there or 1001 are
    // queued already.
    static void Recycle(KivTaskState* s) noexcept {
        if (!s->FromPool() || Pool::Count() > Pool::KeepWhileAtMost) [[unlikely]] {
            Delete(s);
            return;
        }
        s->word = IdlePooled;
        Pool::Put(s);
    }
    // Out of line, as they seldom run, so the routines' own code stays small.
    [[gnu::noinline]] static void Delete(KivTaskState* s) noexcept { delete s; }
};

} // namespace TaskDetail
} // namespace Quarvel
