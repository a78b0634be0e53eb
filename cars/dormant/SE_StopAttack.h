#pragma once
// Announces a stop of attacks for the time in its row's first parameter (ms), then the end.
#include "cars/dormant/StatusEffect.h"

namespace Quarvel {

class SE_StopAttack final : public AStatusEffectHandler, public IStatusEffectHandlerDestroy {
public:
    KivTask<> Execute(Ref<StatusEffect> statusEffect, std::shared_ptr<KivCancellationToken> cancellationToken) override;
    void Extend(StatusEffect&) override {}
    void Destroy(StatusEffect& statusEffect) override;
};

} // namespace Quarvel
