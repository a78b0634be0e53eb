#pragma once
// The scene graph: named nodes with a transform, ordered children and typed components.
//
// A node belongs either to a scene of the host (a root of the host or below one) or to a detached
// tree owned by someone else (a template of the asset store). Only nodes of a scene wake their
// behaviours, update and receive input.
//
// Transform: every node has a local position, rotation (quaternion, Euler angles in degrees) and
// scale relative to its parent; world values are computed from the chain of parents. A node with a
// RectTransform (every control adds one) places its local x and y by anchors, pivot and anchored
// position inside its parent's rectangle (RectTransform.h).
//
// Paths: Find("A/B/C") walks direct children by name, first match in child order, inactive nodes
// included. The host's Find("/Global") starts at a root. Names are UTF-8 and may hold any text
// but '/'.
//
// Destruction (Host::Destroy) is seen at once: the node leaves its parent, its behaviours get
// OnDisable and OnDestroy, and every handle to it and its components tests dead. Its memory is
// freed at the end of the frame, so a pointer held within the current frame stays readable.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Platform {

class RectTransform;
class Canvas;

// Which axes a turn is about: the node's own or the world's.
enum class Space { World, Self };

class Node final : public Object {
public:
    // A node outside any scene, owned by the caller (templates, tests).
    static std::unique_ptr<Node> CreateDetached(std::string name);
    ~Node() override;

    // ---- name and tree
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Node* Parent() const { return parent_; }
    Node* Root();
    const Node* Root() const;
    size_t ChildCount() const { return children_.size(); }
    Node* Child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    // A copy, safe to walk while the tree changes.
    std::vector<Node*> Children() const;
    // Creates a child named `name` as the last child.
    Node* AddChild(std::string name);
    // Takes ownership of a detached tree and makes it the last child.
    Node* AdoptChild(std::unique_ptr<Node> child);
    // Room for that many children and components, for a builder that knows the counts.
    void Reserve(size_t children, size_t components) {
        children_.reserve(children);
        components_.reserve(components);
    }

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index); // clamped to the valid range
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Moves this node under `parent` as its last child. With worldPositionStays the world
    // position, rotation and scale are kept; otherwise the local values are. A null parent makes
    // the node a root of the host's active scene. Refuses (throws std::invalid_argument) a parent
    // inside this node's own subtree and a null parent for a node outside any scene.
    void SetParent(Node* parent, bool worldPositionStays = true);

    Node* Find(std::string_view relativePath) const;
    // "/Root/Child/Grandchild".
    std::string Path() const;
    bool IsChildOf(const Node* ancestor) const; // true for itself too

    // ---- scene membership
    bool InScene() const;
    const std::string& SceneName() const;

    // ---- active state
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    // InScene() && ActiveInHierarchy(), in one walk up the tree.
    bool ActiveInScene() const;
    void SetActive(bool active);

    // ---- tag and physics layer (their names: PhysicsLayers.h)
    const std::string& Tag() const { return tag_; }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    // An unknown tag, or a layer outside 0..31, is refused: logged, false, nothing changes.
    bool SetTag(std::string tag);
    int Layer() const { return layer_; }
    bool SetLayer(int layer);

    // ---- transform
    Vec3 LocalPosition() const;
    void SetLocalPosition(Vec3 p);
    Quat LocalRotation() const;
    void SetLocalRotation(Quat q);
    Vec3 LocalEulerAngles() const { return LocalRotation().EulerAngles(); }
    void SetLocalEulerAngles(Vec3 deg) { SetLocalRotation(Quat::Euler(deg)); }
    Vec3 LocalScale() const;
    void SetLocalScale(Vec3 s) { localScale_ = s; }

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Quat Rotation() const;
    void SetRotation(Quat world);
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg)); }
    Vec3 LossyScale() const;
    // Turns by Euler angles (Z, then X, then Y), or by degrees about an axis, of the given space.
    void Rotate(Vec3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(Vec3 axis, float degrees, Space relativeTo = Space::Self);

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return Rotation().Inverse() * world; }
    Vec3 TransformVector(Vec3 local) const;
    Vec3 InverseTransformVector(Vec3 world) const;
    Vec3 Forward() const { return Rotation() * Vec3{0, 0, 1}; }
    Vec3 Up() const { return Rotation() * Vec3{0, 1, 0}; }
    Vec3 Right() const { return Rotation() * Vec3{1, 0, 0}; }

    // The rectangle transform, or nullptr for a plain node.
    RectTransform* Rect() const { return rect_; }

    // ---- components
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        owned->type_ = &ComponentTypeOf<T>();
        Attach(std::move(owned));
        return raw;
    }
    // The component keeps the type it was made with (a registered class's, or Component's).
    Component* AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    // First component that is a T (derived classes match), or nullptr.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetOrAddComponent() {
        if (T* t = GetComponent<T>()) return t;
        return AddComponent<T>();
    }
    // Depth-first, this node first; inactive nodes are skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        Walk(includeInactive, [&](const Node& n) {
            found = n.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    // Every T of this node and its descendants in hierarchy order (depth-first, pre-order).
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        Walk(includeInactive, [&](const Node& n) {
            for (const auto& c : n.components_)
                if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
            return true;
        });
        return out;
    }
    // This node first, then each ancestor.
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n != nullptr; n = n->parent_)
            if (T* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    size_t ComponentCount() const { return components_.size(); }
    Component* ComponentAt(size_t index) const {
        return index < components_.size() ? components_[index].get() : nullptr;
    }

private:
    friend class Host;
    friend class AssetStore;
    friend class RectTransform;
    friend class Canvas;
    friend struct detail::Lifecycle;
    explicit Node(std::string name);

    Component* Attach(std::unique_ptr<Component> component);
    std::unique_ptr<Node> Detach(); // removes this node from its parent (or the host's roots)
    std::unique_ptr<Component> DetachComponent(Component* component);
    void InsertChild(std::unique_ptr<Node> child, size_t index);
    bool Live() const { return InScene(); }
    // Calls visit(node) depth-first; visit returns false to stop.
    template <class F>
    bool Walk(bool includeInactive, F&& visit) const {
        if (!includeInactive && !ActiveInHierarchy()) return true;
        return WalkFrom(includeInactive, visit);
    }
    template <class F>
    bool WalkFrom(bool includeInactive, F& visit) const {
        if (!visit(*this)) return false;
        for (const auto& child : children_) {
            if (!includeInactive && !child->activeSelf_) continue;
            if (!child->WalkFrom(includeInactive, visit)) return false;
        }
        return true;
    }

    std::string name_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    int layer_ = 0;
    std::string tag_ = "Untagged";
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    RectTransform* rect_ = nullptr;
    Canvas* canvasDrive_ = nullptr; // a root canvas that places this node on the screen
    // Root-only state.
    bool inScene_ = false;
    bool dontDestroyOnLoad_ = false;
    std::string sceneName_;
};

template <class T>
T* Component::GetComponent() const {
    return node_ ? node_->GetComponent<T>() : nullptr;
}

} // namespace Platform
