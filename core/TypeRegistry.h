#pragma once
// Registration instead of reflection. Each folder has one Register<Folder>(TypeRegistry&) that
// lists its classes, one line each, in the order of the classes in the game's code:
//
//     void RegisterWorld(TypeRegistry& r) {
//         r.Entity<WorldComponent>();
//         r.System<WorldComponentSystem::WorldComponentAwakeSystem>();
//     }
//
// The code loader calls them in subsystem order and hands the registry to
// EntityEventSystem::AddTypes. Other kinds of registration (event handlers, invoke handlers,
// handlers with attribute arguments) record their attribute through Attribute<A, C>(args...).
#include "core/EntityCore.h"
#include "core/SceneType.h"
#include "core/Systems.h"
#include "core/TypeName.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quarvel {

// Base of the registration attributes: what a class is registered as, with its arguments.
class BaseAttribute {
public:
    virtual ~BaseAttribute() = default;
};

// Carried by every life-cycle system class.
class ObjectSystemAttribute : public BaseAttribute {};

// Exempts a non-entity framework class from the entity rules; recorded like the others.
class EnableClassAttribute : public BaseAttribute {};

// Registration attributes of the event bus (core/AEvent.h, core/InvokeHandler.h,
// core/DynamicEvent.h) and the handler interfaces they require.
class EventAttribute;
class InvokeAttribute;
class DynamicEventAttribute;
class IEvent;
class IInvoke;
template <class T>
class IDynamicEvent;

// What the registry knows of one class: its full name, whether it is abstract, its registration
// attributes (with their arguments) and a way to make an instance.
class ClassInfo {
public:
    ClassInfo(std::type_index cls, std::string fullName) : Class(cls), FullName(std::move(fullName)) {}

    std::type_index Class;
    std::string FullName;
    bool IsAbstract = false;
    const EntityType* EntityClass = nullptr; // set for entity classes
    std::vector<std::pair<std::type_index, std::shared_ptr<const BaseAttribute>>> Attributes;
    // Makes one object with the default constructor; empty when the class is not an Object.
    std::unique_ptr<Object> (*Factory)() = nullptr;
    // The same for a life-cycle system class, typed as one; null for every other class.
    std::unique_ptr<ISystemType> (*SystemFactory)() = nullptr;
    // The same for event and invoke handler classes registered as such; null otherwise.
    std::unique_ptr<IEvent> (*EventFactory)() = nullptr;
    std::unique_ptr<IInvoke> (*InvokeFactory)() = nullptr;

    bool HasAttribute(std::type_index attribute) const;
    // The first attribute of class A, or null.
    template <class A>
    const A* GetAttribute() const {
        for (const auto& [type, attribute] : Attributes)
            if (type == std::type_index(typeid(A))) return static_cast<const A*>(attribute.get());
        return nullptr;
    }
    // Calls f(const A&) for each attribute of class A, in the order they were recorded.
    template <class A, class F>
    void ForEachAttribute(F&& f) const {
        for (const auto& [type, attribute] : Attributes)
            if (type == std::type_index(typeid(A))) f(static_cast<const A&>(*attribute));
    }
    std::unique_ptr<Object> CreateInstance() const { return Factory ? Factory() : nullptr; }
    // A new instance as interface I; null when the class has no factory or is not an I (the
    // instance made is then freed at once).
    template <class I>
    std::unique_ptr<I> CreateAs() const {
        static_assert(std::is_base_of_v<Object, I>, "CreateAs<I> takes an interface derived from Object");
        std::unique_ptr<Object> object = CreateInstance();
        I* typed = dynamic_cast<I*>(object.get());
        if (typed == nullptr) return nullptr;
        object.release();
        return std::unique_ptr<I>(typed);
    }
};

// "Quarvel::WorldComponentSystem::AwakeSystem" -> "Quarvel.WorldComponentSystem.AwakeSystem".
std::string FullClassName(const std::type_info& type);

namespace Detail {
// Where the registry that listed class C last keeps C's record, tagged with that registry's
// serial, so the newest registry finds its own record of a class without hashing the class.
struct ClassSlot {
    uint64_t registry = 0;
    ClassInfo* info = nullptr;
};
template <class C>
inline ClassSlot classSlotOf;
} // namespace Detail

