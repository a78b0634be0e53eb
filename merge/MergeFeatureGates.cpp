/*
 * Connects the board with the feature sweep: one class reads the merge level of the unit's board
 * as a value, the other two hand a sweep value on to the component that owns the gate.
 */
#include "merge/MergeFeatureGates.h"

#include "core/Entity.h"
#include "merge/MergeDrawItemComponent.h"
#include "merge/MergeGridComponent.h"
#include "merge/MergeLevelComponent.h"
#include "merge/MergeLevelRewardComponent.h"

namespace Quarvel {

namespace {
// A null unit yields no board; Get then answers 0 and the two Check methods do nothing.
MergeGridComponent* BoardOf(Entity* unit) { return unit != nullptr ? unit->GetComponent<MergeGridComponent>() : nullptr; }
} // namespace

int32_t MergeLevelSweepValue::Get(EntityScene&, Entity* unit) {
    MergeGridComponent* board = BoardOf(unit);
    auto* level = board != nullptr ? board->GetComponent<MergeLevelComponent>() : nullptr;
    return level != nullptr ? MergeLevelComponentSystem::GetCurrentLevel(*level) : 0;
}

void MergeLevelRewardFeatureGate::Check(const FeatureSweep& sweep, int32_t value) {
    MergeGridComponent* board = BoardOf(sweep.unit);
    auto* reward = board != nullptr ? board->GetComponent<MergeLevelRewardComponent>() : nullptr;
    if (reward != nullptr) MergeLevelRewardComponentSystem::Activate(*reward, value);
}

void MergeAdDrawItemFeatureGate::Check(const FeatureSweep& sweep, int32_t value) {
    MergeGridComponent* board = BoardOf(sweep.unit);
    auto* draw = board != nullptr ? board->GetComponent<MergeDrawItemComponent>() : nullptr;
    // The value is passed on unchanged; comparing it with the threshold is the gate's work.
    if (draw != nullptr) MergeDrawItemComponentSystem::AdActivate(*draw, value);
}

} // namespace Quarvel
