#pragma once
// Components and behaviours: what hangs on a node.
//
// A Component is data or a control attached to one node for its whole life. A Behaviour is a
// component with an enabled flag and life-cycle callbacks, the base of the game's own engine
// behaviours (the entry object among them).
//
// Life cycle of a behaviour, as the host drives it:
//   Awake      once, when its node is first active in the hierarchy of a loaded scene (at once
//              when added to such a node; after the builder returns for a scene being loaded;
//              when an instantiated copy enters an active hierarchy);
//   OnEnable   right after Awake when enabled, and whenever it becomes enabled and active again;
//   OnDisable  when it is disabled, its node leaves the active hierarchy, or before OnDestroy;
//   FixedUpdate  every fixed step while enabled and active (Host.h: the step and its phases);
//   Update / LateUpdate  every frame while enabled and active (see Host.h for the frame order);
//   OnDestroy  once, when it or its node is destroyed, only if it was woken;
//   OnApplicationFocus / OnApplicationPause / OnApplicationQuit  the host's signals, sent to every
//              enabled and active behaviour.
// An exception thrown by a callback is logged as an error and the host goes on with the others.
#include "platform/Object.h"

#include <cstdint>
#include <string>
#include <type_traits>

namespace Platform {

class Node;
class Host;
class Component;

namespace detail {
struct Lifecycle;
}

// The handler interfaces a component may implement besides its one line of component classes;
// a component type knows how to reach each of them, so routing needs no dynamic_cast.
class PointerDownHandler;
class PointerUpHandler;
class PointerClickHandler;
class PointerEnterHandler;
class PointerExitHandler;
class InitializePotentialDragHandler;
class BeginDragHandler;
class DragHandler;
class EndDragHandler;
class DropHandler;
class RaycastFilter;

template <class... I>
struct FacetList {};
using ComponentFacets = FacetList<PointerDownHandler, PointerUpHandler, PointerClickHandler, PointerEnterHandler,
                                  PointerExitHandler, InitializePotentialDragHandler, BeginDragHandler, DragHandler,
                                  EndDragHandler, DropHandler, RaycastFilter>;

// The run-time type of a component class: a dense id and the ids of its component bases, so that
// "is this a T" is one comparison. Classes declare themselves with PLATFORM_COMPONENT; a class
// that does not gets a type of its own on first use, below its nearest declared base.
struct ComponentType {
    static constexpr int kMaxDepth = 10;
    static constexpr int kFacetCount = 11;
    using FacetCast = void* (*)(Component*);

    uint32_t id = 0;
    const ComponentType* parent = nullptr;
    int depth = 0;                // 0 for Component itself
    uint32_t chain[kMaxDepth]{};  // chain[d]: the id of this class's base at depth d
    bool declaredAt[kMaxDepth]{}; // whether that base declares itself
    bool declared = false;
    bool isFinal = false;
    const char* name = "";
    FacetCast facets[kFacetCount]{};

    bool IsA(const ComponentType& base) const { return base.depth <= depth && chain[base.depth] == base.id; }

    template <class T>
    static ComponentType Make(const ComponentType* parent, bool declared, const char* name);

