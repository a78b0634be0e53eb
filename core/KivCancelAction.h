/*
 * Hides a callable behind a table of three functions chosen by its type at construction: ops_
 * tells how to run, move and destroy what buffer_ holds, either the callable itself or a pointer
 * to it. A null ops_ means empty. Moving empties the source, so one object at a time owns the
 * callable.
 */
#pragma once
// The action a cancellation token runs: a move-only callable that holds small callables (a
// wait's clock, timer id and completer) in place, so filing a cancel hook allocates nothing.
// Larger callables, or ones that may throw when moved, go to the heap.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace Quarvel {

class KivCancelAction {
public:
    static constexpr std::size_t InlineSize = 48;

    KivCancelAction() noexcept = default;
    KivCancelAction(std::nullptr_t) noexcept {}
    // The type test keeps this template from taking over moves of KivCancelAction itself.
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, KivCancelAction> && std::is_invocable_v<D&>>>
    KivCancelAction(F&& f) {
        if constexpr (Fits<D>) {
            ::new (static_cast<void*>(buffer_)) D(std::forward<F>(f));
            ops_ = &InlineOps<D>;
        } else {
            ::new (static_cast<void*>(buffer_)) D*(new D(std::forward<F>(f)));
            ops_ = &HeapOps<D>;
        }
    }
    KivCancelAction(KivCancelAction&& other) noexcept { Take(other); }
    KivCancelAction& operator=(KivCancelAction&& other) noexcept {
        // On a self-move, Reset would destroy the callable before Take could move it.
        if (this != &other) {
            Reset();
            Take(other);
        }
        return *this;
    }
    KivCancelAction(const KivCancelAction&) = delete;
    KivCancelAction& operator=(const KivCancelAction&) = delete;
    ~KivCancelAction() { Reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }
    // Needs a non-empty action; the callable stays held afterwards.
    void operator()() { ops_->invoke(buffer_); }

private:
    struct Ops {
        void (*invoke)(void*);
        void (*move)(void* from, void* to) noexcept; // constructs at `to`, destroys at `from`
        void (*destroy)(void*) noexcept;
    };

    // Take is noexcept, so a move that may throw rules out the buffer; so does a size of 56
    // against the 48.
    template <class D>
    static constexpr bool Fits = sizeof(D) <= InlineSize && alignof(D) <= alignof(std::max_align_t) &&
                                 std::is_nothrow_move_constructible_v<D>;

    template <class D>
    static constexpr Ops InlineOps{
        [](void* p) { (*static_cast<D*>(p))(); },
        [](void* from, void* to) noexcept {
            ::new (to) D(std::move(*static_cast<D*>(from)));
            static_cast<D*>(from)->~D();
        },
        [](void* p) noexcept { static_cast<D*>(p)->~D(); },
    };
    // Only the pointer moves, so a heap callable keeps its address and nothing is destroyed at the
    // source.
    template <class D>
    static constexpr Ops HeapOps{
        [](void* p) { (**static_cast<D**>(p))(); },
        [](void* from, void* to) noexcept { ::new (to) D*(*static_cast<D**>(from)); },
        [](void* p) noexcept { delete *static_cast<D**>(p); },
    };

    // This action must be empty: Take overwrites buffer_ without destroying anything.
    void Take(KivCancelAction& other) noexcept {
        if (other.ops_ == nullptr) return;
        other.ops_->move(other.buffer_, buffer_);
        ops_ = std::exchange(other.ops_, nullptr);
    }
    void Reset() noexcept {
        // ops_ is cleared first, so a destructor that reaches this action again finds it empty.
        if (ops_ != nullptr) std::exchange(ops_, nullptr)->destroy(buffer_);
    }

    alignas(std::max_align_t) unsigned char buffer_[InlineSize];
    const Ops* ops_ = nullptr;
};

} // namespace Quarvel
