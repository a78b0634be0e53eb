#pragma once
// The component registry: the component classes templates can name, and the fields of each.
//
// A template line names a class ("Button") and sets fields ("interactable=false"); instantiating
// copies every registered field of every component. The platform's own classes are registered on
// first use; the game registers its engine behaviours (once per boot; registering a name again
// replaces its field list):
//
//   ComponentRegistry::Instance().Register<Draggable>("Draggable")
//       .Field("dragAble", &Draggable::dragAble)
//       .Field("graphic", &Draggable::graphic);     // a Handle<Graphic>: a node path in templates
//
// Field kinds and their template values: bool (true/false), integers, float/double, std::string
// (quoted "..." when it holds blanks), Vec2/Vec3/Vec4 ("1,2[,3]"), Color ("#RRGGBB[AA]" or
// "r,g,b,a"), Quat (Euler degrees "x,y,z"), enums (a registered name or the number), Padding
// ("left,right,top,bottom"), Handle<Node> and Handle<SomeComponent> (a path: "Child/Grandchild"
// from the node, ".." up, "/" from the template root), Handle<SomeAsset> (an asset path), and
// std::vector of handles, numbers or strings (comma separated). "none" or an empty value is a
// null handle. Copying remaps handles into the copied tree; handles to anything else are kept.
#include "platform/Asset.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Node.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Platform {

class AssetStore;
struct Padding;

struct TemplateValue {
    std::string text;
    bool quoted = false;
};

// What a field setter may need while a template is built.
struct FieldContext {
    Node* node = nullptr; // the node of the component
    Node* root = nullptr; // the template's root
    AssetStore* assets = nullptr;
    std::string error;    // why a setter refused its value
    Node* ResolveNode(const std::string& path) const;
};

// Old object -> its copy, while a tree is copied: an open table, sized once for the tree's
// nodes and components (Reserve) so that filling it allocates nothing more.
class CloneMap {
public:
    void Reserve(size_t count);
    // Each original once.
    void Add(const Object* original, Object* copy);
    Object* Find(const Object* original) const;
    size_t Size() const { return size_; }

private:
    size_t SlotOf(const Object* original) const;
    std::vector<std::pair<const Object*, Object*>> slots_;
    size_t size_ = 0;
};

struct FieldInfo {
    std::string name;
    std::function<bool(Component&, const TemplateValue&, FieldContext&)> set;
    std::function<void(const Component& from, Component& to, const CloneMap&)> copy;
};

struct ComponentTypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    // Counts the changes of `fields`, so a field found earlier is known to be still the one.
    uint64_t fieldsVersion = 1;
    const FieldInfo* Field(const std::string& field) const;
};

namespace fieldcodec {
bool ParseBool(const std::string& text, bool& out);
bool ParseInt(const std::string& text, long long& out);
bool ParseFloat(const std::string& text, double& out);
bool ParseFloats(const std::string& text, float* out, int min, int max, int& count);
std::vector<std::string> SplitList(const std::string& text);
bool ParseEnum(std::type_index type, const std::string& text, int& out);
bool IsNone(const TemplateValue& v);
bool ParsePadding(const std::string& text, Padding& out);
Asset* LoadAsset(FieldContext& ctx, const std::string& path, AssetType type);
} // namespace fieldcodec

template <class M, class = void>
struct FieldCodec;

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentTypeInfo& info) : info_(&info) {}

    // A data member of T or of one of its bases.
    template <class M, class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Field(std::string name, M C::*member) {
        ++info_->fieldsVersion;
        info_->fields.push_back(
            {std::move(name),
             [member](Component& c, const TemplateValue& v, FieldContext& ctx) {
                 return FieldCodec<M>::Parse(v, ctx, static_cast<T&>(c).*member);
             },
             [member](const Component& from, Component& to, const CloneMap& map) {
                 FieldCodec<M>::Copy(static_cast<const T&>(from).*member, static_cast<T&>(to).*member, map);
             }});
        return *this;
    }

    // A value read and written through functions: get(const T&) -> M, set(T&, M).
    template <class M, class Get, class Set>
    TypeBuilder& Property(std::string name, Get get, Set set) {
        ++info_->fieldsVersion;
        info_->fields.push_back({std::move(name),
                                 [set](Component& c, const TemplateValue& v, FieldContext& ctx) {
                                     M value{};
                                     if (!FieldCodec<M>::Parse(v, ctx, value)) return false;
                                     set(static_cast<T&>(c), value);
                                     return true;
                                 },
                                 [get, set](const Component& from, Component& to, const CloneMap& map) {
                                     M value{};
                                     FieldCodec<M>::Copy(get(static_cast<const T&>(from)), value, map);
                                     set(static_cast<T&>(to), value);
                                 }});
        return *this;
    }

private:
    ComponentTypeInfo* info_;
};

class ComponentRegistry {
public:
    // The registry, with the platform's classes registered.
    static ComponentRegistry& Instance();

    template <class T>
    TypeBuilder<T> Register(const std::string& name) {
        static_assert(std::is_base_of_v<Component, T>);
        ComponentTypeInfo& info = Slot(name, typeid(T));
        info.create = [] {
            auto made = std::unique_ptr<Component>(new T());
            made->type_ = &ComponentTypeOf<T>();
            return made;
        };
        TypeBuilder<T> builder(info);
        if constexpr (std::is_base_of_v<Behaviour, T>)
            builder.template Property<bool>(
                "enabled", [](const T& b) { return b.Enabled(); }, [](T& b, bool v) { b.SetEnabled(v); });
        return builder;
    }

    // Names for the values of an enum, used by fields of that type.
    template <class E>
    void RegisterEnum(std::vector<std::pair<std::string, E>> names) {
        auto& list = enums_[typeid(E)];
        list.clear();
        for (auto& [n, v] : names) list.push_back({n, static_cast<int>(v)});
    }

    const ComponentTypeInfo* Find(const std::string& name) const;
    const ComponentTypeInfo* Find(std::type_index type) const;
    const ComponentTypeInfo* Of(const Component& component) const;
    bool EnumValue(std::type_index type, const std::string& name, int& out) const;

private:
    ComponentRegistry() = default;
    ComponentTypeInfo& Slot(const std::string& name, std::type_index type);
    std::unordered_map<std::string, std::unique_ptr<ComponentTypeInfo>> byName_;
    std::unordered_map<std::type_index, ComponentTypeInfo*> byType_;
    // Of's answers by the component's type id, checked against the class (a component made
    // outside the registry may carry a base's type); cleared whenever a class registers.
    mutable std::vector<const ComponentTypeInfo*> byComponentType_;
    std::unordered_map<std::type_index, std::vector<std::pair<std::string, int>>> enums_;
};

// Registers the platform's own classes (called by Instance()).
void RegisterPlatformComponents(ComponentRegistry& registry);

} // namespace Platform

#include "platform/FieldCodecs.h"
