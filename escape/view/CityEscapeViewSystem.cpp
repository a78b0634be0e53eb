/*
 * Runs the scene side of a chase level, from loading its map to releasing it. Show prepares a run
 * and stores its nodes, StartRace lets Tick move the scenery each frame, FinishRace stops that
 * while leaving the scene standing, and Hide takes everything down. In between, the manager
 * reports curves, arrivals and scores through static calls that find the level's view or its chase
 * window and do nothing when there is none. The run, the manager handle and the isRaceStart flag
 * are the state that ties these steps together.
 */
#include "escape/view/CityEscapeView.h"

#include "escape/window/UIEscapeJieSuan.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/EntityScene.h"
#include "core/LogPrinter.h"
#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"
#include "escape/CityEscape.h"
#include "escape/CityEscapeHelper.h"
#include "escape/CityEscapeManager.h"
#include "escape/PlayerController.h"
#include "escape/ScoreType.h"
#include "escape/view/EscapeHelicopterView.h"
#include "escape/view/EscapeSpeedGroupBehaviour.h"
#include "escape/view/UnitEscapeView.h"
#include "escape/window/UICityEscape.h"
#include "tables/rows/EscapeRows.h"
#include "ui/window/UIComponent.h"
#include "ui/window/ScreenSwitch.h"

#include <algorithm>

