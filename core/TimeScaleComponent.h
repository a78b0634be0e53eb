#pragma once
#include "core/Entity.h"
#include "core/EventSystemEvents.h"
#include "core/Game.h"
#include "core/Ref.h"
#include "core/ScaleTimerComponent.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

// The root scene's time scale: the pause flag the frame loop reads, the frame delta, and the two
// virtual clocks it advances every frame (scaled for view animations and effect waits, unscaled
// for count-downs, cool-downs and the autosave).
class TimeScaleComponent final : public Entity, public IAwake<>, public IUpdate, public IDestroy {
    KIV_ENTITY(TimeScaleComponent)

public:
    static constexpr int64_t milliSecondUnit = 1000;
    // The one instance: set by the awake system, cleared by the destroy system.
    inline static TimeScaleComponent* Instance = nullptr;

    // While set, Game skips every singleton update and the clocks stand still.
    bool isTimePause = false;
    Ref<Quarvel::ScaleTimerComponent> ScaleTimerComponent;
    Ref<Quarvel::ScaleTimerComponent> UnscaleTimerComponent;
    float timeScaleMultiValue = 1;
    float timeScaleValue = 1;
    float deltaTime = 0;      // seconds: the engine's delta of the current frame
    float fixedDeltaTime = 0; // never set
};

class TimeScaleComponentSystem {
public:
    static void Pause(TimeScaleComponent& self);
    // Clears the pause and refreshes the time scale.
    static void Restart(TimeScaleComponent& self);
    // Nothing while paused; otherwise both scale values to 1, then TimeScaleRefreshEvent on the
    // component's scene (nothing listens to it).
    static void RefreshTimeScale(TimeScaleComponent& self);
    static float CalculateTimeScaleMultiValue(const TimeScaleComponent& self);
    // Seconds, scaled.
    static float GetDeltaTime(const TimeScaleComponent& self);
    static float GetUnscaleDeltaTime(const TimeScaleComponent& self);
    // Milliseconds, scaled.
    static float GetDeltaTimeMS(const TimeScaleComponent& self);

    // What Game::Update reads: the pause flag of the live instance, or NoTimeScale without one.
    static PauseState PauseQuery();

    class TimeScaleComponentAwakeSystem final : public AwakeSystem<TimeScaleComponent> {
    protected:
        void Awake(TimeScaleComponent& self) override;
    };
    class TimeScaleComponentUpdateSystem final : public UpdateSystem<TimeScaleComponent> {
    protected:
        void Update(TimeScaleComponent& self) override;
    };
    // Its clocks, disposed with it as its children, have ended their waits by now.
    class TimeScaleComponentDestroySystem final : public DestroySystem<TimeScaleComponent> {
    protected:
        void Destroy(TimeScaleComponent& self) override;
    };

private:
    static void PublishTimeScaleRefresh(TimeScaleComponent& self);
};

} // namespace Quarvel
