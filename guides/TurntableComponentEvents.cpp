#include "guides/TurntableComponentEvents.h"

#include "core/CurrentScenesComponent.h"
#include "core/EntityScene.h"
#include "guides/TurntableComponent.h"
#include "world/window/UIMain.h"

namespace Quarvel {

KivTask<> TurntableUnlockEventUIMainRefresh::Run(EntityScene& scene, TurntableUnlockEvent) {
    if (UIMain* main = UIMainSystem::Find(scene)) UIMainSystem::RefreshTurntableBtn(*main);
    co_return;
}

KivTask<> DailyMidnightCycleEventTurntableReset::Run(EntityScene& scene, DailyMidnightCycleEvent) {
    EntityScene* current = CurrentScenesComponentSystem::CurrentScene(scene);
    if (auto* turntable = current == nullptr ? nullptr : current->GetComponent<TurntableComponent>())
        TurntableComponentSystem::ResetDailyTimes(*turntable);
    co_return;
}

} // namespace Quarvel
