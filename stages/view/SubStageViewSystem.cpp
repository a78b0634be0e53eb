/*
 * Drives the race scene of a sub-stage from map entry to clean-up. Show enters the map, binds the
 * scene's nodes to the view, loads the cars and then starts the race, in that order, because the
 * cars need the bound spawn node. Step then reads the player's car to move the scenery, set the
 * animator speed, recycle the ground and place the finish. The view's fields are the state these
 * share: Show resets the one-shot finish flags, and Hide leaves the race and puts the ground back.
 */
#include "stages/view/SubStageView.h"

#include "cars/GarageSpotComponent.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/EntitySceneHelper.h"
#include "core/Global.h"
#include "race/drag/TrackCarController.h"
#include "race/drag/TrackRaceManager.h"
#include "race/view/TrackCameraController.h"
#include "race/view/UnitRaceView.h"
#include "stages/MapHelper.h"
#include "stages/Stage.h"
#include "stages/SubStage.h"
#include "tables/Tables.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Quarvel {

namespace {

// Turns a missing node into an exception naming the map and path, so Bind can use its results
// without null checks.
Platform::Node* Require(Platform::Node& object, int32_t mapId, const char* path) {
    Platform::Node* node = object.Find(path);
    if (node == nullptr)
        throw std::runtime_error("SubStageView.Show: map " + std::to_string(mapId) + " has no node '" + path + "'");
    return node;
}

// Null unless the player's unit is alive and its stage view has both a template transform and a
// car controller. Step relies on this when it uses the view's transform unchecked.
TrackCarController* PlayerCar(const SubStageView& self) {
    if (!self.playerUnit || self.playerUnit->IsDisposed()) return nullptr;
    auto* view = self.playerUnit->GetComponent<UnitStageView>();
    return view == nullptr || view->templateTransform == nullptr ? nullptr : view->trackCarController;
}

// All lookups that can throw come before the first assignment, so a map lacking a node or the race
// manager leaves the view's earlier bindings unchanged.
void Bind(SubStageView& self, Platform::Node& object, int32_t mapId) {
    Platform::Node* environment = Require(object, mapId, SubStageView::EnvironmentPath);
    Platform::Node* finalPoint = Require(object, mapId, SubStageView::FinalPointPath);
    Platform::Node* spawn = Require(object, mapId, SubStageView::UnitSpawnPath);
    Platform::Node* managerNode = Require(object, mapId, SubStageView::RaceManagerPath);
    Platform::Node* groundRoot = Require(object, mapId, SubStageView::GroundsPath);
    auto* manager = managerNode->GetComponent<TrackRaceManager>();
    if (manager == nullptr)
        throw std::runtime_error("SubStageView.Show: map " + std::to_string(mapId) + " has no TrackRaceManager on '" +
                                 SubStageView::RaceManagerPath + "'");
    self.templateObjTransform = &object;
    self.environmentTrans = environment;
    self.finalPoint = finalPoint;
    self.unitSpawnTrans = spawn;
    self.trackRaceManager = manager;
    self.animators.clear();
    for (Platform::Animator* animator : environment->GetComponentsInChildren<Platform::Animator>(false)) self.animators.emplace_back(animator);
    self.grounds.clear();
    self.groundPositions.clear();
    // The start piece stays out of the ring, so recycling never moves it.
    for (Platform::Node* piece : groundRoot->Children())
        if (piece->Name() != SubStageView::StartGroundName) self.grounds.emplace_back(piece);
    std::stable_sort(self.grounds.begin(), self.grounds.end(), [](const auto& a, const auto& b) {
        return a->LocalPosition().x > b->LocalPosition().x;
    });
    // Taken after the sort, so index i in both lists means the same piece. Hide depends on that
    // pairing.
    for (const auto& piece : self.grounds) self.groundPositions.push_back(piece->LocalPosition());
    self.curGroundIndex = 0;
}

// The ring of pieces ordered by local x: the current piece goes round to the back once the car is
// a piece past it, and the back one comes round in front when the car falls behind.
void RecycleGround(SubStageView& self, float carX) {
    const int32_t n = static_cast<int32_t>(self.grounds.size());
    if (n == 0) return; // a track without pieces recycles nothing
    const int32_t c = self.curGroundIndex % n;
    // The neighbour before the current index, with n added first so that it never goes negative:
    // with 4 pieces and c = 0, p is (4 + 0 - 1) % 4 = 3. With a single piece, p equals c. At most
    // one piece moves per call.
    const int32_t p = (n + c - 1) % n;
    Platform::Node* piece = self.grounds[static_cast<size_t>(c)].Get();
    Platform::Node* prev = self.grounds[static_cast<size_t>(p)].Get();
    if (piece == nullptr || prev == nullptr) return;
    const float pieceX = piece->Position().x;
    if (carX > pieceX + SubStageView::GroundSpacing) {
        const Platform::Vec3 at = prev->LocalPosition();
        piece->SetLocalPosition(Platform::Vec3{at.x - SubStageView::GroundSpacing, at.y, at.z});
        self.curGroundIndex = (c + 1) % n;
    } else if (carX < pieceX - SubStageView::GroundBehind) {
        const Platform::Vec3 at = piece->LocalPosition();
        prev->SetLocalPosition(Platform::Vec3{at.x + SubStageView::GroundSpacing, at.y, at.z});
        self.curGroundIndex = p;
    }
}

} // namespace

