#pragma once
// A pointer-event record and a raycast result list for UI raycasts; no feature adds it.
#include "core/Entity.h"
#include "core/Systems.h"
#include "platform/PointerEvents.h"

#include <vector>

namespace Quarvel {

class PhysicsViewComponent final : public Entity, public IAwake<> {
    KIV_ENTITY(PhysicsViewComponent)
public:
    PhysicsViewComponent() { raycastResults.reserve(3); }
    Platform::PointerEventData pointerEventData;
    std::vector<Platform::RaycastHit> raycastResults;
};

class PhysicsViewComponentSystem {
public:
    // A fresh pointer-event record of the entry object's UI event system.
    class PhysicsViewComponentAwakeSystem final : public AwakeSystem<PhysicsViewComponent> {
    protected:
        void Awake(PhysicsViewComponent& self) override { self.pointerEventData = Platform::PointerEventData{}; }
    };
};

} // namespace Quarvel
