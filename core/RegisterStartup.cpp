/*
 * Registers the two scene-holding components with their systems, and the five event handlers that
 * go with start-up and scene changes.
 */
#include "core/RegisterStartup.h"

#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/StartupHandlers.h"
#include "core/TypeRegistry.h"

namespace Quarvel {

void RegisterStartup(TypeRegistry& r) {
    r.Entity<ClientSceneManagerComponent>();
    r.System<ClientSceneManagerComponentSystem::ClientSceneManagerComponentAwakeSystem>();
    // ClientSceneManagerComponent gets a destroy system as well, whereas CurrentScenesComponent
    // below is registered with an awake system alone.
    r.System<ClientSceneManagerComponentSystem::ClientSceneManagerComponentDestroySystem>();
    r.Entity<CurrentScenesComponent>();
    r.System<CurrentScenesComponentSystem::CurrentScenesComponentAwakeSystem>();
    r.Event<CodeLoadCompleteLoading>();
    r.Event<AfterCreateRootSceneAddComponent>();
    r.Event<AfterCreateClientSceneAddComponent>();
    r.Event<AfterCreateCurrentSceneAddComponent>();
    r.Event<SceneChangeFinishShowMain>();
}

} // namespace Quarvel