namespace Quarvel {

namespace {

constexpr int PoliceTipIndex = 4;

// Touches the node only when its state differs, which matters because Tick calls this every frame
// for the runway.
void SetSceneShown(const Platform::Handle<Platform::Node>& node, bool flag) {
    if (node && node->ActiveSelf() != flag) node->SetActive(flag);
}

CityEscape* SceneLevelOf(const CityEscapeView& self) { return dynamic_cast<CityEscape*>(self.Parent()); }

UnitEscapeView* CarViewOf(Unit* unit) { return unit == nullptr ? nullptr : unit->GetComponent<UnitEscapeView>(); }

// A non-null result also proves that the manager is alive; Tick relies on this when it reads the
// total distance.
PlayerController* ScenePlayerOf(const CityEscapeView& self) {
    const CityEscapeManager* manager = self.cityEscapeManager.Get();
    return manager == nullptr ? nullptr : manager->playerController;
}

void PlayAnimator(CityEscapeView& self, const char* state) {
    if (self.animator) self.animator->Play(state);
}

// Every car view of the run: the player's, the police's and the rivals'.
template <class F>
void ForEachCarView(CityEscapeView& self, F&& f) {
    if (UnitEscapeView* view = CarViewOf(self.playerUnit.Get())) f(*view);
    // The police entry is empty until PoliceLoaded sets it, and Hide empties it again, so a run
    // without police passes over it.
    if (UnitEscapeView* view = CarViewOf(self.enemyUnit.Get())) f(*view);
    if (CityEscape* level = SceneLevelOf(self))
        for (const Ref<Unit>& npc : level->npcList)
            if (UnitEscapeView* view = CarViewOf(npc.get())) f(*view);
}

} // namespace

// The two thresholds are copied from the config once, when the view is created, and not read again
// at each show.
void CityEscapeViewSystem::CityEscapeViewAwakeSystem::Awake(CityEscapeView& self) {
    const DocCityEscapeConfig& config = CityEscapeHelper::TbCityEscapeConfig();
    self.HelicopterAppearPercent = config.HelicopterAppearDistance;
    self.PoliceAppearPercent = config.PoliceAppearDistance;
}

// A disposed level counts as having no view, so callers need a single null test.
CityEscapeView* CityEscapeViewSystem::Of(CityEscape* level) {
    return level == nullptr || level->IsDisposed() ? nullptr : level->GetComponent<CityEscapeView>();
}

CityEscapeView* CityEscapeViewSystem::Of(const CityEscapeManager* manager) {
    return manager == nullptr ? nullptr : Of(manager->GetCityEscape());
}

// Resets the flags of the previous run, waits for the map and cars, then looks up the scene nodes
// by name. Nodes that are not found stay null and their later uses are skipped; only a missing
// map, manager or level, or a view disposed meanwhile, makes the result false.
KivTask<bool> CityEscapeViewSystem::Show(Ref<CityEscapeView> self) {
    CityEscape* level = SceneLevelOf(*self);
    if (level == nullptr) co_return false;
    self->isRaceStart = false;
    self->hasSetFinalPoint = false;
    self->playerUnit = UnitHelper::GetMyCar(*level);
    EscapeRun run = co_await EscapeRunSetup::Prepare(Ref<CityEscape>(*level));
    // The view can be destroyed during the wait. Its Hide then knew nothing of this new run, so
    // the run has to be released here or it would be left behind.
    if (self->IsDisposed()) {
        EscapeRunSetup::Release(run);
        co_return false;
    }
    // Stored before the map is tested, so that Hide can release even a run whose set-up failed.
    self->run = run;
    Platform::Node* map = run.map.Get();
    self->templateObjTransform = map;
    self->cityEscapeManager = run.manager;
    if (map == nullptr) co_return false;
    self->environmentTrans = map->Find("场景");
    self->unitSpawnTrans = map->Find(CityEscapeManager::SpawnParentName);
    self->finalPoint = map->Find("终点/终点线");
    self->startPoint = map->Find("起点");
    self->gudingPaodaoTrans = map->Find("起点/固定跑道");
    // Puts the start in place and hides the finish line, undoing what an earlier run may have left
    // if the map is used again.
    SetSceneShown(self->gudingPaodaoTrans, true);
    SetSceneShown(self->finalPoint, false);
    self->animator = self->environmentTrans ? self->environmentTrans->GetComponent<Platform::Animator>() : nullptr;
    if (self->animator) self->animator->Play("赛道直线动画");
    self->speedMono = self->environmentTrans ? self->environmentTrans->GetComponent<EscapeSpeedGroupBehaviour>() : nullptr;
    if (self->speedMono) self->speedMono->Stop();
    co_return static_cast<bool>(run.manager);
}

// Does nothing before StartRace or after FinishRace. The distance driven then decides the runway
// and the finish line, while the car's position and speed drive the scenery.
void CityEscapeViewSystem::Tick(CityEscapeView& self) {
    PlayerController* car = self.isRaceStart ? ScenePlayerOf(self) : nullptr;
    if (car == nullptr) return;
    const float d = car->distance();
    const float total = self.cityEscapeManager->TotalDistance();
    if (Platform::Node* scenery = self.environmentTrans.Get()) {
        Platform::Vec3 local = scenery->LocalPosition();
        // Just x follows the car; the scenery keeps its own y and z.
        local.x = car->Position().x + car->offset.x;
        scenery->SetLocalPosition(local);
    }
    // The limit is inclusive: the runway is still shown at 50 and goes away beyond it.
    SetSceneShown(self.gudingPaodaoTrans, d <= RunwayDistance);
    const float top = car->MaxSpeed();
    // The scroll speed is a share of the top speed, so 20 out of 40 gives 0.5. A top speed of zero
    // yields 0 instead of a division by zero.
    SetAnimMeshSpeed(self, top > 0 ? car->currentSpeed / top : 0);
    // On a course of 1000 the line is placed once the car has driven 990, and it stands at 996.
    if (total - d <= FinalPointLead && !self.hasSetFinalPoint) SetFinalPoint(self, total - FinalPointShort);
}

void CityEscapeViewSystem::SetFinalPoint(CityEscapeView& self, float distance) {
    // The flag is set only when the node exists, and once set it makes further calls do nothing,
    // so the line cannot jump during the approach.
    if (self.hasSetFinalPoint || !self.finalPoint) return;
    self.hasSetFinalPoint = true;
    SetSceneShown(self.finalPoint, true);
    self.finalPoint->SetLocalPosition({distance, 0, 0});
}

void CityEscapeViewSystem::SetAnimMeshSpeed(CityEscapeView& self, float speed) {
    if (EscapeSpeedGroupBehaviour* group = self.speedMono.Get()) {
        group->SetSpeed(speed);
        group->SetMSpeed(speed);
    }
}

float CityEscapeViewSystem::GetAnimTime(const CityEscapeView& self, const std::string& clipName) {
    // A missing animator and an unknown clip both give 0, so a caller waiting for that time would
    // not wait at all.
    const Platform::AnimationClipInfo* clip = self.animator ? self.animator->FindClip(clipName) : nullptr;
    return clip == nullptr ? 0 : clip->length;
}

void CityEscapeViewSystem::LoadHelicopter(CityEscapeView& self) {
    if (self.isLoadHelicopter) return;
    // Set before the loading starts, so a second arrival during the load is ignored.
    self.isLoadHelicopter = true;
    auto* helicopter = self.GetComponent<EscapeHelicopterView>();
    if (helicopter == nullptr) helicopter = self.AddComponent<EscapeHelicopterView>();
    // The helicopter gets the player's node before Load starts. Without a player car the handle is
    // left as it was.
    if (PlayerController* car = ScenePlayerOf(self)) helicopter->player = &car->GetNode();
    UnitEscapeHelicopterViewSystem::Load(Ref<EscapeHelicopterView>(*helicopter), self.unitSpawnTrans.Get()).Coroutine();
}

void CityEscapeViewSystem::RemoveHelicopter(CityEscapeView& self) {
    // The flag decides whether there is something to remove, so it must still be set when this is
    // called.
    if (!self.isLoadHelicopter) return;
    self.isLoadHelicopter = false;
    self.RemoveComponent<EscapeHelicopterView>();
}

void CityEscapeViewSystem::PoliceLoaded(CityEscapeView& self, Unit& police) {
    self.isLoadPolice = true;
    // Held weakly: the view does not keep the unit alive, and a unit that has gone reads as null
    // in Hide and in the curve clips.
    self.enemyUnit = &police;
    if (UnitEscapeView* view = CarViewOf(&police)) UnitEscapeViewSystem::LoadTip(*view, PoliceTipIndex, true);
}

void CityEscapeViewSystem::UnitPlayDriftAnim(CityEscapeView& self, bool isRightCurve) {
    // The clips are started for all cars without waiting, so they run side by side instead of one
    // after another.
    ForEachCarView(self, [&](UnitEscapeView& view) { UnitEscapeViewSystem::PlayDriftAnim(Ref<UnitEscapeView>(view), isRightCurve).Coroutine(); });
}

void CityEscapeViewSystem::UnitPlayDriftReturnAnim(CityEscapeView& self, bool isRightCurve) {
    ForEachCarView(self, [&](UnitEscapeView& view) { UnitEscapeViewSystem::PlayDriftReturnAnim(Ref<UnitEscapeView>(view), isRightCurve).Coroutine(); });
}

// Ends the per-frame work but keeps map, cars and manager, so the finish stays visible. The
// helicopter plays its exit here, and its component stays until Hide.
void CityEscapeViewSystem::FinishRace(CityEscapeView& self) {
    self.isRaceStart = false;
    if (self.speedMono) self.speedMono->Stop();
    if (auto* helicopter = self.GetComponent<EscapeHelicopterView>()) UnitEscapeHelicopterViewSystem::PlayExitAnim(*helicopter);
}

// The order counts. The helicopter goes before its flag is cleared, as RemoveHelicopter tests that
// flag, and the manager leaves the race while the run that supplied it has not yet been released.
// The destroy system calls this as well, so a view's end and an ordinary hide take the same path.
void CityEscapeViewSystem::Hide(CityEscapeView& self) {
    if (Unit* car = self.playerUnit.Get()) car->RemoveComponent<UnitEscapeView>();
    if (Unit* police = self.enemyUnit.Get()) police->RemoveComponent<UnitEscapeView>();
    self.enemyUnit = nullptr;
    RemoveHelicopter(self);
    if (CityEscapeManager* manager = self.cityEscapeManager.Get()) manager->LeaveRace();
    self.isLoadHelicopter = self.isLoadPolice = self.isRaceStart = false;
    EscapeRunSetup::Release(self.run);
    self.cityEscapeManager.Reset();
}

bool CityEscapeViewSystem::Skip(CityEscape& level) {
    CityEscapeView* self = Of(&level);
    CityEscapeManager* manager = self == nullptr ? nullptr : self->cityEscapeManager.Get();
    // A manager that exists but has not started, or has stopped, does not count as a running
    // chase, so nothing is won twice through this path.
    if (manager == nullptr || !manager->isStart) return false;
    manager->GameWin();
    return true;
}

namespace {

// The chase window is hidden first, then the level, and the idle world is shown last. The result
// is that of the last step, which tells the screen switch whether it worked.
KivTask<bool> LeaveChase(Ref<UIComponent> ui, Ref<CityEscape> level) {
    UIComponentSystem::HideWindow(*ui, &UICityEscape::StaticType());
    // The level may have been disposed or hidden by someone else before the switch gets here, so
    // it is hidden only if still shown.
    if (!level->IsDisposed() && level->isShow) CityEscapeSystem::Hide(*level);
    KivTask<bool> shown = ScreenSwitch::ToIdleWorld(ui);
    const bool ok = co_await std::move(shown);
    co_return ok;
}

} // namespace

bool CityEscapeViewSystem::HasResultWindow(const Entity& anyEntity) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(anyEntity);
    const UIComponent* windows = client == nullptr ? nullptr : client->GetComponent<UIComponent>();
    // Asks whether the window type is known to the client's windows, not whether the window is
    // open at the moment.
    return windows != nullptr && windows->windowIdPaths.Find(&UIEscapeJieSuan::StaticType()) != nullptr;
}

