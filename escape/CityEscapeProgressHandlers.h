#pragma once
// The sources of the entry meter besides its timer: stage races won or lost and merges.
#include "core/AEvent.h"
#include "merge/MergeEvents.h"
#include "stages/StageEvents.h"

namespace Quarvel {

class WinStageEventAddCityEscapeProgress final : public AEvent<WinStageEvent> {
protected:
    KivTask<> Run(EntityScene& scene, WinStageEvent a) override;
};

class LoseStageEventAddCityEscapeProgress final : public AEvent<LoseStageEvent> {
protected:
    KivTask<> Run(EntityScene& scene, LoseStageEvent a) override;
};

class MergeItemEventAddCityEscapeProgress final : public AEvent<MergeItemEvent> {
protected:
    KivTask<> Run(EntityScene& scene, MergeItemEvent a) override;
};

} // namespace Quarvel
