/*
 * Brings the game from a bare root scene to its first playable scene in a fixed order: tables and
 * language, event systems and root components, the save, then the client scene. Steps supplied as
 * StartupServices hooks are skipped when unset. Progress goes to StartupMilestones along the way.
 * The save step depends on components put on the root scene before it, and its failure marks the
 * whole startup as failed.
 */
#include "core/LoginHelper.h"

#include "core/ClientSceneManagerComponent.h"
#include "core/DBComponent.h"
#include "core/DynamicEventSystem.h"
#include "core/DynamicEventTypeSystem.h"
#include "core/EntityEventSystem.h"
#include "core/EventSystemEvents.h"
#include "core/Game.h"
#include "core/Global.h"
#include "core/GlobalComponent.h"
#include "core/RoleComponent.h"
#include "core/SaveComponent.h"
#include "core/SaveIOComponent.h"
#include "core/SaveIOComponentFiles.h"
#include "core/SceneFactory.h"
#include "core/SceneHelper.h"
#include "core/SettingComponent.h"
#include "core/StartupMilestones.h"
#include "core/StartupServices.h"
#include "core/TimeCycleComponent.h"
#include "core/TimeScaleComponent.h"
#include "platform/FileStore.h"

#include <stdexcept>
#include <string>

namespace Quarvel {

KivTask<> LoginHelper::EnterGame(Ref<EntityScene> scene) {
    co_await InitRootScene(scene);
    EntityScene* clientScene = InitClientScene(*scene);
    SceneHelper::SceneChangeTo(*clientScene, CurrentSceneId, "VorlaneScene", SceneType::IdlePlay);
}

KivTask<> LoginHelper::InitRootScene(Ref<EntityScene> scene) {
    StartupServices& services = StartupServices::Instance();
    if (services.LoadTables) {
        KivTask<> loading = services.LoadTables(scene);
        co_await std::move(loading);
        StartupMilestones::Reached("tables loaded");
    }
    if (services.SwitchLanguage) {
        // Read once, so that the language switched to and the one reported are the same.
        const int32_t language = DefaultLanguage();
        services.SwitchLanguage(language);
        StartupMilestones::Reached("language: " + std::to_string(language));
    }

    Game::AddSingleton<DynamicEventSystem>();
    Game::AddSingleton<DynamicEventTypeSystem>();

    scene->AddComponent<SaveComponent>();
    scene->AddComponent<TimeScaleComponent>();
    StartupMilestones::Reached("time scale ready");
    if (services.AddUnitCache) services.AddUnitCache(*scene);
    scene->AddComponent<ClientSceneManagerComponent>();
    if (services.AddL10NEvent) services.AddL10NEvent(*scene);

    // LoadOrCreateSave needs a SaveIOComponent, which this function does not add itself. It must
    // be on the scene by the time this event has been awaited, or the save step throws.
    KivTask<> afterCreate = EntityEventSystem::Instance()->PublishAsync(*scene, AfterCreateRootScene{});
    co_await std::move(afterCreate);

    try {
        LoadOrCreateSave(*scene);
    } catch (...) {
        // Without its save the game must not run on: a later write could replace the player's file.
        Global::MarkStartupFailed();
        throw;
    }
}

void LoginHelper::LoadOrCreateSave(EntityScene& scene) {
    auto* saves = scene.GetComponent<SaveComponent>();
    auto* io = scene.GetComponent<SaveIOComponent>();
    if (saves == nullptr || io == nullptr) throw std::logic_error("the root scene has no save component or save I/O");
    const int32_t index = saves->currentIndex;
    const std::string path = SaveIOComponentSystem::GetSaveFilePath(*io, index);
    const std::string slot = "slot " + std::to_string(index);

    // A backup alone is enough to take the loading path. Testing only the main file would send a
    // player whose main file is missing into the branch below, which writes a fresh save.
    if (Platform::FileStore::Exists(path) || Platform::FileStore::Exists(SaveIOComponentFiles::BackupPath(path))) {
        // Falls back to the backup, and to a fresh save when neither file reads.
        Save* save = SaveIOComponentSystem::LoadOrCreate(*io);
        // LoadOrCreate returns a save in either case; the IsNew status is what tells a fresh one
        // from one read from disk.
        if (save->HasStatus(EntityStatus::IsNew))
            StartupMilestones::Reached("save created: " + slot + " (no readable file), written to " + path);
        else
            StartupMilestones::Reached("save loaded: " + slot + ", from " + path);
        return;
    }

    // Unlinked, the write below would do nothing.
    if (!io->SaveComponent) throw std::logic_error("no save component is linked to the save I/O component");
    // The entities go in before SaveImmediate so that the first file already holds them. A
    // component the scene already has is left alone and not entered into the save by
    // CheckSaveEntity.
    Save* save = SaveComponentSystem::CreateSave(*saves, index);
    CheckSaveEntity<DBComponent>(scene, *save);
    CheckSaveEntity<RoleComponent>(scene, *save);
    CheckSaveEntity<TimeCycleComponent>(scene, *save);
    CheckSaveEntity<SettingComponent>(scene, *save);
    SaveIOComponentSystem::SaveImmediate(*io);
    StartupMilestones::Reached("save created: " + slot + ", written to " + path);
}

EntityScene* LoginHelper::InitClientScene(EntityScene& rootScene) {
    (void)rootScene;
    return SceneFactory::CreateClientScene(ClientZone, "Client");
}

int32_t LoginHelper::DefaultLanguage() {
    // A component without a Global object does not end the search: control falls through to the
    // static instance, and the fixed number is used only when both are absent.
    if (GlobalComponent* component = GlobalComponent::Instance())
        if (Quarvel::Global* global = component->Global()) return global->languageType;
    if (Quarvel::Global* global = Quarvel::Global::Instance()) return global->languageType;
    return 10;
}

} // namespace Quarvel
