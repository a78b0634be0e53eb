#pragma once
// The behaviour of a status effect, chosen by the `HandleName` of its row and registered under its
// short class name:
//
//     r.Attribute<StatusEffectHandlerAttribute, SE_Healing>();
//
// A handler may also implement the optional interfaces below; the effect tests for them by cast.
#include "core/KivCancellationToken.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "core/TypeRegistry.h"

#include <any>
#include <memory>

namespace Quarvel {

class StatusEffect;

class StatusEffectHandlerAttribute : public BaseAttribute {};

class AStatusEffectHandler : public Object {
public:
    // Started without being awaited when the effect is applied.
    virtual KivTask<> Execute(Ref<StatusEffect> statusEffect, std::shared_ptr<KivCancellationToken> cancellationToken) = 0;
    // The effect was applied again while it sits on the unit.
    virtual void Extend(StatusEffect& statusEffect) = 0;
};

// When the effect wakes, before it is applied.
class IStatusEffectHandlerAwake {
public:
    virtual ~IStatusEffectHandlerAwake() = default;
    virtual void Awake(StatusEffect& statusEffect) = 0;
};

// When the effect is removed from its unit.
class IStatusEffectHandlerDestroy {
public:
    virtual ~IStatusEffectHandlerDestroy() = default;
    virtual void Destroy(StatusEffect& statusEffect) = 0;
};

// Unit events passed on to the effects of the unit; the argument is the event's own value.
class IStatusEffectSpawnUnitSystem {
public:
    virtual ~IStatusEffectSpawnUnitSystem() = default;
    virtual void Run(AStatusEffectHandler& handler, StatusEffect& statusEffect, const std::any& argument) = 0;
};
class IStatusEffectBeforeTakeDamageSystem {
public:
    virtual ~IStatusEffectBeforeTakeDamageSystem() = default;
    virtual void Run(AStatusEffectHandler& handler, StatusEffect& statusEffect, const std::any& argument) = 0;
};
class IStatusEffectAfterTakeDamageSystem {
public:
    virtual ~IStatusEffectAfterTakeDamageSystem() = default;
    virtual void Run(AStatusEffectHandler& handler, StatusEffect& statusEffect, const std::any& argument) = 0;
};

} // namespace Quarvel
