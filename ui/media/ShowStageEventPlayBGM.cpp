/*
 * Answers a shown stage by asking the audio player for the RaceBGM entry of the audio table; the
 * tables must be loaded by then.
 */
#include "ui/media/ShowStageEventPlayBGM.h"

#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"
#include "ui/media/AudioPlayerViewComponent.h"

namespace Quarvel {

KivTask<> ShowStageEventPlayBGM::Run(EntityScene& scene, ShowStageEvent) {
    const Tables& tables = *TableConfigHelper::RequireLoaded<>("no tables for the race music").tables;
    AudioPlayerViewComponentSystem::PlaySceneBGM(scene, tables.TbAudioConfig.RaceBGM);
    co_return;
}

} // namespace Quarvel
