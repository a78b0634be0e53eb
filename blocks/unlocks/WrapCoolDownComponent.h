#pragma once
// A cool-down flag driven by its own count-down child, ticking through CoolDown 1229 with the
// cool-down component itself as the target. Not saved.
#include "blocks/timers/WrapRepeatedRestTimer.h"
#include "core/ATimer.h"
#include "core/Entity.h"
#include "core/Ref.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

class WrapCoolDownComponent final : public Entity, public IAwake<>, public IDestroy {
    KIV_ENTITY(WrapCoolDownComponent)

public:
    bool isCoolDown = false;
    Ref<WrapRepeatedRestTimer> actionTimer;
};

class WrapCoolDownComponentSystem {
public:
    // Starts the count-down of `duration` ms; the flag is set only when it started.
    static void StartAction(WrapCoolDownComponent& self, int64_t duration);
    // Clears the flag; the count-down is left as it is.
    static void FinishAction(WrapCoolDownComponent& self) { self.isCoolDown = false; }

    class WrapCoolDownComponentAwakeSystem final : public AwakeSystem<WrapCoolDownComponent> {
    protected:
        void Awake(WrapCoolDownComponent& self) override;
    };
    class WrapCoolDownComponentDestroySystem final : public DestroySystem<WrapCoolDownComponent> {
    protected:
        void Destroy(WrapCoolDownComponent& self) override { self.actionTimer = nullptr; }
    };
};

// The tick of every cool-down: runs its count-down and clears the flag at the end.
class WrapCoolDownComponentTimer final : public ATimer<WrapCoolDownComponent> {
protected:
    void Run(WrapCoolDownComponent* self) override;
};

} // namespace Quarvel
