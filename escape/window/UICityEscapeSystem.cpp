/*
 * Drives the chase window through a show. Opening it resets the run's state, takes the scene's
 * manager and the view's handles, and loads the rows; the countdown then starts the engine sound
 * and tells the manager that the time is up. The frame update refreshes places, tips, gauge and
 * police light until the finish or the hide. Tasks can outlive the show they began in, so they
 * carry its serial or a cancellation token to notice that it is over.
 */
#include "escape/window/UICityEscape.h"

#include "blocks/items/ItemHelper.h"
#include "blocks/values/GameStatsComponent.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/EntityScene.h"
#include "core/NumberFormat.h"
#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"
#include "escape/CityEscape.h"
#include "escape/CityEscapeHelper.h"
#include "escape/CityEscapeManager.h"
#include "escape/PlayerController.h"
#include "escape/PoliceCar.h"
#include "escape/view/CityEscapeView.h"
#include "escape/window/ESTrackHandle.h"
#include "tables/Tables.h"
#include "ui/media/AudioPlayerViewComponent.h"
#include "ui/media/SkeletonViewHelper.h"
#include "ui/window/UIComponent.h"

#include "platform/Tween.h"
#include "platform/Tweens.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Quarvel {

namespace {

// Callers pass view nodes without testing them, so null is skipped. An unchanged flag makes no
// call, which counts in the frame update.
void SetHudShown(Platform::Node* node, bool flag) {
    if (node != nullptr && node->ActiveSelf() != flag) node->SetActive(flag);
}

// Without player stats the guide counts as not done, so the race information starts hidden and the
// countdown brings up the guide.
bool GuideDone(const UICityEscape& self) {
    const GameStatsComponent* stats = UnitHelper::GetMyGameStats(self);
    return stats != nullptr && GameStatsComponentSystem::GetBool(*stats, GameStatsType::EscapeGuide);
}

PlayerController* HudPlayerOf(const UICityEscape& self) {
    const CityEscapeManager* manager = self.cityEscapeManager.Get();
    return manager == nullptr ? nullptr : manager->playerController;
}

// A fresh token for the tips; a waiting tip's wait ends with the old one.
std::shared_ptr<KivCancellationToken> RenewToken(UICityEscape& self) {
    if (self.CancellationToken) self.CancellationToken->Cancel();
    self.CancellationToken = std::make_shared<KivCancellationToken>();
    return self.CancellationToken;
}

// The token is taken by value so that it lives as long as this wait, which itself holds a plain
// pointer to it. A null token makes a wait that nothing can cancel. Without a timer the wait ends
// at once.
KivTask<> WaitTip(Ref<ScaleTimerComponent> timer, int64_t ms, std::shared_ptr<KivCancellationToken> token) {
    if (!timer) co_return;
    co_await ScaleTimerComponentSystem::WaitAsync(timer, ms, KivCancellationTokenRef(token.get()));
}

// Times the curve and final tips; the countdown and the running total wait on the other timer
// below.
Ref<ScaleTimerComponent> Scaled() {
    TimeScaleComponent* time = TimeScaleComponent::Instance;
    return time == nullptr ? Ref<ScaleTimerComponent>() : time->ScaleTimerComponent;
}

Ref<ScaleTimerComponent> Unscaled() {
    TimeScaleComponent* time = TimeScaleComponent::Instance;
    return time == nullptr ? Ref<ScaleTimerComponent>() : time->UnscaleTimerComponent;
}

void PlayHudSource(Platform::AudioSource* source) {
    AudioPlayerViewComponent* audio = AudioPlayerViewComponent::Instance;
    if (audio == nullptr || source == nullptr) return;
    AudioPlayerViewComponentSystem::PlaySound(Ref<AudioPlayerViewComponent>(*audio), source, false).Coroutine();
}

// An empty text passes as well, so a caller about to parse the number has to test for that first.
bool AllDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

UICityEscape* UICityEscapeSystem::Find(const Entity& anyEntity) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(anyEntity);
    UIComponent* windows = client == nullptr ? nullptr : client->GetComponent<UIComponent>();
    return windows == nullptr ? nullptr : UIComponentSystem::GetWindow<UICityEscape>(*windows);
}

void UICityEscapeSystem::RegisterUIEvent(UICityEscape& self) {
    UICityEscapeViewComponent* view = View(self);
    if (ESEscapeSpeedUpBtn* speedUp = view == nullptr ? nullptr : view->ES_EscapeSpeedUpBtn()) ESEscapeSpeedUpBtnSystem::RegisterUIEvent(*speedUp);
}

