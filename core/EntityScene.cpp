/*
 * Fills in a scene's ids and flags in the constructor, then links it into the entity tree in
 * Attach, which sets parent and domain first, files the scene among the parent's children and
 * registers last.
 */
#include "core/EntityScene.h"

#include "core/Entity.h"

#include <stdexcept>

namespace Quarvel {

EntityScene::EntityScene(int64_t id, int64_t instanceId, int zone, Quarvel::SceneType sceneType, std::string name)
    : Name(std::move(name)), zone_(zone), sceneType_(sceneType) {
    SetInstanceIdOfScene(instanceId);
    Id = id;
    SetIsCreated(true);
    SetIsNew(true);
}

void EntityScene::Attach(Entity* parent) {
    if (parent != nullptr && parent->ChildrenOrNull() != nullptr && parent->ChildrenOrNull()->Contains(Id))
        throw std::runtime_error("child id already present: " + std::to_string(Id) + " EntityScene");
    if (parent == nullptr) {
        SetSceneParentAndDomain(this, this);
    } else {
        SetSceneParentAndDomain(parent, this);
        parent->Children().Add(Id, *this);
    }
    try {
        // A throw here takes the scene back out of the parent's children and clears its links
        // before it goes on.
        SetIsRegister(true);
    } catch (...) {
        if (parent != nullptr) parent->Children().Remove(Id, this);
        SetSceneParentAndDomain(nullptr, nullptr);
        throw;
    }
}

} // namespace Quarvel
