#pragma once
// Awards a star every `interval` steps. Saved with its owner; maxStar and interval are set again
// by the owner after a load.
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

class WrapStarComponent final : public Entity, public IAwake<>, public ISerializeToEntity {
    KIV_ENTITY(WrapStarComponent)

public:
    int32_t star = 0;
    int32_t starProgress = 0;
    int32_t maxStar = 0; // stored for the owner; limits nothing
    int32_t interval = 0;

    KIV_SAVED(1008, &WrapStarComponent::componentsDB, &WrapStarComponent::star, &WrapStarComponent::childrenDB,
              &WrapStarComponent::Id, &WrapStarComponent::starProgress)
};

class WrapStarComponentSystem {
public:
    static void SetMaxStar(WrapStarComponent& self, int32_t value) { self.maxStar = value; }
    static void SetStarInterval(WrapStarComponent& self, int32_t value) { self.interval = value; }
    static int32_t GetStarInterval(const WrapStarComponent& self) { return self.interval; }
    // One step; true when it completed a star.
    static bool AddStar(WrapStarComponent& self) {
        ++self.starProgress;
        if (self.starProgress < self.interval) return false;
        ++self.star;
        self.starProgress = 0;
        return true;
    }
    // starProgress / interval; 0 while the owner has set no interval above 0.
    static float GetProgressInInterval(const WrapStarComponent& self) {
        if (self.interval <= 0) return 0;
        return static_cast<float>(self.starProgress) / static_cast<float>(self.interval);
    }
    // No stars, and the first step of the next one already taken.
    static void Reset(WrapStarComponent& self) {
        self.star = 0;
        self.starProgress = 1;
    }

    class WrapStarComponentAwakeSystem final : public AwakeSystem<WrapStarComponent> {
    protected:
        void Awake(WrapStarComponent& self) override {
            self.star = 0;
            self.starProgress = 0;
        }
    };
};

} // namespace Quarvel
