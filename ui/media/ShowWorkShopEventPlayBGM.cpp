/*
 * Answers a shown workshop by asking the audio player for the WorkShopBGM entry of the audio
 * table, provided the client scene has such a player.
 */
#include "ui/media/ShowWorkShopEventPlayBGM.h"

#include "core/ClientSceneManagerComponent.h"
#include "core/EntityScene.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"
#include "ui/media/AudioPlayerViewComponent.h"

namespace Quarvel {

KivTask<> ShowWorkShopEventPlayBGM::Run(EntityScene& scene, ShowWorkShopEvent) {
    // The workshop model also runs without presentation (model tests): no player, no music.
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(scene);
    // Tested before the tables are required, so a run without presentation needs no tables either.
    if (client == nullptr || client->GetComponent<AudioPlayerViewComponent>() == nullptr) co_return;
    const Tables& tables = *TableConfigHelper::RequireLoaded<>("no tables for the workshop music").tables;
    AudioPlayerViewComponentSystem::PlaySceneBGM(scene, tables.TbAudioConfig.WorkShopBGM);
    co_return;
}

} // namespace Quarvel
