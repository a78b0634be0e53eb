#include "ui/media/ShowWorldEventPlayBGM.h"

#include "core/ClientSceneManagerComponent.h"
#include "core/EntityScene.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"
#include "ui/media/AudioPlayerViewComponent.h"

namespace Quarvel {

KivTask<> ShowWorldEventPlayBGM::Run(EntityScene& scene, ShowWorldEvent) {
    // The idle world also runs without presentation (the idle simulator, model tests): no player, no music.
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(scene);
    if (client == nullptr || client->GetComponent<AudioPlayerViewComponent>() == nullptr) co_return;
    const Tables& tables = *TableConfigHelper::RequireLoaded<>("no tables for the idle music").tables;
    AudioPlayerViewComponentSystem::PlaySceneBGM(scene, tables.TbAudioConfig.IdleBGM);
    co_return;
}

} // namespace Quarvel
