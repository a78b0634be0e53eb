#pragma once
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

namespace Quarvel {

// Strong reference to an intrusively counted object (every Entity). The count lives in the
// object, so a Ref can be made from any T& or T*. Not atomic: the game runs on one thread.
//
// Fields, timers, subscriber sets and coroutine frames that keep an entity beyond one synchronous
// call hold a Ref; plain T& and T* are for use within one call. When the last Ref goes, the
// object is not freed at once but at the end of the frame (Entity::CollectGarbage).
template <class T>
class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    Ref(T* p) noexcept : p_(p) { Acquire(); }
    Ref(T& r) noexcept : p_(&r) { Acquire(); }
    Ref(const Ref& other) noexcept : p_(other.p_) { Acquire(); }
    Ref(Ref&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}

    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) noexcept : p_(other.get()) {
        Acquire();
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(Ref<U>&& other) noexcept : p_(other.Detach()) {}

    ~Ref() { Drop(); }

    Ref& operator=(const Ref& other) noexcept {
        Ref(other).Swap(*this);
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        Ref(std::move(other)).Swap(*this);
        return *this;
    }
    Ref& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }

    void Reset() noexcept {
        T* old = std::exchange(p_, nullptr);
        if (old != nullptr) old->KivRelease();
    }
    void Swap(Ref& other) noexcept { std::swap(p_, other.p_); }

    T* get() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    T* operator->() const noexcept { return p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }

    // Gives up ownership without releasing: for moves between Ref types.
    T* Detach() noexcept { return std::exchange(p_, nullptr); }

    friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.p_ == b.p_; }
    friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return a.p_ == nullptr; }
    friend bool operator==(const Ref& a, const T* b) noexcept { return a.p_ == b; }

private:
    void Acquire() noexcept {
        if (p_ != nullptr) p_->KivAddRef();
    }
    void Drop() noexcept {
        if (p_ != nullptr) p_->KivRelease();
    }

    T* p_ = nullptr;
};

// A Ref of a more derived class, for an object known to be one (no check).
template <class U, class T>
Ref<U> StaticRefCast(const Ref<T>& r) noexcept {
    return Ref<U>(static_cast<U*>(r.get()));
}

} // namespace Quarvel

template <class T>
struct std::hash<Quarvel::Ref<T>> {
    size_t operator()(const Quarvel::Ref<T>& r) const noexcept { return std::hash<T*>()(r.get()); }
};