KivTask<> UICityEscapeSystem::ShowWindowAsync(UICityEscape& self, Entity* contextData) {
    auto* level = dynamic_cast<CityEscape*>(contextData);
    // Any other context leaves the window as it was: no new serial, nothing disposed.
    if (level == nullptr) co_return;
    Ref<UICityEscape> held(self);
    Ref<CityEscape> shownLevel(*level);
    // Raised before anything is cleared, so that loads of an earlier show see that they are
    // outdated and give their objects back.
    const int64_t serial = ++self.showSerial;
    DisposeShown(self); // whatever a show without a hide left
    self.data = level;
    CityEscapeView* scene = CityEscapeViewSystem::Of(level);
    // Has to be set before the slider is bound below, since HudPlayerOf finds the car through this
    // manager.
    self.cityEscapeManager = scene == nullptr ? Platform::Handle<CityEscapeManager>() : scene->cityEscapeManager;
    self.isShow = true;
    self.hasShowFinalTip = false;
    self.startTimer = false;
    self.preSpeed = 0;
    self.countDown = -1;
    UICityEscapeViewComponent* view = View(self);
    self.skeletonGraphic = view == nullptr ? nullptr : view->E_SignLightSkeleton();
    self.countDownSource = view == nullptr ? nullptr : view->E_CountDown321Source();
    self.goSource = view == nullptr ? nullptr : view->E_CountDownGoSource();
    self.crowdSource = view == nullptr ? nullptr : view->E_CrowdSource();
    self.carAudioController = view == nullptr ? nullptr : view->E_CarAudioController();
    if (EscapeCarAudioController* engine = self.carAudioController.Get()) engine->Reset();
    // An earlier run's fade is undone.
    if (Platform::AlphaGroup* group = view == nullptr ? nullptr : view->E_PanelAlphaGroup()) {
        // The fade has to be stopped before alpha is set, or it would go on overwriting the value.
        Platform::Tweens::KillAll(group);
        group->alpha = 1;
    }
    InitUI(self);
    // The lane slider steers this run's car.
    if (view != nullptr) ESTrackHandleSystem::Init(view->ES_TrackHandle(), HudPlayerOf(self));
    if (ESEscapeSpeedUpBtn* speedUp = view == nullptr ? nullptr : view->ES_EscapeSpeedUpBtn()) {
        KivTask<> shown = ESEscapeSpeedUpBtnSystem::ShowWindowAsync(*speedUp, shownLevel.get());
        co_await std::move(shown);
    }
    // The reference `held` keeps the window reachable during the load; `self` is not used after
    // it.
    KivTask<> loaded = Load(held, serial);
    co_await std::move(loaded);
    // The window may have been hidden or shown again during the load, and its nodes then belong to
    // that newer state.
    if (held->IsDisposed() || held->showSerial != serial) co_return;
    UICityEscapeViewComponent* again = View(*held);
    // StartTime may already have run while the rows were loading, so the light follows startTimer
    // instead of simply being hidden.
    SetHudShown(again == nullptr ? nullptr : again->EG_SignLight(), held->startTimer);
}

void UICityEscapeSystem::InitUI(UICityEscape& self) {
    UICityEscapeViewComponent* view = View(self);
    if (view == nullptr) return;
    // Filling speedText too keeps it equal to the label, as RefreshSpeed compares the two.
    SpeedText(0, self.speedText);
    if (Platform::TextLabel* speed = view->E_SpeedText()) speed->SetText(self.speedText);
    if (Platform::Image* bar = view->E_SpeedBarImage()) bar->SetFillAmount(0);
    // The first chase keeps the race information hidden until the player first steers.
    SetHudShown(view->EG_Other(), GuideDone(self));
    // Each of these has its own way back: the guide nodes during the countdown, the places and
    // tips at the go, the police light from the frame update, the warnings from their own calls.
    for (Platform::Node* node : {view->EG_Light(), view->EG_Guide(), view->E_ShouZhi(), view->EG_Rank(), view->EG_Tips(), view->E_LeftCurveTip(),
                                 view->E_RightCurveTip(), view->E_FinalTip()})
        SetHudShown(node, false);
    ESTrackHandleSystem::SetActive(view->ES_TrackHandle(), true);
    if (Platform::TextLabel* total = view->E_TotalScoreText()) {
        // This text is also data: TotalScoreAnim reads its starting value from the label, so "0"
        // makes a new run count from zero.
        total->SetText("0");
        SetHudShown(&total->GetNode(), false);
    }
}

