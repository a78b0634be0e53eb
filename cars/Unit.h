#pragma once
// A unit: the player, a car or an obstacle. Always a child of a UnitComponent; taken from the
// object pool. Only its saved components and children and its Id reach the save file: the type
// comes from whoever creates or loads it, the scale from its table row.
#include "cars/UnitType.h"
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Math.h"

#include <cstdint>

namespace Quarvel {

struct DocUnit;
class UnitComponent;

class Unit final : public Entity, public IAwake<int32_t>, public IDestroy, public IDeserialize {
    KIV_ENTITY(Unit)
    KIV_CHILD_OF(UnitComponent)

public:
    UnitType unitType{}; // 0 until the factory sets it
    Platform::Vec3 position;
    Platform::Quat rotation{0, 0, 0, 0};
    Platform::Vec3 localScale;

    KIV_SAVED(5001, &Unit::componentsDB, &Unit::childrenDB, &Unit::Id)

    // The configId of the ConfigIdComponent; 0 when there is none.
    int32_t ConfigId() const;
    // The TbUnit row of ConfigId; throws the table's not-found error for an id without a row.
    const DocUnit& DocData() const;

    Platform::Vec3 Position() const { return position; }
    Platform::Quat Rotation() const { return rotation; }
    Platform::Vec3 LocalScale() const { return localScale; }
    // Each setter stores the value, then tells the unit's scene (ChangePosition, ChangeRotation,
    // ChangeScale), fire-and-forget.
    void Position(Platform::Vec3 value);
    void Rotation(Platform::Quat value);
    void LocalScale(Platform::Vec3 value);

    // The rotation applied to +Z. Setting it turns the unit to look along the direction with the
    // world's +Y as up; a zero direction changes nothing.
    Platform::Vec3 Forward() const;
    void Forward(Platform::Vec3 value);
    Platform::Vec3 Right() const;
    Platform::Vec3 Up() const;
};

// The look rotation toward `forward` (normalised here) with +Y as up; straight up or down turns
// about the X axis. A zero direction gives the identity.
Platform::Quat LookRotation(Platform::Vec3 forward);

// Published on the unit's scene by the setters; `data` is the unit.
struct ChangePosition {
    Ref<Unit> data;
};
struct ChangeRotation {
    Ref<Unit> data;
};
struct ChangeScale {
    Ref<Unit> data;
};

class UnitSystem {
public:
    // A pooled unit comes back with the values of its last use, so every field is set.
    class UnitAwakeSystem final : public AwakeSystem<Unit, int32_t> {
    protected:
        void Awake(Unit& self, int32_t configId) override;
    };
    // The scale is not saved: a loaded unit takes it from its row.
    class UnitDeserializeSystem final : public DeserializeSystem<Unit> {
    protected:
        void Deserialize(Unit& self) override;
    };
};

} // namespace Quarvel
