/*
 * Decides when the interstitial break may interrupt the player. Window show and hide events keep
 * openedOtherUIList, and AdInterstitialShowEvent arms prepareToShow and calls Show, which runs the
 * tip and then RealShow, which opens UIRest. If another window holds the break back, the request
 * stays armed, and RemoveOpenedUI tries RealShow again after a short wait. The counter-max event
 * skips all this and goes straight to RealShowInterstitial. Methods that await must check with
 * Same that the component is still the one they started with before they use its state.
 */
#include "ads/view/AdInterstitialViewComponent.h"

#include "ads/ADSdkWrapper.h"
#include "ads/AdInterstitialLoopComponent.h"
#include "ads/view/AdViewComponent.h"
#include "ads/window/UIAdInterstitialTip.h"
#include "ads/window/UIInGameStore.h"
#include "ads/window/UIRest.h"
#include "blocks/items/ItemHelper.h"
#include "cars/window/UIGarage.h"
#include "cars/window/UIRefit.h"
#include "core/EntitySceneHelper.h"
#include "core/LogPrinter.h"
#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"
#include "merge/window/UIMerge.h"
#include "stages/window/UIStage.h"
#include "stages/window/UIStageSelect.h"
#include "tables/Tables.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UICurrencyBar.h"
#include "world/window/UIMain.h"

#include <algorithm>
#include <exception>

