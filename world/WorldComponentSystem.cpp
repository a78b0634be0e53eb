#include "world/WorldComponent.h"

#include "core/EntityScene.h"

namespace Quarvel {

World* WorldComponentSystem::GetCurrent(const WorldComponent& self) {
    return self.current && !self.current->IsDisposed() ? self.current.get() : nullptr;
}

World* WorldComponentSystem::GetCurrent(const EntityScene& scene) {
    const auto* worlds = scene.GetComponent<WorldComponent>();
    return worlds == nullptr ? nullptr : GetCurrent(*worlds);
}

} // namespace Quarvel
