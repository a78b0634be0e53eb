#pragma once
// A timed or one-shot effect on a unit, run by the handler its row names. Saved with its unit:
// the effect component is a unit-cache record, the effects and their count-downs go inside it.
#include "blocks/timers/WrapRepeatedRestTimer.h"
#include "cars/dormant/AStatusEffectHandler.h"
#include "cars/Unit.h"
#include "core/ATimer.h"
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "core/WeakRef.h"

#include <cstdint>
#include <map>
#include <memory>

namespace Quarvel {

class StatusEffectComponent;

class StatusEffect final : public Entity, public IAwake<int32_t>, public IDestroy, public IDeserialize,
                           public ISerializeToEntity {
    KIV_ENTITY(StatusEffect)
    KIV_CHILD_OF(StatusEffectComponent)

public:
    int32_t configId = 0; // the TbStatusEffect row
    WeakRef<Unit> caster;
    std::shared_ptr<KivCancellationToken> cancellationToken;
    std::unique_ptr<AStatusEffectHandler> handler; // null without row or class

    KIV_SAVED(9025, &StatusEffect::componentsDB, &StatusEffect::configId, &StatusEffect::childrenDB, &StatusEffect::Id)
};

// One effect per row id.
class StatusEffectComponent final : public Entity, public IUnitCache, public IDeserialize, public IDestroy {
    KIV_ENTITY(StatusEffectComponent)
    KIV_COMPONENT_OF(Unit)

public:
    std::map<int32_t, Ref<StatusEffect>> childDict;

    KIV_SAVED(9024, &StatusEffectComponent::componentsDB, &StatusEffectComponent::childrenDB, &StatusEffectComponent::Id)
};

// The effect's count-down, saved as its child.
class StatusEffectTimerComponent final : public Entity, public IAwake<>, public IDestroy, public IDeserialize,
                                         public ISerializeToEntity {
    KIV_ENTITY(StatusEffectTimerComponent)
    KIV_COMPONENT_OF(StatusEffect)

public:
    Ref<WrapRepeatedRestTimer> timer;

    KIV_SAVED(9026, &StatusEffectTimerComponent::componentsDB, &StatusEffectTimerComponent::childrenDB,
              &StatusEffectTimerComponent::Id)
};

// Published when an effect's count-down starts.
struct StatusEffectTimerStartEvent {
    Ref<StatusEffectTimerComponent> data;
};

class StatusEffectSystem {
public:
    // The handler of the row's HandleName. Throws for a name without a registered class or no
    // live registry; no row leaves the effect without handler.
    static void Load(StatusEffect& self);
    static void Awake(StatusEffect& self);
    // The handler's own destroy step, when it has one.
    static void Destroy(StatusEffect& self);
    // Sets the caster, stores a fresh token and starts the handler's Execute.
    static void Apply(StatusEffect& self, Unit& caster);
    static void Extend(StatusEffect& self);
    static void Cancel(StatusEffect& self);

    class StatusEffectAwakeSystem final : public AwakeSystem<StatusEffect, int32_t> {
    protected:
        void Awake(StatusEffect& self, int32_t configId) override;
    };
    class StatusEffectDestroySystem final : public DestroySystem<StatusEffect> {
    protected:
        void Destroy(StatusEffect& self) override;
    };
    // The handler is made again; nothing runs until the effect is applied.
    class StatusEffectDeserializeSystem final : public DeserializeSystem<StatusEffect> {
    protected:
        void Deserialize(StatusEffect& self) override { Load(self); }
    };
};

class StatusEffectComponentSystem {
public:
    static StatusEffect* Create(StatusEffectComponent& self, int32_t configId);
    static StatusEffect* Get(const StatusEffectComponent& self, int32_t configId);
    static void Remove(StatusEffectComponent& self, StatusEffect& statusEffect);

    // Keeps the effects whose count-down runs; the others are dropped.
    class StatusEffectComponentDeserializeSystem final : public DeserializeSystem<StatusEffectComponent> {
    protected:
        void Deserialize(StatusEffectComponent& self) override;
    };
    class StatusEffectComponentDestroySystem final : public DestroySystem<StatusEffectComponent> {
    protected:
        void Destroy(StatusEffectComponent& self) override { self.childDict.clear(); }
    };
};

class StatusEffectTimerComponentSystem {
public:
    // Starts the count-down when it is not running and publishes StatusEffectTimerStartEvent; a
    // duration of 0 or less starts nothing (the event still goes out).
    static void Start(StatusEffectTimerComponent& self, int64_t duration);
    static void AddTime(StatusEffectTimerComponent& self, int64_t v);
    static bool HasTime(const StatusEffectTimerComponent& self);

    class StatusEffectTimerComponentAwakeSystem final : public AwakeSystem<StatusEffectTimerComponent> {
    protected:
        void Awake(StatusEffectTimerComponent& self) override;
    };
    class StatusEffectTimerComponentDestroySystem final : public DestroySystem<StatusEffectTimerComponent> {
    protected:
        void Destroy(StatusEffectTimerComponent& self) override { self.timer = nullptr; }
    };
    // Takes its count-down child back and resumes a running one, so a loaded effect expires.
    class StatusEffectTimerComponentDeserializeSystem final : public DeserializeSystem<StatusEffectTimerComponent> {
    protected:
        void Deserialize(StatusEffectTimerComponent& self) override;
    };
};

// One tick of an effect's count-down; the effect goes at its end.
class StatusEffectTimer final : public ATimer<StatusEffectTimerComponent> {
protected:
    void Run(StatusEffectTimerComponent* self) override;
};

class StatusEffectFactory {
public:
    // A new effect in the unit's StatusEffectComponent with its count-down component. Throws when
    // the unit has no StatusEffectComponent.
    static StatusEffect* CreateStatusEffect(Unit& unit, int32_t configId);
};

class StatusEffectHelper {
public:
    // Extends the effect of that row when the unit has it, else creates, wakes and applies it.
    static void Apply(Unit& unit, int32_t configId);
    // Applies every effect of the unit again.
    static void CheckAllApply(Unit& unit);
    static StatusEffect* Get(const Unit& unit, int32_t configId);
    static void StartTimer(StatusEffect& statusEffect, int64_t time);
    static void AddTime(StatusEffect& statusEffect, int64_t time);
    static void RemoveStatusEffect(StatusEffect& statusEffect);
    // Its count-down runs.
    static bool CheckValid(const StatusEffect& statusEffect);
};

} // namespace Quarvel