KivTask<> CityEscapeViewSystem::AfterFinish(Ref<CityEscape> level) {
    TimeScaleComponent* time = TimeScaleComponent::Instance;
    // Without the scaled timer there is no way to wait, so the level is left shown.
    if (time == nullptr || !time->ScaleTimerComponent) co_return;
    // The run that finished: a later run of the level shown meanwhile is not this one's to end.
    CityEscapeView* finished = Of(level.get());
    // The map node identifies the run. The view itself would not do, because a level keeps the
    // same view from one run to the next.
    const Platform::Node* runMap = finished != nullptr ? finished->run.map.Get() : nullptr;
    co_await ScaleTimerComponentSystem::WaitAsync(time->ScaleTimerComponent, FinishShownMs);
    // The player may have left during the wait. A hidden or disposed level, or one whose view now
    // holds a different map, is left alone.
    if (level->IsDisposed() || !level->isShow) co_return;
    CityEscapeView* now = Of(level.get());
    if (now == nullptr || now->run.map.Get() != runMap) co_return;
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(*level);
    UIComponent* windows = client == nullptr ? nullptr : client->GetComponent<UIComponent>();
    // With no windows there is no screen to switch, so hiding the level is all that remains.
    if (windows == nullptr) {
        CityEscapeSystem::Hide(*level);
        co_return;
    }
    Ref<UIComponent> ui(*windows);
    // The leaving is passed in as a callback, so the screen switch decides when it runs. Both
    // references are captured by value and do not depend on this function's locals.
    KivTask<bool> switched = ScreenSwitch::Run(ui, [ui, level] { return LeaveChase(ui, level); });
    const bool ok = co_await std::move(switched);
    (void)ok; // a failed switch is back in the idle world already
}

