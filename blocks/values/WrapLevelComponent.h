#pragma once
// The level block that features compose: a level with an experience pool. Only the level and the
// experience are saved; the owner sets the limits again after creation and after a load.
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

class WrapLevelComponent final : public Entity, public IAwake<>, public IDeserialize, public ISerializeToEntity {
    KIV_ENTITY(WrapLevelComponent)

public:
    float exp = 0;         // towards the next level
    int32_t level = 0;     // 1 after the awake system
    float totalExp = 100;  // experience per level; not saved
    int32_t maxLevel = 100; // not saved

    KIV_SAVED(1006, &WrapLevelComponent::componentsDB, &WrapLevelComponent::exp, &WrapLevelComponent::childrenDB,
              &WrapLevelComponent::Id, &WrapLevelComponent::level)
};

class WrapLevelComponentSystem {
public:
    static void OnAwake(WrapLevelComponent& self) {
        self.exp = 0;
        self.level = 1;
    }
    static void Reset(WrapLevelComponent& self) { OnAwake(self); }
    static void SetMaxLevel(WrapLevelComponent& self, int32_t value) { self.maxLevel = value; }
    static void SetTotalExp(WrapLevelComponent& self, float value) { self.totalExp = value; }

    // Adds to the pool below the maximum level; at or above it nothing changes. A value that is
    // not a finite number is refused with an error.
    static void AddExp(WrapLevelComponent& self, float addValue);
    static bool CanAddExp(const WrapLevelComponent& self) { return self.level < self.maxLevel; }
    static bool CanLevelUp(const WrapLevelComponent& self) { return self.level < self.maxLevel; }
    static bool IsMax(const WrapLevelComponent& self) { return self.level >= self.maxLevel; }

    // One level up without any test (the owner tested CanLevelUp); saturates at the largest int.
    static void DoLevelUp(WrapLevelComponent& self);
    // False at or above the maximum; otherwise one level up.
    static bool LevelUp(WrapLevelComponent& self);

    static bool CanLevelUpByExp(const WrapLevelComponent& self) {
        return self.exp >= self.totalExp && self.level < self.maxLevel;
    }
    // Converts whole pools of experience into levels, never past the maximum level; the rest of
    // the pool stays. True when at least one level was gained. An experience per level that is
    // not a positive number is refused with an error and changes nothing.
    static bool LevelUpByAddExp(WrapLevelComponent& self);
    // The same conversion without the maximum (the owner decided), up to the largest int.
    static void DoLevelUpByAddExp(WrapLevelComponent& self);

    class WrapLevelComponentAwakeSystem final : public AwakeSystem<WrapLevelComponent> {
    protected:
        void Awake(WrapLevelComponent& self) override { OnAwake(self); }
    };
    // Saved experience that is no number becomes 0, an infinite one the largest float (minus
    // infinity 0), with an error; a damaged save must not leave a pool no level-up can spend.
    class WrapLevelComponentDeserializeSystem final : public DeserializeSystem<WrapLevelComponent> {
    protected:
        void Deserialize(WrapLevelComponent& self) override;
    };
};

} // namespace Quarvel
