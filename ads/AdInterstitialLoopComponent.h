#pragma once
// The spawn count-down between interstitial adverts: a one-second tick on the unscaled clock takes
// `dt` ms off it; the idle speed-up multiplies `dt` once the idle world stood untouched for a while.
// Not saved: every run starts it afresh.
#include "ads/AdInterstitialComponent.h"
#include "blocks/timers/WrapRepeatedRestTimer.h"
#include "core/ATimer.h"
#include "core/Entity.h"
#include "core/Ref.h"
#include "core/Systems.h"

#include <cstdint>
#include <vector>

namespace Quarvel {

class AdInterstitialLoopComponent final : public Entity, public IAwake<>, public IDestroy {
    KIV_ENTITY(AdInterstitialLoopComponent)
    KIV_COMPONENT_OF(AdInterstitialComponent)

public:
    Ref<WrapRepeatedRestTimer> spawnTimer;
    int64_t defaultDeltaTime = 0;
    int64_t dt = 0;
    std::vector<int64_t> blockKeyList; // while it holds a key the count-down may not start
};

class AdInterstitialLoopIdleSpeedUpComponent final : public Entity, public IAwake<>, public IDestroy {
    KIV_ENTITY(AdInterstitialLoopIdleSpeedUpComponent)
    KIV_COMPONENT_OF(AdInterstitialLoopComponent)

public:
    int32_t speedUpMulValue = 1;
    Ref<WrapRepeatedRestTimer> timer;
};

class AdInterstitialLoopComponentSystem {
public:
    static AdInterstitialLoopComponent* Of(const AdInterstitialComponent& interstitial) {
        return interstitial.GetComponent<AdInterstitialLoopComponent>();
    }
    // The gate is open and no key holds the count-down.
    static bool CanStart(const AdInterstitialLoopComponent& self);
    // Starts the count-down in full unless it runs; a start that took also starts the idle speed-up.
    static void Start(AdInterstitialLoopComponent& self);
    // Stops the count-down; its remaining time stays.
    static void Stop(AdInterstitialLoopComponent& self);
    // Starts it again in full; nothing before its first start.
    static void ReStart(AdInterstitialLoopComponent& self);
    static void FinishSpawn(AdInterstitialLoopComponent& self);
    static bool HasBlockKey(const AdInterstitialLoopComponent& self) { return !self.blockKeyList.empty(); }
    static void AddBlockKey(AdInterstitialLoopComponent& self, int64_t key);
    static void RemoveBlockKey(AdInterstitialLoopComponent& self, int64_t key);
    static void SetDeltaTime(AdInterstitialLoopComponent& self, int64_t step) { self.dt = step; }
    static void ResetDeltaTime(AdInterstitialLoopComponent& self) { self.dt = self.defaultDeltaTime; }
    static AdInterstitialLoopIdleSpeedUpComponent* GetIdleSpeedUp(const AdInterstitialLoopComponent& self) {
        return self.GetComponent<AdInterstitialLoopIdleSpeedUpComponent>();
    }
    // The loop of AdComponent::Instance, or null.
    static AdInterstitialLoopComponent* Current();

    class AdInterstitialLoopComponentAwakeSystem final : public AwakeSystem<AdInterstitialLoopComponent> {
    protected:
        void Awake(AdInterstitialLoopComponent& self) override;
    };
    class AdInterstitialLoopComponentDestroySystem final : public DestroySystem<AdInterstitialLoopComponent> {
    protected:
        void Destroy(AdInterstitialLoopComponent& self) override;
    };
};

class AdInterstitialLoopIdleSpeedUpComponentSystem {
public:
    // Starts the idle count-down in full; nothing while it runs.
    static void Start(AdInterstitialLoopIdleSpeedUpComponent& self);
    // A touch: the normal step again and the idle count-down in full (nothing before its first start).
    static void OnAction(AdInterstitialLoopIdleSpeedUpComponent& self);
    // The idle count-down ran out: the step is multiplied.
    static void Finish(AdInterstitialLoopIdleSpeedUpComponent& self);

    class AdInterstitialLoopIdleSpeedUpComponentAwakeSystem final : public AwakeSystem<AdInterstitialLoopIdleSpeedUpComponent> {
    protected:
        void Awake(AdInterstitialLoopIdleSpeedUpComponent& self) override;
    };
    class AdInterstitialLoopIdleSpeedUpComponentDestroySystem final
        : public DestroySystem<AdInterstitialLoopIdleSpeedUpComponent> {
    protected:
        void Destroy(AdInterstitialLoopIdleSpeedUpComponent& self) override { self.timer = {}; }
    };
};

// Each tick of the spawn count-down.
class AdInterstitialSpawnTimer final : public ATimer<AdInterstitialLoopComponent> {
protected:
    void Run(AdInterstitialLoopComponent* self) override;
};

// Each tick of the idle count-down; it counts only while the idle world is on screen.
class AdInterstitialLoopIdleSpeedUpComponentTimer final : public ATimer<AdInterstitialLoopIdleSpeedUpComponent> {
protected:
    void Run(AdInterstitialLoopIdleSpeedUpComponent* self) override;
};

} // namespace Quarvel
