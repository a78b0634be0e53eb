/*
 * Runs the gear-shift window of a drag race, from the start countdown to the result.
 * ShowWindowAsync binds the window to the current sub-stage and both cars and resets the race
 * state; Tick then redraws it frame by frame. Before the go RefreshStartGauge moves turnValue,
 * afterwards RefreshRacing copies it from the car, and the dial, lamps, sounds and shift zones all
 * read that one value. StartTime counts down and launches the car, and OnGear handles shifts.
 * Coroutines that outlive a showing are told apart by showSerial, and stopTime freezes Tick during
 * the guide's pause.
 */
#include "race/window/UISecondaryPlay.h"

#include "ads/InGameStoreComponent.h"
#include "blocks/items/ItemHelper.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "cars/view/CarFeedback.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/EntityScene.h"
#include "core/Global.h"
#include "core/TimeScaleComponent.h"
#include "blocks/values/GameStatsComponent.h"
#include "core/LogPrinter.h"
#include "guides/view/BeginnerGuideFingerView.h"
#include "platform/Animator.h"
#include "platform/Tweens.h"
#include "race/PerfectStartComponent.h"
#include "race/RaceHelper.h"
#include "race/drag/TrackCarController.h"
#include "race/drag/TrackRaceManager.h"
#include "race/view/TrackCameraController.h"
#include "race/view/UnitRaceView.h"
#include "race/window/SecondaryPlayGauge.h"
#include "stages/ChapterComponent.h"
#include "stages/SubStage.h"
#include "stages/view/SubStageView.h"
#include "tables/Tables.h"
#include "ui/UIUtil.h"
#include "ui/assets/AssetManagementHelper.h"
#include "ui/media/AudioPlayerViewComponent.h"
#include "ui/media/SkeletonViewHelper.h"
#include "ui/window/UIWindow.h"
#include "world/view/PointerSwing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace Quarvel {

