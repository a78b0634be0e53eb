/*
 * Builds units in two ways: fresh from a table row, or from the save with gaps filled in.
 * CreatePlayer joins both paths, trying LoadUnit with the remembered Id first and falling back to
 * CreateUnit. A fresh unit is created bare, given its type, then its components, and its AI last.
 * A loaded unit comes from UnitCacheHelper and gets just what its type needs on top. The scene
 * must already hold a UnitComponent before a unit is created.
 */
#include "cars/UnitFactory.h"

#include "blocks/items/BagComponent.h"
#include "blocks/values/CurrencyComponent.h"
#include "blocks/values/GameStatsComponent.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/values/NumericComponent.h"
#include "blocks/values/NumericType.h"
#include "cars/EquipmentComponent.h"
#include "cars/EquipmentHelper.h"
#include "cars/dormant/TargetComponent.h"
#include "cars/dormant/UnitAIComponent.h"
#include "cars/GarageSpotComponent.h"
#include "cars/UnitCacheHelper.h"
#include "cars/UnitComponent.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/EntitySceneHelper.h"
#include "core/PlayerComponent.h"
#include "guides/BeginnerGuideComponent.h"
#include "guides/QuestComponent.h"
#include "merge/MergeGridComponent.h"
#include "merge/StorageGridComponent.h"
#include "race/RankingComponent.h"
#include "tables/Tables.h"
#include "world/PetrolComponent.h"

#include <stdexcept>
#include <string>

