#pragma once
// The Entity class itself. Game code includes core/Entity.h, which adds the template add
// operations (they need the event system); this header is what the event system builds on.
#include "core/EntityMap.h"
#include "core/EntityMarkers.h"
#include "core/ObjectPool.h"
#include "core/Ref.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace Quarvel {

class Entity;
class EntityScene;

// Run-time description of one entity class, made once by KIV_ENTITY.
struct EntityType {
    uint32_t TypeId = 0;           // dense, handed out in order of first use
    std::string Name;              // "WorldComponent"
    std::string FullName;          // "Quarvel.WorldComponent", the name kept in the save file
    bool IsAbstract = false;
    bool HasDestroy = false;       // declares IDestroy
    bool SerializeToEntity = false; // declares ISerializeToEntity
    bool UnitCache = false;         // declares IUnitCache
    // Makes an object of the class, from the object pool or new; null for an abstract class.
    Entity* (*NewObject)(bool fromPool) = nullptr;
    // Hands a disposed pooled object to the object pool; false when the pool keeps no more.
    bool (*ReturnToPool)(Entity& entity) = nullptr;

    template <class T>
    static EntityType Make(const char* name);
    // Number of type ids handed out so far (tables indexed by TypeId size themselves by it).
    static uint32_t Count();

private:
    static uint32_t NextTypeId();
};