namespace {

const DocStageConfig& Config() { return ItemHelper::LoadedTables().TbStageConfig; }

// The order of the keys must match SpriteIndex: orange, green, red. CircleKeys follows the same
// order.
const char* const BallKeys[] = {"SecondaryPlay_AbleShiftBallOrange", "SecondaryPlay_AbleShiftBallGreen",
                                "SecondaryPlay_AbleShiftBallRed"};
const char* const CircleKeys[] = {"SecondaryPlay_CircleOrange", "SecondaryPlay_CircleGreen", "SecondaryPlay_CircleRed"};

// None shares index 2 with Red, so a zone outside orange and green still gets a sprite.
size_t SpriteIndex(ShiftType zone) {
    switch (zone) {
    case ShiftType::Orange: return 0;
    case ShiftType::Green: return 1;
    default: return 2;
    }
}

// Before LoadSprites has filled the list the index is out of range, and the caller gets null
// instead of a bad read.
Platform::Sprite* SpriteOf(const std::vector<Platform::Handle<Platform::Sprite>>& list, ShiftType zone) {
    const size_t i = SpriteIndex(zone);
    return i < list.size() ? list[i].Get() : nullptr;
}

template <class T>
void Show(T* element, bool on) {
    if (element != nullptr) element->GetNode().SetActive(on);
}
void Show(ESTextWithShadow* widget, bool on) {
    if (widget != nullptr) ESTextWithShadowSystem::SetActive(*widget, on);
}

void SetWidgetText(ESTextWithShadow* widget, const char* text) {
    if (widget == nullptr) return;
    // Short texts fit the string's own room: no allocation per frame.
    const std::string s(text);
    ESTextWithShadowSystem::SetText(*widget, s);
}

void SetColor(ESTextWithShadow* widget, Platform::Color color) {
    if (widget != nullptr) ESTextWithShadowSystem::SetColor(*widget, color);
}

UnitStageView* StageViewOf(Unit* unit) { return unit == nullptr ? nullptr : unit->GetComponent<UnitStageView>(); }

// Null at each missing link: no stage data, no enemy unit, no stage view or no controller. Callers
// treat that as a race without a rival.
TrackCarController* Opponent(UISecondaryPlay& self) {
    UnitStageView* view = self.data ? StageViewOf(self.data->enemyUnit.get()) : nullptr;
    return view == nullptr ? nullptr : view->trackCarController;
}

TrackRaceManager* Manager(UISecondaryPlay& self) {
    SubStageView* view = self.data ? self.data->GetComponent<SubStageView>() : nullptr;
    return view == nullptr ? nullptr : view->trackRaceManager;
}

// Index 0 stands for the start gauge, so a car that is not yet playing reads the start zone's
// bands, not those of its currentGear.
int Gear(const UISecondaryPlay& self) {
    const TrackCarController* car = self.player.Get();
    return car != nullptr && car->IsPlaying() ? car->currentGear : 0;
}

// Both the rev bar and the needle follow the gauge.
void SetDial(UISecondaryPlay& self, UISecondaryPlayViewComponent& view, float value) {
    // The bar is filled before the needle's parts are checked, so it still follows the gauge when
    // the swing or its angle list is missing.
    if (Platform::Image* bar = view.E_ProgressBarImage()) bar->SetFillAmount(SecondaryPlayGauge::BarFill(value));
    const PointerSwing* swing = self.tinySpinBehaviour.Get();
    Platform::Image* needle = view.E_PointerImage();
    if (swing == nullptr || swing->angleItemList.empty() || needle == nullptr) return;
    // The needle's sweep runs from the first item's start angle to the last item's end angle, so
    // the order of angleItemList matters.
    const float angle = SecondaryPlayGauge::NeedleAngle(value, swing->angleItemList.front().startAngle,
                                                        swing->angleItemList.back().endAngle);
    needle->GetNode().SetLocalRotation(Platform::Quat::Euler(0, 0, angle));
}

// Of the three lamps only the zone's own is lit.
void SetLamp(UISecondaryPlayViewComponent& view, ShiftType zone) {
    Show(view.E_OrangeImage(), zone == ShiftType::Orange);
    Show(view.E_GreenImage(), zone == ShiftType::Green);
    Show(view.E_RedImage(), zone == ShiftType::Red);
}

void SetBall(UISecondaryPlay& self, UISecondaryPlayViewComponent& view, ShiftType zone) {
    if (Platform::Image* ball = view.E_AbleShiftButtonImage()) ball->sprite = SpriteOf(self.balls, zone);
}

SecondaryPlayReadout* Readout(UISecondaryPlayViewComponent& view) {
    return view.uiTransform ? view.uiTransform->GetComponent<SecondaryPlayReadout>() : nullptr;
}

// The readout gets the same zone edges the gauge config gives for this index; bands is false when
// the config has none, and the four edges are then not to be read.
void WriteBands(SecondaryPlayReadout& out, int gaugeIndex) {
    const SecondaryPlayGauge::Edges e = SecondaryPlayGauge::ZoneEdges(Config(), gaugeIndex);
    out.bands = !e.none;
    out.orangeFrom = e.orangeFrom;
    out.greenFrom = e.greenFrom;
    out.greenTo = e.greenTo;
    out.orangeTo = e.orangeTo;
}

void PlaySource(Platform::AudioSource* source) {
    AudioPlayerViewComponent* audio = AudioPlayerViewComponent::Instance;
    if (audio == nullptr || source == nullptr) return;
    AudioPlayerViewComponentSystem::PlaySound(Ref<AudioPlayerViewComponent>(*audio), source, false).Coroutine();
}

// Dividing by 255 turns byte channels into the 0 to 1 range: 255 gives 1 and 0 gives 0.
constexpr Platform::Color Bytes(int r, int g, int b, int a) {
    return {static_cast<float>(r) / 255, static_cast<float>(g) / 255, static_cast<float>(b) / 255, static_cast<float>(a) / 255};
}

// The stage race's camera under the race-camera root, when there is one.
TrackCameraController* StageCamera() {
    Global* global = Global::Instance();
    Platform::Node* root = global == nullptr ? nullptr : global->raceCamRoot;
    // The null test sits in the loop condition, so a missing root simply finds nothing. The first
    // child with a controller wins.
    for (size_t i = 0; root != nullptr && i < root->ChildCount(); ++i)
        if (auto* camera = root->Child(i)->GetComponent<TrackCameraController>()) return camera;
    return nullptr;
}

// True when a coroutine should stop. If it began at serial 4 and the window was shown again,
// showSerial is 5 and the old run ends without touching the new race.
bool Gone(const Ref<UISecondaryPlay>& self, int64_t serial) { return self->IsDisposed() || self->showSerial != serial; }

KivTask<> LoadSprites(Ref<UISecondaryPlay> self) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(*self);
    // Filled lists are kept from one showing to the next, so the sprites load once until Destroy
    // clears them.
    if (client == nullptr || !self->balls.empty()) co_return;
    Ref<EntityScene> scene(*client);
    for (const char* key : BallKeys) {
        Platform::Sprite* sprite = co_await AssetManagementHelper::LoadAssetAsync<Platform::Sprite>(scene, self->Id, key, false);
        // A sprite that came back null still takes its slot; skipping it would shift the later
        // ones and give green the red picture.
        self->balls.emplace_back(sprite);
    }
    for (const char* key : CircleKeys) {
        Platform::Sprite* sprite = co_await AssetManagementHelper::LoadAssetAsync<Platform::Sprite>(scene, self->Id, key, false);
        self->circles.emplace_back(sprite);
    }
}

} // namespace

