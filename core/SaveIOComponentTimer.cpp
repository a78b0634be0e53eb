#include "core/SaveIOComponent.h"

namespace Quarvel {

// The autosave runs on the unscaled timer clock of the time-scale component, which does not
// exist yet: until it does, no autosave timer is started and saveTimerId stays 0.
void SaveIOComponentSystem::StartSaveTimer(SaveIOComponent& self) {
    if (self.saveTimerId > 0) return;
}

void SaveIOComponentSystem::StopSaveTimer(SaveIOComponent& self) { self.saveTimerId = 0; }

} // namespace Quarvel