// A view without a sub-stage parent ends quietly, while a sub-stage without a stage, or a map
// without an object, throws.
KivTask<> SubStageViewSystem::Show(Ref<SubStageView> self, bool canPlayerControl) {
    Ref<SubStage> sub(self->GetParent<SubStage>());
    if (!sub) co_return;
    Stage* stage = SubStageSystem::GetStage(*sub);
    if (stage == nullptr) throw std::logic_error("SubStageView.Show: sub-stage " + std::to_string(sub->configId) + " has no stage");
    const int32_t mapId = stage->DocData().MapId;
    Ref<EntityScene> scene(EntitySceneHelper::RequireDomainScene(*self, "SubStageViewSystem.Show"));
    const int64_t viewId = self->InstanceId();
    KivTask<> entered = MapHelper::EnterMap(scene, mapId);
    co_await std::move(entered);
    // The view may be disposed while the map loads. A changed instance id means it is no longer
    // the one this call began with, so nothing is bound to it.
    if (self->InstanceId() != viewId) co_return;
    Platform::Node* object = MapViewSystem::GetCurrentObject(*scene);
    if (object == nullptr) throw std::runtime_error("SubStageView.Show: map " + std::to_string(mapId) + " has no object");
    Bind(*self, *object, mapId);
    KivTask<> units = LoadUnit(self);
    co_await std::move(units);
    if (self->InstanceId() != viewId || sub->IsDisposed()) co_return;
    // Runs once the cars have loaded, and before the sub-stage itself is shown.
    if (self->trackRaceManager != nullptr) self->trackRaceManager->InitRace(*sub, canPlayerControl);
    SubStageSystem::Show(*sub);
    // Re-arms the one-shot finish steps for this race and hides the line until SetFinalPoint turns
    // it on again.
    self->hasSetFinalPoint = false;
    self->hasSetCameraFinal = false;
    if (Platform::Node* line = self->finalPoint.Get(); line != nullptr && line->ActiveSelf()) line->SetActive(false);
}

// Loads the player's car first, then the enemy's, one after the other. Either may be absent and is
// then skipped, and playerUnit is cleared when there is no car.
KivTask<> SubStageViewSystem::LoadUnit(Ref<SubStageView> self) {
    Ref<SubStage> sub(self->GetParent<SubStage>());
    if (!sub) co_return;
    Unit* car = UnitHelper::GetMyCar(*sub);
    self->playerUnit = car == nullptr ? nullptr : Ref<Unit>(*car);
    Platform::Node* spawn = self->unitSpawnTrans.Get();
    const int64_t viewId = self->InstanceId();
    if (self->playerUnit) {
        KivTask<> player = UnitRaceViewHelper::CreateStageView(self->playerUnit, spawn);
        co_await std::move(player);
        if (self->InstanceId() != viewId) co_return;
    }
    if (sub->enemyUnit) {
        // The spawn node is read from its handle again, since the local pointer was taken before
        // the wait above.
        KivTask<> enemy = UnitRaceViewHelper::CreateStageView(sub->enemyUnit, self->unitSpawnTrans.Get());
        co_await std::move(enemy);
    }
}

// Acts once per Show. The flag is set even when the line node is gone, and it also tells Step to
// stop the scenery.
void SubStageViewSystem::SetFinalPoint(SubStageView& self, float distance) {
    if (self.hasSetFinalPoint) return;
    self.hasSetFinalPoint = true;
    Platform::Node* line = self.finalPoint.Get();
    if (line == nullptr) return;
    if (!line->ActiveSelf()) line->SetActive(true);
    line->SetPosition(Platform::Vec3{distance, SubStageView::FinalHeight, SubStageView::FinalDepth});
}

