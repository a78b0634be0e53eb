#pragma once
// The side-bar boosts of the current scene, one per type. Stand-in until the boosts are built:
// no boost exists unless one is added, and a boost's value is what its owner set (0 at first).
#include "core/Entity.h"
#include "core/Ref.h"
#include "tables/TableEnums.h"

#include <cstdint>
#include <map>

namespace Quarvel {

class SideBarAd final : public Entity {
    KIV_ENTITY(SideBarAd)

public:
    int32_t configId = 0;
    ESideBarAdType type{};
    bool hasTimer = false; // its action timer runs
    float value = 0;       // the row's RewardValue, once the rows are read
};

class SideBarAdComponent final : public Entity {
    KIV_ENTITY(SideBarAdComponent)

public:
    std::map<ESideBarAdType, Ref<SideBarAd>> children;
};

class SideBarAdComponentSystem {
public:
    // The boost of that type, or null.
    static SideBarAd* GetChild(const SideBarAdComponent& self, ESideBarAdType type);
    // Stand-in: the boosts' gates open with the boosts.
    static void ActivateChild(SideBarAdComponent& self, int32_t equipLevel);
};

class SideBarAdSystem {
public:
    // Its value while its action timer runs, else 0.
    static float GetValue(const SideBarAd& self) { return self.hasTimer ? self.value : 0.0f; }
    // Stand-in: the auto-tap comes with the boosts and the idle world.
    static void AutoTap(SideBarAd& self);
};

} // namespace Quarvel
