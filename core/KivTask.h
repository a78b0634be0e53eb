#pragma once
// Cooperative, single-threaded asynchronous tasks as C++20 coroutines.
//
// Writing a routine:
//     KivTask<> LoadThing(std::string name, Ref<Entity> owner) {
//         bool ok = co_await timer.WaitAsync(100);   // KivTask<bool>
//         co_await OtherRoutine();                   // KivTask<>
//         co_return;
//     }
// A routine starts at once: it runs synchronously inside the call up to its first wait on a task
// that has not finished. The caller then either awaits the returned task (exactly once) or starts it
// fire-and-forget with `.Coroutine()`, which passes a failure to `KivTask<>::ExceptionHandler`.
// When a task finishes, its awaiter resumes inside the completing call (`SetResult`, a timer step,
// a platform callback): a completer must expect game code to run before that call returns.
//
// Coroutine rules (a routine outlives the call that started it):
// - take parameters by value (`Ref<T>` for entities, `std::string` for text), never by reference
//   or view, unless the referenced object is certain to outlive every wait;
// - never write a capturing lambda as a coroutine: the captures live in the lambda object, which is
//   usually gone by the time the routine resumes;
// - never keep a reference to a temporary (or to anything that may go away) across a co_await;
// - never build an aggregate temporary with a non-trivial member inside a co_await expression
//   (`co_await F(S{text})`): g++ 12 destroys it twice. Take the task first, then await it:
//   `auto task = F(S{text}); co_await std::move(task);`.
//
// Completing a task from outside:
//     KivTask<bool> task = KivTask<bool>::Create(true);
//     KivTaskCompleter<bool> done = task.Completer();   // give this to the timer / callback
//     ...  done.SetResult(true);                        // later: resumes the awaiter right here
//     bool ok = co_await std::move(task);               // in the waiting routine
//
// Lifetime: a task handle is move-only and owns a reference to a pooled state; the producing
// routine (until it finishes) and every completer own one too. Awaiting consumes the handle and
// takes the result. Whoever lets go last returns the state: a pooled state goes back to its pool
// (first in, first out, at most 1001 idle per result type), any other is deleted. So a task that
// finishes but is never awaited is returned by the handle's destructor (a failure it carries is
// dropped unreported), and a handle dropped while pending is returned when the task finishes.
// A routine's frame comes from FrameAllocator and is freed as soon as the routine finishes; a
// routine waiting on a task that never finishes keeps its frame, so complete (or cancel) every wait.
// At the quit every wait of the clocks, the waiting places and the asset loads ends, and the
// routine behind it stops there with KivQuit::Cancelled (core/KivQuit.h); a wait completed from
// elsewhere files its own end with KivQuit.
#include "core/FrameAllocator.h"
#include "core/KivTaskState.h"

#include <functional>

namespace Quarvel {

// An awaitable that is always complete.
struct KivTaskCompleted {
    bool IsCompleted() const noexcept { return true; }
    void GetResult() const noexcept {}
    void OnCompleted(std::coroutine_handle<>) const noexcept {}

    bool await_ready() const noexcept { return true; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};

// What every task type shares: the handler of failures nobody awaits.
class KivTaskBase {
public:
    using Handler = std::function<void(std::exception_ptr)>;

    // Receives the failures of fire-and-forget routines and of cancel actions. Empty until the
    // entry object installs the error log; an empty handler drops the failure.
    static inline Handler ExceptionHandler;
    // Combines `handler` with the one already set (both run, the earlier first).
    static void AddExceptionHandler(Handler handler);
    // Passes `e` to ExceptionHandler, if one is set.
    static void ReportException(std::exception_ptr e);

    static constexpr KivTaskCompleted CompletedTask{};
};

// The result of fire-and-forget routines: always complete. A failure inside such a routine goes to
// KivTask<>::ExceptionHandler.
struct KivVoid {
    struct promise_type {
        KivVoid get_return_object() const noexcept { return {}; }
        std::suspend_never initial_suspend() const noexcept { return {}; }
        std::suspend_never final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const { KivTaskBase::ReportException(std::current_exception()); }

