#pragma once
// Skipping an availability's wait for its current price.
namespace Quarvel {

class AvailableComponent;

class AvailableHelper {
public:
    // The price can be paid now in the component's scene and it is not available yet.
    static bool CanAvailableByCurrency(AvailableComponent& available);
    // Pays the price and makes it available; false, taking nothing, when that cannot be done.
    static bool AvailableByCurrency(AvailableComponent& available);
};

} // namespace Quarvel
