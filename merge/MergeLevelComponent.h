#pragma once
// The board's forge level: every draw earns experience, every level reached sets the money cost
// of the next draw from the cost before it.
#include "blocks/values/WrapLevelComponent.h"
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "tables/CurrencyInfo.h"

#include <cstdint>
#include <optional>

namespace Quarvel {

class EntityScene;

class MergeLevelComponent final : public Entity, public IAwake<>, public IDeserialize, public ISerializeToEntity {
    KIV_ENTITY(MergeLevelComponent)

public:
    double currentCost = 0;
    std::optional<int32_t> exchangeAddExp; // the guide's experience override for draws; not saved

    KIV_SAVED(9017, &MergeLevelComponent::componentsDB, &MergeLevelComponent::currentCost,
              &MergeLevelComponent::childrenDB, &MergeLevelComponent::Id)
};

// Published fire-and-forget once per level reached, in order, with the level already raised.
struct MergeLevelUpEvent {
    Ref<MergeLevelComponent> data;
};

class MergeLevelComponentSystem {
public:
    static constexpr int32_t MaxLevel = 2147483647;

    static WrapLevelComponent& Level(MergeLevelComponent& self);
    static int32_t GetCurrentLevel(const MergeLevelComponent& self);
    // Adds draw experience; each level it passes takes its cost step and its event, in order.
    static void AddExp(MergeLevelComponent& self, float value);
    // One level up below the maximum, then its cost step and event; nothing at the maximum.
    static void DoLevelUp(MergeLevelComponent& self);
    // The cost step for the current level, and the event.
    static void AfterLevelUp(MergeLevelComponent& self);
    // The cost after reaching `level`, from the cost before it.
    static double NextCost(double cost, int32_t level);

    // The money price of the player board's next paid draw (0 without a board).
    static CurrencyInfo GetCurrentForgingCost(const EntityScene& scene);

    class MergeLevelComponentAwakeSystem final : public AwakeSystem<MergeLevelComponent> {
    protected:
        void Awake(MergeLevelComponent& self) override;
    };
    class MergeLevelComponentDeserializeSystemSystem final : public DeserializeSystem<MergeLevelComponent> {
    protected:
        void Deserialize(MergeLevelComponent& self) override;
    };
};

} // namespace Quarvel