namespace Quarvel {

namespace {

// Room for every window that can be open at once, so a steady game allocates nothing.
constexpr size_t OpenedCapacity = 32;

bool InterstitialEnabled() {
    const AdComponent* ad = AdComponent::Instance;
    return ad != nullptr && AdComponentSystem::IsInterstitialAdEnable(*ad);
}

UIComponent* Windows(const Entity& self) {
    EntityScene* scene = EntitySceneHelper::DomainScene(self);
    return scene == nullptr ? nullptr : scene->GetComponent<UIComponent>();
}

AdInterstitialComponent* Interstitial(const AdInterstitialViewComponent& self) {
    const auto* ad = dynamic_cast<const AdComponent*>(self.Parent());
    return ad == nullptr ? nullptr : AdComponentSystem::GetAdInterstitial(*ad);
}

// Callers save InstanceId before a co_await and pass it here afterwards. A disposed component, or
// one whose id has changed since, fails the test and must be left alone.
bool Same(const AdInterstitialViewComponent& self, int64_t instance) {
    return !self.IsDisposed() && self.InstanceId() == instance;
}

// Opens the tip and awaits its countdown; false, logged, when it could not open.
KivTask<bool> RunTip(Ref<UIComponent> windows) {
    std::exception_ptr failure;
    UIWindow* window = nullptr;
    try {
        // Both the call and the await stand inside the try, so a throw from either ends as a
        // logged false and does not escape into Show, which could then not lower isCountering.
        KivTask<UIWindow*> shown = UIComponentSystem::ShowWindow<UIAdInterstitialTip>(windows);
        window = co_await std::move(shown);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        try {
            // Rethrowing the stored exception lets the handlers below tell a std::exception, whose
            // text is logged, from anything else thrown.
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            LogPrinter::Error(std::string("AdInterstitialViewComponent: the tip window did not open: ") + e.what());
        } catch (...) {
            LogPrinter::Error("AdInterstitialViewComponent: the tip window did not open");
        }
        co_return false;
    }
    // A null window without an exception counts as the same failure.
    if (window == nullptr) LogPrinter::Error("AdInterstitialViewComponent: the tip window did not open");
    co_return window != nullptr;
}

} // namespace

// Keeps each window type once, however often it is shown, so a single RemoveOpenedUI clears it.
// Null ids and filtered windows are not recorded.
void AdInterstitialViewComponentSystem::AddOpenedUI(AdInterstitialViewComponent& self, const EntityType* windowId) {
    if (windowId == nullptr || IsFiltered(self, windowId)) return;
    auto& list = self.openedOtherUIList;
    if (std::find(list.begin(), list.end(), windowId) == list.end()) list.push_back(windowId);
}

KivTask<> AdInterstitialViewComponentSystem::RemoveOpenedUI(Ref<AdInterstitialViewComponent> self, const EntityType* windowId) {
    auto& list = self->openedOtherUIList;
    auto found = std::find(list.begin(), list.end(), windowId);
    // Only a window that held the interstitial back releases it.
    if (found == list.end()) co_return;
    list.erase(found);
    // The window is already off the list here, so the list stays true to the screen even while
    // interstitials are disabled.
    if (!InterstitialEnabled()) co_return;
    TimeScaleComponent* time = TimeScaleComponent::Instance;
    if (time == nullptr || !time->UnscaleTimerComponent) co_return;
    // A wait that ends at the same moment runs the same RealShow: one is enough.
    const int64_t due = ScaleTimerComponentSystem::GetNow(*time->UnscaleTimerComponent) + ReleaseWaitMilliseconds;
    // Two hides at clock 5000 both give 5000 + ReleaseWaitMilliseconds, so the second returns
    // here. One at 5001 starts its own wait, and its RealShow does nothing if the first has
    // already used up prepareToShow.
    if (due == self->releaseDue) co_return;
    self->releaseDue = due;
    const int64_t instance = self->InstanceId();
    co_await ScaleTimerComponentSystem::WaitAsync(time->UnscaleTimerComponent, ReleaseWaitMilliseconds);
    // A removal that came during the wait holds the break too.
    if (Same(*self, instance) && InterstitialEnabled()) RealShow(*self);
}

KivTask<> AdInterstitialViewComponentSystem::Show(Ref<AdInterstitialViewComponent> self) {
    // An early return leaves prepareToShow as it was, so a request blocked by an open window is
    // still there for RemoveOpenedUI. isCountering turns away a second event while the first tip
    // is being awaited.
    if (!InterstitialEnabled() || !self->prepareToShow || CheckHasOpenUI(*self) || self->isCountering) co_return;
    UIComponent* windows = Windows(*self);
    if (windows == nullptr) co_return;
    // Must be set before the await, since other events can run while the tip counts down.
    self->isCountering = true;
    const int64_t instance = self->InstanceId();
    const bool opened = co_await RunTip(Ref<UIComponent>(windows));
    if (!Same(*self, instance)) co_return;
    // The guard ends whatever the tip did, so the next due interstitial runs the sequence again.
    self->isCountering = false;
    // prepareToShow is still set after a failed tip, so the release of a blocking window can still
    // open the break.
    if (!opened) co_return;
    // The window component is looked up afresh, because the pointer taken before the await may no
    // longer hold.
    if (UIComponent* now = Windows(*self)) UIComponentSystem::HideWindow(*now, &UIAdInterstitialTip::StaticType());
    RealShow(*self);
}

// Opens UIRest at most once for each arming. It repeats the open-window check because its callers
// arrive after an await, during which windows may have opened.
void AdInterstitialViewComponentSystem::RealShow(AdInterstitialViewComponent& self) {
    if (CheckHasOpenUI(self) || !self.prepareToShow) return;
    UIComponent* windows = Windows(self);
    if (windows == nullptr) return;
    // Lowered before the window opens, so a second waiting caller stops at the first check. The
    // missing-window-component return above leaves the request armed.
    self.prepareToShow = false;
    UIComponentSystem::ShowWindow<UIRest>(Ref<UIComponent>(windows)).Coroutine();
}

// Shows the advert itself, or restores what a finished advert would have restored when none is
// ready.
void AdInterstitialViewComponentSystem::RealShowInterstitial(AdInterstitialViewComponent& self) {
    if (ADSdkWrapper::IsInterstitialADReady()) {
        // Going through the view sets interstitialInProgress, which lets a later load failure be
        // told apart from a background one. Without a view the service is asked directly.
        if (AdViewComponent* view = AdViewComponentSystem::Current()) {
            AdViewComponentSystem::ShowInterstitial(*view);
            return;
        }
        ADSdkWrapper::ShowInterstitialAD();
        return;
    }
    // With no advert there will be no close notice, so the game clock, the loop and the no-thanks
    // counter are restarted here, as the advert view does when an advert ends.
    if (TimeScaleComponent* time = TimeScaleComponent::Instance) TimeScaleComponentSystem::Restart(*time);
    AdInterstitialComponent* interstitial = Interstitial(self);
    if (interstitial == nullptr) return;
    if (AdInterstitialLoopComponent* loop = AdInterstitialComponentSystem::GetAdInterstitialLoop(*interstitial))
        AdInterstitialLoopComponentSystem::ReStart(*loop);
    if (interstitial->noThanksAdInterCounterComponent)
        AdInterstitialCounterComponentSystem::Reset(*interstitial->noThanksAdInterCounterComponent);
}

// Affects later AddOpenedUI calls only; a window already on the opened list stays there until it
// is hidden.
void AdInterstitialViewComponentSystem::AddFilterUI(AdInterstitialViewComponent& self, const EntityType* windowId) {
    self.filterUIList.push_back(windowId);
}

bool AdInterstitialViewComponentSystem::IsFiltered(const AdInterstitialViewComponent& self, const EntityType* windowId) {
    return std::find(self.filterUIList.begin(), self.filterUIList.end(), windowId) != self.filterUIList.end();
}

AdInterstitialViewComponent* AdInterstitialViewComponentSystem::Current() {
    AdComponent* ad = AdComponent::Instance;
    return ad == nullptr || ad->IsDisposed() ? nullptr : ad->GetComponent<AdInterstitialViewComponent>();
}

void AdInterstitialViewComponentSystem::AdInterstitialViewComponentAwakeSystem::Awake(AdInterstitialViewComponent& self) {
    // These windows do not hold the break back. UIRest is not among them, so it is recorded like
    // other windows when its show event arrives.
    self.filterUIList = {&UIMain::StaticType(),      &UIMerge::StaticType(),  &UICurrencyBar::StaticType(),
                         &UIAdInterstitialTip::StaticType(), &UIInGameStore::StaticType(), &UIGarage::StaticType(),
                         &UIRefit::StaticType(), &UIStageSelect::StaticType(), &UIStage::StaticType()};
    self.openedOtherUIList.clear();
    self.openedOtherUIList.reserve(OpenedCapacity);
    self.prepareToShow = false;
    self.isCountering = false;
    self.uiTipDuration = ItemHelper::LoadedTables().TbAdConfig.AdInterstitialUITipDuration;
}

void AdInterstitialViewComponentSystem::AdInterstitialViewComponentDestroySystem::Destroy(AdInterstitialViewComponent& self) {
    self.openedOtherUIList.clear();
    self.prepareToShow = false;
    self.isCountering = false;
}

KivTask<> AdInterstitialShowEventRefresh::Run(EntityScene&, AdInterstitialShowEvent) {
    AdInterstitialViewComponent* view = AdInterstitialViewComponentSystem::Current();
    if (view == nullptr) co_return;
    // Armed before Show, which returns at once without it; the flag also outlives a Show that is
    // turned away.
    view->prepareToShow = true;
    co_await AdInterstitialViewComponentSystem::Show(Ref<AdInterstitialViewComponent>(view));
}

KivTask<> AdInterstitialCounterMaxShowEventRefresh::Run(EntityScene&, AdInterstitialCounterMaxShowEvent) {
    if (AdInterstitialViewComponent* view = AdInterstitialViewComponentSystem::Current())
        AdInterstitialViewComponentSystem::RealShowInterstitial(*view);
    co_return;
}

KivTask<> ShowWindowEventEventAdInterstitialShow::Run(EntityScene&, ShowWindowEvent e) {
    AdInterstitialViewComponent* view = AdInterstitialViewComponentSystem::Current();
    if (view != nullptr && e.data) AdInterstitialViewComponentSystem::AddOpenedUI(*view, e.data->WindowId);
    co_return;
}

// Starts the removal without awaiting it, so the hide event finishes while the release wait is
// still running.
KivTask<> HideWindowEventAdInterstitialShow::Run(EntityScene&, HideWindowEvent e) {
    AdInterstitialViewComponent* view = AdInterstitialViewComponentSystem::Current();
    if (view != nullptr && e.data)
        AdInterstitialViewComponentSystem::RemoveOpenedUI(Ref<AdInterstitialViewComponent>(view), e.data->WindowId).Coroutine();
    co_return;
}

KivTask<> TouchFingerDownEventAdInterstitialRefresh::Run(EntityScene&, TouchFingerDownEvent) {
    AdInterstitialLoopComponent* loop = AdInterstitialLoopComponentSystem::Current();
    if (loop == nullptr) co_return;
    if (AdInterstitialLoopIdleSpeedUpComponent* speedUp = AdInterstitialLoopComponentSystem::GetIdleSpeedUp(*loop))
        AdInterstitialLoopIdleSpeedUpComponentSystem::OnAction(*speedUp);
    co_return;
}

// Removing adverts stops the interstitial loop; EnableAdEvent below starts it again.
KivTask<> RemoveAdEventAdInterStop::Run(EntityScene&, RemoveAdEvent) {
    if (AdInterstitialLoopComponent* loop = AdInterstitialLoopComponentSystem::Current())
        AdInterstitialLoopComponentSystem::Stop(*loop);
    co_return;
}

KivTask<> EnableAdEventAdInterStart::Run(EntityScene&, EnableAdEvent) {
    if (AdInterstitialLoopComponent* loop = AdInterstitialLoopComponentSystem::Current())
        AdInterstitialLoopComponentSystem::ReStart(*loop);
    co_return;
}

} // namespace Quarvel
