#pragma once
// A bounded step counter. Saved with its owner.
#include "core/Entity.h"
#include "core/PackHelper.h"

#include <cstdint>

namespace Quarvel {

class WrapProgressComponent final : public Entity, public ISerializeToEntity {
    KIV_ENTITY(WrapProgressComponent)

public:
    int32_t progress = 0;
    int32_t endProgress = 0; // set by the owner

    KIV_SAVED(1007, &WrapProgressComponent::componentsDB, &WrapProgressComponent::progress,
              &WrapProgressComponent::childrenDB, &WrapProgressComponent::Id, &WrapProgressComponent::endProgress)
};

class WrapProgressComponentSystem {
public:
    static void SetEndProgress(WrapProgressComponent& self, int32_t value) { self.endProgress = value; }
    // One step while below the end; false at the end.
    static bool AddProgress(WrapProgressComponent& self) {
        if (self.progress >= self.endProgress) return false;
        ++self.progress;
        return true;
    }
    static bool CanAddProgress(const WrapProgressComponent& self) { return self.progress < self.endProgress; }
    static bool IsMax(const WrapProgressComponent& self) { return self.progress >= self.endProgress; }
    // progress / endProgress as a fraction; 0 while the owner has set no end above 0.
    static float GetProgressPercentage(const WrapProgressComponent& self) {
        if (self.endProgress <= 0) return 0;
        return static_cast<float>(self.progress) / static_cast<float>(self.endProgress);
    }
};

} // namespace Quarvel
