#pragma once
#include "core/Ref.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace Quarvel {

// Remembers an entity without owning its life in the game: it reads null once that entity is
// disposed, or once its object has come back from the object pool as another entity (a new
// InstanceId). It keeps the object's memory, not the entity, so reading it is always safe.
//
// Hold one wherever an entity is remembered beyond one call by code that does not own it (timer
// arguments, walks over copied subscribers, view callbacks); hold a Ref where the holder owns it.
template <class T>
class WeakRef {
public:
    WeakRef() noexcept = default;
    WeakRef(std::nullptr_t) noexcept {}
    WeakRef(T* p) noexcept : ref_(p), instanceId_(p != nullptr ? p->InstanceId() : 0) {}
    WeakRef(T& r) noexcept : WeakRef(&r) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    WeakRef(const Ref<U>& r) noexcept : WeakRef(static_cast<T*>(r.get())) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    WeakRef(const WeakRef<U>& other) noexcept : ref_(other.ref_), instanceId_(other.instanceId_) {}

    // The entity it was made for while that one is still live; null otherwise (also when it was
    // made from an entity not attached to a tree).
    T* Get() const noexcept {
        T* p = ref_.get();
        return p != nullptr && instanceId_ != 0 && p->InstanceId() == instanceId_ ? p : nullptr;
    }
    explicit operator bool() const noexcept { return Get() != nullptr; }
    // The instance id it was made for (0 for none).
    int64_t InstanceId() const noexcept { return instanceId_; }

    void Reset() noexcept {
        ref_.Reset();
        instanceId_ = 0;
    }

private:
    template <class U>
    friend class WeakRef;

    Ref<T> ref_;
    int64_t instanceId_ = 0;
};

} // namespace Quarvel
