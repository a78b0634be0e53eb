// The car's speeds, income multiplier and animation row, computed from its slots when asked.
#include "blocks/items/ItemHelper.h"
#include "blocks/values/NumericComponent.h"
#include "blocks/values/NumericType.h"
#include "cars/EquipmentComponent.h"
#include "cars/EquipmentHelper.h"
#include "cars/GarageSpotComponent.h"
#include "cars/UnitHelper.h"
#include "core/EntitySceneHelper.h"
#include "tables/Tables.h"
#include "world/IdleTapComponent.h"
#include "world/WorldComponent.h"

namespace Quarvel {

namespace {

// 1 + the tap multiplier of the world component in the player's scene; 1 without one.
float TapFactor(const Unit& unit) {
    // The tap belongs to the player's world, so the factor is taken from the player's scene and
    // not from the scene of the unit asked about.
    Unit* player = UnitHelper::GetMyUnit(unit);
    const EntityScene* scene = player == nullptr ? nullptr : EntitySceneHelper::DomainScene(*player);
    const WorldComponent* worlds = scene == nullptr ? nullptr : WorldComponentSystem::Of(*scene);
    const IdleTapComponent* tap = worlds == nullptr ? nullptr : WorldComponentSystem::GetTap(*worlds);
    // A break anywhere in the chain above gives 1, which makes GetUnitSpeed equal to
    // GetUnitSpeedWithoutTap.
    return tap == nullptr ? 1.0f : 1.0f + IdleTapComponentSystem::GetSpeedMul(*tap);
}

// (B x V) x ((S + T) + M), each step in single precision.
float Speed(const Unit& unit, float t) {
    const float b = EquipmentHelper::GetBaseEquipSumSpeedMul(unit);
    const float s = EquipmentHelper::GetEquipSumSpeedMul(unit);
    const auto v = static_cast<float>(ItemHelper::LoadedTables().TbUnitConfig.UnitBaseSpeed);
    const float m = unit.DocData().SpeedMul;
    // With b 2, v 10, s 0.5, m 0.25 and a tap multiplier of 0.25, t is 1.25 and the speed is 20 x
    // 2 = 40; without the tap t is 1 and it is 20 x 1.75 = 35. Float sums depend on grouping, so
    // merging or reordering these steps can change the last digits.
    const float bv = b * v;
    const float st = s + t;
    const float stm = st + m;
    return bv * stm;
}

} // namespace

float UnitHelper::GetUnitSpeed(const EntityScene& scene, int64_t unitId) {
    const Unit* unit = Get(scene, unitId);
    return unit == nullptr ? 0.0f : Speed(*unit, TapFactor(*unit));
}

float UnitHelper::GetUnitSpeedWithoutTap(const EntityScene& scene, int64_t unitId) {
    const Unit* unit = Get(scene, unitId);
    return unit == nullptr ? 0.0f : Speed(*unit, 1.0f);
}

float UnitHelper::GetUnitRaceSpeed(const EntityScene& scene, int64_t unitId) {
    const Unit* unit = Get(scene, unitId);
    const auto* numeric = unit == nullptr ? nullptr : unit->GetComponent<NumericComponent>();
    return numeric == nullptr ? 0.0f : NumericComponentSystem::GetAsFloat(*numeric, NumericType::RaceSpeed);
}

float UnitHelper::GetUnitIncomeMul(const EntityScene& scene, int64_t unitId) {
    const Unit* unit = Get(scene, unitId);
    if (unit == nullptr) return 0.0f;
    const auto* equipment = unit->GetComponent<EquipmentComponent>();
    // A unit without equipment still earns its row's IncomeMul; only a missing unit gives 0.
    const float parts = equipment == nullptr ? 0.0f : EquipmentSlotComponentSystem::GetInComeMul(*equipment);
    return parts + unit->DocData().IncomeMul;
}

const DocAnim* UnitHelper::GetUniAnim(const Unit* unit, const DocUnit* skinUnit, bool checkPlayer) {
    if (unit == nullptr) return nullptr;
    const auto* equipment = unit->GetComponent<EquipmentComponent>();
    if (equipment == nullptr) return nullptr;
    // A skin passed by the caller wins; the player's current skin is asked for only when none was
    // passed and checkPlayer is set.
    if (skinUnit == nullptr && checkPlayer) skinUnit = GarageSpotComponentSystem::GetCurSkinUnitOf(*unit);
    const DocUnit& own = unit->DocData();
    // The unit's own row stands in for a missing skin, so a car that is itself a final form is
    // drawn with its own body and its fitted frame is ignored.
    if (skinUnit == nullptr) skinUnit = &own;
    if (skinUnit->IsFinalForm) return ItemHelper::GetAnimDoc(skinUnit->BaseFrame);
    const EquipSlot* frame = EquipmentSlotComponentSystem::Get(*equipment, EquipmentType::Frame);
    const Item* part = frame == nullptr ? nullptr : frame->GetItem();
    // A disposed part counts as no part. The fallback is the unit's own BaseFrame, even when a
    // skin that is not a final form was given.
    return ItemHelper::GetAnimDoc(part != nullptr && !part->IsDisposed() ? part->configId : own.BaseFrame);
}

} // namespace Quarvel
