#pragma once
// The feature sweep: offers the player's progress to every feature gate of the game in a fixed
// order, at start-up and after every change of the car's parts.
//
// The gates live in the gameplay subsystems, above this folder, so each subsystem registers the
// owner of its gate by attribute in its Register function:
//
//     class RaceFeatureGate final : public IFeatureGateOwner {
//     public:
//         void Check(const FeatureSweep& sweep, int32_t value) override; // the race's activate
//     };
//     r.Attribute<FeatureGateOwnerAttribute, RaceFeatureGate>(FeatureGate::Race);
//
// and the two values the sweep offers come the same way (FeatureSweepValueAttribute). A gate
// without a registered owner is passed over until its subsystem registers one; a value without a
// source is 0.
#include "core/Systems.h"
#include "core/TypeRegistry.h"

#include <cstdint>

namespace Quarvel {

class Entity;
class EntityScene;

// The gates in sweep order, with where their row id comes from and the value they are offered.
enum class FeatureGate : int32_t {
    MergeLevelReward = 1,     // TbMergeConfig.MergeLevelRewardFeatureId, merge level
    IdleTapSpeedUp = 2,       // TbIdleConfig.TapSpeedUpFeatureId, the current scene's chapter component
    AdInterstitial = 3,       // TbAdConfig.AdInterstitialFeatureId; this and all below: equipment level
    GarageSpot = 4,           // TbGarageSpotConfig.GarageSpotFeatureId
    MergeAdDrawItem = 5,      // TbMergeConfig.MergeAdDrawItemFeatureId
    IdleInComeLevelUpAd = 6,  // TbIdleConfig.InComeLevelUpAdFeatureId
    Race = 7,                 // TbRaceConfig.RaceFeatureId
    FlyingObject = 8,         // TbFlyingObjectConfig.FlyingObjectFeatureId
    WorkShop = 9,             // TbWorkShopConfig.WorkShopFeatureId
    SideBarAd = 10,           // each boost row's FeatureId
    Turntable = 11,           // TbTurntableConfig.FeatureId
    Chapter = 12,             // TbRaceConfig.RaceFeatureId
    OfflineRevenue = 13,      // TbOfflineRevenueConfig.OfflineRevenueFeatureId
    InGameStore = 14,         // TbStoreConfig.StoreFeatureId
    PerfectStart = 15,        // TbStoreConfig.PerfectStartFeatureId
    Rate = 16,                // TbRateConfig.RateFeatureId
};
inline constexpr int32_t FeatureGateCount = 16;

// What one sweep found.
struct FeatureSweep {
    EntityScene& clientScene;
    Entity* unit = nullptr; // the player unit, or null
    int32_t mergeLevel = 0;
    int32_t equipLevel = 0; // from the third gate on; 0 when no car stands on the current garage spot
};

// The owner of one gate: applies the gate rule to the value and runs its opening effect once.
class IFeatureGateOwner : public Object {
public:
    // `value` is the merge level for MergeLevelReward, 0 for IdleTapSpeedUp (whose owner takes the
    // chapter component of the current scene itself) and the equipment level for the others.
    virtual void Check(const FeatureSweep& sweep, int32_t value) = 0;
};

class FeatureGateOwnerAttribute : public BaseAttribute {
public:
    explicit FeatureGateOwnerAttribute(FeatureGate gate) : Gate(gate) {}
    FeatureGate Gate;
};

enum class FeatureSweepValue : int32_t {
    MergeLevel = 1, // the level of the merge-level component of the unit's merge board
    EquipLevel = 2, // the sum of the part levels in the base slots of the car on the current spot
};

class IFeatureSweepValue : public Object {
public:
    virtual int32_t Get(EntityScene& clientScene, Entity* unit) = 0;
};

class FeatureSweepValueAttribute : public BaseAttribute {
public:
    explicit FeatureSweepValueAttribute(FeatureSweepValue value) : Value(value) {}
    FeatureSweepValue Value;
};

class FeatureHelper {
public:
    // Offers the progress to every registered gate owner in gate order (owners of one gate in
    // registration order). A broken gate (a missing row, a row without parameters, any failure
    // of its owner) is logged and the sweep goes on with the next one.
    static void CheckFeature(EntityScene& clientScene);
};

} // namespace Quarvel