// Scenery, cars and speed lines change together. In a right curve the right lines are on and the
// left and straight ones off; a left curve swaps the two sides.
void CityEscapeViewSystem::StartCurve(const CityEscapeManager* manager, bool isRightCurve) {
    CityEscapeView* self = Of(manager);
    if (self == nullptr) return;
    PlayAnimator(*self, isRightCurve ? "赛道右弯入" : "赛道左弯入");
    UnitPlayDriftAnim(*self, isRightCurve);
    if (EscapeSpeedGroupBehaviour* group = self->speedMono.Get()) {
        group->SetLeftCurveSpeedLinActive(!isRightCurve);
        group->SetRightCurveSpeedLinActive(isRightCurve);
        group->SetStraightSpeedLineActive(false);
    }
}

// Expects the same side as the matching StartCurve, because the way out has its own clip for each
// side. The straight lines come back for either one.
void CityEscapeViewSystem::EndCurve(const CityEscapeManager* manager, bool isRightCurve) {
    CityEscapeView* self = Of(manager);
    if (self == nullptr) return;
    PlayAnimator(*self, isRightCurve ? "赛道右弯出" : "赛道左弯出");
    UnitPlayDriftReturnAnim(*self, isRightCurve);
    if (EscapeSpeedGroupBehaviour* group = self->speedMono.Get()) {
        group->SetLeftCurveSpeedLinActive(false);
        group->SetRightCurveSpeedLinActive(false);
        group->SetStraightSpeedLineActive(true);
    }
}

