/*
 * Drives one world's view from loading through show, drift and hide. Load links the view to its
 * world and tap component, and Show does nothing before that; Show then enters the map, collects
 * the animators and nodes and puts everything at rest. Start and Stop switch between the speed-up
 * and slow-down clips, and Update turns the clip's position into the tap progress each frame while
 * the world is shown. currentAnimName is the state shared by these steps: it decides how the
 * animator's time is read, so clips must be changed through PlayAnim.
 */
#include "world/view/WorldView.h"

#include "blocks/items/ItemHelper.h"
#include "cars/GarageSpotComponent.h"
#include "cars/view/GarageSpotComponentView.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "cars/view/UnitView.h"
#include "cars/view/UnitViewHelper.h"
#include "core/EntitySceneHelper.h"
#include "core/LogPrinter.h"
#include "core/TimeScaleComponent.h"
#include "guides/GuideComponent.h"
#include "platform/Canvas.h"
#include "stages/view/LoopMapView.h"
#include "stages/MapHelper.h"
#include "tables/Tables.h"
#include "ui/assets/AssetManagementHelper.h"
#include "ui/media/AudioPlayerViewComponent.h"
#include "ui/window/UIFindHelper.h"
#include "ui/window/UIShown.h"
#include "ui/window/WrapCanvas.h"
#include "world/WorldComponent.h"
#include "world/WorldEnvironmentComponent.h"
#include "world/IdleInComeComponent.h"
#include "world/view/IdleInComeComponentView.h"
#include "world/IdleTapComponent.h"
#include "world/view/WorldViewNames.h"

#include <algorithm>

