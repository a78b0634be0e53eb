#pragma once
// One garage spot: a car body of the garage chain, its level condition and its unlock flag.
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

struct DocGarageSpot;
struct DocUnit;
class GarageSpotComponent;

class GarageSpot final : public Entity, public IAwake<int32_t>, public ISerializeToEntity {
    KIV_ENTITY(GarageSpot)
    KIV_CHILD_OF(GarageSpotComponent)

public:
    int32_t configId = 0;
    bool reachLevelConditon = false; // set once, never cleared

    // The rows of configId and of its UnitId; a missing row throws the table's not-found error.
    const DocGarageSpot& DocData() const;
    const struct DocUnit& DocUnit() const;

    KIV_SAVED(9012, &GarageSpot::componentsDB, &GarageSpot::configId, &GarageSpot::childrenDB, &GarageSpot::Id,
              &GarageSpot::reachLevelConditon)
};

class GarageSpotSystem {
public:
    static bool CheckCondition(GarageSpot& self, int32_t level);
    static bool CanUnlock(GarageSpot& self);
    static bool Unlock(GarageSpot& self);
    static bool DoUnlock(GarageSpot& self);
    static bool AutoUnlock(GarageSpot& self);
    static bool IsUnlock(const GarageSpot& self);
    static bool IsDriving(const GarageSpot& self);

    class GarageSpotAwakeSystem final : public AwakeSystem<GarageSpot, int32_t> {
    protected:
        void Awake(GarageSpot& self, int32_t configId) override;
    };
};

} // namespace Quarvel