KivTask<> UICityEscapeSystem::StartTime(Ref<UICityEscape> self) {
    // The flag stays set until the next show resets it, so repeated calls during a show do
    // nothing.
    if (self->startTimer) co_return;
    self->startTimer = true;
    const int64_t serial = self->showSerial;
    UICityEscapeViewComponent* view = View(*self);
    SetHudShown(view == nullptr ? nullptr : view->EG_SignLight(), true);
    PlayHudSource(self->crowdSource.Get());
    if (Platform::SkeletonGraphic* lights = self->skeletonGraphic.Get()) SkeletonViewHelper::UISkeletonPlayAnim(*lights, "DJS", 1, false);
    Ref<ScaleTimerComponent> timer = Unscaled();
    for (int second = 0; second < CountdownSeconds; ++second) {
        // Checked before every beep, because a hide, a finish or a new show may have come during
        // the last second.
        if (self->IsDisposed() || !self->isShow || self->showSerial != serial) co_return;
        // Second 2 is the third beep, when the countdown stands at 3.
        if (second == GuideAtSecond && !GuideDone(*self)) {
            if (UICityEscapeViewComponent* v = View(*self)) {
                SetHudShown(v->EG_Guide(), true);
                SetHudShown(v->E_ShouZhi(), true);
            }
        }
        // Seconds 0 to 4 show 5, 4, 3, 2, 1; the go follows one second after the 1.
        self->countDown = CountdownSeconds - second;
        PlayHudSource(self->countDownSource.Get());
        // No token is passed, so a hide does not cut this second short; the check after it ends
        // the task.
        co_await WaitTip(timer, 1000, nullptr);
    }
    if (self->IsDisposed() || !self->isShow || self->showSerial != serial) co_return;
    self->countDown = 0;
    PlayHudSource(self->goSource.Get());
    if (UICityEscapeViewComponent* v = View(*self)) {
        SetHudShown(v->EG_SignLight(), false);
        SetHudShown(v->EG_Rank(), true);
        SetHudShown(v->EG_Tips(), true);
    }
    if (EscapeCarAudioController* engine = self->carAudioController.Get()) engine->StartAudio();
    // Comes last, once the places, the tips and the engine sound are ready for the race.
    if (CityEscapeManager* manager = self->cityEscapeManager.Get()) manager->FinishTime();
}

void UICityEscapeSystem::RefreshSpeed(UICityEscape& self) {
    PlayerController* car = HudPlayerOf(self);
    // After the car has finished, the gauge stays at its last reading.
    if (car == nullptr || car->isFinished) return;
    // Each call closes a tenth of the gap to the real speed: from 0 towards 100 the gauge goes to
    // 10, 19, then 27.1.
    self.preSpeed += (car->currentSpeed - self.preSpeed) * 0.1f;
    UICityEscapeViewComponent* view = View(self);
    SpeedText(self.preSpeed, self.speedText);
    if (Platform::TextLabel* speed = view == nullptr ? nullptr : view->E_SpeedText(); speed != nullptr && speed->Text() != self.speedText)
        speed->SetText(self.speedText);
    const float top = ItemHelper::LoadedTables().TbCommonConfig.MaxSpeed;
    // A top speed of zero in the table gives an empty bar instead of a division by zero.
    if (Platform::Image* bar = view == nullptr ? nullptr : view->E_SpeedBarImage()) bar->SetFillAmount(top > 0 ? self.preSpeed / top : 0);
    if (EscapeCarAudioController* engine = self.carAudioController.Get()) {
        const std::vector<float>& starts = CityEscapeHelper::TbCityEscapeConfig().GearStartPositionList;
        // A negative gear counts as gear 0, and a gear past the end of the table starts at 0, so
        // the list is not read out of range.
        const size_t gear = static_cast<size_t>(std::max(car->curGear, 0));
        const float start = gear < starts.size() ? starts[gear] : 0;
        engine->value = EscapeCarAudioController::GearValue(car->Slowdown, start, car->currentSpeed, car->preGearSpeed, car->GetGearSpeed());
    }
}

void UICityEscapeSystem::ShowLight(UICityEscape& self) {
    const CityEscapeManager* manager = self.cityEscapeManager.Get();
    const PoliceCar* police = manager == nullptr ? nullptr : manager->policeCar;
    PlayerController* car = HudPlayerOf(self);
    UICityEscapeViewComponent* view = View(self);
    // With no police car, player car or view, the light keeps its last state.
    if (police == nullptr || car == nullptr || view == nullptr) return;
    SetHudShown(view->EG_Light(), police->LightDistance() <= car->Position().x - police->Position().x);
}

