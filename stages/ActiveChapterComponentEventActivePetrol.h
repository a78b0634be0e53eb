#pragma once
#include "core/AEvent.h"
#include "stages/StageEvents.h"

namespace Quarvel {

// The opened chapter gate starts the player's petrol refill.
class ActiveChapterComponentEventActivePetrol final : public AEvent<ActiveChapterComponentEvent> {
protected:
    KivTask<> Run(EntityScene& scene, ActiveChapterComponentEvent a) override;
};

} // namespace Quarvel
