/*
 * Passes a chapter's unlock on to the environments of the current world, ending quietly when a
 * link on the way is missing.
 */
#include "stages/ChapterUnlockWorldEnvironmentEventUnlock.h"

#include "tables/Tables.h"
#include "world/World.h"
#include "world/WorldComponent.h"
#include "world/WorldEnvironmentComponent.h"

namespace Quarvel {

KivTask<> ChapterUnlockWorldEnvironmentEventUnlock::Run(EntityScene& scene, ChapterUnlockWorldEnvironmentEvent a) {
    // The event carries a reference, so the chapter must still be alive before its row is read.
    if (!a.data || a.data->IsDisposed()) co_return;
    const int32_t environmentId = a.data->DocData().WorldEnvironmentId;
    // An id of 0 or less unlocks nothing.
    if (environmentId <= 0) co_return;
    World* world = WorldComponentSystem::GetCurrent(scene);
    WorldEnvironmentComponent* environments = world == nullptr ? nullptr : WorldSystem::GetEnvironment(*world);
    if (environments != nullptr) WorldEnvironmentComponentSystem::UnlockChild(*environments, environmentId);
}

} // namespace Quarvel
