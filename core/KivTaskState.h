#pragma once
// Internals of KivTask: the pooled state a task handle points to, the per-type pools and the
// resumption trampoline. Game code uses core/KivTask.h.
#include "core/FrameAllocator.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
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
    union {
        std::coroutine_handle<> callback{}; // the continuation while pending, else null
        KivTaskStateBase* next;             // the link in the idle queue while idle
    };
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
        if (state != AwaiterStatus::Pending) ThrowAlreadyCompleted();
        exception = std::move(e);
        if (auto c = Finish(AwaiterStatus::Faulted)) Resume(c);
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

template <class T>
struct KivTaskValue {
    std::optional<T> value;
    void ClearValue() noexcept { value.reset(); }
};
template <>
struct KivTaskValue<void> {
    void ClearValue() noexcept {}
};

// Idle states of one task type, first in first out, linked through `next` so that the queue
// itself never allocates. `count` says where the queue ends: the last state's link is stale.
template <class State>
struct KivTaskPool {
    static constexpr std::size_t KeepWhileAtMost = 1000;
    static inline KivTaskStateBase* head = nullptr;
    static inline KivTaskStateBase* tail = nullptr;
    static inline std::size_t count = 0;

    static State* Take() noexcept {
        if (count == 0) return nullptr;
        KivTaskStateBase* s = head;
        head = s->next;
        --count;
        s->callback = nullptr;
        return static_cast<State*>(s);
    }

    // Enqueues an idle state, or deletes it when more than 1000 are queued already.
    static void Put(State* s) noexcept {
        if (count > KeepWhileAtMost) {
            delete s;
            return;
        }
        if (count == 0) head = s;
        else tail->next = s;
        tail = s;
        ++count;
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

    // A pending state with one owner.
    static KivTaskState* Create(bool fromPool) {
        KivTaskState* s = fromPool ? Pool::Take() : nullptr;
        if (s == nullptr) {
            s = new KivTaskState();
            s->fromPool = fromPool;
        }
        s->refs = 1;
        return s;
    }

    static void AddRef(KivTaskState* s) noexcept { ++s->refs; }
    static void ReleaseBase(KivTaskStateBase* s) noexcept { Release(static_cast<KivTaskState*>(s)); }

    // When the last owner goes, a pooled state is reset and queued; any other is deleted.
    static void Release(KivTaskState* s) noexcept {
        if (--s->refs != 0) return;
        if (!s->fromPool) {
            delete s;
            return;
        }
        s->state = AwaiterStatus::Pending;
        s->callback = nullptr;
        if (s->exception) s->exception = nullptr;
        s->ClearValue();
        Pool::Put(s);
    }

    template <class... U>
    void SetResult(U&&... value) {
        if (state != AwaiterStatus::Pending) ThrowAlreadyCompleted();
        if constexpr (!std::is_void_v<T>) this->value.emplace(std::forward<U>(value)...);
        if (auto c = Finish(AwaiterStatus::Succeeded)) Resume(c);
    }

    // Takes the outcome out of a finished state and drops the caller's ownership with it.
    T TakeResult() {
        if (state == AwaiterStatus::Pending) ThrowNotCompleted(!std::is_void_v<T>);
        if (state == AwaiterStatus::Faulted) {
            std::exception_ptr e = std::exchange(exception, nullptr);
            Release(this);
            std::rethrow_exception(e);
        }
        if constexpr (std::is_void_v<T>) {
            Release(this);
        } else {
            T result = std::move(*this->value);
            this->value.reset();
            Release(this);
            return result;
        }
    }
};

} // namespace TaskDetail
} // namespace Quarvel
