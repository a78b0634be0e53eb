// The gear-shift window's first-race guide: rev-up hints, the start and shift fingers, and the
// pause at the first green needle until the player's first shift.
#include "race/window/UISecondaryPlay.h"

#include "blocks/values/GameStatsComponent.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/EntityScene.h"
#include "guides/window/UIGuild.h"
#include "platform/Tweens.h"
#include "guides/view/BeginnerGuideFingerView.h"
#include "race/RaceHelper.h"
#include "race/drag/TrackCarController.h"
#include "race/view/UnitRaceView.h"
#include "stages/SubStage.h"
#include "stages/view/SubStageView.h"
#include "tables/L10NHelper.h"
#include "ui/media/SkeletonViewComponent.h"
#include "ui/window/UIComponent.h"

namespace Quarvel {

namespace {

// A null element is skipped, so callers can pass the result of a view getter without testing it
// first.
template <class T>
void Show(T* element, bool on) {
    if (element != nullptr) element->GetNode().SetActive(on);
}

// Null when the player has no unit or the unit has no stats. HasGear takes that null as not yet
// shifted, ShowGuide as already shifted.
GameStatsComponent* Stats(const UISecondaryPlay& self) {
    Unit* me = UnitHelper::GetMyUnit(self);
    return me == nullptr ? nullptr : me->GetComponent<GameStatsComponent>();
}

UIComponent* Windows(UISecondaryPlay& self) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(self);
    return client == nullptr ? nullptr : client->GetComponent<UIComponent>();
}

// Clearing the reference lets the next FingerAt make a new finger; one that was disposed elsewhere
// is just forgotten.
void DisposeFinger(UISecondaryPlay& self) {
    if (self.guideFingerView && !self.guideFingerView->IsDisposed()) self.guideFingerView->Dispose();
    self.guideFingerView = nullptr;
}

// A finger at the anchor, made once until it is disposed.
void FingerAt(UISecondaryPlay& self, Platform::RectTransform* anchor) {
    // RefreshStartFinger comes here frame after frame, so a living finger must end the call or
    // fingers would pile up. It also keeps its old anchor: moving from the start to the shift
    // button takes a DisposeFinger first.
    if (self.guideFingerView && !self.guideFingerView->IsDisposed()) return;
    auto* finger = self.AddChild<BeginnerGuideFingerView>();
    self.guideFingerView = Ref<BeginnerGuideFingerView>(*finger);
    BeginnerGuideFingerViewSystem::Load(Ref<BeginnerGuideFingerView>(*finger), anchor == nullptr ? nullptr : &anchor->GetNode(), nullptr)
        .Coroutine();
    BeginnerGuideFingerViewSystem::PlayAnim(*finger);
}

// Both cars, the player's first.
std::array<Unit*, 2> Cars(UISecondaryPlay& self) {
    return {self.unit.get(), self.data ? self.data->enemyUnit.get() : nullptr};
}

// Stops or restarts both cars and their animations.
void HoldCars(UISecondaryPlay& self, bool hold) {
    for (Unit* unit : Cars(self)) {
        UnitStageView* view = unit == nullptr ? nullptr : unit->GetComponent<UnitStageView>();
        if (view == nullptr) continue;
        // The controller and the skeleton are handled apart, as a view may have one without the
        // other. Release sets the animation speed to 1, whatever it was before the hold.
        if (view->trackCarController != nullptr) view->trackCarController->SetEnabled(!hold);
        if (auto* skeleton = view->GetComponent<SkeletonViewComponent>()) SkeletonViewComponentSystem::SetAnimSpeed(*skeleton, hold ? 0.f : 1.f);
    }
    if (SubStageView* scene = self.data ? self.data->GetComponent<SubStageView>() : nullptr) scene->stopTime = hold;
}

// Stop must set stopTime before this runs: after the wait, a false stopTime means the race has
// resumed, and the window gets neither its position nor its text.
KivTask<> OpenGuild(Ref<UISecondaryPlay> self) {
    UIComponent* windows = Windows(*self);
    if (windows == nullptr) co_return;
    KivTask<UIWindow*> shown = UIComponentSystem::ShowWindow<UIGuild>(Ref<UIComponent>(*windows));
    UIWindow* window = co_await std::move(shown);
    UIGuild* guild = window == nullptr ? nullptr : window->GetComponent<UIGuild>();
    // The race may have gone on while the window loaded.
    if (guild == nullptr || self->IsDisposed() || !self->stopTime) co_return;
    // With the guide's own button and mask off, the way on is the shift button, whose first green
    // press ends the pause through OnGear and Continue.
    if (UIGuildViewComponent* view = UIGuildSystem::View(*guild)) {
        Show(view->E_ButtonButton(), false);
        Show(view->E_MaskImage(), false);
    }
    UIGuildSystem::SetUIPosition(*guild, 1000, 0);
    // The race stands while the guide shows (and the terminal runs no frame until a line is
    // typed): the panel takes its place at once, its two moves completed, so it never covers Shift.
    UIGuildViewComponent* view = UIGuildSystem::View(*guild);
    Platform::Node* root = view != nullptr ? view->uiTransform.Get() : nullptr;
    if (Platform::Node* panel = root != nullptr ? root->Find("Panel") : nullptr)
        for (int move = 0; move < 2; ++move) Platform::Tweens::KillAll(panel, true);
    UIGuildSystem::SetText(Ref<UIGuild>(*guild), L10NHelper::GetValue(UISecondaryPlaySystem::GuideTextKey)).Coroutine();
}

} // namespace

