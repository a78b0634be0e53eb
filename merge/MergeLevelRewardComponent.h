#pragma once
// The new-part reward: a gate that opens with the forge level, and the new parts whose reward is
// not claimed yet, each of which pays the pending reward list once. The pending mark and the parts
// are saved, so a restart loses neither, and each part gets its button back.
#include "blocks/unlocks/WrapFeatureComponent.h"
#include "core/AEvent.h"
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "merge/MergeLevelComponent.h"
#include "tables/rows/SharedRows.h"

#include <cstdint>
#include <vector>

namespace Quarvel {

class MergeLevelRewardComponent final : public Entity, public IAwake<>, public IDeserialize, public ISerializeToEntity {
    KIV_ENTITY(MergeLevelRewardComponent)

public:
    std::vector<DocReward> rewards; // what each listed part pays; rebuilt after a load
    bool hasPendingReward = false;
    std::vector<int32_t> newPartIds; // new parts whose reward is not claimed yet, oldest first

    static constexpr size_t MaxNewPartIds = 3;

    KIV_SAVED(9018, &MergeLevelRewardComponent::componentsDB, &MergeLevelRewardComponent::childrenDB,
              &MergeLevelRewardComponent::Id, &MergeLevelRewardComponent::hasPendingReward,
              &MergeLevelRewardComponent::newPartIds)
};

class MergeLevelRewardComponentSystem {
public:
    // Opens the gate at the row's forge level; true only when it opened now.
    static bool Activate(MergeLevelRewardComponent& self, int32_t condition);
    static bool IsActive(const MergeLevelRewardComponent& self);
    static void AddReward(MergeLevelRewardComponent& self, const DocReward& reward);
    static void ClearRewards(MergeLevelRewardComponent& self);
    // A new part, the oldest dropped beyond the most kept.
    static void AddNewPart(MergeLevelRewardComponent& self, int32_t itemId);
    // Ends the reward of that part; false when it had none. The list empties with the last part.
    static bool TakeNewPart(MergeLevelRewardComponent& self, int32_t itemId);
    // What the claim of that part pays: nothing once it was claimed.
    static std::vector<DocReward> PendingRewards(const MergeLevelRewardComponent& self, int32_t itemId);

    class MergeLevelRewardComponentAwakeSystem final : public AwakeSystem<MergeLevelRewardComponent> {
    protected:
        void Awake(MergeLevelRewardComponent& self) override;
    };
    class MergeLevelRewardComponentDeserializeSystem final : public DeserializeSystem<MergeLevelRewardComponent> {
    protected:
        void Deserialize(MergeLevelRewardComponent& self) override;
    };
};

// Opens the reward gate as the forge level rises.
class MergeLevelUpEventFeatureActive final : public AEvent<MergeLevelUpEvent> {
protected:
    KivTask<> Run(EntityScene& scene, MergeLevelUpEvent a) override;
};

} // namespace Quarvel
