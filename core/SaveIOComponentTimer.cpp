#include "core/SaveIOComponent.h"

#include "core/ScaleTimerComponent.h"
#include "core/TimeScaleComponent.h"
#include "core/TimerInvokeType.h"

#include <stdexcept>

namespace Quarvel {

// The autosave: a repeated timer on the unscaled clock, which stands still while the game is
// paused, so autosaves count only unpaused time.
void SaveIOComponentSystem::StartSaveTimer(SaveIOComponent& self) {
    if (self.saveTimerId > 0) return;
    TimeScaleComponent* timeScale = TimeScaleComponent::Instance;
    if (timeScale == nullptr || !timeScale->UnscaleTimerComponent)
        throw std::logic_error("no unscaled timer clock for the autosave");
    self.saveTimerId = ScaleTimerComponentSystem::NewRepeatedTimer(
        *timeScale->UnscaleTimerComponent, static_cast<double>(self.saveInterval), TimerInvokeType::SaveFile,
        Ref<Entity>(self));
}

void SaveIOComponentSystem::StopSaveTimer(SaveIOComponent& self) {
    TimeScaleComponent* timeScale = TimeScaleComponent::Instance;
    if (timeScale != nullptr && timeScale->UnscaleTimerComponent)
        ScaleTimerComponentSystem::Remove(*timeScale->UnscaleTimerComponent, &self.saveTimerId);
    else
        self.saveTimerId = 0;
}

} // namespace Quarvel
