#pragma once
// Life-cycle systems: the kinds (IAwakeSystem<...>, IUpdateSystem, ...) and the bases the game
// derives its systems from. One object per system class serves every entity of its class.
//
//     class ItemAwakeSystem final : public AwakeSystem<Item, int> {
//     protected:
//         void Awake(Item& self, int configId) override { self.configId = configId; }
//     };
//
// A system class is registered with TypeRegistry::System<ItemAwakeSystem>() and applies to its
// exact entity class only (not to classes derived from it).
#include "core/EntityCore.h"
#include "core/LogPrinter.h"

#include <cstdint>
#include <exception>
#include <string>
#include <typeinfo>

namespace Quarvel {

// Root of the classes the type registry makes instances of (systems, and later the handlers).
class Object {
public:
    virtual ~Object() = default;
};

// Runs one call of a system or handler; an exception is written to the error log and goes no
// further, so the other systems, handlers and entities still run.
template <class F>
void CatchAndLog(F&& call) noexcept {
    try {
        call();
    } catch (const std::exception& e) {
        LogPrinter::Error(e);
    } catch (...) {
        LogPrinter::Error(std::current_exception());
    }
}

enum class InstanceQueueIndex : int { None = -1, Update = 0, LateUpdate = 1, Load = 2, Max = 3 };

// Identity of a system kind (one per kind interface, awake kinds by their argument types).
struct SystemKind {
    uint32_t Id = 0;
    std::string Name;  // "IAwakeSystem<int>"
    bool IsAwake = false;

    static uint32_t NextId();
};

template <class K>
const SystemKind& KindOf();

class ISystemType : public Object {
public:
    virtual const EntityType& Type() const = 0;        // the entity class served
    virtual const SystemKind& SystemType() const = 0;  // the kind
    virtual InstanceQueueIndex GetInstanceQueueIndex() const = 0;
};

template <class... A>
class IAwakeSystem : public ISystemType {
public:
    virtual void Run(Entity& entity, const A&... args) = 0;
};
class IUpdateSystem : public ISystemType {
public:
    virtual void Run(Entity& entity) = 0;
};
class ILateUpdateSystem : public ISystemType {
public:
    virtual void Run(Entity& entity) = 0;
};
class ILoadSystem : public ISystemType {
public:
    virtual void Run(Entity& entity) = 0;
};
class IDestroySystem : public ISystemType {
public:
    virtual void Run(Entity& entity) = 0;
};
class IDeserializeSystem : public ISystemType {
public:
    virtual void Run(Entity& entity) = 0;
};
class IGetComponentSystem : public ISystemType {
public:
    virtual void Run(Entity& entity, Entity& component) = 0;
};

namespace Detail {
template <class T>
struct IsAwakeKind : std::false_type {};
template <class... A>
struct IsAwakeKind<IAwakeSystem<A...>> : std::true_type {};

std::string KindName(const std::type_info& kind);
[[noreturn]] void ThrowInvalidCast(const Entity& entity, const EntityType& wanted);

// The entity as the system's class; an entity of another class is an invalid-cast error.
template <class T>
T& CastEntity(Entity& entity, const EntityType& served) {
    if (&entity.GetEntityType() != &served) ThrowInvalidCast(entity, served);
    return static_cast<T&>(entity);
}
} // namespace Detail

template <class K>
const SystemKind& KindOf() {
    static const SystemKind kind = [] {
        SystemKind k;
        k.Id = SystemKind::NextId();
        k.Name = Detail::KindName(typeid(K));
        k.IsAwake = Detail::IsAwakeKind<K>::value;
        return k;
    }();
    return kind;
}

// The common part of every base: the entity class, the kind and the queue.
template <class T, class Kind, class MarkerT, InstanceQueueIndex Queue>
class SystemOf : public Kind {
    static_assert(DeclaresEntity<T>, "declare KIV_ENTITY(ClassName) in every entity class");

public:
    using EntityClass = T;
    using KindInterface = Kind;
    using Marker = MarkerT;

    const EntityType& Type() const final { return served_; }
    const SystemKind& SystemType() const final { return KindOf<Kind>(); }
    InstanceQueueIndex GetInstanceQueueIndex() const final { return Queue; }

protected:
    T& Cast(Entity& entity) const { return Detail::CastEntity<T>(entity, served_); }

private:
    const EntityType& served_ = T::StaticType();
};

template <class T, class... A>
class AwakeSystem : public SystemOf<T, IAwakeSystem<A...>, IAwake<A...>, InstanceQueueIndex::None> {
    static_assert(sizeof...(A) <= 4, "awake takes at most four arguments");

public:
    void Run(Entity& entity, const A&... args) final { Awake(this->Cast(entity), args...); }

protected:
    virtual void Awake(T& self, A... args) = 0;
};

template <class T>
class UpdateSystem : public SystemOf<T, IUpdateSystem, IUpdate, InstanceQueueIndex::Update> {
public:
    void Run(Entity& entity) final { Update(this->Cast(entity)); }

protected:
    virtual void Update(T& self) = 0;
};

template <class T>
class LateUpdateSystem : public SystemOf<T, ILateUpdateSystem, ILateUpdate, InstanceQueueIndex::LateUpdate> {
public:
    void Run(Entity& entity) final { LateUpdate(this->Cast(entity)); }

protected:
    virtual void LateUpdate(T& self) = 0;
};

template <class T>
class LoadSystem : public SystemOf<T, ILoadSystem, ILoad, InstanceQueueIndex::Load> {
public:
    void Run(Entity& entity) final { Load(this->Cast(entity)); }

protected:
    virtual void Load(T& self) = 0;
};

// Clears what the awake system set. A component that names itself its class's `Instance` (set
// in its awake or deserialize system) clears it here, and only here, when it is still itself:
//     if (TimeScaleComponent::Instance == &self) TimeScaleComponent::Instance = nullptr;
// never in a destructor, which a Ref kept elsewhere may delay past the component's disposal.
template <class T>
class DestroySystem : public SystemOf<T, IDestroySystem, IDestroy, InstanceQueueIndex::None> {
public:
    void Run(Entity& entity) final { Destroy(this->Cast(entity)); }

protected:
    virtual void Destroy(T& self) = 0;
};

template <class T>
class DeserializeSystem : public SystemOf<T, IDeserializeSystem, IDeserialize, InstanceQueueIndex::None> {
public:
    void Run(Entity& entity) final { Deserialize(this->Cast(entity)); }

protected:
    virtual void Deserialize(T& self) = 0;
};

template <class T>
class GetComponentSystem : public SystemOf<T, IGetComponentSystem, IGetComponent, InstanceQueueIndex::None> {
public:
    void Run(Entity& entity, Entity& component) final { GetComponent(this->Cast(entity), component); }

protected:
    virtual void GetComponent(T& self, Entity& component) = 0;
};

} // namespace Quarvel
