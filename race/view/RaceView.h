#pragma once
// The scene side of the race series: every race gets a view that opens it on its map (the cars,
// the spline race manager) and closes it again. Nothing opens a series race yet.
#include "core/Entity.h"
#include "core/AEvent.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "race/RaceEvents.h"

namespace Platform {
class Node;
}

namespace Quarvel {

class SplineRaceManager;

// On the series component; its fields are kept for the day a screen uses them.
class RaceComponentView final : public Entity {
    KIV_ENTITY(RaceComponentView)
public:
    Platform::Node* templateObjTransform = nullptr;
    Platform::Node* centerTrans = nullptr;
};

class RaceView final : public Entity {
    KIV_ENTITY(RaceView)
public:
    Platform::Node* templateObjTransform = nullptr; // the map's template root
    Platform::Node* unitSpawnTrans = nullptr;       // where the cars' views go
    SplineRaceManager* raceManager = nullptr;        // the map's race manager
};

class RaceComponentViewSystem {
public:
    // Gives every race of the series its view.
    static void Load(RaceComponentView& self);
};

class RaceViewSystem {
public:
    // Enters the race's map, makes its cars (and their units when it has none), binds the race
    // manager and shows the race.
    static KivTask<> Show(Ref<RaceView> self);
    static KivTask<> LoadUnit(Ref<RaceView> self);
    // Removes the player's race view and clears the race manager of a shown race.
    static void Hide(RaceView& self);
};

class HideRaceEventRaceViewHide final : public AEvent<HideRaceEvent> {
protected:
    KivTask<> Run(EntityScene& scene, HideRaceEvent a) override;
};

class RaceCreateUnitEventCreateRaceCarView final : public AEvent<RaceCreateUnitEvent> {
protected:
    KivTask<> Run(EntityScene& scene, RaceCreateUnitEvent a) override;
};

} // namespace Quarvel
