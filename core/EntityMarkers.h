#pragma once

namespace Quarvel {

// Markers: empty bases an entity class derives from to declare what it has. Only IDestroy and
// ISerializeToEntity change what happens at run time; registering a system checks at compile time
// that its entity class declares the matching marker.
//
//     class Item : public Entity, public IAwake<int>, public IDestroy, public ISerializeToEntity
//
// IAwake<> is the awake marker without arguments, IAwake<int> the one taking an int.
template <class... A>
struct IAwake {
    static_assert(sizeof...(A) <= 4, "awake takes at most four arguments");
};
struct IUpdate {};
struct ILateUpdate {};
// Dispose runs destroy systems only for classes that declare this.
struct IDestroy {};
struct IDeserialize {};
// Load systems are never dispatched.
struct ILoad {};
// Reserved for get-component systems; no operation dispatches them.
struct IGetComponent {};
// Saved with its parent: while attached it is also in the parent's componentsDB or childrenDB.
struct ISerializeToEntity {};
// A component the unit cache keeps and restores together with its unit.
struct IUnitCache {};

// Design rules of the code base, not checked at run time unless noted:
// - ComponentOf(owner): the entity is only added as a component of that class. Declare it with
//   KIV_COMPONENT_OF(Owner) in the class body; AddComponent on another owner fails in debug builds.
// - ChildOf(parent): the entity is only added as a child of that class. KIV_CHILD_OF(Parent)
//   declares it; AddChild on another parent fails in debug builds.
// - FriendOf(entity class): a system class that may read and write that entity's fields.
// - EnableMethod: an entity class that may declare methods of its own; other entity classes
//   hold fields only and their behaviour lives in static system classes.
// - EnableClass: exempts a non-entity framework class from these rules.
// - StaticField, UniqueId, EnableAccessEntiyChild: conventions without a check.

} // namespace Quarvel
