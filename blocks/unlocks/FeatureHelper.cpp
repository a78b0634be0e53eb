/*
 * Offers two progress values to the registered gate owners, one gate after another. CheckFeature
 * reads the merge level first, gets the sorted owners from GateOwners, and makes a handler for
 * each one just before its Check. SweepValue gets the values in the same way, through a handler
 * made for a single call. A handler that throws or has the wrong type does not end the sweep.
 */
#include "blocks/unlocks/FeatureHelper.h"

#include "cars/UnitHelper.h"
#include "core/EntityEventSystem.h"
#include "core/LogPrinter.h"

#include <algorithm>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace Quarvel {

namespace {

// A class can carry the attribute without implementing the interface. The result is then null, and
// callers must test for it.
template <class Interface>
std::unique_ptr<Interface> MakeHandler(const ClassInfo& info, const char* interfaceName) {
    std::unique_ptr<Interface> handler = info.CreateAs<Interface>();
    if (!handler) LogPrinter::Error("feature sweep: " + info.FullName + " is not an " + interfaceName);
    return handler;
}

// The first registered source of the value, asked once; 0 without one or when it fails.
int32_t SweepValue(EntityEventSystem& events, FeatureSweepValue which, EntityScene& clientScene, Entity* unit) {
    const std::type_index attributeType(typeid(FeatureSweepValueAttribute));
    for (const ClassInfo* info : events.GetTypes<FeatureSweepValueAttribute>()) {
        for (const auto& [type, attribute] : info->Attributes) {
            // The type is compared first because static_cast checks nothing: reading Value is
            // valid only when the attribute really is a FeatureSweepValueAttribute.
            if (type != attributeType || static_cast<const FeatureSweepValueAttribute&>(*attribute).Value != which) continue;
            std::unique_ptr<IFeatureSweepValue> source = MakeHandler<IFeatureSweepValue>(*info, "IFeatureSweepValue");
            int32_t value = 0;
            // When Get throws, value keeps its initial 0.
            if (source) CatchAndLog([&] { value = source->Get(clientScene, unit); });
            // Returns even when the source could not be made, so a later source of the same value
            // is not asked.
            return value;
        }
    }
    return 0;
}

struct GateOwnerEntry {
    int32_t gate = 0;
    const ClassInfo* info = nullptr;
};

// Every registered owner of a gate of the sweep, in gate order, then registration order.
std::vector<GateOwnerEntry> GateOwners(EntityEventSystem& events) {
    std::vector<GateOwnerEntry> owners;
    for (const ClassInfo* info : events.GetTypes<FeatureGateOwnerAttribute>()) {
        info->ForEachAttribute<FeatureGateOwnerAttribute>([&](const FeatureGateOwnerAttribute& attribute) {
            const auto gate = static_cast<int32_t>(attribute.Gate);
            // Gates run from 1 to 16, so 0 or 17 is logged and left out of the list.
            if (gate < 1 || gate > FeatureGateCount)
                LogPrinter::Error("feature sweep: " + info->FullName + " names no gate of the sweep: " + std::to_string(gate));
            else
                owners.push_back({gate, info});
        });
    }
    // The sort must be stable to keep the collected order within one gate: owners A, B and C of
    // gates 3, 1 and 3 come out as B, A, C.
    std::stable_sort(owners.begin(), owners.end(),
                     [](const GateOwnerEntry& a, const GateOwnerEntry& b) { return a.gate < b.gate; });
    return owners;
}

} // namespace

void FeatureHelper::CheckFeature(EntityScene& clientScene) {
    EntityEventSystem* events = EntityEventSystem::Instance();
    if (events == nullptr) return;
    Entity* unit = UnitHelper::GetMyUnit(clientScene);

    FeatureSweep sweep{clientScene, unit, 0, 0};
    sweep.mergeLevel = SweepValue(*events, FeatureSweepValue::MergeLevel, clientScene, unit);
    // A separate flag is needed because 0 is a valid level. With owners for gates 3, 4 and 7 the
    // level is read once, at gate 3, and reused for the other two.
    bool haveEquipLevel = false;
    for (const GateOwnerEntry& entry : GateOwners(*events)) {
        // IdleTapSpeedUp matches neither branch below and is offered this 0.
        int32_t value = 0;
        if (entry.gate == static_cast<int32_t>(FeatureGate::MergeLevelReward)) {
            value = sweep.mergeLevel;
        } else if (entry.gate != static_cast<int32_t>(FeatureGate::IdleTapSpeedUp)) {
            // Taken after the first two gates, as the progress stands when the rest are offered it.
            if (!haveEquipLevel) sweep.equipLevel = SweepValue(*events, FeatureSweepValue::EquipLevel, clientScene, unit);
            haveEquipLevel = true;
            value = sweep.equipLevel;
        }
        std::unique_ptr<IFeatureGateOwner> owner = MakeHandler<IFeatureGateOwner>(*entry.info, "IFeatureGateOwner");
        // One broken gate must not keep the gates after it closed.
        if (owner) CatchAndLog([&] { owner->Check(sweep, value); });
    }
}

} // namespace Quarvel
