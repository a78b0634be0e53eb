/*
 * Opens a series race on its map and closes it again. Show enters the map, finds the spawn node
 * and race manager under the map's template root, has LoadUnit make the car views, and only then
 * binds the manager and shows the race. Hide removes the player's view and clears the manager. The
 * race itself is reached through the view's parent.
 */
#include "race/view/RaceView.h"

#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/EntitySceneHelper.h"
#include "core/LogPrinter.h"
#include "platform/Node.h"
#include "race/RaceComponent.h"
#include "race/series/SplineRaceManager.h"
#include "race/view/UnitRaceView.h"
#include "stages/MapHelper.h"
#include "tables/Tables.h"

namespace Quarvel {

namespace {

// The template root of the scene's current map view, or null.
Platform::Node* MapRoot(const EntityScene& scene) {
    Map* map = MapHelper::GetCurrent(scene);
    auto* view = map != nullptr ? map->GetComponent<MapView>() : nullptr;
    return view != nullptr ? view->templateObjTransform.Get() : nullptr;
}

// Null when the view does not sit on a race; the callers test for it.
Race* RaceOf(RaceView& self) { return dynamic_cast<Race*>(self.Parent()); }

} // namespace

void RaceComponentViewSystem::Load(RaceComponentView& self) {
    auto* races = dynamic_cast<RaceComponent*>(self.Parent());
    if (races == nullptr) return;
    // A race that already has a view keeps it, so a second call adds none.
    for (const auto& [id, race] : races->childDict)
        if (race->GetComponent<RaceView>() == nullptr) race->AddComponent<RaceView>();
}

KivTask<> RaceViewSystem::LoadUnit(Ref<RaceView> self) {
    Race* race = RaceOf(*self);
    if (race == nullptr) co_return;
    const Ref<Race> hold(*race);
    // A race without an enemy unit has its units made first, because the views below are built
    // from units.
    if (!race->enemyUnit) RaceSystem::LoadUnit(*race);
    if (Unit* player = UnitHelper::GetMyCar(*race)) {
        KivTask<> made = UnitRaceViewHelper::CreateView(Ref<Unit>(*player), self->unitSpawnTrans);
        co_await std::move(made);
    }
    if (hold->enemyUnit) {
        KivTask<> made = UnitRaceViewHelper::CreateView(hold->enemyUnit, self->unitSpawnTrans);
        co_await std::move(made);
    }
}

KivTask<> RaceViewSystem::Show(Ref<RaceView> self) {
    Race* race = RaceOf(*self);
    EntityScene* scene = race != nullptr ? EntitySceneHelper::DomainScene(*race) : nullptr;
    if (scene == nullptr) co_return;
    const Ref<Race> hold(*race);
    KivTask<> entered = MapHelper::EnterMap(Ref<EntityScene>(*scene), race->DocData().MapId);
    co_await std::move(entered);
    self->templateObjTransform = MapRoot(*scene);
    Platform::Node* root = self->templateObjTransform;
    self->unitSpawnTrans = root != nullptr ? root->Find("UnitSpawnTrans") : nullptr;
    Platform::Node* managerNode = root != nullptr ? root->Find("SimpleRaceManager") : nullptr;
    self->raceManager = managerNode != nullptr ? managerNode->GetComponent<SplineRaceManager>() : nullptr;
    // Without a manager Show stops here: the map has been entered, but no cars are loaded and the
    // race is not shown.
    if (self->raceManager == nullptr) {
        LogPrinter::Error("RaceView: the map of race " + std::to_string(hold->configId) + " has no SimpleRaceManager");
        co_return;
    }
    KivTask<> units = LoadUnit(self);
    co_await std::move(units);
    // The car views are loaded before the manager gets the race.
    if (self->raceManager != nullptr) self->raceManager->InitRace(*hold);
    RaceSystem::Show(*hold);
}

void RaceViewSystem::Hide(RaceView& self) {
    Race* race = RaceOf(self);
    // Done before the manager test, so the player's view goes even when Show found no manager.
    if (Unit* player = race != nullptr ? UnitHelper::GetMyCar(*race) : nullptr) player->RemoveComponent<UnitRaceView>();
    if (self.raceManager == nullptr) return;
    self.raceManager->LeaveAction();
    self.raceManager->ClearData();
}

KivTask<> HideRaceEventRaceViewHide::Run(EntityScene&, HideRaceEvent a) {
    if (auto* view = a.data ? a.data->GetComponent<RaceView>() : nullptr) RaceViewSystem::Hide(*view);
    co_return;
}

KivTask<> RaceCreateUnitEventCreateRaceCarView::Run(EntityScene&, RaceCreateUnitEvent a) {
    // Only adds the component; no template is loaded here.
    if (a.unit && a.unit->GetComponent<UnitRaceView>() == nullptr) a.unit->AddComponent<UnitRaceView>();
    co_return;
}

} // namespace Quarvel
