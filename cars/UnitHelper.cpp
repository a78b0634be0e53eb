/*
 * Finds units from any entity and runs their health changes. The lookups walk from the entity to
 * the client scene, to the player's Id, to the current scene and its UnitComponent, and give null
 * as soon as a link is missing. Hp and MaxHp live in the unit's NumericComponent, and death is
 * derived from them, not kept as a flag. Dead builds on SetDead, and ResetUnit undoes SetDead for
 * a unit that is still there. The coroutines take an Id and look the unit up themselves, then hold
 * it through a Ref while event handlers run.
 */
#include "cars/UnitHelper.h"

#include "blocks/values/GameStatsComponent.h"
#include "blocks/items/ItemHelper.h"
#include "blocks/values/NumericComponent.h"
#include "blocks/values/NumericType.h"
#include "cars/GarageSpotComponent.h"
#include "cars/dormant/SkillComponent.h"
#include "cars/dormant/UnitAIComponent.h"
#include "cars/UnitComponent.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/EntityEventSystem.h"
#include "core/PlayerComponent.h"
#include "tables/Tables.h"

#include <algorithm>

namespace Quarvel {

namespace {

// Folds a missing unit, a unit without numerics and a stored 0 into the same answer, 0. IsUnitDead
// relies on this: a unit without a NumericComponent counts as dead.
int32_t NumericOf(const Unit* unit, int32_t key) {
    const auto* numeric = unit == nullptr ? nullptr : unit->GetComponent<NumericComponent>();
    return numeric == nullptr ? 0 : NumericComponentSystem::GetAsInt(*numeric, key);
}

EntityEventSystem& Events() { return EntityEventSystem::Require(); }

} // namespace

Unit* UnitHelper::GetMyUnit(const Entity& anyEntity) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(anyEntity);
    if (client == nullptr) return nullptr;
    const auto* player = client->GetComponent<PlayerComponent>();
    if (player == nullptr) return nullptr;
    EntityScene* current = CurrentScenesComponentSystem::CurrentScene(*client);
    // The Id is kept in the client scene but the unit lives in the current scene, so both are
    // needed.
    return current == nullptr ? nullptr : Get(*current, player->MyId());
}

Unit* UnitHelper::GetMyCar(const Entity& anyEntity) {
    Unit* player = GetMyUnit(anyEntity);
    const auto* spots = player == nullptr ? nullptr : player->GetComponent<GarageSpotComponent>();
    return spots == nullptr ? nullptr : GarageSpotComponentSystem::GetUnit(*spots);
}

GameStatsComponent* UnitHelper::GetMyGameStats(const Entity& anyEntity) {
    Unit* player = GetMyUnit(anyEntity);
    return player == nullptr ? nullptr : player->GetComponent<GameStatsComponent>();
}

EntityScene* UnitHelper::GetCurrentScene(const Entity& anyEntity) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(anyEntity);
    return client == nullptr ? nullptr : CurrentScenesComponentSystem::CurrentScene(*client);
}

UnitComponent* UnitHelper::GetUnitComponent(const EntityScene& scene) { return scene.GetComponent<UnitComponent>(); }

Unit* UnitHelper::Get(const EntityScene& scene, int64_t unitId) {
    UnitComponent* units = GetUnitComponent(scene);
    return units == nullptr ? nullptr : UnitComponentSystem::Get(*units, unitId);
}

// A scene without a UnitComponent is passed over silently, whereas CreateUnit below throws for it.
void UnitHelper::Remove(EntityScene& scene, int64_t unitId) {
    if (UnitComponent* units = GetUnitComponent(scene)) UnitComponentSystem::Remove(*units, unitId);
}

Unit* UnitHelper::CreateUnit(EntityScene& scene, const UnitCreateInfo& info) {
    return UnitComponentSystem::Create(UnitComponentSystem::Require(scene, "UnitHelper::CreateUnit"), info);
}

const DocUnit& UnitHelper::GetUnitDocData(const EntityScene& scene, int32_t configId) {
    (void)scene;
    return ItemHelper::LoadedTables().TbUnit.Get(configId);
}

int32_t UnitHelper::GetUnitHp(const EntityScene& scene, int64_t unitId) {
    return NumericOf(Get(scene, unitId), NumericType::Hp);
}

int32_t UnitHelper::GetUnitMaxHp(const EntityScene& scene, int64_t unitId) {
    return NumericOf(Get(scene, unitId), NumericType::MaxHp);
}

