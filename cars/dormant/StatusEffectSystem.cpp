/*
 * Keeps a unit's effects as child entities, indexed by config id, each with a handler picked by
 * its table row and a timer component. StatusEffectHelper::Apply extends an effect already there,
 * or creates one, runs its awake hook and starts its execution. An execution either removes the
 * effect itself or starts the count-down, at whose end StatusEffectTimer removes it. After a load,
 * effects without a running count-down are dropped.
 */
#include "cars/dormant/StatusEffect.h"
#include "cars/dormant/StatusEffectComponentDispatcher.h"

#include "blocks/items/ItemHelper.h"
#include "tables/Tables.h"
#include "core/EntityEventSystem.h"
#include "core/EntitySceneHelper.h"
#include "core/LogPrinter.h"
#include "core/TimerInvokeType.h"

#include <stdexcept>
#include <vector>

namespace Quarvel {

// The handler stays null for an id without a table row, and StatusEffectHelper::Apply then removes
// the new effect again.
void StatusEffectSystem::Load(StatusEffect& self) {
    self.handler = nullptr;
    const DocStatusEffect* row = ItemHelper::LoadedTables().TbStatusEffect.GetOrDefault(self.configId);
    if (row == nullptr) return;
    StatusEffectComponentDispatcher* dispatcher = StatusEffectComponentDispatcher::Instance;
    self.handler = CreateHandler<AStatusEffectHandler>(dispatcher == nullptr ? nullptr : &dispatcher->typeDict,
                                                       row->HandleName, "StatusEffect");
}

void StatusEffectSystem::Awake(StatusEffect& self) {
    // The hook is optional: the cast gives null both for a missing handler and for one that does
    // not implement the interface.
    if (auto* awake = dynamic_cast<IStatusEffectHandlerAwake*>(self.handler.get())) awake->Awake(self);
}

void StatusEffectSystem::Destroy(StatusEffect& self) {
    if (auto* destroy = dynamic_cast<IStatusEffectHandlerDestroy*>(self.handler.get())) destroy->Destroy(self);
}

void StatusEffectSystem::Apply(StatusEffect& self, Unit& caster) {
    self.caster = WeakRef<Unit>(caster);
    // A running execution is left to end by itself.
    self.cancellationToken = std::make_shared<KivCancellationToken>();
    // Nothing may follow this call: an execution that finishes at once, as the healing one can,
    // disposes self and drops its handler before control returns.
    if (self.handler) self.handler->Execute(Ref<StatusEffect>(self), self.cancellationToken).Coroutine();
}

void StatusEffectSystem::Extend(StatusEffect& self) {
    if (self.handler) self.handler->Extend(self);
}

void StatusEffectSystem::Cancel(StatusEffect& self) {
    // The token leaves the field before its cancel actions run, so they see no current token, and
    // a second Cancel finds nothing to do.
    std::shared_ptr<KivCancellationToken> token = std::move(self.cancellationToken);
    self.cancellationToken = nullptr;
    if (token) token->Cancel();
}

void StatusEffectSystem::StatusEffectAwakeSystem::Awake(StatusEffect& self, int32_t configId) {
    self.configId = configId;
    self.caster.Reset();
    self.cancellationToken = nullptr;
    Load(self);
}

void StatusEffectSystem::StatusEffectDestroySystem::Destroy(StatusEffect& self) {
    Cancel(self);
    self.handler = nullptr;
    self.caster.Reset();
}

StatusEffect* StatusEffectComponentSystem::Create(StatusEffectComponent& self, int32_t configId) {
    auto* effect = self.AddChild<StatusEffect>(configId);
    // Replaces an entry of the same id without disposing the earlier effect, so callers look with
    // Get first.
    self.childDict.insert_or_assign(configId, Ref<StatusEffect>(effect));
    return effect;
}

StatusEffect* StatusEffectComponentSystem::Get(const StatusEffectComponent& self, int32_t configId) {
    auto it = self.childDict.find(configId);
    return it == self.childDict.end() ? nullptr : it->second.get();
}

void StatusEffectComponentSystem::Remove(StatusEffectComponent& self, StatusEffect& statusEffect) {
    auto it = self.childDict.find(statusEffect.configId);
    // Only an entry that still points at this effect goes. If a second effect of id 7 has replaced
    // the first, removing the first leaves the entry of the second.
    if (it != self.childDict.end() && it->second.get() == &statusEffect) self.childDict.erase(it);
    statusEffect.Dispose();
}

void StatusEffectComponentSystem::StatusEffectComponentDeserializeSystem::Deserialize(StatusEffectComponent& self) {
    self.childDict.clear();
    // These are disposed without RemoveStatusEffect, so the destroy hooks of their handlers do not
    // run.
    std::vector<Ref<StatusEffect>> stale;
    if (const ChildMap* children = self.ChildrenOrNull()) {
        for (Entity* child : *children) {
            auto* effect = dynamic_cast<StatusEffect*>(child);
            if (effect == nullptr) continue;
            // The first valid child of an id wins; a later one of that id is stale, as is one
            // whose count-down does not run. CheckValid reads the timer components, so they have
            // to be restored before this step.
            if (StatusEffectHelper::CheckValid(*effect) && self.childDict.count(effect->configId) == 0)
                self.childDict.emplace(effect->configId, Ref<StatusEffect>(effect));
            else
                stale.emplace_back(effect);
        }
    }
    // Disposed after the walk: disposing changes the children.
    for (Ref<StatusEffect>& effect : stale) effect->Dispose();
}

void StatusEffectTimerComponentSystem::Start(StatusEffectTimerComponent& self, int64_t duration) {
    // A running count-down is not restarted: Start with 5000 while 2000 remain keeps the 2000.
    // AddTime is the way to lengthen it.
    if (!self.timer || WrapRepeatedRestTimerSystem::HasTimer(*self.timer)) return;
    WrapRepeatedRestTimerSystem::Start(*self.timer, TimerInvokeType::StatusEffectTimer, duration, self);
    if (EntityScene* scene = EntitySceneHelper::DomainScene(self))
        EntityEventSystem::Require().Publish(*scene, StatusEffectTimerStartEvent{Ref<StatusEffectTimerComponent>(self)});
}

void StatusEffectTimerComponentSystem::AddTime(StatusEffectTimerComponent& self, int64_t v) {
    // Without a running count-down the extra time is dropped, not stored for a later Start.
    if (HasTime(self)) WrapRepeatedRestTimerSystem::AddRestTime(*self.timer, v);
}

bool StatusEffectTimerComponentSystem::HasTime(const StatusEffectTimerComponent& self) {
    return self.timer && WrapRepeatedRestTimerSystem::HasTimer(*self.timer);
}

void StatusEffectTimerComponentSystem::StatusEffectTimerComponentAwakeSystem::Awake(StatusEffectTimerComponent& self) {
    self.timer = Ref<WrapRepeatedRestTimer>(self.AddChild<WrapRepeatedRestTimer>());
}

void StatusEffectTimerComponentSystem::StatusEffectTimerComponentDeserializeSystem::Deserialize(
    StatusEffectTimerComponent& self) {
    self.timer = nullptr;
    if (const ChildMap* children = self.ChildrenOrNull()) {
        for (Entity* child : *children) {
            if (auto* timer = dynamic_cast<WrapRepeatedRestTimer*>(child)) {
                self.timer = Ref<WrapRepeatedRestTimer>(timer);
                break;
            }
        }
    }
    if (!self.timer) {
        // Without its count-down the effect is dropped by its component, as one that never ran.
        LogPrinter::Error("StatusEffectTimerComponent " + std::to_string(self.Id) + " was loaded without its count-down");
        self.timer = Ref<WrapRepeatedRestTimer>(self.AddChild<WrapRepeatedRestTimer>());
        return;
    }
    // A count-down that was running is bound to this component again; an idle one stays idle,
    // which makes CheckValid false.
    if (WrapRepeatedRestTimerSystem::HasTimer(*self.timer))
        WrapRepeatedRestTimerSystem::ContinueWithTarget(*self.timer, TimerInvokeType::StatusEffectTimer, self);
}

void StatusEffectTimer::Run(StatusEffectTimerComponent* self) {
    if (self == nullptr || !self->timer) return;
    if (!WrapRepeatedRestTimerSystem::Run(*self->timer, 1000)) return;
    // Kept as the last step: the effect is the parent of self, so its removal can take self along.
    if (auto* effect = self->GetParent<StatusEffect>()) StatusEffectHelper::RemoveStatusEffect(*effect);
}

StatusEffect* StatusEffectFactory::CreateStatusEffect(Unit& unit, int32_t configId) {
    auto* component = unit.GetComponent<StatusEffectComponent>();
    if (component == nullptr)
        throw std::logic_error("StatusEffectFactory::CreateStatusEffect: unit " + std::to_string(unit.Id) +
                               " has no StatusEffectComponent");
    StatusEffect* effect = StatusEffectComponentSystem::Create(*component, configId);
    // The timer component is idle until StartTimer, so CheckValid is still false for a freshly
    // created effect.
    effect->AddComponent<StatusEffectTimerComponent>();
    return effect;
}

void StatusEffectHelper::Apply(Unit& unit, int32_t configId) {
    // A repeated application makes no second effect and does not call Execute from here; what it
    // changes is up to the handler's Extend.
    if (StatusEffect* effect = Get(unit, configId)) return StatusEffectSystem::Extend(*effect);
    StatusEffect* effect = StatusEffectFactory::CreateStatusEffect(unit, configId);
    if (!effect->handler) {
        // Nothing would ever end it: it would sit on the unit until the next load drops it.
        LogPrinter::Error("status effect " + std::to_string(configId) + " has no handler; not applied");
        return RemoveStatusEffect(*effect);
    }
    // The awake hook comes before Execute, and caster is still unset while it runs.
    StatusEffectSystem::Awake(*effect);
    StatusEffectSystem::Apply(*effect, unit);
}

void StatusEffectHelper::CheckAllApply(Unit& unit) {
    auto* component = unit.GetComponent<StatusEffectComponent>();
    if (component == nullptr) return;
    // A copy, because an execution may remove its own effect from childDict while the loop is
    // under way.
    std::vector<Ref<StatusEffect>> effects;
    for (auto& [id, effect] : component->childDict) effects.push_back(effect);
    for (Ref<StatusEffect>& effect : effects)
        if (!effect->IsDisposed()) StatusEffectSystem::Apply(*effect, unit);
}

StatusEffect* StatusEffectHelper::Get(const Unit& unit, int32_t configId) {
    const auto* component = unit.GetComponent<StatusEffectComponent>();
    return component == nullptr ? nullptr : StatusEffectComponentSystem::Get(*component, configId);
}

void StatusEffectHelper::StartTimer(StatusEffect& statusEffect, int64_t time) {
    if (auto* timer = statusEffect.GetComponent<StatusEffectTimerComponent>()) StatusEffectTimerComponentSystem::Start(*timer, time);
}

void StatusEffectHelper::AddTime(StatusEffect& statusEffect, int64_t time) {
    if (auto* timer = statusEffect.GetComponent<StatusEffectTimerComponent>())
        StatusEffectTimerComponentSystem::AddTime(*timer, time);
}

void StatusEffectHelper::RemoveStatusEffect(StatusEffect& statusEffect) {
    if (statusEffect.IsDisposed()) return;
    // Disposal clears handler and caster. With the order swapped the hook would not run, and the
    // stop-attack remove event would not go out.
    StatusEffectSystem::Destroy(statusEffect);
    if (auto* component = statusEffect.GetParent<StatusEffectComponent>())
        StatusEffectComponentSystem::Remove(*component, statusEffect);
    else
        statusEffect.Dispose();
}

bool StatusEffectHelper::CheckValid(const StatusEffect& statusEffect) {
    const auto* timer = statusEffect.GetComponent<StatusEffectTimerComponent>();
    return timer != nullptr && StatusEffectTimerComponentSystem::HasTime(*timer);
}

} // namespace Quarvel
