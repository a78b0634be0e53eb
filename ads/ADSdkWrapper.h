#pragma once
// The one caller of the device's advert and analytics services. Placements and analytics events
// are named "<short name>_<eventName>", nothing trimmed or added.
#include <functional>
#include <string>
#include <vector>

namespace Quarvel {

class ADSdkWrapper {
public:
    using Action = std::function<void()>;

    static bool IsRewardADReady();
    // Shows a rewarded advert for the placement of `eventName`; the service runs `successAction`
    // once the player earned the reward, and hands `failAction` on unchanged. False when the
    // service refused it (none ready after all).
    static bool ShowRewardAD(const std::string& eventName, Action successAction, Action failAction);
    static bool IsInterstitialADReady();
    static bool ShowInterstitialAD();

    // Each adds `action` to one notice of the service and returns the id RemoveEvent takes.
    static int OnRewardShownEvent(Action action);
    static int OnRewardCloseEvent(Action action);
    static int OnRewardLoadFailEvent(Action action);
    static int OnRewardFailedToShowEvent(Action action);
    static int OnInterstitialShownEvent(Action action);
    static int OnInterstitialCloseEvent(Action action);
    static int OnInterstitialLoadFailEvent(Action action);
    static int OnInterstitialFailedToShowEvent(Action action);
    static void RemoveEvent(int id);

    // Sends the custom event "<short name>_<eventName>" with its parameters.
    static void TrackCustomEvent(const std::string& eventName, std::vector<std::string> parameters = {});
    // The analytics service's own level-total event, without arguments.
    static void LevelTotalEvent();
    // "<short name>_<eventName>".
    static std::string Prefixed(const std::string& eventName);
};

} // namespace Quarvel
