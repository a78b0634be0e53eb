/*
 * Creates new components and children and attaches them to this entity. The public overloads only
 * settle pool use and Id, then pass their by-value arguments as lvalues to one Impl function for
 * components or one for children. Both create, set the Id, attach and then awake, so an awake
 * system already sees the parent, domain and a nonzero InstanceId.
 */
#pragma once
// What game code includes for entities: the Entity class with its add operations.
#include "core/EntityCore.h"
#include "core/EntityEventSystem.h"

#include <stdexcept>
#include <type_traits>

namespace Quarvel {

template <class... A>
void Entity::RunAwake(Entity& e, A&... args) {
    // Without an event system the entity is still added, just not awoken.
    if (EntityEventSystem* events = EntityEventSystem::Instance()) events->Awake(e, static_cast<const A&>(args)...);
}

template <class TC>
void Entity::CheckComponentOwner() const {
#ifndef NDEBUG
    // Classes without KIV_COMPONENT_OF skip the check; the dynamic_cast also accepts subclasses of
    // Owner.
    if constexpr (requires { typename TC::KivComponentOwner; }) {
        using Owner = typename TC::KivComponentOwner;
        if (dynamic_cast<const Owner*>(this) == nullptr)
            throw std::logic_error(TC::StaticType().FullName + " is a component of " + Owner::StaticType().FullName +
                                   ", not of " + GetEntityType().FullName);
    }
#endif
}

template <class T>
void Entity::CheckChildOwner() const {
#ifndef NDEBUG
    if constexpr (requires { typename T::KivChildOwner; }) {
        using Owner = typename T::KivChildOwner;
        if (dynamic_cast<const Owner*>(this) == nullptr)
            throw std::logic_error(T::StaticType().FullName + " is a child of " + Owner::StaticType().FullName +
                                   ", not of " + GetEntityType().FullName);
    }
#endif
}

template <class TC, class... A>
TC* Entity::AddComponentImpl(bool fromPool, A&... args) {
    static_assert(std::is_base_of_v<Entity, TC>, "components are entities");
    // Checked before Create, so a duplicate is refused without taking an object from the pool.
    ThrowIfHasComponent(TC::StaticType());
    CheckComponentOwner<TC>();
    Ref<TC> component = Create<TC>(fromPool);
    component->Id = Id;
    component->SetComponentParent(this);
    RunAwake(*component, args...);
    return component.get();
}

template <class T, class... A>
T* Entity::AddChildImpl(bool fromPool, int64_t id, A&... args) {
    static_assert(std::is_base_of_v<Entity, T>, "children are entities");
    CheckChildOwner<T>();
    Ref<T> child = Create<T>(fromPool);
    // Before attaching: the children are keyed by Id.
    child->Id = id;
    // Throws if the id is taken or this entity has no domain, so no awake system runs for a
    // refused child.
    child->SetParent(this);
    RunAwake(*child, args...);
    // An awake system may have disposed the child already, so the result can be a disposed entity.
    return child.get();
}

template <class TC, class... A>
TC* Entity::AddComponent(A... args) {
    return AddComponentImpl<TC>(false, args...);
}

template <class TC, class... A>
TC* Entity::AddComponent(PoolOption pool, A... args) {
    // The option is not an awake argument: AddComponent<Item>(FromPool, 42) awakes with the int
    // alone.
    return AddComponentImpl<TC>(pool.fromPool, args...);
}

template <class T, class... A>
T* Entity::AddChild(A... args) {
    return AddChildImpl<T>(false, NewId(), args...);
}

template <class T, class... A>
T* Entity::AddChild(PoolOption pool, A... args) {
    return AddChildImpl<T>(pool.fromPool, NewId(), args...);
}

template <class T, class... A>
T* Entity::AddChildWithId(int64_t id, A... args) {
    // With (7, 3), 7 becomes the child's key and only 3 reaches the awake systems.
    return AddChildImpl<T>(false, id, args...);
}

template <class T, class... A>
T* Entity::AddChildWithId(PoolOption pool, int64_t id, A... args) {
    return AddChildImpl<T>(pool.fromPool, id, args...);
}

} // namespace Quarvel