// Declares an entity class: its dense TypeId, its full name "Quarvel.<Class>" and its factory.
// Put it first in the class body; it leaves the access public.
//
//     class WorldComponent : public Entity, public IAwake<>, public IDestroy {
//         KIV_ENTITY(WorldComponent)
//     public:
//         int level = 0;
//     };
#define KIV_ENTITY(Class)                                                                        \
public:                                                                                          \
    static const ::Quarvel::EntityType& StaticType() {                                           \
        static const ::Quarvel::EntityType kivType = ::Quarvel::EntityType::Make<Class>(#Class); \
        return kivType;                                                                          \
    }                                                                                            \
    const ::Quarvel::EntityType& KivType() const override { return StaticType(); }              \
                                                                                                 \
private:                                                                                         \
    friend class ::Quarvel::Entity;                                                              \
    friend class ::Quarvel::ObjectPool;                                                          \
                                                                                                 \
public:

// The entity is only ever a component of Owner (checked by AddComponent in debug builds).
#define KIV_COMPONENT_OF(Owner) \
public:                         \
    using KivComponentOwner = Owner;

// The entity is only ever a child of Parent (checked by AddChild in debug builds).
#define KIV_CHILD_OF(Parent) \
public:                      \
    using KivChildOwner = Parent;

// Whether T itself declares KIV_ENTITY (a class that only inherits it would pass for its base).
template <class T>
concept DeclaresEntity = requires { &T::KivType; } &&
                         std::is_same_v<decltype(&T::KivType), const EntityType& (T::*)() const>;

enum class EntityStatus : uint8_t {
    None = 0,
    IsFromPool = 1,
    IsRegister = 2,
    IsComponent = 4,
    IsCreated = 8,
    IsNew = 16,
};
constexpr EntityStatus operator|(EntityStatus a, EntityStatus b) {
    return static_cast<EntityStatus>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}

// Disposable, and the base the save format writes entity references through.
class DisposableObject {
public:
    virtual ~DisposableObject() = default;
    virtual void Dispose() = 0;

protected:
    DisposableObject() = default;
};

// Pass as the first argument of an add operation to take the new member from the object pool:
// parent.AddChild<Item>(FromPool, configId).
struct PoolOption {
    bool fromPool = false;
};
inline constexpr PoolOption FromPool{true};

using ComponentMap = EntityMap<uint32_t>; // by the component's TypeId
using ChildMap = EntityMap<int64_t>;      // by the child's Id

// Every object of the game's model and presentation. An entity belongs to one parent, as its
// component (one per class) or as its child (keyed by Id); the scene at the top is its domain.
//
// Lifetime: Dispose (never the destructor) takes an entity out of the game: its members first,
// then its destroy systems, then it leaves its parent. The memory goes when the last Ref is gone,
// at the end of the frame (CollectGarbage), so code that disposed an entity may still read it
// until then. A pooled entity goes back to the object pool on Dispose instead.
class Entity : public DisposableObject {
public:
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    ~Entity() override;

    // The entity's class. Cached in the object when it is made, so the per-frame passes read it
    // without a virtual call.
    const EntityType& GetEntityType() const { return type_ != nullptr ? *type_ : KivType(); }
    virtual const EntityType& KivType() const = 0; // from KIV_ENTITY

    // The components saved with this entity; null until the first one. Filled by the save
    // reader for a loaded entity.
    EntitySet* componentsDB = nullptr;

private:
    ComponentMap* components = nullptr;

public:
    // The children saved with this entity; null until the first one.
    EntitySet* childrenDB = nullptr;

private:
    ChildMap* children = nullptr;
    int64_t instanceId_ = 0;

public:
    // Persistent identity, written to the save file; a component carries its parent's Id.
    int64_t Id = 0;

private:
    Entity* parent = nullptr;
    Entity* domain = nullptr;
    EntityStatus _status = EntityStatus::None;
    const EntityType* type_ = nullptr;
    bool poolHeld_ = false;      // idle in the object pool, which owns it
    bool collectQueued_ = false; // waiting in the garbage list
    uint32_t refCount_ = 0;

public:
    // Identity of the live entity in this run; 0 before attachment and after Dispose.
    int64_t InstanceId() const { return instanceId_; }
    bool IsDisposed() const { return instanceId_ == 0; }
    Entity* Parent() const { return parent; }
    Entity* Domain() const { return domain; }
    EntityStatus Status() const { return _status; }
    bool HasStatus(EntityStatus flag) const {
        return (static_cast<uint8_t>(_status) & static_cast<uint8_t>(flag)) != 0;
    }

    // `e` as a T, or null: an entity of exactly T's class needs no dynamic_cast (the frame's
    // lookups of cars, slots and parts ask for their exact class).
    template <class T>
    static T* As(Entity* e) {
        if constexpr (DeclaresEntity<T>)
            if (e != nullptr && &e->GetEntityType() == &T::StaticType()) return static_cast<T*>(e);
        return dynamic_cast<T*>(e);
    }

    // The parent when it is a T, else null.
    template <class T>
    T* GetParent() const {
        return As<T>(parent);
    }

    // The member maps, taken from the object pool when there is none yet.
    ComponentMap& Components();
    ChildMap& Children();
    const ComponentMap* ComponentsOrNull() const { return components; }
    const ChildMap* ChildrenOrNull() const { return children; }

    // Adds a new component of class TC and runs the awake systems that take exactly the argument
    // types written here (AddComponent<Item>(42) runs AwakeSystem<Item, int> only).
    template <class TC, class... A>
    TC* AddComponent(A... args);
    template <class TC, class... A>
    TC* AddComponent(PoolOption pool, A... args);
    // A component of a class given at run time; runs the awake systems without arguments.
    Entity* AddComponent(const EntityType& type, bool isFromPool = false);
    // Attaches an existing entity (one read from the save file) as component; keeps its Id and
    // runs no awake system.
    Entity* AddComponent(Entity& component);

    // Adds a new child with a fresh Id and runs its awake systems (see AddComponent).
    template <class T, class... A>
    T* AddChild(A... args);
    template <class T, class... A>
    T* AddChild(PoolOption pool, A... args);
    template <class T, class... A>
    T* AddChildWithId(int64_t id, A... args);
    template <class T, class... A>
    T* AddChildWithId(PoolOption pool, int64_t id, A... args);
    // Attaches an existing entity as child, moving it away from its previous parent.
    Entity* AddChild(Entity& entity);

    template <class K>
    K* GetComponent() const {
        static_assert(DeclaresEntity<K>, "declare KIV_ENTITY(ClassName) in every entity class");
        return components == nullptr ? nullptr : static_cast<K*>(components->Find(K::StaticType().TypeId));
    }
    Entity* GetComponent(const EntityType& type) const;
    // The child under `id` when it is a K, else null.
    template <class K>
    K* GetChild(int64_t id) const {
        return children == nullptr ? nullptr : As<K>(children->Find(id));
    }

    // Detaches and disposes the component of class K, if any.
    template <class K>
    void RemoveComponent() {
        static_assert(DeclaresEntity<K>, "declare KIV_ENTITY(ClassName) in every entity class");
        RemoveComponentOfType(K::StaticType());
    }
    // Detaches and disposes the stored component of that entity's class, only when it is that
    // very entity: a stale reference never removes a newer component of the class.
    void RemoveComponent(Entity& component);

    // Disposes the entity with its whole subtree; a second call does nothing.
    void Dispose() override;

    // Frees every entity whose last Ref went since the last call; returns how many. One let go
    // without Dispose is disposed first. Called at the end of every frame by Game::LateUpdate
    // (paused or not), by Root::Dispose and EntityEventSystem::Dispose, and by Game::Close.
    static size_t CollectGarbage();
    static size_t PendingGarbage();

    // Reference count (used by Ref).
    void KivAddRef() noexcept { ++refCount_; }
    void KivRelease() noexcept {
        if (--refCount_ == 0) OnLastRef();
    }
    uint32_t RefCount() const { return refCount_; }
    // The object pool lets go of an idle entity (at quit); false while Refs remain, which then
    // free it when the last one goes.
    bool KivLeavePool() noexcept {
        poolHeld_ = false;
        return refCount_ == 0;
    }

protected:
    Entity() = default;

    bool IsCreated() const { return HasStatus(EntityStatus::IsCreated); }
    void SetIsCreated(bool value) { SetFlag(EntityStatus::IsCreated, value); }
    bool IsNew() const { return HasStatus(EntityStatus::IsNew); }
    void SetIsNew(bool value) { SetFlag(EntityStatus::IsNew, value); }
    bool IsRegister() const { return HasStatus(EntityStatus::IsRegister); }
    // Entering the table of live entities and the per-frame queues, or leaving the table.
    void SetIsRegister(bool value);

    // For scenes, which manage their own identity, parent and domain.
    void SetInstanceIdOfScene(int64_t id) {
        type_ = &KivType();
        instanceId_ = id;
    }
    void SetSceneParentAndDomain(Entity* sceneParent, Entity* sceneDomain) {
        parent = sceneParent;
        domain = sceneDomain;
    }

private:
    friend struct EntityType;
    // Tests reach the private parent and domain setters through this; it is defined once, in
    // tests/core/EntityTreeTest.cpp.
    friend struct EntityTestAccess;

    template <class T>
    static Entity* NewObjectOf(bool fromPool) {
        static_assert(DeclaresEntity<T>, "declare KIV_ENTITY(ClassName) in every entity class");
        Entity* e = nullptr;
        if (fromPool) {
            if (ObjectPool* pool = ObjectPool::Instance()) e = pool->Fetch<T>();
        }
        if (e == nullptr) e = new T();
        e->type_ = &T::StaticType();
        return e;
    }
    template <class T>
    static Ref<T> Create(bool fromPool) {
        Entity* e = NewObjectOf<T>(fromPool);
        MarkCreated(*e, fromPool);
        return Ref<T>(static_cast<T*>(e));
    }
    static void MarkCreated(Entity& e, bool fromPool);

    template <class TC, class... A>
    TC* AddComponentImpl(bool fromPool, A&... args);
    template <class T, class... A>
    T* AddChildImpl(bool fromPool, int64_t id, A&... args);
    template <class TC>
    void CheckComponentOwner() const;
    template <class T>
    void CheckChildOwner() const;
    template <class... A>
    static void RunAwake(Entity& e, A&... args);

    void ThrowIfHasComponent(const EntityType& type) const;
    void CheckNewParent(const Entity* value) const;
    void SetParent(Entity* value);
    void SetComponentParent(Entity* value);
    void LeaveParent();
    void SetDomain(Entity* value);
    void AttachSavedMembers();
    void RemoveFromChildren(Entity& entity);
    void RemoveFromComponents(Entity& entity);
    void RemoveComponentOfType(const EntityType& type);
    void DisposeComponents();
    void DisposeChildren();

    void SetFlag(EntityStatus flag, bool value) {
        uint8_t bits = static_cast<uint8_t>(_status);
        uint8_t f = static_cast<uint8_t>(flag);
        _status = static_cast<EntityStatus>(value ? (bits | f) : (bits & ~f));
    }
    static int64_t NewId();
    static int64_t NewInstanceId();

    void OnLastRef() noexcept;
    static void DisposeDropped(Entity& e);
};

template <class T>
EntityType EntityType::Make(const char* name) {
    static_assert(std::is_base_of_v<Entity, T>, "KIV_ENTITY names an entity class");
    EntityType type;
    type.TypeId = NextTypeId();
    type.Name = name;
    type.FullName = std::string("Quarvel.") + name;
    type.IsAbstract = std::is_abstract_v<T>;
    type.HasDestroy = std::is_base_of_v<IDestroy, T>;
    type.SerializeToEntity = std::is_base_of_v<ISerializeToEntity, T>;
    type.UnitCache = std::is_base_of_v<IUnitCache, T>;
    if constexpr (!std::is_abstract_v<T>) {
        type.NewObject = &Entity::NewObjectOf<T>;
        type.ReturnToPool = [](Entity& entity) -> bool {
            ObjectPool* pool = ObjectPool::Instance();
            // Only hand over what the pool keeps: it would delete the rest outright, while the
            // entity may still be referenced until the end of the frame.
            if (pool == nullptr || !pool->Keeps<T>()) return false;
            pool->Recycle(&static_cast<T&>(entity));
            return true;
        };
    }
    return type;
}

} // namespace Quarvel
