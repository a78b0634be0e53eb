#pragma once
// The tap speed-up: taps held up to a most, drained one per configured time without a tap; while
// any is held the speed-up's strength (fed by the world view) raises income and speed. A tip
// timer invites the player to tap again.
#include "blocks/timers/WrapRepeatedTimer.h"
#include "core/ATimer.h"
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Ref.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

class IdleTapComponent final : public Entity,
                               public IAwake<>,
                               public IUpdate,
                               public IDeserialize,
                               public IDestroy,
                               public ISerializeToEntity {
    KIV_ENTITY(IdleTapComponent)

public:
    // None of these is saved.
    bool isTapped = false;
    float speedUpTime = 0; // ms since the last tap or drain
    int32_t count = 0;
    float progress = 0;
    int32_t tabCount = 0;
    Ref<WrapRepeatedTimer> tipTimer;
    bool hasTapFinish = true;
    // Consecutive refused jumps of the progress and their direction.
    int32_t refusedJumps = 0;
    int32_t refusedJumpSign = 0;

    static constexpr float MaxProgressStep = 0.5f;
    // The jump a world view keeps asking for this many frames in a row is taken.
    static constexpr int32_t JumpTakenAfter = 3;
    // The tip's period after the first drain of a speed-up.
    static constexpr int64_t RestartTipPeriod = 1000;

    KIV_SAVED(9009, &IdleTapComponent::componentsDB, &IdleTapComponent::childrenDB, &IdleTapComponent::Id)
};

class IdleTapComponentSystem {
public:
    static bool IsActivate(const IdleTapComponent& self);
    static void Activate(IdleTapComponent& self);
    static void OnTap(IdleTapComponent& self, bool playAnim);
    static void TapFinish(IdleTapComponent& self);
    // One frame of `unscaledSeconds`: the drain.
    static void Drain(IdleTapComponent& self, float unscaledSeconds);
    static float GetSpeedMul(const IdleTapComponent& self);
    static float GetLoopMapSpeedMul(const IdleTapComponent& self);
    static void SetProgress(IdleTapComponent& self, float progress, bool force);
    static void StartTimer(IdleTapComponent& self);
    static void StopTipTimer(IdleTapComponent& self);
    static void ReStartTipTimer(IdleTapComponent& self);
    static bool HasTipTimer(const IdleTapComponent& self);
    static void TipTimerFinish(IdleTapComponent& self);

    class IdleTapComponentAwakeSystem final : public AwakeSystem<IdleTapComponent> {
    protected:
        void Awake(IdleTapComponent& self) override;
    };
    class IdleTapComponentUpdateSystem final : public UpdateSystem<IdleTapComponent> {
    protected:
        void Update(IdleTapComponent& self) override;
    };
    class IdleTapComponentDeserializeSystem final : public DeserializeSystem<IdleTapComponent> {
    protected:
        void Deserialize(IdleTapComponent& self) override;
    };
    class IdleTapComponentDestroySystem final : public DestroySystem<IdleTapComponent> {
    protected:
        void Destroy(IdleTapComponent& self) override;
    };
};

// The tip timer elapsed.
class IdleTapTimer final : public ATimer<IdleTapComponent> {
protected:
    void Run(IdleTapComponent* self) override;
};

} // namespace Quarvel