namespace Quarvel {

namespace {

constexpr int32_t CarOrderLayer = 4;
constexpr float SmokeHeld = 0.5f;
constexpr float SmokeBuildSeconds = 5.0f; // to the held middle in 2.5 s

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The car comes from the garage spot of the scene's own player, not from the world being viewed;
// null when the player, the spot component or the car is missing.
Unit* PlayerCar(const Entity& any) {
    Unit* player = UnitHelper::GetMyUnit(any);
    auto* spots = player == nullptr ? nullptr : player->GetComponent<GarageSpotComponent>();
    return spots == nullptr ? nullptr : GarageSpotComponentSystem::GetUnit(*spots);
}

UnitView* CarView(const Entity& any) {
    Unit* car = PlayerCar(any);
    return car == nullptr ? nullptr : car->GetComponent<UnitView>();
}

Platform::Node* Child(Platform::Node* root, const char* path) {
    return root == nullptr ? nullptr : UIFindHelper::FindDeepChild(*root, path);
}

} // namespace

// The pointer leads into the loaded tables, so it is fetched anew for each use and not kept. Index
// 2 is read by callers, hence the minimum of 3. The log flag matters because Update asks every
// frame.
const std::vector<std::string>* WorldView::AnimNameList() {
    const auto& clips = ItemHelper::LoadedTables().TbMapConfig.CarSpeedUpClips;
    if (clips.size() >= 3) return &clips;
    if (!shortClipsLogged) {
        shortClipsLogged = true;
        LogPrinter::Error("WorldView: CarSpeedUpClips holds " + std::to_string(clips.size()) + " clips, 3 are needed");
    }
    return nullptr;
}

// Existing views are reused, so loading again adds no second component. Both views are in place
// before the first wait, and the tasks are then awaited in order, world view before income label.
KivTask<> WorldComponentViewSystem::Load(Ref<WorldComponentView> self) {
    auto* worlds = self->GetParent<WorldComponent>();
    if (worlds == nullptr) co_return;
    std::vector<KivTask<>> loads;
    if (World* first = WorldComponentSystem::GetFirstChild(*worlds)) {
        auto* view = first->GetComponent<WorldView>();
        if (view == nullptr) view = first->AddComponent<WorldView>();
        loads.push_back(WorldViewSystem::Load(Ref<WorldView>(*view)));
    }
    if (IdleInComeComponent* income = WorldComponentSystem::GetInCome(*worlds)) {
        auto* label = income->GetComponent<IdleInComeComponentView>();
        if (label == nullptr) label = income->AddComponent<IdleInComeComponentView>();
        loads.push_back(ProducerUpgrade3DViewControlSystem::Load(Ref<IdleInComeComponentView>(*label)));
    }
    for (auto& load : loads) co_await std::move(load);
}

// Every link may end up null: without data Show returns at once, and without the tap component no
// progress is reported.
KivTask<> WorldViewSystem::Load(Ref<WorldView> self) {
    auto* world = self->GetParent<World>();
    self->data = world == nullptr ? nullptr : Ref<World>(*world);
    Unit* player = UnitHelper::GetMyUnit(*self);
    if (auto* spots = player == nullptr ? nullptr : player->GetComponent<GarageSpotComponent>())
        if (spots->GetComponent<GarageSpotComponentView>() == nullptr) spots->AddComponent<GarageSpotComponentView>();
    EntityScene* scene = player == nullptr ? nullptr : EntitySceneHelper::DomainScene(*player);
    WorldComponent* worlds = scene == nullptr ? nullptr : WorldComponentSystem::Of(*scene);
    IdleTapComponent* tap = worlds == nullptr ? nullptr : WorldComponentSystem::GetTap(*worlds);
    self->idleTapComponent = tap == nullptr ? nullptr : Ref<IdleTapComponent>(*tap);
    co_return;
}

// The current map's object, made by its map view; one canvas wrapper per map object, however
// often it is shown.
KivTask<Platform::Node*> WorldViewSystem::MapObject(Ref<WorldView> self) {
    EntityScene& scene = EntitySceneHelper::RequireDomainScene(*self, "WorldView");
    Platform::Node* object = MapViewSystem::GetCurrentObject(scene);
    if (object == nullptr) co_return nullptr;
    if (Platform::Node* canvasNode = Child(object, WorldViewNames::Canvas3D)) {
        auto* canvas = canvasNode->GetComponent<Platform::Canvas>();
        bool wrapped = false;
        // The wrappers are children of this view, so a wrapper for the same canvas from an earlier
        // show is found here and a second one is avoided.
        if (const ChildMap* children = self->ChildrenOrNull())
            for (Entity* child : *children)
                if (auto* wrap = dynamic_cast<WrapCanvas*>(child)) wrapped = wrapped || wrap->canvas.Get() == canvas;
        if (!wrapped) self->AddChild<WrapCanvas>(canvas);
    }
    co_return object;
}

KivTask<> WorldViewSystem::Show(Ref<WorldView> self) {
    if (!self->data || !WorldSystem::IsUnlock(*self->data)) co_return;
    EntityScene& scene = EntitySceneHelper::RequireDomainScene(*self, "WorldView");
    // The view can be destroyed while a load is awaited. Its instance id is kept here and compared
    // after the waits, before the fields are touched again.
    const int64_t viewId = self->InstanceId();
    WorldEnvironmentComponent* env = WorldSystem::GetEnvironment(*self->data);
    // Without an environment the map id passed on is 0.
    const int32_t mapId = env == nullptr ? 0 : WorldEnvironmentComponentSystem::GetCurrentMapId(*env);
    co_await MapHelper::EnterMap(Ref<EntityScene>(scene), mapId);
    if (self->InstanceId() != viewId) co_return;
    Platform::Node* map = co_await MapObject(self);
    if (self->InstanceId() != viewId) co_return;
    self->templateObjTransform = map;
    Platform::Node* carPosition = Child(map, WorldViewNames::CarPosition);
    self->animator = carPosition == nullptr ? nullptr : carPosition->GetComponent<Platform::Animator>();
    self->speedUpLine = Child(map, WorldViewNames::SpeedLine);
    LoadLoopMap(*self);
    if (auto* spots = GarageSpotComponentViewSystem::GetMy(*self)) {
        Ref<GarageSpotComponentView> holder(*spots);
        // The garage spot is loaded under the new map before the order layer is set and before the
        // car's view and animators are looked up below.
        co_await GarageSpotComponentViewSystem::Load(holder, map);
        if (self->InstanceId() != viewId) co_return;
        GarageSpotComponentViewSystem::SetOrderLayer(*holder, CarOrderLayer);
    }
    // The view is brought to rest and the tap progress to 0 before the world is shown, so a drift
    // left from earlier does not feed the tap.
    PlayInit(*self);
    if (self->idleTapComponent) IdleTapComponentSystem::SetProgress(*self->idleTapComponent, 0, true);
    WorldSystem::Show(*self->data);
    if (auto* guide = scene.GetComponent<GuideComponent>()) GuideComponentSystem::Action(*guide);
    Unit* car = PlayerCar(*self);
    UnitView* carView = car == nullptr ? nullptr : car->GetComponent<UnitView>();
    if (carView != nullptr)
        if (const DocAnim* anim = UnitHelper::GetUniAnim(car, nullptr, true))
            UnitViewSystem::PlayAnim(*carView, anim->WorldDriftAnim, 1, true);
    // This has to precede the smoke loop, which works on the animators taken here.
    TakeCarAnimators(*self, car);
    SetShown(self->speedUpLine, false);
    // Position 1 is the end of the smoke state, so both animators start with their smoke already
    // played out.
    for (const auto* smoke : {&self->smokeAnimator1, &self->smokeAnimator2}) {
        if (!*smoke) continue;
        SetShown(*smoke, true);
        (*smoke)->Play(WorldViewNames::DriftSmoke, 0, 1);
    }
    if (car != nullptr) co_await LoadFire(self, Ref<Unit>(*car));
}

// All four handles are overwritten on each call. A missing car or view therefore clears them, and
// nothing keeps pointing at the previous car.
void WorldViewSystem::TakeCarAnimators(WorldView& self, Unit* car) {
    UnitView* view = car == nullptr ? nullptr : car->GetComponent<UnitView>();
    Platform::Node* root = view == nullptr ? nullptr : view->templateTransform.Get();
    auto* smokes = view == nullptr ? nullptr : view->GetComponent<AnimationComponent>();
    self.idleAnim = root == nullptr ? nullptr : root->GetComponent<Platform::Animator>();
    self.smokeAnimator1 = smokes == nullptr ? nullptr : smokes->smokeAnimator1.Get();
    self.smokeAnimator2 = smokes == nullptr ? nullptr : smokes->smokeAnimator2.Get();
    self.smokeAnimator = self.smokeAnimator1;
}

KivTask<> WorldViewSystem::LoadFire(Ref<WorldView> self, Ref<Unit> unit) {
    auto* view = unit->GetComponent<UnitView>();
    if (view == nullptr) co_return;
    const int64_t viewId = self->InstanceId();
    Platform::Node* fire = co_await UnitViewHelper::LoadFire(Ref<UnitView>(*view));
    if (self->InstanceId() != viewId) co_return;
    self->fire = fire;
    // The fire starts hidden; Start shows it and Stop hides it again.
    SetShown(self->fire, false);
}

// The loop component is kept on the map's view and reused, so showing the same map again only
// reloads it and sets it turning.
void WorldViewSystem::LoadLoopMap(WorldView& self) {
    EntityScene* scene = EntitySceneHelper::DomainScene(self);
    Map* map = scene == nullptr ? nullptr : MapHelper::GetCurrent(*scene);
    auto* mapView = map == nullptr ? nullptr : map->GetComponent<MapView>();
    if (mapView == nullptr) return;
    auto* loop = mapView->GetComponent<LoopMapView>();
    if (loop == nullptr) loop = mapView->AddComponent<LoopMapView>();
    LoopMapViewSystem::Load(*loop, mapView->templateObjTransform.Get());
    loop->start = true;
}

void WorldViewSystem::PlayInit(WorldView& self) {
    if (!IsInit(self)) PlayAnim(self, WorldViewNames::InitClip, 0);
}

bool WorldViewSystem::IsInit(const WorldView& self) { return self.currentAnimName == WorldViewNames::InitClip; }

// The name is recorded even without an animator, so IsInit and the clip comparisons follow the
// last request and not what is actually playing.
void WorldViewSystem::PlayAnim(WorldView& self, const std::string& clip, float normalizedTime) {
    if (self.animator) self.animator->Play(clip, 0, normalizedTime);
    self.currentAnimName = clip;
}

// Changing between speeding up and slowing down mirrors the position so that the progress does not
// jump. If clip 0 is at 0.3, clip 2 starts at 1 - 0.3 = 0.7, which GetAnimProgress reads as 1 -
// 0.7 = 0.3. A clip that has run past its end, say at 1.4, gives -0.4, clamped to 0. From rest the
// clip starts at 0. Asking for the clip already playing changes nothing, so repeated taps do not
// restart it.
void WorldViewSystem::PlayAnimationFromCurrentProgress(WorldView& self, const std::string& clip) {
    if (clip == self.currentAnimName || !self.animator) return;
    const float t = IsInit(self) ? 0.0f : Clamp01(1.0f - self.animator->NormalizedTime());
    PlayAnim(self, clip, t);
}

// Clip 0 counts forward and clip 2 backward: at 0.25 the first gives 0.25, the second 0.75. Time
// beyond the end is clamped, so a finished speed-up holds 1 and a finished slow-down holds 0. Any
// other clip, Init included, gives 0.
float WorldViewSystem::GetAnimProgress(WorldView& self) {
    const std::vector<std::string>* clips = self.AnimNameList();
    if (clips == nullptr || !self.animator) return 0;
    const float t = self.animator->NormalizedTime();
    if (self.currentAnimName == (*clips)[0]) return Clamp01(t);
    if (self.currentAnimName == (*clips)[2]) return Clamp01(1.0f - t);
    return 0;
}

void WorldViewSystem::SetAnimProgress(WorldView& self) {
    const float p = GetAnimProgress(self);
    if (self.idleTapComponent) IdleTapComponentSystem::SetProgress(*self.idleTapComponent, p, false);
    if (self.isStart) {
        const TimeScaleComponent* time = TimeScaleComponent::Instance;
        const float dt = time == nullptr ? 0.0f : TimeScaleComponentSystem::GetDeltaTime(*time);
        // A frame of 0.1 s adds 0.1 / 5 = 0.02, so 25 such frames reach 0.5, where the smoke is
        // held for as long as the drift lasts. Playing the state at an explicit position each
        // frame is what holds it there.
        self.smokeProgress = std::min(SmokeHeld, self.smokeProgress + dt / SmokeBuildSeconds);
        if (self.smokeAnimator) self.smokeAnimator->Play(WorldViewNames::DriftSmoke, 0, self.smokeProgress);
    }
    // The car's own animator runs only while the progress is exactly 0. The clamped and literal
    // zeros of GetAnimProgress make the exact comparison work, and the enabled state is written
    // only when it changes.
    if (self.idleAnim && self.idleAnim->Enabled() != (p == 0)) self.idleAnim->SetEnabled(p == 0);
}

// May be called on every tap: the clip and the sound each ignore a repeat, while the animator
// speed is set anew each time.
void WorldViewSystem::Start(WorldView& self, float speed) {
    self.isStart = true;
    if (self.animator) self.animator->speed = speed;
    SpeedUp(self);
    StartAudio(self);
    SetShown(self.speedUpLine, true);
    SetShown(self.fire, true);
}

void WorldViewSystem::Stop(WorldView& self, bool fade) {
    self.isStart = false;
    // The two animators take turns. The one just used is no longer driven from here, so its smoke
    // is not cut back to the start when the next drift begins on the other one.
    self.smokeAnimator = self.smokeAnimator == self.smokeAnimator1 ? self.smokeAnimator2 : self.smokeAnimator1;
    self.smokeProgress = 0;
    StopAudio(self, fade);
    StopSpeedUp(self);
    SetShown(self.speedUpLine, false);
    SetShown(self.fire, false);
    // Switched off at once; while the world is shown, Update switches it on again when the
    // slow-down has brought the progress to 0.
    if (self.idleAnim) self.idleAnim->SetEnabled(false);
}

void WorldViewSystem::SpeedUp(WorldView& self) {
    if (const std::vector<std::string>* clips = self.AnimNameList()) PlayAnimationFromCurrentProgress(self, (*clips)[0]);
    if (UnitView* view = CarView(self)) UnitViewSystem::SpeedUp(*view);
}

void WorldViewSystem::StopSpeedUp(WorldView& self) {
    if (const std::vector<std::string>* clips = self.AnimNameList()) PlayAnimationFromCurrentProgress(self, (*clips)[2]);
    // The speed given to Start applies to the drift alone; the slow-down runs at 1.
    if (self.animator) self.animator->speed = 1;
    if (UnitView* view = CarView(self)) UnitViewSystem::StopSpeedUp(*view);
}

// isPlayAudio pairs each loop start with one stop, however many taps arrive in between. It is set
// even when there is no audio player.
void WorldViewSystem::StartAudio(WorldView& self) {
    if (self.isPlayAudio) return;
    self.isPlayAudio = true;
    if (AudioPlayerViewComponent* audio = AudioPlayerViewComponent::Instance)
        AudioPlayerViewComponentSystem::PlayLoopSound(Ref<AudioPlayerViewComponent>(*audio),
                                                      ItemHelper::LoadedTables().TbAudioConfig.DriftSound, false)
            .Coroutine();
}

void WorldViewSystem::StopAudio(WorldView& self, bool fade) {
    if (!self.isPlayAudio) return;
    self.isPlayAudio = false;
    if (AudioPlayerViewComponent* audio = AudioPlayerViewComponent::Instance)
        AudioPlayerViewComponentSystem::StopLoopSound(*audio, ItemHelper::LoadedTables().TbAudioConfig.DriftSound, fade);
}

void WorldViewSystem::Hide(WorldView& self) {
    SetShown(self.smokeAnimator1, false);
    SetShown(self.smokeAnimator2, false);
    // Stop must come before PlayInit. It switches to the slow-down clip, which PlayInit then cuts
    // short; the other way round the hidden view would be left in that clip, not at rest.
    Stop(self, false);
    PlayInit(self);
}

WorldView* WorldViewSystem::GetCurrent(const EntityScene& scene) {
    World* world = WorldComponentSystem::GetCurrent(scene);
    return world == nullptr ? nullptr : world->GetComponent<WorldView>();
}

void WorldViewSystem::WorldViewUpdateSystem::Update(WorldView& self) {
    // While the world is hidden no progress is sent, so the tap component keeps its last value
    // from this view.
    if (self.data && self.data->isShow) SetAnimProgress(self);
}

void WorldViewSystem::WorldViewDestroySystem::Destroy(WorldView& self) {
    self.templateObjTransform.Reset();
    self.animator.Reset();
    self.smokeAnimator1.Reset();
    self.smokeAnimator2.Reset();
    self.smokeAnimator.Reset();
    self.speedUpLine.Reset();
    self.fire.Reset();
    self.idleAnim.Reset();
    self.idleTapComponent = nullptr;
    self.data = nullptr;
    // The name goes back to Init together with the animator, as IsInit reads the name alone.
    self.currentAnimName = WorldViewNames::InitClip;
    self.isStart = false;
    self.isPlayAudio = false;
}

} // namespace Quarvel