void UISecondaryPlaySystem::RegisterUIEvent(UISecondaryPlay& self) {
    UISecondaryPlayViewComponent* view = View(self);
    if (view == nullptr) return;
    // The listeners hold a Ref and test it on each event, since a button may fire after the window
    // has been disposed.
    Ref<UISecondaryPlay> window(self);
    if (Platform::Button* shift = view->E_ShiftGearsBtnButton())
        shift->onClick.AddListener([window] {
            if (!window->IsDisposed()) OnGear(*window);
        });
    if (UIButton* start = view->E_StartBtnUIButton()) {
        start->pointDownAction.AddListener([window] {
            if (!window->IsDisposed()) OnStartDown(*window);
        });
        start->pointUpAction.AddListener([window] {
            if (!window->IsDisposed()) OnStartUp(*window);
        });
    }
}

KivTask<> UISecondaryPlaySystem::ShowWindowAsync(Ref<UISecondaryPlay> self, Ref<Entity>) {
    // Raised before anything else, so a countdown left from an earlier showing stops at its next
    // wake-up.
    ++self->showSerial;
    TimeTaps(*self, true);
    ChapterComponent* chapters = ChapterHelper::GetChapterComponent(*self);
    SubStage* sub = chapters == nullptr ? nullptr : ChapterComponentSystem::GetCurrentSubStage(*chapters);
    // Without a sub-stage, data and player are cleared, which makes Tick, OnStart and OnGear
    // return early. The error is logged once per window.
    if (sub == nullptr) {
        self->data = nullptr;
        self->player = nullptr;
        if (!self->inertLogged) LogPrinter::Error("UI_SecondaryPlay: no current sub-stage; the window stays inert");
        self->inertLogged = true;
        co_return;
    }
    KivTask<> sprites = LoadSprites(self);
    co_await std::move(sprites);
    // The window may have been disposed while the sprites loaded, so nothing of it is used before
    // this test.
    if (self->IsDisposed()) co_return;
    // Indexed by the numeric value of ShiftType, with white for None. A change to that enum has to
    // be matched here.
    self->colors = {Bytes(255, 255, 255, 255), Bytes(254, 144, 0, 255), Bytes(138, 253, 0, 255), Bytes(254, 38, 36, 255)};
    UISecondaryPlayViewComponent* view = View(*self);
    if (view == nullptr) co_return;
    self->skeleton = view->EG_SignLight() ? view->EG_SignLight()->GetNode().GetComponent<Platform::SkeletonGraphic>() : nullptr;
    self->countDownSource = view->E_CountDown321Source();
    self->goSource = view->E_CountDownGoSource();
    self->carAudioController = view->E_CarAudioController();
    self->panelAlphaGroup = view->E_PanelAlphaGroup();
    if (CarAudioController* engine = self->carAudioController.Get()) engine->Reset();

    // The stage data and the player's controller are set before the refresh calls below, which
    // read both and skip their work when these are null.
    self->data = Ref<SubStage>(*sub);
    self->isDownStart = false;
    self->preSpeed = 0;
    Unit* car = UnitHelper::GetMyCar(*self);
    self->unit = car == nullptr ? Ref<Unit>() : Ref<Unit>(*car);
    UnitStageView* stageView = StageViewOf(car);
    self->player = stageView == nullptr ? nullptr : stageView->trackCarController;
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(*self);
    PerfectStartComponent* perfect = client == nullptr ? nullptr : PerfectStartComponentSystem::Of(*client);
    // With the perfect start unlocked the window holds the gas and starts the countdown itself,
    // and the start finger stays away.
    self->autoStart = perfect != nullptr && PerfectStartComponentSystem::IsUnlock(*perfect);
    if (TrackCameraController* camera = StageCamera(); camera != nullptr && self->player)
        camera->SetTarget(self->player->NodePtr());

    self->tinySpinBehaviour = view->E_PointerImage() ? view->E_PointerImage()->GetNode().GetComponent<PointerSwing>() : nullptr;
    RefreshGearRange(*self);
    RefreshRanking(*self);
    RefreshSpeedText(*self);
    RefreshProgress(*self);
    RefreshRacing(*self);

    if (Platform::AlphaGroup* panel = self->panelAlphaGroup.Get()) {
        // A fade still running from an earlier SetAlpha would go on changing alpha after it is set
        // to 1, so it is ended first.
        Platform::Tweens::KillAll(panel);
        panel->alpha = 1;
    }
    self->startTimer = false;
    // Minus one means no countdown yet; StartTime then writes the seconds left, and 0 from the go
    // onward. Tick passes the number to the readout.
    self->countDown = -1;
    self->turnValue = 0;
    self->stopTime = false;
    self->stopped = false;
    self->perfectStart = false;
    RefreshBtn(*self);
    RefreshTimer(*self);
    Show(view->EG_Win(), false);
    Show(view->EG_WinText(), false);
    Show(view->EG_LoseText(), false);
    self->turnReduceMul = Config().StartTurnReduceMul;
    self->turnAddMul = Config().StartTurnAddMul;
    Show(view->EG_StartFlag(), false);
    Show(view->E_PerfectText(), false);
    Show(view->E_GoodText(), false);
    Show(view->EG_Guild(), false);
    if (Platform::TextLabel* label = view->E_CountDownTextText()) label->SetText("");
    // Must follow the resets: StartTime gives up while startTimer is true, and its first digit
    // would be wiped if the label were cleared afterwards.
    if (self->autoStart) StartTime(self).Coroutine();
    Tick(*self);
}

