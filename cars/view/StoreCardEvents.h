#pragma once
// What follows a claim of the parts store outside the store itself.
#include "cars/EquipStoreItem.h"
#include "core/AEvent.h"

namespace Quarvel {

// The claim's analytics event, sent once the item is really claimed (an advert item after its
// advert was watched), never at a tap that paid nothing.
class EquipStoreItemClaimEventTrackUnlock final : public AEvent<EquipStoreItemClaimEvent> {
protected:
    KivTask<> Run(EntityScene& scene, EquipStoreItemClaimEvent a) override;
};

} // namespace Quarvel