        static void* operator new(std::size_t size) { return FrameAllocator::Allocate(size); }
        static void operator delete(void* p, std::size_t size) noexcept { FrameAllocator::Deallocate(p, size); }
    };

    bool IsCompleted() const noexcept { return true; }
    void Coroutine() const noexcept {}

    bool await_ready() const noexcept { return true; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};

template <class T = void>
class KivTask;
template <class T = void>
class KivTaskCompleter;

namespace TaskDetail {

template <class T>
struct PromiseCore {
    KivTaskState<T>* state = nullptr;

    std::suspend_never initial_suspend() const noexcept { return {}; }
    // Kept in the state until the last step marks it faulted (a pending state holds no exception
    // otherwise). A task completed from outside keeps its first outcome: the failure is dropped.
    void unhandled_exception() noexcept {
        if (!state->IsCompleted()) state->exception = std::current_exception();
    }

    static void* operator new(std::size_t size) { return FrameAllocator::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { FrameAllocator::Deallocate(p, size); }
};

template <class T>
struct PromiseReturn : PromiseCore<T> {
    template <class U = T>
    void return_value(U&& value) {
        // A task completed from outside keeps its first outcome.
        if (!this->state->IsCompleted()) this->state->EmplaceValue(std::forward<U>(value));
    }
};

template <>
struct PromiseReturn<void> : PromiseCore<void> {
    void return_void() const noexcept {}
};

// The routine finished into a task completed from outside: lets go of it and reports the clash.
void ReportCompletedTwice();
template <class T>
[[gnu::noinline]] void ReleaseAfterClash(KivTaskState<T>* s) noexcept {
    KivTaskState<T>::Release(s);
    ReportCompletedTwice();
}

// The last step's suspension, out of line: inlined, its resume loop would have every step of
// every routine save and restore the registers the loop needs.
[[gnu::noinline]] inline void DestroyAndResume(std::coroutine_handle<> routine, std::coroutine_handle<> continuation) noexcept {
    routine.destroy(); // nothing of the frame is touched below
    Resume(continuation);
}

// The routine's last step: finish its task, free its frame, then run the awaiter. Without an
// awaiter to run, or with the resume loop to hand it to, the step does not suspend, so the frame is
// freed inline on the way out; otherwise it suspends, frees the frame and then resumes the awaiter.
class FinalAwaiter {
public:
    explicit FinalAwaiter(std::coroutine_handle<> continuation) noexcept : continuation_(continuation) {}

    bool await_ready() const noexcept { return !continuation_; }
    void await_suspend(std::coroutine_handle<> routine) const noexcept { DestroyAndResume(routine, continuation_); }
    void await_resume() const noexcept {}

private:
    std::coroutine_handle<> continuation_;
};

// Finishes the task of `routine` and returns the awaiter its last step has to resume, if any.
template <class T>
std::coroutine_handle<> FinishRoutine(KivTaskState<T>* s, std::coroutine_handle<> routine) noexcept {
    if (s->IsCompleted()) [[unlikely]] {
        ReleaseAfterClash(s);
        return {};
    }
    // A pending state holds an exception only when the routine failed.
    std::coroutine_handle<> continuation = s->Finish(s->exception ? AwaiterStatus::Faulted : AwaiterStatus::Succeeded);
    KivTaskState<T>::ReleaseSeldomLast(s);
    if (continuation && IsResumedByLoop(routine)) {
        // The loop that resumed this routine runs the awaiter once the routine has returned to
        // it, one level up, instead of one level deeper.
        *g_next = continuation;
        return {};
    }
    return continuation;
}

} // namespace TaskDetail

// A task with a result of type T, or without result (`KivTask<>`). See the top of this file.
template <class T>
class [[nodiscard]] KivTask : public KivTaskBase {
    using StateType = TaskDetail::KivTaskState<T>;

public:
    struct promise_type : TaskDetail::PromiseReturn<T> {
        KivTask get_return_object() {
            this->state = StateType::Create(true, 2); // one owner for the routine, one for the handle
            return KivTask(this->state);
        }
        TaskDetail::FinalAwaiter final_suspend() noexcept {
            return TaskDetail::FinalAwaiter(
                TaskDetail::FinishRoutine(this->state, std::coroutine_handle<promise_type>::from_promise(*this)));
        }
    };