void UnitHelper::SetUnitHp(Unit& unit, int32_t value) {
    auto* numeric = unit.GetComponent<NumericComponent>();
    if (numeric == nullptr) throw std::logic_error("UnitHelper::SetUnitHp: the unit has no NumericComponent");
    const int32_t maxHp = NumericComponentSystem::GetAsInt(*numeric, NumericType::MaxHp);
    // Only the upper end is limited. With MaxHp 100, a value of 150 is stored as 100, while -5
    // stays -5, which IsUnitDead reads as dead.
    NumericComponentSystem::Set(*numeric, NumericType::Hp, std::min(value, maxHp));
}

float UnitHelper::GetUnitHpProgress(const Unit& unit) {
    const int32_t maxHp = NumericOf(&unit, NumericType::MaxHp);
    // A unit without health would read as not-a-number.
    if (maxHp <= 0) return 0;
    // Both numbers become floats before the division, since 30 / 120 in integers would give 0
    // instead of 0.25. The result is not clamped, so a negative Hp gives a negative share.
    return static_cast<float>(NumericOf(&unit, NumericType::Hp)) / static_cast<float>(maxHp);
}

bool UnitHelper::IsUnitDead(const Unit* unit) {
    // The order matters: null is ruled out first, then a disposed unit, and only then are the
    // numerics read.
    return unit == nullptr || unit->IsDisposed() || NumericOf(unit, NumericType::Hp) <= 0;
}

bool UnitHelper::CheckUnitIsDead(const EntityScene& scene, int64_t unitId) { return IsUnitDead(Get(scene, unitId)); }

void UnitHelper::RemoveDeadUnitInList(const EntityScene& scene, std::vector<int64_t>& unitIds) {
    // Going backwards keeps the index valid after an erase. Duplicates go too: with 5 dead in {5,
    // 7, 5}, index 2 erases the first 5, leaving {7, 5}; index 1 then meets the other 5 and erases
    // it.
    for (auto i = static_cast<std::ptrdiff_t>(unitIds.size()) - 1; i >= 0; --i) {
        const int64_t id = unitIds[static_cast<size_t>(i)];
        if (!CheckUnitIsDead(scene, id)) continue;
        unitIds.erase(std::find(unitIds.begin(), unitIds.end(), id));
    }
}

KivTask<> UnitHelper::SetDead(Ref<EntityScene> scene, int64_t unitId) {
    Ref<Unit> unit(Get(*scene, unitId));
    if (!unit) co_return;
    // Throws for a unit without a NumericComponent, in which case neither the AI stop nor the
    // event below happens.
    SetUnitHp(*unit, 0);
    // Stopped before the event is published, so the AI is already at rest while the handlers are
    // awaited.
    if (auto* ai = unit->GetComponent<UnitAIComponent>()) UnitAIComponentSystem::Stop(*ai);
    KivTask<> before = Events().PublishAsync(*scene, UnitBeforeDeadEvent{unit});
    co_await std::move(before);
}

KivTask<> UnitHelper::Dead(Ref<EntityScene> scene, int64_t unitId) {
    Ref<Unit> unit(Get(*scene, unitId));
    if (!unit) co_return;
    // Noted before the wait, because handlers can dispose the unit meanwhile; a changed InstanceId
    // shows that the object is no longer the unit this call began with.
    const int64_t instanceId = unit->InstanceId();
    co_await SetDead(scene, unitId);
    if (GetUnitComponent(*scene) == nullptr || unit->InstanceId() != instanceId) co_return;
    // A car stays in the scene with its AI component merely stopped, so ResetUnit can bring it
    // back. The event is published without waiting for its handlers.
    if (unit->unitType == UnitType::Car) {
        Events().Publish(*scene, UnitAfterDeadEvent{unit});
        co_return;
    }
    unit->RemoveComponent<UnitAIComponent>();
    unit->RemoveComponent<SkillComponent>();
    Remove(*scene, unitId);
}

KivTask<> UnitHelper::ResetUnit(Ref<EntityScene> scene, int64_t unitId) {
    Ref<Unit> unit(Get(*scene, unitId));
    if (!unit) co_return;
    // MaxHp is read first and passed through SetUnitHp, whose limit then leaves it unchanged.
    SetUnitHp(*unit, NumericOf(unit.get(), NumericType::MaxHp));
    // Restarts the AI that SetDead stopped, after Hp is restored, so it does not wake on a dead
    // unit.
    if (auto* ai = unit->GetComponent<UnitAIComponent>()) UnitAIComponentSystem::Start(*ai);
    KivTask<> reset = Events().PublishAsync(*scene, UnitAfterResetEvent{unit});
    co_await std::move(reset);
}

} // namespace Quarvel
