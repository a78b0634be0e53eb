/*
 * Forwards static calls to the platform's advert and analytics singletons and keeps no state of
 * its own. Rewarded, interstitial and custom-event names pass through Prefixed first, so one
 * game's names share a prefix. The eight subscription methods differ only in the advert kind and
 * notice they hand to On, and the id that comes back is the handle for ending the subscription.
 */
#include "ads/ADSdkWrapper.h"

#include "core/Global.h"
#include "platform/Adverts.h"
#include "platform/Analytics.h"

#include <utility>

namespace Quarvel {

namespace {

using Platform::AdKind;
using Platform::AdNotice;

Platform::Adverts& Service() { return Platform::Adverts::Instance(); }

int On(AdKind kind, AdNotice notice, ADSdkWrapper::Action action) { return Service().Subscribe(kind, notice, std::move(action)); }

} // namespace

// The underscore is added even when no Global exists: "gift" becomes "kq_gift" under the short
// name "kq", but "_gift" without an instance.
std::string ADSdkWrapper::Prefixed(const std::string& eventName) {
    const Global* global = Global::Instance();
    return (global != nullptr ? global->GameShortenedName() : std::string()) + "_" + eventName;
}

bool ADSdkWrapper::IsRewardADReady() { return Service().IsRewardedReady(""); }

bool ADSdkWrapper::ShowRewardAD(const std::string& eventName, Action successAction, Action failAction) {
    return Service().ShowRewarded(Prefixed(eventName), std::move(successAction), std::move(failAction));
}

bool ADSdkWrapper::IsInterstitialADReady() { return Service().IsInterstitialReady(); }

// Passes no callback, so a caller learns that the advert closed or failed through the interstitial
// notices, subscribed beforehand.
bool ADSdkWrapper::ShowInterstitialAD() { return Service().ShowInterstitial(Prefixed("interstitial"), nullptr); }

int ADSdkWrapper::OnRewardShownEvent(Action action) { return On(AdKind::Rewarded, AdNotice::Shown, std::move(action)); }
int ADSdkWrapper::OnRewardCloseEvent(Action action) { return On(AdKind::Rewarded, AdNotice::Closed, std::move(action)); }
int ADSdkWrapper::OnRewardLoadFailEvent(Action action) { return On(AdKind::Rewarded, AdNotice::LoadFailed, std::move(action)); }
int ADSdkWrapper::OnRewardFailedToShowEvent(Action action) {
    return On(AdKind::Rewarded, AdNotice::FailedToShow, std::move(action));
}
int ADSdkWrapper::OnInterstitialShownEvent(Action action) { return On(AdKind::Interstitial, AdNotice::Shown, std::move(action)); }
int ADSdkWrapper::OnInterstitialCloseEvent(Action action) { return On(AdKind::Interstitial, AdNotice::Closed, std::move(action)); }
int ADSdkWrapper::OnInterstitialLoadFailEvent(Action action) {
    return On(AdKind::Interstitial, AdNotice::LoadFailed, std::move(action));
}
int ADSdkWrapper::OnInterstitialFailedToShowEvent(Action action) {
    return On(AdKind::Interstitial, AdNotice::FailedToShow, std::move(action));
}

// Needs the id from the subscribing call; the action itself cannot be used to find the
// subscription.
void ADSdkWrapper::RemoveEvent(int id) { Service().Unsubscribe(id); }

void ADSdkWrapper::TrackCustomEvent(const std::string& eventName, std::vector<std::string> parameters) {
    Platform::Analytics::Instance().TrackCustomEvent(Prefixed(eventName), std::move(parameters));
}

// Takes no name, so unlike TrackCustomEvent nothing is prefixed here.
void ADSdkWrapper::LevelTotalEvent() { Platform::Analytics::Instance().LevelTotalEvent(); }

} // namespace Quarvel
