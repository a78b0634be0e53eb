/*
 * Opens a feature gate once a progress value reaches the first parameter of its table row.
 */
#include "blocks/unlocks/WrapFeatureComponent.h"

#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"

#include <stdexcept>
#include <string>

namespace Quarvel {

const DocFeature& WrapFeatureComponent::DocData() const {
    return TableConfigHelper::RequireLoaded("WrapFeatureComponent: the tables are not loaded").tables->TbFeature.Get(configId);
}

bool WrapFeatureComponentSystem::Activate(WrapFeatureComponent& self) {
    if (self.active) return false;
    self.active = true;
    return true;
}

bool WrapFeatureComponentSystem::ActivateOnCondition(WrapFeatureComponent& self, int32_t condition) {
    // The row is read before the gate's state, so a missing row throws even for an open gate.
    const DocFeature& row = self.DocData();
    if (row.Params.empty())
        throw std::out_of_range("TbFeature " + std::to_string(row.Id) + " has no threshold parameter");
    // With a threshold of 5, 4 stops here and 5 goes on to Activate.
    if (condition < row.Params.front()) return false;
    return Activate(self);
}

} // namespace Quarvel