void UICityEscapeSystem::UICityEscapeUpdateSystem::Update(UICityEscape& self) {
    // Finish clears this flag while the window stays up, so the rows freeze in their final order
    // under the result.
    if (!self.isShow) return;
    UpdateRank(self);
    UpdateTips(self);
    RefreshSpeed(self);
    ShowLight(self);
    UICityEscapeViewComponent* view = View(self);
    if (ESEscapeSpeedUpBtn* speedUp = view == nullptr ? nullptr : view->ES_EscapeSpeedUpBtn()) ESEscapeSpeedUpBtnSystem::Refresh(*speedUp);
}

KivTask<> UICityEscapeSystem::ShowCurveTip(Ref<UICityEscape> self, bool isRightCurve) {
    std::shared_ptr<KivCancellationToken> token = RenewToken(*self);
    if (UICityEscapeViewComponent* view = View(*self)) {
        // Both sides are set, so a right curve soon after a left one swaps the warning instead of
        // showing two.
        SetHudShown(view->E_RightCurveTip(), isRightCurve);
        SetHudShown(view->E_LeftCurveTip(), !isRightCurve);
    }
    co_await WaitTip(Scaled(), TipMs, token);
    // A cancelled wait must not go on to hide the arrows: after a newer curve they belong to that
    // curve's warning.
    if (self->IsDisposed() || token->IsDispose()) co_return;
    if (UICityEscapeViewComponent* view = View(*self)) {
        SetHudShown(view->E_RightCurveTip(), false);
        SetHudShown(view->E_LeftCurveTip(), false);
    }
}

KivTask<> UICityEscapeSystem::ShowFinalTip(Ref<UICityEscape> self) {
    if (self->hasShowFinalTip) co_return;
    // Set before the wait, so a second call during the two seconds is turned away too; the next
    // show clears it.
    self->hasShowFinalTip = true;
    UICityEscapeViewComponent* view = View(*self);
    if (Platform::TextLabel* text = view == nullptr ? nullptr : view->E_FinalText())
        text->SetText(FinalTipText(CityEscapeHelper::TbCityEscapeConfig().ShowFinalTipDistance));
    std::shared_ptr<KivCancellationToken> token = RenewToken(*self);
    SetHudShown(view == nullptr ? nullptr : view->E_FinalTip(), true);
    // The view is fetched again after this wait, as the window may have changed meanwhile.
    co_await WaitTip(Scaled(), TipMs, token);
    if (self->IsDisposed() || token->IsDispose()) co_return;
    if (UICityEscapeViewComponent* again = View(*self)) SetHudShown(again->E_FinalTip(), false);
}

KivTask<> UICityEscapeSystem::TotalScoreAnim(Ref<UICityEscape> self) {
    UICityEscapeViewComponent* view = View(*self);
    Platform::TextLabel* label = view == nullptr ? nullptr : view->E_TotalScoreText();
    PlayerController* car = HudPlayerOf(*self);
    if (label == nullptr || car == nullptr) co_return;
    SetHudShown(&label->GetNode(), true);
    // Ends the wait of the previous score, so that its fade-out does not hide a total that is
    // still counting.
    if (self->totalScoreToken) self->totalScoreToken->Cancel();
    self->totalScoreToken = std::make_shared<KivCancellationToken>();
    std::shared_ptr<KivCancellationToken> token = self->totalScoreToken;
    // The count in flight stops where it stands and the new one goes on from there.
    Platform::Tweens::KillAll(label);
    const std::string& shown = label->Text();
    // With 120 on the label and 300 on the car, the count runs from 120 to 300. Tweens are stopped
    // first so that the text holds still while it is read. Empty or other text starts from 0, as
    // std::stoll would throw on it.
    const int64_t from = shown.empty() || !AllDigits(shown) ? 0 : std::stoll(shown);
    Platform::Tweens::DoFade(label, 1, 0.5f).SetLink(label);
    Platform::Tweens::DoCounter(label, from, car->totalScore, CountSeconds).SetLink(label);
    // Every new score starts these five seconds again, so the total fades once no score has come
    // for that long.
    co_await WaitTip(Unscaled(), TotalShownMs, token);
    if (self->IsDisposed() || token->IsDispose()) co_return;
    if (UICityEscapeViewComponent* again = View(*self))
        if (Platform::TextLabel* total = again->E_TotalScoreText()) Platform::Tweens::DoFade(total, 0, CountSeconds).SetLink(total);
    // Also lets the oldest popup go; with an empty queue the call does nothing.
    FadeScoreTip(self).Coroutine();
}