    // Owns the handle's reference while a routine waits; takes the result, and gives up that
    // reference, when it goes on. A waiting routine is never destroyed (its frame goes only at its
    // last step), so every awaiter reaches await_resume and needs no destructor.
    class Awaiter {
    public:
        explicit Awaiter(StateType* s) noexcept : s_(s) {}
        Awaiter(const Awaiter&) = delete;
        Awaiter& operator=(const Awaiter&) = delete;

        bool await_ready() const noexcept { return s_->IsCompleted(); }
        void await_suspend(std::coroutine_handle<> continuation) const noexcept { s_->callback = continuation; }
        T await_resume() { return s_->TakeResult(true); }

    private:
        StateType* s_;
    };

    KivTask() noexcept = default; // an empty handle
    KivTask(KivTask&& other) noexcept : s_(std::exchange(other.s_, nullptr)) {}
    KivTask& operator=(KivTask&& other) noexcept {
        if (this != &other) {
            Reset();
            s_ = std::exchange(other.s_, nullptr);
        }
        return *this;
    }
    KivTask(const KivTask&) = delete;
    KivTask& operator=(const KivTask&) = delete;
    ~KivTask() { Reset(); }

    // A pending task: from the pool (the oldest idle one, else a new pooled one), or never pooled.
    static KivTask Create(bool fromPool) { return KivTask(StateType::Create(fromPool)); }

    bool IsCompleted() const { return Checked()->IsCompleted(); }
    AwaiterStatus Status() const { return Checked()->State(); }
    bool FromPool() const { return Checked()->FromPool(); }
    // False for an empty handle (moved from, awaited, started fire-and-forget).
    explicit operator bool() const noexcept { return s_ != nullptr; }

    // Finishes the task and runs its awaiter before returning.
    void SetResult()
        requires std::is_void_v<T>
    {
        Checked()->SetResult();
    }
    template <class U = T>
    void SetResult(U&& value)
        requires(!std::is_void_v<T>)
    {
        Checked()->SetResult(std::forward<U>(value));
    }
    void SetException(std::exception_ptr e) { Checked()->SetException(std::move(e)); }

    // Takes the result of a finished task (rethrowing its failure), which empties the handle. A
    // pending task throws KivTaskNotSupported and stays as it is.
    T GetResult() {
        StateType* s = Checked();
        if (s->IsCompleted()) s_ = nullptr; // a pending task stays as it is
        return s->TakeResult(false);
    }

    // Registers the one continuation (replacing an earlier one), or runs it at once if finished.
    void OnCompleted(std::coroutine_handle<> continuation) { Checked()->OnCompleted(continuation); }

    // Starts waiting fire-and-forget: a failure goes to ExceptionHandler. Empties the handle.
    void Coroutine() {
        TaskDetail::AwaitAndForget(TaskDetail::AnyTask(std::exchange(Checked(), nullptr), &StateType::ReleaseBase));
    }

    // Another owner that can complete the task but not await it.
    KivTaskCompleter<T> Completer() const { return KivTaskCompleter<T>(Checked()); }

    // Awaiting consumes the handle (a task is awaited once).
    Awaiter operator co_await() && { return Awaiter(std::exchange(Checked(), nullptr)); }
    Awaiter operator co_await() & { return Awaiter(std::exchange(Checked(), nullptr)); }

