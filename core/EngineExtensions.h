#pragma once
// Small operations on engine objects. A missing object is a null pointer or one already destroyed;
// the operations that only change something do nothing for a missing object.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"

#include <span>
#include <string_view>
#include <vector>

namespace Quarvel {

inline bool IsMissing(const Platform::Object* object) { return object == nullptr || object->IsDestroyed(); }

class BehaviourExtension {
public:
    // Sets the component's node active only when its own flag differs (a behaviour is a component).
    static void SetActive(Platform::Component* component, bool active);
    static void SetActiveEx(Platform::Node* node, bool active);
};

class SceneObjectExtension {
public:
    // The first node of the list named `s` (missing entries are skipped), else null.
    static Platform::Node* FindWithName(std::span<Platform::Node* const> nodes, std::string_view s);

    // The node's component of type T, added when it has none. A missing node throws
    // Platform::MissingObjectError.
    template <class T>
    static T* AddOrGetComponent(Platform::Node* node) {
        if (IsMissing(node)) throw Platform::MissingObjectError();
        return node->GetOrAddComponent<T>();
    }
    template <class T>
    static T* AddOrGetComponent(Platform::Component* component) {
        if (IsMissing(component)) throw Platform::MissingObjectError();
        return AddOrGetComponent<T>(component->NodePtr());
    }
};

class RectTransformExtension {
public:
    // Fills the parent: anchors (0, 0) to (1, 1), both offsets zero.
    static void Stretch(Platform::RectTransform* rectTransform);
};

// Orders nodes by their sibling index, missing nodes first. Nodes of equal index compare equal,
// so the order is a strict weak ordering and a stable sort keeps such nodes as they came.
class TransformSort {
public:
    // -1, 0 or 1.
    static int Compare(const Platform::Node* lhs, const Platform::Node* rhs);
    bool operator()(const Platform::Node* lhs, const Platform::Node* rhs) const { return Compare(lhs, rhs) < 0; }
};

class TransformExtension {
public:
    // Local position zero and local rotation identity.
    static void ResetLocal(Platform::Node* transform);
    // Moves `transform` toward `target`'s position by speed * deltaTime of the way (clamped to 0..1).
    static void Follow(Platform::Node* transform, Platform::Node* target, float speed, float deltaTime);
    // Destroys every child; returns `transform`.
    static Platform::Node* Clear(Platform::Node* transform);
    static void SortBySiblingIndex(std::span<Platform::Node*> nodes);
};

class Vector3Extension {
public:
    static bool IsNan(Platform::Vec3 vector);
};

} // namespace Quarvel
