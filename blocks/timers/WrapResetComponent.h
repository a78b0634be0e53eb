#pragma once
// How often an owner has been reset, up to an optional maximum (0: no limit). Saved with its
// owner; the maximum is not saved.
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

class WrapResetComponent final : public Entity, public IAwake<>, public ISerializeToEntity {
    KIV_ENTITY(WrapResetComponent)

public:
    int32_t reset = 0;
    int32_t maxReset = 0;

    KIV_SAVED(1011, &WrapResetComponent::componentsDB, &WrapResetComponent::reset, &WrapResetComponent::childrenDB,
              &WrapResetComponent::Id)
};

class WrapResetComponentSystem {
public:
    static void OnAwake(WrapResetComponent& self) {
        self.reset = 0;
        self.maxReset = 0;
    }
    static void SetMaxReset(WrapResetComponent& self, int32_t value) { self.maxReset = value; }
    // Only a positive maximum limits the resets.
    static bool IsMax(const WrapResetComponent& self) { return self.maxReset > 0 && self.reset >= self.maxReset; }
    static bool IsNeverReset(const WrapResetComponent& self) { return self.reset <= 0; }

    class WrapResetComponentAwakeSystem final : public AwakeSystem<WrapResetComponent> {
    protected:
        void Awake(WrapResetComponent& self) override { OnAwake(self); }
    };
};

} // namespace Quarvel