// The ordered list of the game's classes handed to the event system.
class TypeRegistry {
public:
    // Every class by full name; the keys view the records' own names.
    using NameIndex = std::unordered_map<std::string_view, ClassInfo*>;

    TypeRegistry();
    // Moving keeps the records where they are, so the name index stays valid. Both sides stop
    // trusting the per-class slots: the moved-to registry finds its classes through an index of
    // its own list from then on.
    TypeRegistry(TypeRegistry&& other) noexcept;
    TypeRegistry& operator=(TypeRegistry&& other) noexcept;

    // An entity class (declared with KIV_ENTITY).
    template <class T>
    ClassInfo& Entity() {
        static_assert(std::is_base_of_v<Quarvel::Entity, T>, "Entity<T> registers entity classes");
        static_assert(DeclaresEntity<T>, "declare KIV_ENTITY(ClassName) in every entity class");
        if (ClassInfo* known = Known<T>()) return Twice(*known, T::StaticType().FullName);
        auto [info, made] = Make(typeid(T), T::StaticType().FullName);
        if (made) {
            Remember<T>(info);
            info.IsAbstract = std::is_abstract_v<T>;
            info.EntityClass = &T::StaticType();
        }
        return info;
    }

    // A life-cycle system class; its entity class must declare the system's marker.
    template <class S>
    ClassInfo& System() {
        static_assert(std::is_base_of_v<ISystemType, S>, "System<S> registers life-cycle systems");
        using T = typename S::EntityClass;
        static_assert(std::is_base_of_v<typename S::Marker, T>,
                      "the entity class lacks the marker of this system (IAwake<...>, IUpdate, IDestroy, ...)");
        ClassInfo* known = Known<S>();
        ClassInfo& info = known != nullptr ? Twice(*known, ClassName<S>()) : MakeClass<S>();
        info.Attributes.emplace_back(typeid(ObjectSystemAttribute), MakeAttribute<ObjectSystemAttribute>());
        return info;
    }

    // An event handler class (an AEvent<E>).
    template <class H>
    ClassInfo& Event() {
        static_assert(std::is_base_of_v<IEvent, H>, "Event<H> registers AEvent<E> handlers");
        ClassInfo& info = Attribute<EventAttribute, H>();
        // Only on H's own record: a name clash in release builds hands back the earlier class's.
        if constexpr (Makeable<H>)
            if (info.Class == typeid(H)) info.EventFactory = [] { return std::unique_ptr<IEvent>(std::make_unique<H>()); };
        return info;
    }

    // An invoke handler class under the type number `type`; call once per number it serves.
    template <class H>
    ClassInfo& Invoke(int type) {
        static_assert(std::is_base_of_v<IInvoke, H>, "Invoke<H> registers AInvokeHandler and ATimer classes");
        ClassInfo& info = Attribute<InvokeAttribute, H>(type);
        if constexpr (Makeable<H>)
            if (info.Class == typeid(H)) info.InvokeFactory = [] { return std::unique_ptr<IInvoke>(std::make_unique<H>()); };
        return info;
    }

    // A dynamic event handler class (an ADynamicEvent<A, B>) for the scene types of the mask.
    template <class H>
    ClassInfo& DynamicEvent(SceneType sceneType) {
        static_assert(std::is_base_of_v<IDynamicEvent<void>, H>, "DynamicEvent<H> registers ADynamicEvent handlers");
        return Attribute<DynamicEventAttribute, H>(sceneType);
    }

    // Records attribute A (made from `args`) on class C, adding C when it is not listed yet.
    template <class A, class C, class... Args>
    ClassInfo& Attribute(Args&&... args) {
        static_assert(std::is_base_of_v<BaseAttribute, A>, "attributes derive from BaseAttribute");
        ClassInfo* known = Known<C>();
        ClassInfo& info = known != nullptr ? *known : MakeClass<C>();
        info.Attributes.emplace_back(typeid(A), MakeAttribute<A>(std::forward<Args>(args)...));
        return info;
    }