// Faded out under the result, the window times no taps: the front end's own frames run again.
void UISecondaryPlaySystem::TimeTaps(UISecondaryPlay& self, bool on) {
    if (UIWindow* window = self.GetParent<UIWindow>()) window->timeRunsOnlyWithCommands = on;
}

// Any alpha above 0 keeps tap timing on, even during the fade, because the target value decides
// and not the current one. The finger goes at once, without fading.
void UISecondaryPlaySystem::SetAlpha(UISecondaryPlay& self, float alpha) {
    TimeTaps(self, alpha > 0);
    HideGuide(self);
    if (Platform::AlphaGroup* panel = self.panelAlphaGroup.Get()) Platform::Tweens::DoFade(panel, alpha, FadeSeconds);
}

void UISecondaryPlaySystem::OnStartDown(UISecondaryPlay& self) {
    self.isDownStart = true;
    OnStart(self);
}

void UISecondaryPlaySystem::OnStartUp(UISecondaryPlay& self) { self.isDownStart = false; }

// A player with HasGear starts the countdown by pressing; a new one only begins to rev, and
// RefreshStartHints starts it at green. Refilling the delay before the refresh takes the finger
// away with the press.
void UISecondaryPlaySystem::OnStart(UISecondaryPlay& self) {
    if (!self.data) return;
    if (HasGear(self)) StartTime(Ref<UISecondaryPlay>(self)).Coroutine();
    self.startGuildTime = StartGuildDelay;
    RefreshStartFinger(self);
}

