#pragma once
#include "core/EntityCore.h"
#include "core/SceneType.h"

#include <cstdint>
#include <string>

namespace Quarvel {

// A scene: the top of an entity tree and its own domain. Without a parent it is its own parent;
// with one it is that parent's child under its Id.
class EntityScene final : public Entity {
    KIV_ENTITY(EntityScene)

public:
    int Zone() const { return zone_; }
    Quarvel::SceneType SceneType() const { return sceneType_; }
    std::string Name;

private:
    friend class EntitySceneFactory;

    EntityScene() = default;
    EntityScene(int64_t id, int64_t instanceId, int zone, Quarvel::SceneType sceneType, std::string name);
    // Joins the parent (or is its own parent) and registers. A parent that already has a child
    // with this Id is refused before anything changes.
    void Attach(Entity* parent);

    int zone_ = 0;
    Quarvel::SceneType sceneType_ = Quarvel::SceneType::Process;
};

} // namespace Quarvel