    const std::vector<ClassInfo*>& Classes() const { return classes_; }
    const NameIndex& ByName() const { return byName_; }
    // By class: a walk over the list, for tests and tools.
    ClassInfo* Find(std::type_index cls) const;
    const ClassInfo* Find(std::string_view fullName) const;

private:
    template <class C>
    static constexpr bool Makeable = !std::is_abstract_v<C> && std::is_default_constructible_v<C>;

    template <class C>
    ClassInfo& MakeClass() {
        auto [info, made] = Make(typeid(C), ClassName<C>());
        if (made) {
            Remember<C>(info);
            info.IsAbstract = std::is_abstract_v<C>;
            if constexpr (std::is_base_of_v<Object, C> && !std::is_abstract_v<C> && std::is_default_constructible_v<C>)
                info.Factory = [] { return std::unique_ptr<Object>(std::make_unique<C>()); };
            if constexpr (std::is_base_of_v<ISystemType, C> && !std::is_abstract_v<C> && std::is_default_constructible_v<C>)
                info.SystemFactory = [] { return std::unique_ptr<ISystemType>(std::make_unique<C>()); };
        }
        return info;
    }

    // The full name of C: made by the compiler for plain names (checked against the run-time
    // reader in debug builds, which register every class), read at run time for the rest.
    template <class C>
    static std::string ClassName() {
        constexpr std::string_view compiled = CompiledClassName<C>();
        if constexpr (compiled.empty()) {
            return FullClassName(typeid(C));
        } else {
            std::string name(compiled);
#ifndef NDEBUG
            CheckCompiledName(name, typeid(C));
#endif
            return name;
        }
    }
    static void CheckCompiledName(const std::string& name, const std::type_info& type);

    // An attribute without arguments is the same for every class: one instance serves them all.
    template <class A, class... Args>
    std::shared_ptr<const BaseAttribute> MakeAttribute(Args&&... args) {
        if constexpr (sizeof...(Args) == 0) {
            for (const auto& [type, attribute] : sharedAttributes_)
                if (type == std::type_index(typeid(A))) return attribute;
            return sharedAttributes_.emplace_back(typeid(A), std::make_shared<const A>()).second;
        } else {
            return std::make_shared<const A>(std::forward<Args>(args)...);
        }
    }

    // The record of C, or null while C is not listed.
    template <class C>
    ClassInfo* Known() {
        if (!TrustsSlots()) return Indexed(typeid(C));
        const Detail::ClassSlot& slot = Detail::classSlotOf<C>;
        return slot.registry == serial_ ? slot.info : nullptr;
    }
    template <class C>
    void Remember(ClassInfo& info) {
        if (TrustsSlots())
            Detail::classSlotOf<C> = {serial_, &info};
        else
            byClass_.emplace(typeid(C), &info);
    }
    // Only the newest registry may use the slots (an older one's entries are overwritten by it),
    // and only while it was never moved (serial 0).
    bool TrustsSlots() const { return serial_ == newest_; }
    // The fallback of a registry that does not trust the slots: an index of its list, made at
    // its first use.
    ClassInfo* Indexed(std::type_index cls);

    // Lists a new class; a full name listed already counts as the same class twice. `made` is
    // false when the record handed back is that earlier one.
    struct Made {
        ClassInfo& info;
        bool made;
    };
    Made Make(std::type_index cls, std::string fullName);
    // A class listed twice is a start-up error in debug builds; release builds keep the first.
    ClassInfo& Twice(ClassInfo& known, const std::string& fullName);

    // The records in chunks that never grow past their first room, so a record never moves.
    std::vector<std::vector<ClassInfo>> records_;
    std::vector<ClassInfo*> classes_;
    std::unordered_map<std::type_index, ClassInfo*> byClass_; // filled only when the slots are not trusted
    bool indexed_ = false;
    uint64_t serial_ = 0;
    static uint64_t newest_;
    NameIndex byName_;
    std::vector<std::pair<std::type_index, std::shared_ptr<const BaseAttribute>>> sharedAttributes_;
};

// The classes of core/.
void RegisterCore(TypeRegistry& r);

} // namespace Quarvel