void CityEscapeViewSystem::SetSpeedLines(const CityEscapeManager* manager, bool flag) {
    CityEscapeView* self = Of(manager);
    EscapeSpeedGroupBehaviour* group = self == nullptr ? nullptr : self->speedMono.Get();
    if (group == nullptr) return;
    // The two cases are not mirror images: switching on affects the straight lines alone, while
    // switching off clears the curve lines too.
    if (flag)
        group->SetStraightSpeedLineActive(true);
    else
        group->SetAllSpeedLineActive(false);
}

void CityEscapeViewSystem::HelicopterArrived(const CityEscapeManager* manager) {
    // Repeated reports are harmless, since LoadHelicopter returns at once while its flag is set.
    if (CityEscapeView* self = Of(manager)) LoadHelicopter(*self);
}

namespace {

// Returns the chase window only if it is bound to this manager's level, so a window opened for
// another level does not receive this run's messages.
UICityEscape* HudOf(const CityEscapeManager* manager) {
    CityEscape* level = manager == nullptr ? nullptr : manager->GetCityEscape();
    UICityEscape* hud = level == nullptr ? nullptr : UICityEscapeSystem::Find(*level);
    return hud != nullptr && hud->data.get() == level ? hud : nullptr;
}

} // namespace

void CityEscapeViewSystem::CurveWarning(const CityEscapeManager* manager, bool isRightCurve) {
    if (UICityEscape* hud = HudOf(manager)) UICityEscapeSystem::ShowCurveTip(Ref<UICityEscape>(*hud), isRightCurve).Coroutine();
}

void CityEscapeViewSystem::FinalStretch(const CityEscapeManager* manager) {
    UICityEscape* hud = HudOf(manager);
    // The tip is requested only while the window has not marked it as shown, which allows the
    // manager to report the final stretch more than once.
    if (hud != nullptr && !hud->hasShowFinalTip) UICityEscapeSystem::ShowFinalTip(Ref<UICityEscape>(*hud)).Coroutine();
}

void CityEscapeViewSystem::Finished(const CityEscapeManager* manager) {
    if (UICityEscape* hud = HudOf(manager)) UICityEscapeSystem::Finish(*hud);
}

void CityEscapeViewSystem::Scored(const CityEscapeManager* manager, ScoreType type, int64_t score) {
    // The score type travels as its number, for instance 4 for Drift, so renumbering ScoreType
    // would change which tip is asked for.
    if (UICityEscape* hud = HudOf(manager)) UICityEscapeSystem::ShowScoreTip(*hud, static_cast<int>(type), score);
}

void CityEscapeViewSystem::GuideFinished(const CityEscapeManager* manager) {
    if (UICityEscape* hud = HudOf(manager)) UICityEscapeSystem::FinishGuide(*hud);
}

// The unit is recorded on the level's view, which is how Hide and the curve clips later reach the
// police car.
void CityEscapeViewSystem::PoliceArrived(const CityEscapeManager* manager, Unit& police) {
    if (CityEscapeView* self = Of(manager)) PoliceLoaded(*self, police);
}

} // namespace Quarvel