KivTask<> UISecondaryPlaySystem::StartTime(Ref<UISecondaryPlay> self) {
    // startTimer stays set after the go, so the countdown runs at most once per showing, however
    // often the start button or the hints call this.
    if (self->startTimer || !self->data) co_return;
    self->startTimer = true;
    const int64_t serial = self->showSerial;
    RefreshTimer(*self);
    if (Platform::SkeletonGraphic* lights = self->skeleton.Get()) SkeletonViewHelper::UISkeletonPlayAnim(*lights, "DJS", 1, false);
    for (int left = Ticks; left >= 1; --left) {
        self->countDown = left;
        // The platform neither sounds the ticks nor animates the lights: the label counts.
        UISecondaryPlayViewComponent* view = View(*self);
        if (Platform::TextLabel* label = view == nullptr ? nullptr : view->E_CountDownTextText()) {
            // One digit is enough for a short count: left = 3 gives '0' + 3, the character '3',
            // with zeros to end the string. Ten or more ticks would need other formatting.
            char text[4] = {static_cast<char>('0' + left), 0, 0, 0};
            label->SetText(text);
        }
        PlaySource(self->countDownSource.Get());
        // Waits in unscaled time. The gauge keeps moving through Tick meanwhile, so the player can
        // still adjust the revs until the go.
        co_await UIUtil::WaitUnscaled(TickMs);
        if (Gone(self, serial)) co_return;
    }
    self->countDown = 0;
    // Fetched again because the pointer inside the loop belongs to one pass and the window has
    // been through several waits since.
    UISecondaryPlayViewComponent* view = View(*self);
    if (Platform::TextLabel* label = view == nullptr ? nullptr : view->E_CountDownTextText()) label->SetText("GO");
    PlaySource(self->goSource.Get());
    if (CarAudioController* engine = self->carAudioController.Get()) engine->StartAudio();
    // Comes before RefreshBtn, which picks the start or shift controls by whether the car is
    // playing, and before SetAcceleration, which would otherwise be overwritten.
    if (TrackRaceManager* manager = Manager(*self)) manager->FinishTime();
    RefreshBtn(*self);
    HideGuide(*self); // the start finger goes with the start button

    // The launch is judged by where the gauge stands at this moment, not where it was when the
    // button was first pressed.
    const ShiftType zone = GetStartShiftType(*self);
    const ShiftType launch = SecondaryPlayGauge::LaunchType(zone);
    PlayShiftAnim(*self, launch);
    // Replaces the Green timing the go gave the player's first gear; the opponent keeps it.
    if (TrackCarController* car = self->player.Get()) car->SetAcceleration(launch);
    RefreshGearRange(*self);
    ShowText(self, zone).Coroutine();
    CarFeedback::PlaySound(ItemHelper::LoadedTables().TbAudioConfig.ShiftingSound);
    if (view != nullptr) Show(view->EG_StartFlag(), true);
    self->perfectStart = zone == ShiftType::Green;
}

ShiftType UISecondaryPlaySystem::GetStartShiftType(const UISecondaryPlay& self) {
    // Gear 0 selects the start zone; GetSpeedShiftGearType passes the car's real gear for the same
    // turnValue.
    return RaceHelper::GetShiftGearType(self.turnValue, 0);
}

ShiftType UISecondaryPlaySystem::GetSpeedShiftGearType(const UISecondaryPlay& self) {
    const TrackCarController* car = self.player.Get();
    // With no car the zones of gear 1 are used, the same fallback the guide and the shift
    // animation take.
    return RaceHelper::GetShiftGearType(self.turnValue, car == nullptr ? 1 : car->currentGear);
}

void UISecondaryPlaySystem::OnGear(UISecondaryPlay& self) {
    TrackCarController* car = self.player.Get();
    if (car == nullptr || car->isFinished) return;
    // Read before car->Gear, because the zone depends on currentGear. During the guide's pause
    // turnValue stands still, so the press is still judged green however late it comes.
    const ShiftType zone = GetSpeedShiftGearType(self);
    if (zone == ShiftType::Green && !HasGear(self)) {
        if (Unit* me = UnitHelper::GetMyUnit(self))
            if (auto* stats = me->GetComponent<GameStatsComponent>()) GameStatsComponentSystem::SetBool(*stats, GameStatsType::HasGear);
        // The flag is set by now, so this call shows the driving controls and returns before it
        // could stop the race. Continue then wakes the cars before the shift reaches them.
        RefreshShiftGuide(self);
        Continue(self);
        HideGuide(self);
    }
    car->Gear(zone);
    // The band and animation calls read currentGear, so they follow car->Gear and show the gear
    // the car has after it.
    RefreshGearRange(self);
    PlayShiftAnim(self, zone);
    ShowText(Ref<UISecondaryPlay>(self), zone).Coroutine();
    CarFeedback::Vibrate();
    CarFeedback::PlaySound(ItemHelper::LoadedTables().TbAudioConfig.ShiftingSound);
    GearShiftFOVEffect();
}

void UISecondaryPlaySystem::GearShiftFOVEffect() {
    if (TrackCameraController* camera = StageCamera()) camera->TriggerGearShiftCameraEffect();
}

void UISecondaryPlaySystem::RefreshGearRange(UISecondaryPlay& self) {
    UISecondaryPlayViewComponent* view = View(self);
    if (view == nullptr) return;
    // Gear gives 0 until the car plays, so this is called at show, at the go and after each shift
    // to swap the bands. Hidden bands keep their old rotation and fill.
    const SecondaryPlayGauge::Bands b = SecondaryPlayGauge::GearRange(Config(), Gear(self));
    Show(view->EG_GearRange(), !b.hidden);
    if (b.hidden) return;
    if (Platform::Image* orange = view->E_OrangeRangeImage()) {
        orange->GetNode().SetLocalRotation(Platform::Quat::Euler(0, 0, b.orangeRotation));
        orange->SetFillAmount(b.orangeFill);
    }
    if (Platform::Image* green = view->E_GreenRangeImage()) {
        green->GetNode().SetLocalRotation(Platform::Quat::Euler(0, 0, b.greenRotation));
        green->SetFillAmount(b.greenFill);
    }
}

