#pragma once
#include "core/TypeName.h"

#include <stdexcept>
#include <string>

namespace Quarvel {

class ISingleton {
public:
    virtual ~ISingleton() = default;
    virtual void Register() = 0;
    virtual void Destroy() = 0;
    virtual bool IsDisposed() = 0;
    virtual void Dispose() {}
};

class ISingletonAwake {
public:
    virtual ~ISingletonAwake() = default;
    virtual void Awake() = 0;
};

class ISingletonUpdate {
public:
    virtual ~ISingletonUpdate() = default;
    virtual void Update() = 0;
};

class ISingletonLateUpdate {
public:
    virtual ~ISingletonLateUpdate() = default;
    virtual void LateUpdate() = 0;
};

// Base of the process-wide singletons: one registered instance per class.
template <class T>
class Singleton : public ISingleton {
public:
    static T* Instance() { return _instance; }
    // The registered instance, for callers that cannot go on without it.
    static T& Require() {
        if (_instance == nullptr) throw std::logic_error("no " + SimpleTypeName<T>() + " registered");
        return *_instance;
    }

    void Register() override {
        if (_instance != nullptr) throw std::runtime_error("singleton register twice! " + SimpleTypeName<T>());
        _instance = static_cast<T*>(this);
        _registered = this;
    }

    void Destroy() override {
        if (_isDisposed) return;
        _isDisposed = true;
        if (_instance != nullptr) {
            T* instance = _instance;
            instance->Dispose();
            // Dispose may already have cleared it; only clear our own registration.
            if (_instance == instance) {
                _instance = nullptr;
                _registered = nullptr;
            }
        }
    }

    bool IsDisposed() override { return _isDisposed; }

protected:
    Singleton() = default;
    ~Singleton() override {
        // Compare base addresses: the derived part is already gone here.
        if (_registered == this) {
            _instance = nullptr;
            _registered = nullptr;
        }
    }

private:
    inline static T* _instance = nullptr;
    inline static Singleton* _registered = nullptr;
    bool _isDisposed = false;
};

} // namespace Quarvel
