#pragma once
// One answer from an unlock flag, an availability and a manual availability; each may be absent.
namespace Quarvel {

class WrapUnlockComponent;
class AvailableComponent;
class ManualAvailableComponent;

class FeatureGroup {
public:
    // Needs an availability that is available, and an unlock flag (when given) that is unlocked.
    static bool IsAvailable(const WrapUnlockComponent* unlock, const AvailableComponent* available);
    // The manual flag, when every given unlock flag is unlocked and every given availability is
    // available; false without a manual component.
    static bool IsManualAvailable(const WrapUnlockComponent* unlock, const AvailableComponent* available,
                                  const ManualAvailableComponent* manual);
};

} // namespace Quarvel
