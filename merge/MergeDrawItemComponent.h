/*
 * Declares the component that holds the feature gate of the advert draw, and the system that
 * fills, opens and queries that gate.
 */
#pragma once
// The gate of drawing a part for a rewarded advert.
#include "blocks/unlocks/WrapFeatureComponent.h"
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

class MergeDrawItemComponent final : public Entity, public IAwake<>, public IDeserialize, public IDestroy,
                                     public ISerializeToEntity {
    KIV_ENTITY(MergeDrawItemComponent)

public:
    int32_t currentLowerLevel = 0; // saved, read by nothing
    // A shortcut to the gate, which is itself a component of this entity; set by Awake or
    // Deserialize and cleared by Destroy.
    Ref<WrapFeatureComponent> wrapAdFeatureComponent;

    // The shortcut is not in this list: the gate is saved with the components, and Deserialize
    // looks it up again.
    KIV_SAVED(9016, &MergeDrawItemComponent::componentsDB, &MergeDrawItemComponent::currentLowerLevel,
              &MergeDrawItemComponent::childrenDB, &MergeDrawItemComponent::Id)
};

class MergeDrawItemComponentSystem {
public:
    // Opens the gate once the condition reaches the row's threshold; it never closes.
    static void AdActivate(MergeDrawItemComponent& self, int32_t condition);
    // False as well while no gate is set.
    static bool IsAdActive(const MergeDrawItemComponent& self);

    class MergeDrawItemComponentAwakeSystem final : public AwakeSystem<MergeDrawItemComponent> {
    protected:
        void Awake(MergeDrawItemComponent& self) override;
    };
    class MergeDrawItemComponentDeserializeSystem final : public DeserializeSystem<MergeDrawItemComponent> {
    protected:
        void Deserialize(MergeDrawItemComponent& self) override;
    };
    class MergeDrawItemComponentDestroySystem final : public DestroySystem<MergeDrawItemComponent> {
    protected:
        void Destroy(MergeDrawItemComponent& self) override { self.wrapAdFeatureComponent = nullptr; }
    };
};

} // namespace Quarvel
