#pragma once
// The game's analytics calls, sent to the device's analytics service.
#include <string>
#include <vector>

namespace Quarvel {

class ADSdkWrapper {
public:
    // Sends the custom event "<short name>_<eventName>" with its parameters.
    static void TrackCustomEvent(const std::string& eventName, std::vector<std::string> parameters = {});
    // The level-total event the merge board sends on each level-up.
    static void LevelTotalEvent();
};

} // namespace Quarvel