void UISecondaryPlaySystem::PlayShiftAnim(UISecondaryPlay& self, ShiftType zone) {
    UISecondaryPlayViewComponent* view = View(self);
    if (view == nullptr) return;
    const TrackCarController* car = self.player.Get();
    if (auto* shift = view->EG_Shift() ? view->EG_Shift()->GetNode().GetComponent<Platform::Animator>() : nullptr) {
        static const char* const states[] = {"Gear1", "Gear2", "Gear3", "Gear4", "Gear5", "Gear6"};
        // The clamp keeps the index within the six names: gear 0 plays states[0], gear 4 plays
        // states[3], and gear 7 would play states[5].
        const int gear = std::clamp(car == nullptr ? 1 : car->currentGear, 1, 6);
        shift->Play(states[gear - 1]);
    }
    if (auto* driving = view->EG_Driving() ? view->EG_Driving()->GetNode().GetComponent<Platform::Animator>() : nullptr)
        driving->Play("FootShiftGear");
    if (auto* ring = view->EG_Cirrcle() ? view->EG_Cirrcle()->GetNode().GetComponent<Platform::Animator>() : nullptr) {
        // The sprite is swapped before the ring plays, so the animation starts in the colour of
        // this shift.
        if (Platform::Image* circle = view->E_CirrcleImage()) circle->sprite = SpriteOf(self.circles, zone);
        ring->Play("Circle");
    }
}

// Orange shows the good label and green the perfect one; red and none return without a wait.
KivTask<> UISecondaryPlaySystem::ShowText(Ref<UISecondaryPlay> self, ShiftType zone) {
    UISecondaryPlayViewComponent* view = View(*self);
    Platform::TextLabel* praise = view == nullptr         ? nullptr
                                  : zone == ShiftType::Orange ? view->E_GoodText()
                                  : zone == ShiftType::Green  ? view->E_PerfectText()
                                                              : nullptr;
    if (praise == nullptr) co_return;
    // The label can be destroyed during the wait. The handle then tests false, where a raw pointer
    // would dangle.
    Platform::Handle<Platform::TextLabel> shown(praise);
    shown->GetNode().SetActive(true);
    co_await UIUtil::WaitUnscaled(TickMs);
    if (shown) shown->GetNode().SetActive(false);
}

// Start controls and shift controls exclude each other by whether the car plays. A null car counts
// as not playing and gets the start side.
void UISecondaryPlaySystem::RefreshBtn(UISecondaryPlay& self) {
    UISecondaryPlayViewComponent* view = View(self);
    if (view == nullptr) return;
    const TrackCarController* car = self.player.Get();
    const bool plays = car != nullptr && car->IsPlaying();
    Show(view->EG_Start(), !plays);
    Show(view->EG_TurnText(), !plays);
    Show(view->EG_Shift(), plays);
    Show(view->EG_Text(), plays);
    Show(view->ES_AutoStart(), self.autoStart);
}

// The lights show from the start of the countdown and stay on after the go, since startTimer is
// cleared by the next showing.
void UISecondaryPlaySystem::RefreshTimer(UISecondaryPlay& self) {
    if (UISecondaryPlayViewComponent* view = View(self)) Show(view->EG_SignLight(), self.startTimer);
}

