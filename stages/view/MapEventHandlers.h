#pragma once
// What follows a map's entry and hiding, and which camera shows when races, stages and the
// idle world show and hide.
#include "core/AEvent.h"
#include "race/RaceEvents.h"
#include "stages/MapEvents.h"
#include "stages/StageEvents.h"
#include "world/WorldEvents.h"

namespace Quarvel {

class EnterMapEventShowMap final : public AEvent<EnterMapEvent> {
protected:
    KivTask<> Run(EntityScene& scene, EnterMapEvent a) override;
};
class EnterMapEventSetCameraView final : public AEvent<EnterMapEvent> {
protected:
    KivTask<> Run(EntityScene& scene, EnterMapEvent a) override;
};
// The main screen's stage label names the entered map.
class EnterMapEventRefreshUIMain final : public AEvent<EnterMapEvent> {
protected:
    KivTask<> Run(EntityScene& scene, EnterMapEvent a) override;
};
class HideMapEventHideMap final : public AEvent<HideMapEvent> {
protected:
    KivTask<> Run(EntityScene& scene, HideMapEvent a) override;
};
class ShowRaceEventSetVCamActive final : public AEvent<ShowRaceEvent> {
protected:
    KivTask<> Run(EntityScene& scene, ShowRaceEvent a) override;
};
class ShowStageEventSetCamActive final : public AEvent<ShowStageEvent> {
protected:
    KivTask<> Run(EntityScene& scene, ShowStageEvent a) override;
};
class HideRaceEventSetVCamActive final : public AEvent<HideRaceEvent> {
protected:
    KivTask<> Run(EntityScene& scene, HideRaceEvent a) override;
};
class HideStageEventSetCamActive final : public AEvent<HideStageEvent> {
protected:
    KivTask<> Run(EntityScene& scene, HideStageEvent a) override;
};
class ShowWorldEventSetCamActive final : public AEvent<ShowWorldEvent> {
protected:
    KivTask<> Run(EntityScene& scene, ShowWorldEvent a) override;
};

} // namespace Quarvel