    // Lookups that could not be answered from the types and fell back to dynamic_cast.
    static uint64_t SlowLookups();
    static void CountSlowLookup();

private:
    static uint32_t NextId();
    void Link(const ComponentType* parent);
};

// The slot of interface I in ComponentFacets, or -1.
template <class I, class... L>
constexpr int FacetIndexIn(FacetList<L...>) {
    int i = 0, found = -1;
    ((found = (found < 0 && std::is_same_v<I, L>) ? i : found, ++i), ...);
    return found;
}
template <class I>
inline constexpr int kFacetIndex = FacetIndexIn<I>(ComponentFacets{});

template <class I>
concept ComponentFacet = kFacetIndex<I> >= 0;

namespace detail {
template <class T, class I>
void* CastToFacet(Component* c) {
    return static_cast<I*>(static_cast<T*>(c));
}
template <class T, class I>
constexpr ComponentType::FacetCast FacetOf() {
    if constexpr (std::is_base_of_v<I, T>)
        return &CastToFacet<T, I>;
    else
        return nullptr;
}
template <class T, class... I>
void FillFacets(ComponentType::FacetCast* out, FacetList<I...>) {
    int i = 0;
    ((out[i++] = FacetOf<T, I>()), ...);
}
} // namespace detail

template <class T>
ComponentType ComponentType::Make(const ComponentType* parent, bool declared, const char* name) {
    ComponentType type;
    type.id = NextId();
    type.declared = declared;
    type.isFinal = std::is_final_v<T>;
    type.name = name;
    type.Link(parent);
    detail::FillFacets<T>(type.facets, ComponentFacets{});
    return type;
}

// Declares a component class and its direct component base. Put it first in the class body; it
// leaves the access public.
#define PLATFORM_COMPONENT(Class, Base)                                                                   \
public:                                                                                                  \
    using PlatformComponentSelf = Class;                                                                 \
    static const ::Platform::ComponentType& StaticComponentType() {                                      \
        static_assert(std::is_base_of_v<Base, Class>, "PLATFORM_COMPONENT names the direct base");       \
        static const ::Platform::ComponentType type =                                                    \
            ::Platform::ComponentType::Make<Class>(&::Platform::ComponentTypeOf<Base>(), true, #Class); \
        return type;                                                                                     \
    }

template <class T>
const ComponentType& ComponentTypeOf();

class Component : public Object {
public:
    using PlatformComponentSelf = Component;
    static const ComponentType& StaticComponentType();

    ~Component() override;

    // The class it was made as; Component until it joins a node.
    const ComponentType& Type() const { return *type_; }

    Node& GetNode() const { return *node_; }
    Node* NodePtr() const { return node_; }

    // The engine's name of the class, for logs ("Button"); registered classes give their
    // registered name, others their mangled type name.
    std::string ClassName() const;

    // Called once right after the component joins its node, before any life-cycle callback.
    virtual void OnAttached() {}

    template <class T>
    T* GetComponent() const; // defined in Node.h

protected:
    Component() = default;

private:
    friend class Node;
    friend struct detail::Lifecycle;
    friend class ComponentRegistry;
    Node* node_ = nullptr;
    const ComponentType* type_ = &StaticComponentType();
};

// The type of class T: its declared one, or one made on first use for a class that only inherits
// a declaration.
template <class T>
const ComponentType& ComponentTypeOf() {
    static_assert(std::is_base_of_v<Component, T>);
    if constexpr (std::is_same_v<typename T::PlatformComponentSelf, T>) {
        return T::StaticComponentType();
    } else {
        static const ComponentType type = ComponentType::Make<T>(&T::StaticComponentType(), false, "");
        return type;
    }
}

namespace detail {
template <class T>
T* SlowComponentCast(Component* c) {
    ComponentType::CountSlowLookup();
    return dynamic_cast<T*>(c);
}
} // namespace detail

// What dynamic_cast<T*>(c) answers, from the component's type. T is a component class or one of
// the handler interfaces above.
template <class T>
T* ComponentCast(Component* c) {
    if (c == nullptr) return nullptr;
    using Plain = std::remove_const_t<T>;
    const ComponentType& type = c->Type();
    if constexpr (ComponentFacet<Plain>) {
        auto cast = type.facets[kFacetIndex<Plain>];
        return cast ? static_cast<Plain*>(cast(c)) : nullptr;
    } else if constexpr (std::is_base_of_v<Component, Plain>) {
        const ComponentType& wanted = ComponentTypeOf<Plain>();
        if (type.IsA(wanted)) return static_cast<Plain*>(c);
        // An undeclared class may have undeclared subclasses, which its type cannot see: they sit
        // where it would, as another undeclared type below the same declared base.
        if (wanted.declared || wanted.isFinal || !type.IsA(*wanted.parent) || type.depth < wanted.depth ||
            type.declaredAt[wanted.depth])
            return nullptr;
        return detail::SlowComponentCast<Plain>(c);
    } else {
        return detail::SlowComponentCast<Plain>(c);
    }
}
template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<T>(const_cast<Component*>(c));
}

class Behaviour : public Component {
    PLATFORM_COMPONENT(Behaviour, Component)
public:
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, woken, and its node active in the hierarchy.
    bool IsActiveAndEnabled() const { return enableNotified_; }
    bool IsAwake() const { return awoken_; }

    // Behaviours update in ascending order of this value (read when the behaviour wakes, so set
    // it in the constructor), then in the order they woke. The
    // game's entry object uses kGameExecutionOrder so that its update follows all others.
    int executionOrder = 0;
    static constexpr int kGameExecutionOrder = 1000;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend struct detail::Lifecycle;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableNotified_ = false;
    bool destroyNotified_ = false;
};

} // namespace Platform