void UISecondaryPlaySystem::Tick(UISecondaryPlay& self) {
    UISecondaryPlayViewComponent* view = View(self);
    SecondaryPlayReadout* out = view == nullptr ? nullptr : Readout(*view);
    if (out != nullptr) {
        // These two are written before the early return, so the readout still reports a hidden or
        // paused race while its other fields keep their last values.
        out->race = self.data && self.data->isShow;
        out->paused = self.stopTime;
    }
    if (!self.data || !self.data->isShow || self.stopTime) return;
    RefreshRanking(self);
    RefreshSpeedText(self);
    RefreshProgress(self);
    RefreshRacing(self);
    // RefreshRacing acts while the car plays and this one before that, so one of them owns
    // turnValue in a given frame. The hints and the shift guide come after both because they read
    // the new value.
    RefreshStartGauge(self);
    RefreshStartHints(self);
    RefreshShiftGuide(self);
    if (out == nullptr) return;
    // Read afresh, because RefreshRacing drops the player in the frame the race ends. The gear
    // then keeps its last number.
    const TrackCarController* car = self.player.Get();
    out->driving = car != nullptr && car->IsPlaying();
    out->gauge = self.turnValue;
    out->zone = out->driving ? GetSpeedShiftGearType(self) : GetStartShiftType(self);
    out->gear = car == nullptr ? out->gear : car->currentGear;
    out->speed = static_cast<int>(self.preSpeed);
    out->countDown = self.countDown;
    // Before the go the bands are those of index 0, to match the gauge value and zone written
    // above.
    if (car != nullptr) WriteBands(*out, out->driving ? car->currentGear : 0);
    // Comes after WriteBands, which would otherwise switch the bands of the top gear back on.
    if (out->driving && RaceHelper::IsMaxGear(car->currentGear)) out->bands = false;
}

void UISecondaryPlaySystem::RefreshRanking(UISecondaryPlay& self) {
    UISecondaryPlayViewComponent* view = View(self);
    TrackCarController* me = self.player.Get();
    TrackCarController* rival = Opponent(self);
    // Without a rival there is no place to compare, so the ranking text stays as it was. The
    // result is also kept, as RefreshRacing clears player at the finish.
    if (view == nullptr || me == nullptr || rival == nullptr) return;
    const int place = SecondaryPlayGauge::PlayerLeads(*me, *rival) ? 1 : 2;
    SetWidgetText(view->ES_Ranking(), place == 1 ? "1ST" : "2ST");
    if (SecondaryPlayReadout* out = Readout(*view)) out->place = place;
}

void UISecondaryPlaySystem::RefreshSpeedText(UISecondaryPlay& self) {
    UISecondaryPlayViewComponent* view = View(self);
    const TrackCarController* car = self.player.Get();
    if (view == nullptr || car == nullptr || !car->IsPlaying() || car->isFinished) return;
    const int shown = SecondaryPlayGauge::ShownSpeed(car->GetCurrentSpeed(), car->GetGearSpeed());
    char text[16];
    std::snprintf(text, sizeof text, "%d", shown);
    SetWidgetText(view->ES_SpeedText(), text);
    // Keeps the whole number shown, not the exact speed, so the readout and the text agree. It
    // holds its last value after the finish.
    self.preSpeed = static_cast<float>(shown);
}

void UISecondaryPlaySystem::RefreshProgress(UISecondaryPlay& self) {
    UISecondaryPlayViewComponent* view = View(self);
    if (view == nullptr) return;
    SecondaryPlayReadout* out = Readout(*view);
    if (const TrackCarController* me = self.player.Get()) {
        // A car that is missing leaves its slider and readout field at the last value. After the
        // finish this applies to the player, while the rival's bar keeps moving.
        const auto progress = static_cast<float>(me->GetRaceProgress());
        if (Platform::Slider* slider = view->E_PlayerSliderSlider()) slider->SetValueWithoutNotify(progress);
        // The readout says what the slider shows: a car driving on past the line reads 100%.
        if (out != nullptr) out->playerProgress = std::clamp(progress, 0.0f, 1.0f);
    }
    if (const TrackCarController* rival = Opponent(self)) {
        const auto progress = static_cast<float>(rival->GetRaceProgress());
        if (Platform::Slider* slider = view->E_EnemySliderSlider()) slider->SetValueWithoutNotify(progress);
        if (out != nullptr) out->enemyProgress = std::clamp(progress, 0.0f, 1.0f);
    }
}

