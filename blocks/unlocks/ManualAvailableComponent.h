/*
 * Keeps one saved flag that ManualAvailable turns from false to true, and that is set to false
 * when the component awakes.
 */
#pragma once
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Systems.h"

namespace Quarvel {

// Recorded by the player's explicit action; final once set. Saved with its owner.
class ManualAvailableComponent final : public Entity, public IAwake<>, public ISerializeToEntity {
    KIV_ENTITY(ManualAvailableComponent)

public:
    bool isManualAvailable = false;

    // The flag is saved as it stands and nothing has to be rebuilt from it, so the component needs
    // no deserialize step.
    KIV_SAVED(1002, &ManualAvailableComponent::componentsDB, &ManualAvailableComponent::isManualAvailable,
              &ManualAvailableComponent::childrenDB, &ManualAvailableComponent::Id)
};

class ManualAvailableComponentSystem {
public:
    static bool IsManualAvailable(const ManualAvailableComponent& self) { return self.isManualAvailable; }
    // False when already set.
    static bool ManualAvailable(ManualAvailableComponent& self) {
        // The result tells the first call from later ones, so a caller can tie a one-time effect
        // to true.
        if (self.isManualAvailable) return false;
        self.isManualAvailable = true;
        return true;
    }

    class ManualAvailableComponentAwakeSystem final : public AwakeSystem<ManualAvailableComponent> {
    protected:
        void Awake(ManualAvailableComponent& self) override { self.isManualAvailable = false; }
    };
};

} // namespace Quarvel