void UICityEscapeSystem::FinishGuide(UICityEscape& self) {
    GameStatsComponent* stats = UnitHelper::GetMyGameStats(self);
    // Makes later calls harmless: once the flag is stored, steering again changes nothing here.
    if (stats == nullptr || GameStatsComponentSystem::GetBool(*stats, GameStatsType::EscapeGuide)) return;
    // Stored before the view is touched, so the guide counts as done even when there is no view to
    // update.
    GameStatsComponentSystem::SetBool(*stats, GameStatsType::EscapeGuide);
    if (UICityEscapeViewComponent* view = View(self)) {
        SetHudShown(view->EG_Other(), true);
        SetHudShown(view->EG_Guide(), false);
        SetHudShown(view->E_ShouZhi(), false);
    }
}

// Ends the frame update and a running countdown but leaves the rows and the serial alone; clearing
// those is left to Cancel.
void UICityEscapeSystem::Finish(UICityEscape& self) {
    if (EscapeCarAudioController* engine = self.carAudioController.Get()) engine->FinishAudio();
    self.isShow = false;
}

// May follow a hide that has already cancelled. The second pass finds empty lists and skips tokens
// already disposed.
void UICityEscapeSystem::UICityEscapeDestroySystem::Destroy(UICityEscape& self) { Cancel(self); }

// The fade stays in effect until the next ShowWindowAsync stops it and sets alpha back to 1.
void UICityEscapeSystem::SetAlpha(UICityEscape& self, float alpha) {
    UICityEscapeViewComponent* view = View(self);
    if (Platform::AlphaGroup* group = view == nullptr ? nullptr : view->E_PanelAlphaGroup())
        Platform::Tweens::DoFade(group, alpha, FadeSeconds).SetLink(group);
}

void UICityEscapeSystem::Cancel(UICityEscape& self) {
    self.isShow = false;
    // Outdates the loads still in flight: their objects return to the pool instead of joining a
    // hidden window.
    ++self.showSerial;
    self.countDown = -1;
    DisposeShown(self);
    if (UICityEscapeViewComponent* view = View(self)) ESTrackHandleSystem::Reset(view->ES_TrackHandle());
    // Ends the waits of the tips and the total, so those tasks stop without touching the view.
    if (self.CancellationToken && !self.CancellationToken->IsDispose()) self.CancellationToken->Cancel();
    if (self.totalScoreToken && !self.totalScoreToken->IsDispose()) self.totalScoreToken->Cancel();
}

const char* UICityEscapeSystem::ScoreTipKey(int type) {
    switch (static_cast<ScoreType>(type)) {
    case ScoreType::Great: return "城市逃脱界面/普通闪避";
    case ScoreType::Perfect: return "城市逃脱界面/完美闪避";
    case ScoreType::Plice: return "城市逃脱界面/警车";
    case ScoreType::Helicopter: return "城市逃脱界面/直升机";
    case ScoreType::Drift: return "城市逃脱界面/完美漂移";
    case ScoreType::ContinueDodge: return "城市逃脱界面/连续闪避";
    case ScoreType::SpeedLimit: return "城市逃脱界面/极限速度";
    case ScoreType::Surpass: return "城市逃脱界面/超越对手";
    case ScoreType::KeepFirst: return "城市逃脱界面/保持第一";
    case ScoreType::Hit: return "城市逃脱界面/碰撞";
    }
    // An empty text and not null, because ShowScoreTip builds a std::string from the result;
    // SetTextL10N then shows a blank description.
    return "";
}

void UICityEscapeSystem::SpeedText(float preSpeed, std::string& out) {
    char text[32];
    // The default rounding mode takes a tie to the even neighbour.
    float whole = std::nearbyint(preSpeed);
    if (whole == 0) whole = 0; // no "-0" for a car rolling back a little
    std::snprintf(text, sizeof text, "%.0f", whole);
    // Written just when the text differs, which on most frames leaves the string untouched.
    if (out != text) out.assign(text);
}

std::string UICityEscapeSystem::FinalTipText(float distance) { return NumberFormat::ToText(distance) + "m"; }

} // namespace Quarvel