void UISecondaryPlaySystem::RefreshRacing(UISecondaryPlay& self) {
    UISecondaryPlayViewComponent* view = View(self);
    TrackCarController* car = self.player.Get();
    if (view == nullptr || car == nullptr || !car->IsPlaying()) return;
    // Handled once: clearing player below makes later frames return at the null test, so the
    // result is not judged again if the rival crosses the line later.
    if (car->isFinished) {
        TrackCarController* rival = Opponent(self);
        // A race without a rival counts as won.
        const bool won = rival == nullptr || SecondaryPlayGauge::PlayerLeads(*car, *rival);
        Show(view->EG_Win(), won);
        Show(view->EG_WinText(), won);
        Show(view->EG_LoseText(), !won);
        if (CarAudioController* engine = self.carAudioController.Get()) engine->FinishAudio();
        if (SecondaryPlayReadout* out = Readout(*view)) {
            out->finished = true;
            out->won = won;
            out->place = won ? 1 : 2;
        }
        self.player = nullptr;
        return;
    }
    self.turnValue = car->GetTurnValue();
    // The dial and engine sound get a value held to 0 to 1, while the zone checks use the raw one:
    // at 1.1 the needle stands at 1 but the zone is judged at 1.1.
    const float value = std::clamp(self.turnValue, 0.f, 1.f);
    SetDial(self, *view, value);
    if (CarAudioController* engine = self.carAudioController.Get()) engine->value = value;
    const bool can = RaceHelper::CanShiftGear(self.turnValue, car->currentGear);
    char gear[8];
    std::snprintf(gear, sizeof gear, "%d", car->currentGear);
    SetWidgetText(view->ES_Gear(), gear);
    if (Platform::Button* shift = view->E_ShiftGearsBtnButton()) shift->interactable = can;
    Show(view->E_AbleShiftButtonImage(), can);
    Show(view->EG_Tip(), can);
    Show(view->E_OutBgImage(), can);
    const ShiftType zone = GetSpeedShiftGearType(self);
    // Outside the shift range the colour falls back to the None entry, even when the needle has a
    // zone.
    const Platform::Color color = self.colors[static_cast<size_t>(can ? zone : ShiftType::None)];
    if (Platform::Image* rim = view->E_OutBgImage()) rim->color = color;
    SetColor(view->ES_SpeedText(), color);
    // The ball and lamps keep their last zone below the shift range; the ball's image is hidden
    // there, so its old sprite does not show.
    if (!can) return;
    SetBall(self, *view, zone);
    SetLamp(*view, zone);
    ShowGuide(self);
}

void UISecondaryPlaySystem::RefreshStartGauge(UISecondaryPlay& self) {
    UISecondaryPlayViewComponent* view = View(self);
    const TrackCarController* car = self.player.Get();
    if (view == nullptr || car == nullptr || car->IsPlaying()) return;
    if (self.autoStart)
        self.isDownStart = SecondaryPlayGauge::AutoHeld(self.turnValue, self.isDownStart, RaceHelper::GetGreenCenterValue(0));
    const TimeScaleComponent* time = TimeScaleComponent::Instance;
    // With no time scale component the step is 0, so the guide finger's delay stands still too.
    const float dt = time == nullptr ? 0.f : TimeScaleComponentSystem::GetDeltaTime(*time);
    // Holding uses the add multiplier and letting go the reduce one. Both are copied from the
    // config at show, so a config change takes effect with the next showing.
    self.turnValue = SecondaryPlayGauge::StepStartGauge(self.turnValue, self.isDownStart, self.turnAddMul, self.turnReduceMul, dt);
    SetDial(self, *view, self.turnValue);
    // Taken after the step, so the lamp, ball and text colour match the needle just drawn.
    const ShiftType zone = GetStartShiftType(self);
    Show(view->EG_Tip(), zone != ShiftType::None);
    SetBall(self, *view, zone);
    SetLamp(*view, zone);
    SetColor(view->ES_TurnText(), self.colors[static_cast<size_t>(zone)]);
    char number[16];
    // The cast cuts the fraction off: a turnMaxValue of 1000 at a gauge of 0.3125 makes 312.5 and
    // shows 312.
    std::snprintf(number, sizeof number, "%d", static_cast<int>(static_cast<float>(self.turnMaxValue) * self.turnValue));
    SetWidgetText(view->ES_TurnText(), number);
    if (CarAudioController* engine = self.carAudioController.Get()) engine->value = self.turnValue;
    // Drained after the gauge has moved and checked at once, so the finger appears in the same
    // frame in which the delay runs out.
    self.startGuildTime -= dt;
    RefreshStartFinger(self);
}

void UISecondaryPlaySystem::UISecondaryPlayDestroySystem::Destroy(UISecondaryPlay& self) {
    // Makes a countdown that is still waiting fail its serial test when it wakes.
    ++self.showSerial;
    if (self.guideFingerView && !self.guideFingerView->IsDisposed()) self.guideFingerView->Dispose();
    self.guideFingerView = nullptr;
    self.data = nullptr;
    self.unit = nullptr;
    self.player = nullptr;
    // LoadSprites takes an empty list as not loaded, so clearing both keeps the two lists in step.
    self.balls.clear();
    self.circles.clear();
}

} // namespace Quarvel
