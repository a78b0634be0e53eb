#pragma once
// Names the table row an entity stands for, with the previous and next rows of its chain.
// Saved with its owner.
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

class ConfigIdComponent final : public Entity, public IAwake<int32_t>, public ISerializeToEntity {
    KIV_ENTITY(ConfigIdComponent)

public:
    int32_t configId = 0;
    int32_t preConfigId = 0;  // 0 when not set
    int32_t nextConfigId = 0; // 0 when not set

    KIV_SAVED(1009, &ConfigIdComponent::componentsDB, &ConfigIdComponent::configId, &ConfigIdComponent::childrenDB,
              &ConfigIdComponent::Id, &ConfigIdComponent::preConfigId, &ConfigIdComponent::nextConfigId)
};

class ConfigIdComponentSystem {
public:
    static void SetPreConfigId(ConfigIdComponent& self, int32_t value) { self.preConfigId = value; }
    static void SetNextConfigId(ConfigIdComponent& self, int32_t value) { self.nextConfigId = value; }

    class ConfigIdComponentAwakeSystem final : public AwakeSystem<ConfigIdComponent, int32_t> {
    protected:
        void Awake(ConfigIdComponent& self, int32_t configId) override { self.configId = configId; }
    };
};

} // namespace Quarvel