namespace Quarvel {

Unit* UnitFactory::CreateUnit(EntityScene& scene, const UnitCreateInfo& info) {
    // Refused before the unit exists, so no bare unit is left behind in the container.
    if (info.unitType != UnitType::Obstacle && info.unitType != UnitType::Car && info.unitType != UnitType::Player)
        throw std::out_of_range("UnitFactory::CreateUnit: unknown unit type " +
                                std::to_string(static_cast<int>(info.unitType)));
    // Require throws std::logic_error when the scene has no UnitComponent, again before a unit
    // exists.
    Unit* unit = UnitComponentSystem::Create(UnitComponentSystem::Require(scene, "UnitFactory::CreateUnit"), info);
    unit->unitType = info.unitType;
    const DocUnit& row = unit->DocData();
    switch (info.unitType) {
    case UnitType::Obstacle:
        break;
    case UnitType::Car:
        AddCarComponents(*unit, row);
        break;
    case UnitType::Player:
        AddPlayerComponents(*unit);
        break;
    // Not reached, since the check at the top lets only the three types through; a new UnitType
    // needs both a case here and an entry in that check.
    default:
        break;
    }
    // Runs for all three types, after their components are in place, so a started AI finds the
    // unit complete. An Obstacle gets nothing else.
    AddUnitAI(*unit, row);
    return unit;
}

// The row's values go into the base keys of the numeric component. GetUnitRaceSpeed reads
// RaceSpeed, a different key from the RaceSpeedBase written here.
void UnitFactory::AddCarComponents(Unit& unit, const DocUnit& row) {
    unit.LocalScale(Platform::Vec3{row.LocalScale.x, row.LocalScale.y, row.LocalScale.z});
    // Must come before the slots below, because their stat refresh works on numbers whose base
    // values have to be there already.
    auto* numeric = unit.AddComponent<NumericComponent>();
    NumericComponentSystem::Set(*numeric, NumericType::InComeBase, row.Income);
    NumericComponentSystem::Set(*numeric, NumericType::SpeedBase, row.MoveSpeed);
    NumericComponentSystem::Set(*numeric, NumericType::RaceSpeedBase, row.RaceSpeed);
    auto* equipment = unit.AddComponent<EquipmentComponent>();
    // Each slot refreshes the stats at once, so the car leaves here with an empty car's values.
    for (int32_t kind = 0; kind <= static_cast<int32_t>(EquipmentType::Driver); ++kind)
        EquipSlotSystem::OnItemChange(*EquipmentSlotComponentSystem::AddChild(*equipment, static_cast<EquipmentType>(kind)));
}

// Shared by new units and loaded cars. An AIId of 0 or less means the unit has no AI, and Start is
// skipped when AddComponent yields no component.
void UnitFactory::AddUnitAI(Unit& unit, const DocUnit& row) {
    if (row.AIId <= 0) return;
    if (auto* ai = unit.AddComponent<UnitAIComponent>(row.AIId)) UnitAIComponentSystem::Start(*ai);
}

// The full set for a player who has no save. A component added to this list later is absent from
// existing saves, so it needs a line in AddMissingPlayerComponents too.
void UnitFactory::AddPlayerComponents(Unit& unit) {
    unit.AddComponent<CurrencyComponent>();
    auto* numeric = unit.AddComponent<NumericComponent>();
    unit.AddComponent<GameStatsComponent>();
    unit.AddComponent<MergeGridComponent>();
    unit.AddComponent<StorageGridComponent>();
    unit.AddComponent<GarageSpotComponent>();
    unit.AddComponent<QuestComponent>();
    unit.AddComponent<BagComponent>();
    // The starting gems come from the common config and are granted only here, so loading a saved
    // player does not grant them again.
    const int32_t gems = ItemHelper::LoadedTables().TbCommonConfig.OriginGemCurrency.Info.value;
    NumericComponentSystem::Set(*numeric, NumericType::Gem, gems);
    unit.AddComponent<BeginnerGuideComponent>();
    unit.AddComponent<RankingComponent>();
    unit.AddComponent<PetrolComponent>();
}

void UnitFactory::AddMissingPlayerComponents(Unit& unit) {
    // A save written before these existed gets them fresh.
    if (unit.GetComponent<GarageSpotComponent>() == nullptr) {
        // Cached beside the unit, so it is stored at once like the player's first components.
        unit.AddComponent<GarageSpotComponent>();
        // The scene is looked up from the unit itself, so the unit must already be in a scene; the
        // caller name passed along is LoadUnit because that is where this method is called from.
        UnitCacheHelper::UpdateComponent<GarageSpotComponent>(EntitySceneHelper::RequireDomainScene(unit, "UnitFactory::LoadUnit"), unit);
    }
    if (unit.GetComponent<QuestComponent>() == nullptr) unit.AddComponent<QuestComponent>();
    if (unit.GetComponent<BeginnerGuideComponent>() == nullptr) unit.AddComponent<BeginnerGuideComponent>();
    if (unit.GetComponent<RankingComponent>() == nullptr) unit.AddComponent<RankingComponent>();
    if (unit.GetComponent<PetrolComponent>() == nullptr) unit.AddComponent<PetrolComponent>();
}

Unit* UnitFactory::LoadUnit(EntityScene& scene, int64_t unitId, UnitType unitType) {
    // An Id of 0 or less is answered without asking the cache.
    if (unitId <= 0) return nullptr;
    Unit* unit = UnitCacheHelper::GetUnit(scene, unitId);
    if (unit == nullptr) return nullptr;
    // The type is taken from the argument and not compared with anything stored, so the caller
    // must pass the type the unit was made with.
    unit->unitType = unitType;
    if (unitType == UnitType::Car) {
        // The slots are mended before the AI starts, so the AI does not run on a car whose slots
        // are still being repaired.
        EquipmentHelper::CheckLoadedSlots(*unit);
        unit->AddComponent<TargetComponent>();
        AddUnitAI(*unit, unit->DocData());
    }
    if (unitType == UnitType::Player) AddMissingPlayerComponents(*unit);
    return unit;
}

Unit* UnitFactory::CreatePlayer(EntityScene& currentScene) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(currentScene);
    if (client == nullptr)
        throw std::logic_error("UnitFactory::CreatePlayer: the scene " + currentScene.Name + " has no client scene");
    auto* player = client->GetComponent<PlayerComponent>();
    if (player == nullptr)
        throw std::logic_error("UnitFactory::CreatePlayer: the client scene " + client->Name + " has no PlayerComponent");
    // Both lookups above have passed by now, so a failure there leaves no new player behind. An Id
    // that the save no longer holds also falls through to a new player.
    if (Unit* loaded = LoadUnit(currentScene, player->MyId(), UnitType::Player)) return loaded;
    const int32_t configId = ItemHelper::LoadedTables().TbUnitConfig.PlayerUnitId;
    Unit* unit = CreateUnit(currentScene, UnitCreateInfo{configId, UnitType::Player});
    // Replaces the old Id, so the next CreatePlayer call loads this unit instead of making
    // another.
    player->MyId(unit->Id);
    UnitCacheHelper::UpdateComponents(*unit);
    return unit;
}

} // namespace Quarvel
