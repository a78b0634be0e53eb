#pragma once
#include "core/AEvent.h"
#include "stages/StageEvents.h"

namespace Quarvel {

// A won race unlocks its chapter's world environment in the current world (only the first win
// changes anything).
class ChapterUnlockWorldEnvironmentEventUnlock final : public AEvent<ChapterUnlockWorldEnvironmentEvent> {
protected:
    KivTask<> Run(EntityScene& scene, ChapterUnlockWorldEnvironmentEvent a) override;
};

} // namespace Quarvel
