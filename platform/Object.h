#pragma once
// Engine objects and the handles that watch them.
//
// Every node, component and asset is an Object with a stable, process-unique instance id. An
// object dies when it is destroyed (or its asset unloaded); its memory may live on until the end
// of the frame, but every Handle to it tests dead at once and yields nullptr. Keep a Handle in
// any field that outlives the current call; plain pointers are for use within one call.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace Platform {

namespace detail {
struct Life {
    bool alive = true;
};
struct Lifecycle;
} // namespace detail

class AssetStore;

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique in the process and never reused; it does not change while the object lives.
    int64_t GetInstanceID() const { return instanceId_; }
    bool IsAlive() const { return life_->alive; }
    bool IsDestroyed() const { return !life_->alive; }
    const std::shared_ptr<detail::Life>& LifeToken() const { return life_; }
    // The live object with this instance id, or nullptr (never made, destroyed, or unloaded).
    static Object* FindInstance(int64_t instanceId);

protected:
    void MarkDead() { life_->alive = false; }
    friend struct detail::Lifecycle;
    friend class AssetStore;

private:
    int64_t instanceId_;
    std::shared_ptr<detail::Life> life_;
};

// Raised when a dead handle is dereferenced.
class MissingObjectError : public std::logic_error {
public:
    MissingObjectError() : std::logic_error("The object has been destroyed but it is still being accessed.") {}
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {} // NOLINT
    Handle(T* object) : ptr_(object), life_(object ? object->LifeToken() : nullptr) {} // NOLINT
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.Get())) {} // NOLINT

    // False for an empty handle and for a handle whose object was destroyed.
    explicit operator bool() const { return ptr_ != nullptr && life_->alive; }
    T* Get() const { return *this ? ptr_ : nullptr; }
    T* operator->() const {
        if (!*this) throw MissingObjectError();
        return ptr_;
    }
    T& operator*() const { return *operator->(); }
    void Reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, std::nullptr_t) { return !a; }
    friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<detail::Life> life_;
};

} // namespace Platform