    // Identity of the pooled state behind the handle (tests and diagnostics).
    const void* StateAddress() const noexcept { return s_; }
    // Idle states of this task type.
    static std::size_t PoolCount() noexcept { return StateType::Pool::Count(); }

private:
    explicit KivTask(StateType* s) noexcept : s_(s) {}

    StateType*& Checked() {
        if (s_ == nullptr) [[unlikely]]
            TaskDetail::ThrowEmptyHandle();
        return s_;
    }
    StateType* Checked() const {
        if (s_ == nullptr) [[unlikely]]
            TaskDetail::ThrowEmptyHandle();
        return s_;
    }
    // Out of line, as for the completer: a handle is usually empty when it goes (awaited).
    void Reset() noexcept {
        if (s_ != nullptr) StateType::ReleaseOutOfLine(std::exchange(s_, nullptr));
    }

    StateType* s_ = nullptr;
};

// A second owner of a task that completes it from outside (a timer, a callback, a blocker).
// Copyable; it cannot await the task.
template <class T>
class KivTaskCompleter {
    using StateType = TaskDetail::KivTaskState<T>;

public:
    KivTaskCompleter() noexcept = default;
    KivTaskCompleter(const KivTaskCompleter& other) noexcept : s_(other.s_) {
        if (s_ != nullptr) StateType::AddRef(s_);
    }
    KivTaskCompleter(KivTaskCompleter&& other) noexcept : s_(std::exchange(other.s_, nullptr)) {}
    KivTaskCompleter& operator=(KivTaskCompleter other) noexcept {
        std::swap(s_, other.s_);
        return *this;
    }
    ~KivTaskCompleter() { Reset(); }

    explicit operator bool() const noexcept { return s_ != nullptr; }
    bool IsCompleted() const { return Checked()->IsCompleted(); }
    AwaiterStatus Status() const { return Checked()->State(); }

    // Finishes the task and runs its awaiter before returning. The completer may be destroyed by
    // that awaiter; these calls do not touch it afterwards. Called on an rvalue (a completer taken
    // out of its slot), they also let go of the task, before the awaiter runs; that holds when they
    // throw as well.
    void SetResult() &
        requires std::is_void_v<T>
    {
        Checked()->SetResult();
    }
    void SetResult() &&
        requires std::is_void_v<T>
    {
        std::exchange(Checked(), nullptr)->SetResultAndRelease();
    }
    template <class U = T>
    void SetResult(U&& value) &
        requires(!std::is_void_v<T>)
    {
        Checked()->SetResult(std::forward<U>(value));
    }
    template <class U = T>
    void SetResult(U&& value) &&
        requires(!std::is_void_v<T>)
    {
        std::exchange(Checked(), nullptr)->SetResultAndRelease(std::forward<U>(value));
    }
    void SetException(std::exception_ptr e) & { Checked()->SetException(std::move(e)); }
    void SetException(std::exception_ptr e) && { std::exchange(Checked(), nullptr)->SetExceptionAndRelease(std::move(e)); }

    // Lets go of the task. Out of line: a completer is seldom still holding its task when it goes,
    // and a destructor that is only a call keeps the completer itself out of memory where it is a
    // temporary (`std::exchange(slot, {}).SetResult(v)`).
    void Reset() noexcept {
        if (s_ != nullptr) StateType::ReleaseOutOfLine(std::exchange(s_, nullptr));
    }

private:
    friend class KivTask<T>;
    explicit KivTaskCompleter(StateType* s) noexcept : s_(s) { StateType::AddRef(s_); }

    StateType* Checked() const {
        if (s_ == nullptr) [[unlikely]]
            TaskDetail::ThrowEmptyHandle();
        return s_;
    }
    StateType*& Checked() {
        if (s_ == nullptr) [[unlikely]]
            TaskDetail::ThrowEmptyHandle();
        return s_;
    }

    StateType* s_ = nullptr;
};

} // namespace Quarvel
