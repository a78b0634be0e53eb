#pragma once
// A box counter with a gate that opens once the player has produced one of the row's parts.
// Nothing creates it in play.
#include "blocks/values/WrapCounter.h"
#include "blocks/unlocks/WrapFeatureComponent.h"
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

class MergeSurpriseRewardComponent final : public Entity, public IAwake<>, public IDeserialize, public IDestroy,
                                           public ISerializeToEntity {
    KIV_ENTITY(MergeSurpriseRewardComponent)

public:
    Ref<WrapCounter> counter; // not saved: made again after a load

    KIV_SAVED(9015, &MergeSurpriseRewardComponent::componentsDB, &MergeSurpriseRewardComponent::childrenDB,
              &MergeSurpriseRewardComponent::Id)
};

class MergeSurpriseRewardComponentSystem {
public:
    // One of the gate row's item ids has been produced by a merge.
    static bool CanActive(const MergeSurpriseRewardComponent& self);
    static void Activate(MergeSurpriseRewardComponent& self);
    static bool IsActive(const MergeSurpriseRewardComponent& self);
    static bool Add(MergeSurpriseRewardComponent& self, int32_t v);
    // Enough unlocked cells of the parent board hold an advert item.
    static bool IsExitItemMax(const MergeSurpriseRewardComponent& self);

    class MergeSurpriseRewardComponentAwakeSystem final : public AwakeSystem<MergeSurpriseRewardComponent> {
    protected:
        void Awake(MergeSurpriseRewardComponent& self) override;
    };
    class MergeSurpriseRewardComponentDeserializeSystem final : public DeserializeSystem<MergeSurpriseRewardComponent> {
    protected:
        void Deserialize(MergeSurpriseRewardComponent& self) override;
    };
    class MergeSurpriseRewardComponentDestroySystem final : public DestroySystem<MergeSurpriseRewardComponent> {
    protected:
        void Destroy(MergeSurpriseRewardComponent& self) override { self.counter = nullptr; }
    };

private:
    static void MakeCounter(MergeSurpriseRewardComponent& self);
};

} // namespace Quarvel
