#pragma once
// The anchor of the task figures: about the least an eager, single-threaded coroutine task can
// do. Frames come from per-size free lists, completion sources from a free list of their own, and
// a completed source resumes its waiter inside SetResult, as the game's tasks do. No failures, no
// cancellation, no checks: a task is awaited exactly once.
#include <coroutine>
#include <cstddef>
#include <exception>
#include <new>
#include <utility>

namespace BenchSupport {

// Coroutine frames by 64-byte size class; frames past the last class go to the heap.
class MiniFrames {
public:
    static void* Allocate(std::size_t size) {
        std::size_t c = SizeClass(size);
        if (c < Classes && free_[c] != nullptr) return std::exchange(free_[c], free_[c]->next);
        return ::operator new(c * Granule);
    }
    static void Free(void* frame, std::size_t size) noexcept {
        std::size_t c = SizeClass(size);
        if (c >= Classes) return ::operator delete(frame);
        free_[c] = ::new (frame) Node{free_[c]};
    }

private:
    struct Node {
        Node* next;
    };
    static constexpr std::size_t Granule = 64;
    static constexpr std::size_t Classes = 32;
    static std::size_t SizeClass(std::size_t size) { return (size + Granule - 1) / Granule; }
    static inline Node* free_[Classes] = {};
};

// The completion source behind a task: the result, whether it is there, and the waiting routine.
template <class T>
class MiniSource {
public:
    static MiniSource* Take() { return idle_ != nullptr ? std::exchange(idle_, idle_->next_) : new MiniSource; }
    static void Give(MiniSource* s) noexcept {
        s->done_ = false;
        s->next_ = std::exchange(idle_, s);
    }

    bool Done() const noexcept { return done_; }
    void Wait(std::coroutine_handle<> waiter) noexcept { waiter_ = waiter; }
    void SetResult(T value) {
        value_ = std::move(value);
        done_ = true;
        if (waiter_) std::exchange(waiter_, {}).resume();
    }
    T TakeValue() noexcept { return std::move(value_); }

private:
    T value_{};
    bool done_ = false;
    std::coroutine_handle<> waiter_;
    MiniSource* next_ = nullptr;
    static inline MiniSource* idle_ = nullptr;
};

struct MiniPromiseBase {
    std::suspend_never initial_suspend() const noexcept { return {}; }
    std::suspend_never final_suspend() const noexcept { return {}; }
    [[noreturn]] void unhandled_exception() const noexcept { std::terminate(); }
    static void* operator new(std::size_t size) { return MiniFrames::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { MiniFrames::Free(frame, size); }
};

// A routine returning T, or a source completed from outside (Pending, then Source()->SetResult).
template <class T>
class [[nodiscard]] MiniTask {
public:
    struct promise_type : MiniPromiseBase {
        MiniSource<T>* source = MiniSource<T>::Take();
        MiniTask get_return_object() noexcept { return MiniTask(source); }
        void return_value(T value) { source->SetResult(std::move(value)); }
    };

    static MiniTask Pending() { return MiniTask(MiniSource<T>::Take()); }
    MiniTask(MiniTask&& other) noexcept : s_(std::exchange(other.s_, nullptr)) {}
    MiniTask& operator=(MiniTask&&) = delete;
    ~MiniTask() {
        if (s_ != nullptr && s_->Done()) MiniSource<T>::Give(s_);
    }
    MiniSource<T>* Source() const noexcept { return s_; }

    bool await_ready() const noexcept { return s_->Done(); }
    void await_suspend(std::coroutine_handle<> waiter) const noexcept { s_->Wait(waiter); }
    T await_resume() noexcept {
        MiniSource<T>* s = std::exchange(s_, nullptr);
        T value = s->TakeValue();
        MiniSource<T>::Give(s);
        return value;
    }

private:
    explicit MiniTask(MiniSource<T>* s) noexcept : s_(s) {}
    MiniSource<T>* s_;
};

// A fire-and-forget routine.
struct MiniVoid {
    struct promise_type : MiniPromiseBase {
        MiniVoid get_return_object() const noexcept { return {}; }
        void return_void() const noexcept {}
    };
};

} // namespace BenchSupport
