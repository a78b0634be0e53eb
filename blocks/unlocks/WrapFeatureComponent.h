#pragma once
// A feature gate: names a TbFeature row whose first parameter is the threshold, opens once and
// never closes, and is saved with its owner.
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

struct DocFeature;

class WrapFeatureComponent final : public Entity,
                                   public IAwake<int32_t>,
                                   public IDeserialize,
                                   public ISerializeToEntity {
    KIV_ENTITY(WrapFeatureComponent)

public:
    int32_t configId = 0;
    bool active = false;

    // The TbFeature row of configId; a missing row throws the table's not-found error.
    const DocFeature& DocData() const;

    KIV_SAVED(1005, &WrapFeatureComponent::componentsDB, &WrapFeatureComponent::configId,
              &WrapFeatureComponent::childrenDB, &WrapFeatureComponent::Id, &WrapFeatureComponent::active)
};

class WrapFeatureComponentSystem {
public:
    // Opens a closed gate and returns true: the owner's signal to run its opening effect once.
    // False, with nothing changed, for an open gate.
    static bool Activate(WrapFeatureComponent& self);
    static bool IsActivate(const WrapFeatureComponent& self) { return self.active; }
    static bool CanActivate(const WrapFeatureComponent& self) { return !self.active; }

    // The rule the owners apply to a progress value: the gate opens when `condition` reaches the
    // row's threshold; true only for the call that opened it.
    static bool ActivateOnCondition(WrapFeatureComponent& self, int32_t condition);

    class WrapFeatureComponentAwakeSystem final : public AwakeSystem<WrapFeatureComponent, int32_t> {
    protected:
        void Awake(WrapFeatureComponent& self, int32_t configId) override {
            self.configId = configId;
            self.active = false;
        }
    };
    // A loaded gate keeps its saved row and state.
    class WrapFeatureComponentDeserializeSystem final : public DeserializeSystem<WrapFeatureComponent> {
    protected:
        void Deserialize(WrapFeatureComponent&) override {}
    };
};

} // namespace Quarvel
