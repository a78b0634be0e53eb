#pragma once
// What keeps the car's view in step: the unit's position and scale, the world and the race being
// shown or hidden, and the speed watcher.
#include "blocks/values/NumericWatcherComponent.h"
#include "cars/Unit.h"
#include "core/AEvent.h"
#include "race/RaceEvents.h"
#include "world/WorldEvents.h"

namespace Quarvel {

class UnitView;

class UnitViewEvents {
public:
    // The view of the player's garage car, or null.
    static UnitView* GetPlayerCarView(const Entity& anyEntity);
    // The current scene's current world has its isShow set.
    static bool IsWorldShown(const Entity& anyEntity);
};

class ChangePositionEventRefreshViewPosition final : public AEvent<ChangePosition> {
protected:
    KivTask<> Run(EntityScene& scene, ChangePosition a) override;
};
class ChangeScaleEventRefreshViewPosition final : public AEvent<ChangeScale> {
protected:
    KivTask<> Run(EntityScene& scene, ChangeScale a) override;
};
class ShowWorldEventSetUnitAnimation final : public AEvent<ShowWorldEvent> {
protected:
    KivTask<> Run(EntityScene& scene, ShowWorldEvent a) override;
};
class HideWorldEventSetUnitAnimation final : public AEvent<HideWorldEvent> {
protected:
    KivTask<> Run(EntityScene& scene, HideWorldEvent a) override;
};
class HideRaceEventSetUnitView final : public AEvent<HideRaceEvent> {
protected:
    KivTask<> Run(EntityScene& scene, HideRaceEvent a) override;
};

// The car's animation keeps its pace when the speed changes.
class NumericWatcherUnitAnimSPeedRefresh final : public INumericWatcher {
public:
    void Run(const NumericChange&) override {}
};

} // namespace Quarvel
