#pragma once
// A field the layout reads: assigning a different value marks its node's layout for a rebuild,
// so that the frame's layout pass visits only what changed. Reads convert to the value; members
// are read through Get() ("rect->sizeDelta.Get().x"), and a whole new value is assigned.
#include "platform/Component.h"
#include "platform/Object.h"

#include <cstddef>
#include <utility>

namespace Platform {

// What a change touches: the node's size and content (and so its layout and its parent's), or
// only where the parent's layout group places it.
enum class LayoutChange { Size, Place };

namespace detail {
void LayoutValueChanged(Component* owner, LayoutChange change);
}

template <class T, LayoutChange Change = LayoutChange::Size>
class LayoutValue {
public:
    LayoutValue(Component* owner, T value) : owner_(owner), value_(value) {}
    // A copy would tell the wrong component; components copy values, not fields.
    LayoutValue(const LayoutValue&) = delete;
    LayoutValue& operator=(const LayoutValue& other) { return *this = other.value_; }
    LayoutValue& operator=(const T& value) {
        if (!(value == value_)) {
            value_ = value;
            detail::LayoutValueChanged(owner_, Change);
        }
        return *this;
    }
    LayoutValue& operator+=(const T& delta) { return *this = value_ + delta; }
    LayoutValue& operator-=(const T& delta) { return *this = value_ - delta; }

    operator const T&() const { return value_; } // NOLINT: reads like the plain value
    const T& Get() const { return value_; }

    friend T operator+(const LayoutValue& a, const T& b) { return a.value_ + b; }
    friend T operator-(const LayoutValue& a, const T& b) { return a.value_ - b; }
    template <class U>
    friend bool operator==(const LayoutValue& a, const U& b) {
        return a.value_ == b;
    }

private:
    Component* owner_;
    T value_;
};

// A handle the layout reads (an image's sprite): pointing it at another object marks the layout.
// It reads like the handle ("image->sprite->size", "image->sprite.Get()").
template <class T, LayoutChange Change = LayoutChange::Size>
class LayoutHandle {
public:
    explicit LayoutHandle(Component* owner) : owner_(owner) {}
    LayoutHandle(const LayoutHandle&) = delete;
    LayoutHandle& operator=(const LayoutHandle& other) { return *this = other.handle_; }
    LayoutHandle& operator=(Handle<T> handle) {
        bool changed = handle.Get() != handle_.Get();
        handle_ = std::move(handle);
        if (changed) detail::LayoutValueChanged(owner_, Change);
        return *this;
    }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    T* Get() const { return handle_.Get(); }
    T* operator->() const { return handle_.operator->(); }
    T& operator*() const { return *handle_; }
    const Handle<T>& AsHandle() const { return handle_; }

    friend bool operator==(const LayoutHandle& a, std::nullptr_t) { return !a; }
    friend bool operator==(const LayoutHandle& a, const T* b) { return a.Get() == b; }

private:
    Component* owner_;
    Handle<T> handle_;
};

} // namespace Platform
