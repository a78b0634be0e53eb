#pragma once
// Heals its unit by half its maximum hit points, once, and removes itself.
#include "cars/dormant/StatusEffect.h"

namespace Quarvel {

class SE_Healing final : public AStatusEffectHandler {
public:
    KivTask<> Execute(Ref<StatusEffect> statusEffect, std::shared_ptr<KivCancellationToken> cancellationToken) override;
    void Extend(StatusEffect&) override {}
};

} // namespace Quarvel
