/*
 * Combines up to three optional flags into one answer and changes none of them.
 */
#include "blocks/unlocks/FeatureGroup.h"

#include "blocks/unlocks/AvailableComponent.h"
#include "blocks/unlocks/ManualAvailableComponent.h"
#include "blocks/unlocks/WrapUnlockComponent.h"

namespace Quarvel {

bool FeatureGroup::IsAvailable(const WrapUnlockComponent* unlock, const AvailableComponent* available) {
    if (available == nullptr) return false;
    // A missing unlock flag counts as unlocked, so the availability alone decides then.
    return (unlock == nullptr || unlock->isUnlock) && available->isAvailable;
}

bool FeatureGroup::IsManualAvailable(const WrapUnlockComponent* unlock, const AvailableComponent* available,
                                     const ManualAvailableComponent* manual) {
    if (unlock != nullptr && !unlock->isUnlock) return false;
    if (manual == nullptr) return false;
    // A missing availability does not block here, while in IsAvailable it makes the answer false.
    if (available != nullptr && !available->isAvailable) return false;
    return manual->isManualAvailable;
}

} // namespace Quarvel