// The flag lives in the player's stats, not in the window, so it outlasts one showing. OnGear sets
// it on a green shift, and an orange or red one leaves the guide on.
bool UISecondaryPlaySystem::HasGear(const UISecondaryPlay& self) {
    GameStatsComponent* stats = Stats(self);
    return stats != nullptr && GameStatsComponentSystem::GetBool(*stats, GameStatsType::HasGear);
}

void UISecondaryPlaySystem::RefreshStartHints(UISecondaryPlay& self) {
    UISecondaryPlayViewComponent* view = View(self);
    const TrackCarController* car = self.player.Get();
    if (view == nullptr || car == nullptr) return;
    // Guidance covers the time before the car plays, for a player without the HasGear flag. Later
    // calls hide the content once and touch nothing else.
    const bool guided = !HasGear(self) && !car->IsPlaying();
    Show(view->EG_StartGuildContent(), guided);
    if (!guided) return;
    Show(view->EG_Driving(), false);
    const ShiftType zone = GetStartShiftType(self);
    Show(view->E_TextSpeedUpText(), zone == ShiftType::None && self.isDownStart);
    Show(view->E_TextGreatText(), zone == ShiftType::Orange);
    Show(view->E_TextPerfectText(), zone == ShiftType::Green);
    // In a guided race the countdown waits for the needle to reach green, while OnStart begins it
    // at the press for a player who has HasGear. Repeated calls on later green frames end at
    // StartTime's startTimer test.
    if (zone == ShiftType::Green) StartTime(Ref<UISecondaryPlay>(self)).Coroutine();
}

void UISecondaryPlaySystem::RefreshStartFinger(UISecondaryPlay& self) {
    if (self.autoStart) return;
    // OnStart refills startGuildTime and RefreshStartGauge drains it by the frame time. The finger
    // is away while some is left and comes back once the player has not pressed for that long.
    if (self.startGuildTime > 0) {
        DisposeFinger(self);
        return;
    }
    UISecondaryPlayViewComponent* view = View(self);
    FingerAt(self, view == nullptr ? nullptr : view->EG_StartGuild());
}

// Runs late in Tick, after RefreshRacing has stored this frame's turnValue, so the zone tested
// here matches the needle on screen.
void UISecondaryPlaySystem::RefreshShiftGuide(UISecondaryPlay& self) {
    UISecondaryPlayViewComponent* view = View(self);
    const TrackCarController* car = self.player.Get();
    if (view == nullptr) return;
    if (HasGear(self)) {
        Show(view->EG_Driving(), true);
        return;
    }
    const int gear = car == nullptr ? 1 : car->currentGear;
    Show(view->EG_Driving(), gear >= 2);
    // Only first gear is guided. There the shift button stays hidden until the needle is green,
    // which overrides the visibility RefreshBtn gave it at the go.
    if (car == nullptr || !car->IsPlaying() || gear != 1) return;
    const bool green = GetSpeedShiftGearType(self) == ShiftType::Green;
    Show(view->EG_Shift(), green);
    if (green) Stop(self);
}

void UISecondaryPlaySystem::Stop(UISecondaryPlay& self) {
    // A second pass would save the muted volume: with masterVolume 0.8, the first stores 0.8 and
    // sets 0, the next would store 0, and Continue would bring back silence.
    if (self.stopped) return;
    self.stopped = true;
    self.stopTime = true;
    HoldCars(self, true);
    if (CarAudioController* engine = self.carAudioController.Get()) {
        self.audioValue = engine->masterVolume;
        engine->masterVolume = 0;
    }
    ShowGuild(self);
}

void UISecondaryPlaySystem::ShowGuild(UISecondaryPlay& self) {
    if (UISecondaryPlayViewComponent* view = View(self)) Show(view->EG_Guild(), true);
    OpenGuild(Ref<UISecondaryPlay>(self)).Coroutine();
}

// Leaves stopped set, so the race is not paused again until ShowWindowAsync clears it for a new
// showing.
void UISecondaryPlaySystem::Continue(UISecondaryPlay& self) {
    // Clearing this lets Tick refresh the window again and makes an OpenGuild that is still
    // loading give up.
    self.stopTime = false;
    HoldCars(self, false);
    if (CarAudioController* engine = self.carAudioController.Get()) engine->masterVolume = self.audioValue;
    if (UISecondaryPlayViewComponent* view = View(self)) Show(view->EG_Guild(), false);
    if (UIComponent* windows = Windows(self)) UIComponentSystem::HideWindow(*windows, &UIGuild::StaticType());
}

void UISecondaryPlaySystem::ShowGuide(UISecondaryPlay& self) {
    if (self.showGuide) return;
    // RefreshRacing calls this on each frame in which a shift is possible; the flag limits the
    // work to the first one until HideGuide resets it.
    self.showGuide = true;
    GameStatsComponent* stats = Stats(self);
    const TrackCarController* car = self.player.Get();
    const bool shifted = stats == nullptr || GameStatsComponentSystem::GetBool(*stats, GameStatsType::HasGear);
    // No finger for a player who has the flag or is past first gear, so an orange shift from gear
    // 1 to 2 also ends the pointing.
    if (shifted || (car != nullptr && car->currentGear > 1)) {
        DisposeFinger(self);
        return;
    }
    UISecondaryPlayViewComponent* view = View(self);
    FingerAt(self, view == nullptr ? nullptr : view->EG_Shift());
}

void UISecondaryPlaySystem::HideGuide(UISecondaryPlay& self) {
    DisposeFinger(self);
    self.showGuide = false;
}

} // namespace Quarvel