void SubStageViewSystem::SetCameraFinal(SubStageView& self, float distance) {
    if (self.hasSetCameraFinal) return;
    self.hasSetCameraFinal = true;
    Global* global = Global::Instance();
    Platform::Node* root = global == nullptr ? nullptr : global->raceCamRoot;
    auto* camera = root == nullptr ? nullptr : root->GetComponentInChildren<TrackCameraController>(true);
    // Step passes the track length less FinalPointBeforeEnd, and adding it back aims the camera at
    // the track's end. If that constant were 10 on a track of 400, distance would be 390 and the
    // target x 400.
    if (camera != nullptr)
        camera->Final(Platform::Vec3{distance + SubStageView::FinalPointBeforeEnd, SubStageView::FinalHeight, SubStageView::FinalDepth},
                      SubStageView::CameraFinalSeconds);
}

// Does nothing until isRaceStart is set, or while the player's car has no usable view.
void SubStageViewSystem::Step(SubStageView& self) {
    if (!self.isRaceStart) return;
    TrackCarController* car = PlayerCar(self);
    if (car == nullptr) return;
    auto* view = self.playerUnit->GetComponent<UnitStageView>();
    // Read before the finish checks below, so the step that places the line still moves the
    // scenery, and the following ones hold it still with the animators at speed 0. A pause has the
    // same effect, but ends when stopTime clears.
    const bool stop = self.hasSetFinalPoint || self.stopTime;
    if (!stop)
        if (Platform::Node* environment = self.environmentTrans.Get())
            environment->SetLocalPosition(Platform::Vec3{view->templateTransform->LocalPosition().x, 0, 0});
    const float speed = stop ? 0.0f : car->GetCurrentSpeed() / SubStageView::AnimatorSpeedDivisor;
    for (const auto& animator : self.animators)
        if (Platform::Animator* a = animator.Get()) a->speed = speed;
    // The distance left to drive. Both thresholds are tested on each step, and the flags inside
    // the two calls stop them from acting twice.
    const float rest = car->trackLength - car->distanceTraveled();
    if (rest <= SubStageView::FinalPointRest) SetFinalPoint(self, car->trackLength - SubStageView::FinalPointBeforeEnd);
    if (rest <= SubStageView::CameraFinalRest) SetCameraFinal(self, car->trackLength - SubStageView::FinalPointBeforeEnd);
    // Tested after the finish checks, so a car that finishes within one step still gets its line
    // and camera move.
    if (car->isFinished) return;
    RecycleGround(self, car->GetNode().Position().x);
}

// The player's car is found through the unit id in the garage component, and only its stage view
// is removed, not the unit. The race manager is told to leave even when no car is found.
void SubStageViewSystem::Hide(SubStageView& self) {
    if (Unit* player = UnitHelper::GetMyUnit(self)) {
        auto* spots = player->GetComponent<GarageSpotComponent>();
        EntityScene* scene = EntitySceneHelper::DomainScene(self);
        Unit* car = spots == nullptr || scene == nullptr ? nullptr : UnitHelper::Get(*scene, spots->unitId);
        if (car != nullptr) car->RemoveComponent<UnitStageView>();
    }
    if (self.trackRaceManager != nullptr) self.trackRaceManager->LeaveRace();
    self.isRaceStart = false;
    // Recycling moves the nodes but never reorders the list, so each piece returns to the position
    // Bind saved for it. Clearing both lists makes a second Hide move nothing.
    for (size_t i = 0; i < self.grounds.size() && i < self.groundPositions.size(); ++i)
        if (Platform::Node* piece = self.grounds[i].Get()) piece->SetLocalPosition(self.groundPositions[i]);
    self.grounds.clear();
    self.groundPositions.clear();
}

// Only lets go of what the view holds. Putting the ground back and leaving the race belong to
// Hide.
void SubStageViewSystem::SubStageViewDestroySystem::Destroy(SubStageView& self) {
    self.playerUnit = nullptr;
    self.trackRaceManager = nullptr;
    self.animators.clear();
    self.grounds.clear();
    self.groundPositions.clear();
    self.isRaceStart = false;
}

// An event without a stage, or whose data has no view, is ignored.
KivTask<> HideStageEventSubStageViewHide::Run(EntityScene&, HideStageEvent a) {
    if (auto* view = a.data ? a.data->GetComponent<SubStageView>() : nullptr) SubStageViewSystem::Hide(*view);
    co_return;
}

} // namespace Quarvel
