#pragma once
// Where the guide's pointing views borrow their objects: the client scene's object pool, and the
// Other layer root as the parent when a caller gives none.
#include "core/Ref.h"
#include "ui/assets/SceneObjectPoolContainer.h"

namespace Platform {
class Node;
}

namespace Quarvel {

class Entity;

class GuideViewPool {
public:
    // The pool of the entity's client scene; null (with an error logged) when it has none.
    static SceneObjectPoolContainer* Of(const Entity& entity);
    // The parent given, or the Other layer root of the entity's client scene.
    static Platform::Node* ParentOr(const Entity& entity, Platform::Node* parent);
    // Puts a fetched object back in its pool when both are still there and it is out.
    static void GiveBack(SceneObjectPoolContainer* pool, Platform::Node* object);
};

} // namespace Quarvel
