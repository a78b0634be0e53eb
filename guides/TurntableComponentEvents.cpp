/*
 * Reacts to two events: an unlocked wheel refreshes its button on the main window if that window
 * is found, and the daily cycle sets the spin count back to zero.
 */
#include "guides/TurntableComponentEvents.h"

#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/LoginHelper.h"
#include "core/EntityScene.h"
#include "guides/TurntableComponent.h"
#include "world/window/UIMain.h"

namespace Quarvel {

KivTask<> TurntableUnlockEventUIMainRefresh::Run(EntityScene& scene, TurntableUnlockEvent) {
    if (UIMain* main = UIMainSystem::Find(scene)) UIMainSystem::RefreshTurntableBtn(*main);
    co_return;
}

KivTask<> DailyMidnightCycleEventTurntableReset::Run(EntityScene& scene, DailyMidnightCycleEvent) {
    // The daily cycle lives in the root scene and publishes there; the turntable is the client's.
    EntityScene* current = CurrentScenesComponentSystem::CurrentScene(scene);
    // A publishing scene without a current scene of its own sends the search on to the client
    // scene of ClientZone; if that finds no scene or no turntable, the reset is skipped.
    if (current == nullptr)
        if (EntityScene* client = ClientSceneManagerComponentSystem::Get(LoginHelper::ClientZone))
            current = CurrentScenesComponentSystem::CurrentScene(*client);
    if (auto* turntable = current == nullptr ? nullptr : current->GetComponent<TurntableComponent>())
        TurntableComponentSystem::ResetDailyTimes(*turntable);
    co_return;
}

} // namespace Quarvel
