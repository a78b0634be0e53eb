/*
 * Two effect behaviours run as coroutines: one heals and removes its effect in the same pass, the
 * other announces itself, waits for the subscribers and then starts the count-down that ends it.
 * Both do nothing when the token is missing or cancelled, or when there is no scene to publish on.
 */
#include "cars/dormant/SE_Healing.h"
#include "cars/dormant/SE_StopAttack.h"
#include "cars/dormant/StatusEffectEvents.h"
#include "cars/UnitHelper.h"

#include "blocks/items/ItemHelper.h"
#include "tables/Tables.h"
#include "core/EntityEventSystem.h"
#include "core/EntitySceneHelper.h"
#include "core/KivTaskHelper.h"

namespace Quarvel {

namespace {

bool Runs(const std::shared_ptr<KivCancellationToken>& token) { return token && !KivTaskHelper::IsCancel(token.get()); }

} // namespace

KivTask<> SE_Healing::Execute(Ref<StatusEffect> statusEffect, std::shared_ptr<KivCancellationToken> cancellationToken) {
    Ref<Unit> caster(statusEffect->caster.Get());
    if (!Runs(cancellationToken) || UnitHelper::IsUnitDead(caster.get())) co_return;
    EntityScene* scene = EntitySceneHelper::DomainScene(*caster);
    if (scene == nullptr) co_return;
    // Integer division rounds down: with a maximum of 101 and 30 left, heal is 50 and 80 is passed
    // on as the new value.
    const int32_t heal = UnitHelper::GetUnitMaxHp(*scene, caster->Id) / 2;
    UnitHelper::SetUnitHp(*caster, UnitHelper::GetUnitHp(*scene, caster->Id) + heal);
    // Removal disposes the effect and drops its handler, so what follows uses only the locals
    // caster, scene and heal.
    StatusEffectHelper::RemoveStatusEffect(*statusEffect);
    EntityEventSystem::Require().Publish(*scene, UnitAfterHealingEvent{caster, heal});
}

KivTask<> SE_StopAttack::Execute(Ref<StatusEffect> statusEffect, std::shared_ptr<KivCancellationToken> cancellationToken) {
    if (!Runs(cancellationToken)) co_return;
    Ref<Unit> caster(statusEffect->caster.Get());
    EntityScene* scene = caster ? EntitySceneHelper::DomainScene(*caster) : EntitySceneHelper::DomainScene(*statusEffect);
    if (scene == nullptr) co_return;
    const int64_t instanceId = statusEffect->InstanceId();
    KivTask<> applied = EntityEventSystem::Require().PublishAsync(*scene, StopAttackStatusEffectApplyEvent{caster});
    co_await std::move(applied);
    // The effect may have gone with its unit meanwhile.
    if (statusEffect->InstanceId() != instanceId) co_return;
    const DocStatusEffect& row = ItemHelper::LoadedTables().TbStatusEffect.Get(statusEffect->configId);
    // The first parameter is the duration; at throws for an empty list. A count-down already
    // running is kept, so an effect applied again with 3000 left still has 3000.
    StatusEffectHelper::StartTimer(*statusEffect, row.Params.at(0));
}

// RemoveStatusEffect calls this before disposal, while caster can still be read.
void SE_StopAttack::Destroy(StatusEffect& statusEffect) {
    Unit* caster = statusEffect.caster.Get();
    if (caster == nullptr || caster->IsDisposed()) return;
    if (EntityScene* scene = EntitySceneHelper::DomainScene(*caster))
        EntityEventSystem::Require().Publish(*scene, StopAttackStatusEffectRemoveEvent{Ref<Unit>(caster)});
}

} // namespace Quarvel
