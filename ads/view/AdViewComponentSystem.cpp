/*
 * Carries advert requests to the advert service and turns its notices back into game state.
 * ShowRewarded and ShowInterstitial mark an advert as in progress, and the callbacks subscribed in
 * Awake then run OnShown, which pauses the game and the interstitial loop, and OnEnded, which
 * restarts both. The reward travels separately, as a one-shot closure whose flag the view shares,
 * so that a load failure or the view's destruction can cancel it.
 */
#include "ads/view/AdViewComponent.h"

#include "ads/ADSdkWrapper.h"
#include "ads/AdInterstitialComponent.h"
#include "ads/AdInterstitialLoopComponent.h"
#include "ads/AdTicketComponent.h"
#include "ads/window/UIAdNotReady.h"
#include "core/EntitySceneHelper.h"
#include "core/LogPrinter.h"
#include "core/TimeScaleComponent.h"
#include "platform/RatingPrompt.h"
#include "ui/window/UIComponent.h"

#include <utility>

namespace Quarvel {

namespace {

AdComponent* Owner(const AdViewComponent& self) { return dynamic_cast<AdComponent*>(self.Parent()); }

AdInterstitialComponent* Interstitial(const AdViewComponent& self) {
    const AdComponent* ad = Owner(self);
    return ad == nullptr ? nullptr : AdComponentSystem::GetAdInterstitial(*ad);
}

// Called both when an advert is shown and when it ends, so the no-thanks counter starts afresh on
// each side of it.
void ResetNoThanks(const AdViewComponent& self) {
    AdInterstitialComponent* interstitial = Interstitial(self);
    if (interstitial != nullptr && interstitial->noThanksAdInterCounterComponent)
        AdInterstitialCounterComponentSystem::Reset(*interstitial->noThanksAdInterCounterComponent);
}

AdInterstitialLoopComponent* Loop(const AdViewComponent& self) {
    AdInterstitialComponent* interstitial = Interstitial(self);
    return interstitial == nullptr ? nullptr : AdInterstitialLoopComponentSystem::Of(*interstitial);
}

// Shown: the game stands still and the interstitial count-down stops until the advert ends.
void OnShown(AdViewComponent& self) {
    if (TimeScaleComponent* time = TimeScaleComponent::Instance) TimeScaleComponentSystem::Pause(*time);
    if (AdInterstitialLoopComponent* loop = Loop(self)) AdInterstitialLoopComponentSystem::Stop(*loop);
    ResetNoThanks(self);
}

// Closed or failed: the game goes on and the count-down starts again in full.
void OnEnded(AdViewComponent& self, bool rewarded) {
    (rewarded ? self.rewardedInProgress : self.interstitialInProgress) = false;
    if (TimeScaleComponent* time = TimeScaleComponent::Instance) TimeScaleComponentSystem::Restart(*time);
    if (AdInterstitialLoopComponent* loop = Loop(self)) AdInterstitialLoopComponentSystem::ReStart(*loop);
    ResetNoThanks(self);
}

// A load failure comes in the background at any time: it ends only an advert of its own kind
// that was asked for and has not ended, which then pays nothing. Otherwise it would resume the
// game under the other kind's advert.
void OnLoadFailed(AdViewComponent& self, bool rewarded) {
    // With an interstitial on screen and no rewarded advert asked for, a rewarded load failure
    // finds rewardedInProgress false and is only logged, so the game stays paused.
    if (!(rewarded ? self.rewardedInProgress : self.interstitialInProgress)) {
        LogPrinter::Info(std::string("AdViewComponent: an ") + (rewarded ? "rewarded" : "interstitial") +
                         " advert failed to load in the background");
        return;
    }
    // The closure held by the service shares this flag, so a reward that still arrives after the
    // failure pays nothing.
    if (rewarded && self.rewardArmed) *self.rewardArmed = false;
    OnEnded(self, rewarded);
}

// Falls back to a log line when the scene has no window component to open the notice in.
void ShowNotReady(const AdViewComponent& self) {
    EntityScene* scene = EntitySceneHelper::DomainScene(self);
    UIComponent* windows = scene == nullptr ? nullptr : scene->GetComponent<UIComponent>();
    if (windows == nullptr) return LogPrinter::Info("AdViewComponent: no rewarded advert is ready");
    UIComponentSystem::ShowWindow<UIAdNotReady>(Ref<UIComponent>(windows)).Coroutine();
}

// The success action as it reaches the service: it pays once, however often the reward comes,
// and not at all once disarmed.
AdViewComponentSystem::Action OneShot(AdViewComponent& self, AdViewComponentSystem::Action successAction) {
    // Each request gets a flag of its own, shared by the closure and the view. The view keeps the
    // one from the latest request.
    auto armed = std::make_shared<bool>(true);
    self.rewardArmed = armed;
    return [armed, successAction = std::move(successAction)] {
        if (!*armed) return;
        *armed = false;
        // The flag is already down at this point, so a second reward notice arriving while the
        // action runs pays nothing more.
        if (successAction) successAction();
    };
}

} // namespace

// Tries the ways to pay in order: adverts removed, held ticket, ready advert. The first two run
// successAction inside the call, so a caller must be ready for that before this returns.
// failAction is used only by the service call.
bool AdViewComponentSystem::ShowRewarded(AdViewComponent& self, const std::string& eventName, Action successAction,
                                         Action failAction, bool doActionIfAdRemoved) {
    if (eventName.empty()) {
        LogPrinter::Error("ShowRewarded eventName 不可为空!!!!!!!!!!!!!!!!!!!!!!!");
        return false;
    }
    AdComponent* ad = Owner(self);
    // Comes before the ticket test, so a player without adverts does not spend tickets.
    if (doActionIfAdRemoved && ad != nullptr && !AdComponentSystem::IsAdEnable(*ad)) {
        if (successAction) successAction();
        return true;
    }
    AdTicketComponent* tickets = ad == nullptr ? nullptr : ad->GetComponent<AdTicketComponent>();
    if (doActionIfAdRemoved && tickets != nullptr && AdTicketComponentSystem::HasAdTicket(*tickets)) {
        // The ticket is spent before the action runs, so anything the action redraws sees the
        // lowered count.
        AdTicketComponentSystem::UseAdTicket(*tickets);
        if (successAction) successAction();
        return true;
    }
    if (ADSdkWrapper::IsRewardADReady()) {
        // The in-progress mark is set only when the service accepts the request; a refused one
        // must not make a later background failure look like the end of an advert.
        if (ADSdkWrapper::ShowRewardAD(eventName, OneShot(self, std::move(successAction)), std::move(failAction)))
            self.rewardedInProgress = true;
        return false;
    }
    ShowNotReady(self);
    return false;
}

bool AdViewComponentSystem::ShowInterstitial(AdViewComponent& self) {
    // Nothing is marked unless the service both has an advert and agrees to show it.
    if (!ADSdkWrapper::IsInterstitialADReady() || !ADSdkWrapper::ShowInterstitialAD()) return false;
    self.interstitialInProgress = true;
    return true;
}

void AdViewComponentSystem::ShowRate(AdViewComponent&) { Platform::RatingPrompt::Instance().Open(); }

AdViewComponent* AdViewComponentSystem::Current() {
    AdComponent* ad = AdComponent::Instance;
    return ad == nullptr || ad->IsDisposed() ? nullptr : ad->GetComponent<AdViewComponent>();
}

void AdViewComponentSystem::AdViewComponentAwakeSystem::Awake(AdViewComponent& self) {
    // The destroy system unsubscribes before the view is freed, so the plain pointer holds.
    AdViewComponent* view = &self;
    // The ids are kept so that Destroy can remove exactly these subscriptions. Shown notices of
    // both kinds share OnShown, while the boolean tells the other handlers which in-progress mark
    // to lower.
    self.subscriptions = {
        ADSdkWrapper::OnRewardShownEvent([view] { OnShown(*view); }),
        ADSdkWrapper::OnRewardLoadFailEvent([view] { OnLoadFailed(*view, true); }),
        ADSdkWrapper::OnRewardFailedToShowEvent([view] { OnEnded(*view, true); }),
        ADSdkWrapper::OnRewardCloseEvent([view] { OnEnded(*view, true); }),
        ADSdkWrapper::OnInterstitialShownEvent([view] { OnShown(*view); }),
        ADSdkWrapper::OnInterstitialLoadFailEvent([view] { OnLoadFailed(*view, false); }),
        ADSdkWrapper::OnInterstitialFailedToShowEvent([view] { OnEnded(*view, false); }),
        ADSdkWrapper::OnInterstitialCloseEvent([view] { OnEnded(*view, false); }),
    };
}

void AdViewComponentSystem::AdViewComponentDestroySystem::Destroy(AdViewComponent& self) {
    // The callbacks hold a plain pointer to this view, so they must be gone before it is freed.
    for (int id : self.subscriptions) ADSdkWrapper::RemoveEvent(id);
    self.subscriptions = {};
    // The service may still hold the reward closure; lowering the shared flag keeps it from paying
    // after the view is gone.
    if (self.rewardArmed) *self.rewardArmed = false;
    self.rewardArmed.reset();
}

} // namespace Quarvel
