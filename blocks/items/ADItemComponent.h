#pragma once
// Marks an item as an advert item; no feature adds it yet.
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

struct DocItem;

class ADItemComponent final : public Entity, public IAwake<int32_t>, public IDestroy, public ISerializeToEntity {
    KIV_ENTITY(ADItemComponent)

public:
    int32_t configId = 0;

    // The TbItem row of configId; a missing row throws the table's not-found error.
    const DocItem& DocData() const;

    KIV_SAVED(9034, &ADItemComponent::componentsDB, &ADItemComponent::configId, &ADItemComponent::childrenDB,
              &ADItemComponent::Id)
};

class ADItemComponentSystem {
public:
    class ADItemComponentAwakeSystem final : public AwakeSystem<ADItemComponent, int32_t> {
    protected:
        void Awake(ADItemComponent& self, int32_t configId) override { self.configId = configId; }
    };
    class ADItemComponentDestroySystem final : public DestroySystem<ADItemComponent> {
    protected:
        void Destroy(ADItemComponent& self) override { self.configId = 0; }
    };
};

} // namespace Quarvel
